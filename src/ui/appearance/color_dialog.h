#pragma once
// TColorF, the colour dialog (caption "Color"): the two grids csh (entries 1..20) and dsh
// (entries 21..40), the colour picker on a double click, and the buttons "Test", "Canacel" and
// "OK". It is made once, hidden, after the colour table is loaded, and shown modelessly any
// number of times; its grids keep unsaved picks across closing and reopening. The logic is the
// core's ColorGrids; the dialog shows it and turns clicks into calls.

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "appearance/color_grids.h"
#include "common/color.h"

class QPushButton;
class QTableView;

namespace volt {

class ColorGridModel;

class TColorF final : public QWidget {
    Q_OBJECT

  public:
    // Runs a colour picker that opens on initial; nothing when the user cancels it.
    using ColorPicker = std::function<std::optional<Color>(Color initial, QWidget& parent)>;

    // FormCreate: the grids from the table as it is now. scheme and host must outlive the
    // dialog; colorFile is where "OK" stores the table. Without a picker, the platform's colour
    // dialog is used.
    TColorF(ColorScheme& scheme, std::filesystem::path colorFile, ColorDialogHost& host,
            QWidget* parent = nullptr, ColorPicker picker = {});

    void cshDblClick();
    void dshDblClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void TestBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QTableView* MakeGrid(const char* name, ColorGridModel& model, int left);
    void PickFor(QTableView& view, ColorGridModel& model, ColorGrid grid);

    ColorScheme& scheme_;
    std::filesystem::path colorFile_;
    ColorDialogHost& host_;
    ColorPicker picker_;
    ColorGrids grids_;
    bool placed_ = false;
    ColorGridModel* cshModel_ = nullptr;
    ColorGridModel* dshModel_ = nullptr;
    QTableView* csh = nullptr;
    QTableView* dsh = nullptr;
    QPushButton* TestBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
};

}  // namespace volt
