// The main window's companion windows: the colour dialog with the repaint it asks for, the cell
// view that the graph windows feed, About and the user guide. They are made hidden once the
// colours are loaded, so that the colour dialog's grids start from the table, and live as long
// as the main window.

#include "appearance/color_scheme.h"
#include "ui/appearance/about_window.h"
#include "ui/appearance/cell_view_window.h"
#include "ui/appearance/color_dialog.h"
#include "ui/appearance/user_guide_window.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/main_window.h"

namespace volt {
namespace {

void ShowInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

void Tmf::CreateCompanions() {
    colorForm_ = new TColorF(colors_, applicationDirectory_ / kColorFileName, *this, this);
    individualForm_ = new TIndividualF(colors_, this);
    aboutForm_ = new TAboutForm(this);
    userGuidForm_ = new TUserGuidForm(this);
}

void Tmf::RepaintMainWindow() {
    ApplyMainColors();
    tracker_.ShowRunButton();
    if (link_ != nullptr) {
        link_->ShowLinkLamp();
    }
}

void Tmf::ApplyCellColors() {
    individualForm_->ApplyCellColors();
}

CellView& Tmf::IndividualCells() {
    return *individualForm_;
}

void Tmf::SCanvasDblClick() {
    ShowInFront(*colorForm_);
}

void Tmf::mindividualClick() {
    ShowInFront(*individualForm_);
}

void Tmf::maboutClick() {
    ShowInFront(*aboutForm_);
}

void Tmf::muserguidClick() {
    userGuidForm_->ShowUserGuide(applicationDirectory_);
}

}  // namespace volt
