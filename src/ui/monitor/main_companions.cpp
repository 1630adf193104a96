// The main window's companion windows: the colour dialog with the repaint it asks for, the cell
// view that the graph windows feed, About and the user guide. Each is made hidden the first time
// it is opened (start-up waits for none of them; the colour dialog's grids then start from the
// table as it stands) and lives as long as the main window.

#include "appearance/color_scheme.h"
#include "ui/appearance/about_window.h"
#include "ui/appearance/cell_view_window.h"
#include "ui/appearance/color_dialog.h"
#include "ui/appearance/user_guide_window.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/data_folders.h"
#include "ui/monitor/main_window.h"

namespace volt {
namespace {

void ShowInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

TColorF& Tmf::ColorForm() {
    if (colorForm_ == nullptr) {
        colorForm_ = new TColorF(colors_, applicationDirectory_ / kColorFileName, *this, this);
    }
    return *colorForm_;
}

TIndividualF& Tmf::IndividualForm() {
    if (individualForm_ == nullptr) {
        individualForm_ = new TIndividualF(colors_, this);
        individualCells_.Attach(*individualForm_);
    }
    return *individualForm_;
}

void Tmf::RepaintMainWindow() {
    ApplyMainColors();
    tracker_.ShowRunButton();
    if (link_ != nullptr) {
        link_->ShowLinkLamp();
    }
}

void Tmf::ApplyCellColors() {
    // A cell view not made yet takes the colours of the table when it is.
    if (individualForm_ != nullptr) {
        individualForm_->ApplyCellColors();
    }
}

void Tmf::SCanvasDblClick() {
    ShowInFront(ColorForm());
}

void Tmf::mindividualClick() {
    ShowInFront(IndividualForm());
}

void Tmf::maboutClick() {
    if (aboutForm_ == nullptr) {
        aboutForm_ = new TAboutForm(this);
    }
    ShowInFront(*aboutForm_);
}

void Tmf::muserguidClick() {
    if (userGuidForm_ == nullptr) {
        userGuidForm_ = new TUserGuidForm(this);
    }
    // The shared copy is this window's when its data files are where the program keeps them.
    DataFolders folders = ProgramDataFolders();
    if (folders.Application != applicationDirectory_) {
        folders = {applicationDirectory_, std::nullopt};
    }
    userGuidForm_->ShowUserGuide(FindUserGuide(folders));
}

}  // namespace volt
