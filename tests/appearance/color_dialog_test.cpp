// The colour dialog offscreen, with a scripted colour picker and a host that logs its repaints:
// its layout and grids, picks and the picker's starting colour, the font-row repaint, picks kept
// across closing, and the three buttons.

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <deque>
#include <memory>

#include "appearance/color_scheme.h"
#include "support/temp_dir.h"
#include "ui/appearance/color_dialog.h"
#include "ui/common/qt_color.h"

using namespace volt;

namespace {

// Column index of Color in both grids. In these helpers rows are one-based, as in the No column,
// and columns are zero-based.
constexpr int kColorColumn = 2;

// Host that logs each repaint together with the scheme's GuageArea colour at that moment. This
// shows whether a trial colour is in the scheme while the repaint runs.
class PaintLog : public ColorDialogHost {
  public:
    explicit PaintLog(const ColorScheme& scheme) : scheme_(scheme) {}
    void RepaintMainWindow() override { Calls.push_back({"main", scheme_.Get(kGuageArea)}); }
    void ApplyCellColors() override { Calls.push_back({"cells", scheme_.Get(kGuageArea)}); }
    std::vector<std::pair<std::string, Color>> Calls;

  private:
    // Refers to the test's scheme, which outlives every log made from it.
    const ColorScheme& scheme_;
};

// Answers the picker's runs in turn and keeps the colour each one opened on.
struct ScriptedPicker {
    // Taken front first; once the list is empty, the picker answers as if cancelled.
    std::deque<std::optional<Color>> Answers;
    std::vector<Color> OpenedOn;
};

QString CellText(const QTableView& grid, int row, int column) {
    // The row is one-based, as in the grids' No column, so the model index is row-1.
    return grid.model()->index(row - 1, column).data().toString();
}

QPoint CellCentre(const QTableView& grid, int row, int column) {
    return grid.visualRect(grid.model()->index(row - 1, column)).center();
}

// QTest's double click carries no press of its own that the view takes for the cell's: a click
// comes first, as it does from a real mouse.
void DoubleClickRow(QTableView& grid, int row) {
    // The clicks land on the Name column, column 1, at the cell's centre.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 1));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 1));
}

// The colour at the middle of a "Color" cell as the grid paints it.
QColor PaintedSwatch(QTableView& grid, int row) {
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, kColorColumn));
    // The viewport is grabbed as painted, so the swatch check sees what a user would, not the
    // model's data.
    const QImage image = grid.viewport()->grab().toImage();
    // A corner of the cell: the number's text sits in the middle.
    return image.pixelColor(cell.left() + 3, cell.top() + 3);
}

}  // namespace

class ColorDialogTest : public QObject {
    Q_OBJECT

  private:
    // Made afresh in init and dropped in cleanup, after the dialog that writes into it.
    std::unique_ptr<test::TempDir> dir_;
    // Shared by all tests: init seeds it, and cleanup overlays a default-constructed file image,
    // which the no-file test shows leaves every cell at 0 and black.
    ColorScheme scheme_;
    std::unique_ptr<PaintLog> log_;
    // The picker lambda captures its own copy of this pointer, so the script lives as long as the
    // dialog holds the lambda.
    std::shared_ptr<ScriptedPicker> picker_;
    std::unique_ptr<TColorF> dialog_;

    // Builds the dialog on the already seeded scheme, with UserColor.dat in the temporary folder
    // and a picker that records the colour it opened on before answering.
    void Make() {
        log_ = std::make_unique<PaintLog>(scheme_);
        picker_ = std::make_shared<ScriptedPicker>();
        dialog_ = std::make_unique<TColorF>(
            scheme_, dir_->File("UserColor.dat"), *log_, nullptr,
            [picker = picker_](Color initial, QWidget&) -> std::optional<Color> {
                picker->OpenedOn.push_back(initial);
                if (picker->Answers.empty()) {
                    return std::nullopt;
                }
                const std::optional<Color> answer = picker->Answers.front();
                picker->Answers.pop_front();
                return answer;
            });
        dialog_->show();
        // Waits until the dialog is on screen, so clicks and grabs hit laid-out geometry.
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    QTableView& Grid(const char* name) {
        return *dialog_->findChild<QTableView*>(QString::fromLatin1(name));
    }

  private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        for (int entry = 1; entry <= kColorEntryCount; ++entry) {
            // Entry n gets red 6n and blue 250-6n, so entries differ: entry 23 is (138, 40, 112).
            scheme_.Set(entry, {static_cast<std::uint8_t>(6 * entry), 40,
                                static_cast<std::uint8_t>(250 - 6 * entry)});
        }
    }
    void cleanup() {
        dialog_.reset();
        dir_.reset();
        scheme_.OverlayBytes(ColorFileImage{});
    }

    void layoutGridsAndButtons() {
        Make();
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Color"));
        // Fixed size, kept above other windows, and not modal, so the main window stays usable
        // behind it.
        QCOMPARE(dialog_->size(), QSize(751, 505));
        QVERIFY(dialog_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!dialog_->isModal());
        // The two grids sit side by side, each 365 by 445, at x 8 and x 380.
        QCOMPARE(Grid("csh").geometry(), QRect(8, 12, 365, 445));
        QCOMPARE(Grid("dsh").geometry(), QRect(380, 12, 365, 445));
        const struct {
            const char* Name;
            const char* Text;
            int Left;
        } buttons[] = {
            {"TestBtn", "Test", 255}, {"CancelBtn", "Canacel", 339}, {"SaveBtn", "OK", 423}};
        for (const auto& b : buttons) {
            auto* button = dialog_->findChild<QPushButton*>(QString::fromLatin1(b.Name));
            QVERIFY2(button != nullptr, b.Name);
            QCOMPARE(button->text(), QString::fromLatin1(b.Text));
            // The buttons are 75 by 25 at y 468, spaced 84 apart: 255, 339, 423.
            QCOMPARE(button->geometry(), QRect(b.Left, 468, 75, 25));
        }
        for (const char* name : {"csh", "dsh"}) {
            QTableView& grid = Grid(name);
            QCOMPARE(grid.model()->rowCount(), 20);
            QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No"));
            QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(),
                     QStringLiteral("Name"));
            QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(),
                     QStringLiteral("Color"));
            QCOMPARE(grid.columnWidth(0), 24);
            QCOMPARE(grid.columnWidth(1), 208);
            QCOMPARE(grid.columnWidth(2), 126);
            QCOMPARE(grid.rowHeight(19), 20);
            QCOMPARE(grid.horizontalHeader()->height(), 20);
            // Cells cannot be edited in place; colours change only through the picker.
            QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(grid.palette().color(QPalette::Highlight), QColor(0, 0, 128));
            // Every row fits: no scrolling to reach row 20.
            QVERIFY(grid.visualRect(grid.model()->index(19, 2)).bottom() <
                    grid.viewport()->height());
            for (int row = 1; row <= 20; ++row) {
                // dsh numbers its rows 1 to 20 as well, not carrying on from csh.
                QCOMPARE(CellText(grid, row, 0), QString::number(row));  // 1..20, also in dsh
                QVERIFY(
                    !(grid.model()->flags(grid.model()->index(row - 1, 2)) & Qt::ItemIsEditable));
            }
        }
        QCOMPARE(CellText(Grid("csh"), 1, 1), QStringLiteral("IndividualVoltage"));
        QCOMPARE(CellText(Grid("csh"), 20, 1), QStringLiteral("CapacityArea"));
        QCOMPARE(CellText(Grid("dsh"), 1, 1), QStringLiteral("CELLTitle"));
        QCOMPARE(CellText(Grid("dsh"), 10, 1), QStringLiteral("Time Text"));
        QCOMPARE(CellText(Grid("dsh"), 20, 1), QStringLiteral("t11"));
        // The Color column shows the entry's word as a decimal number, and the swatch paints that
        // colour; row 3 of dsh shows entry 23.
        QCOMPARE(CellText(Grid("dsh"), 3, 2), QString::number(scheme_.Word(23)));
        QCOMPARE(PaintedSwatch(Grid("dsh"), 3), ToQColor(scheme_.Get(23)));
    }

    void withoutAColourFileEveryCellIsZeroAndBlack() {
        scheme_.OverlayBytes(ColorFileImage{});
        Make();
        for (const char* name : {"csh", "dsh"}) {
            for (int row = 1; row <= 20; ++row) {
                QCOMPARE(CellText(Grid(name), row, 2), QStringLiteral("0"));
                QCOMPARE(PaintedSwatch(Grid(name), row), QColor(Qt::black));
            }
        }
    }

    // The picker opens on the row's colour as the grid holds it, an unsaved pick included.
    void pickerOpensOnTheRowsColour() {
        // csh rows 3 and 11 show entries 3 and 11, and dsh row 12 shows entry 32, as the picker's
        // opening colours show.
        scheme_.Set(3, {1, 2, 3});
        scheme_.Set(11, {7, 8, 9});
        scheme_.Set(32, {4, 5, 6});
        Make();
        QTableView& csh = Grid("csh");
        picker_->Answers = {Color{200, 0, 0}, std::nullopt, Color{0, 200, 0}};
        DoubleClickRow(csh, 3);
        DoubleClickRow(Grid("dsh"), 12);  // cancelled: nothing changes
        DoubleClickRow(csh, 11);
        // The second pick on row 3 opens on the unsaved red from the first pick, not on the
        // scheme's colour.
        DoubleClickRow(csh, 3);
        QCOMPARE(picker_->OpenedOn,
                 (std::vector<Color>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {200, 0, 0}}));
        QCOMPARE(CellText(csh, 3, 2), QString::number(Color{200, 0, 0}.ToBgrWord()));
        // The cancelled answer leaves the dsh cell at the scheme's word.
        QCOMPARE(CellText(Grid("dsh"), 12, 2), QString::number(scheme_.Word(32)));
        QCOMPARE(CellText(csh, 11, 2), QString::number(Color{0, 200, 0}.ToBgrWord()));
        QCOMPARE(PaintedSwatch(csh, 11), QColor(0, 200, 0));
        // Picking alone repaints nothing: no host call is made.
        QVERIFY(log_->Calls.empty());
    }

    // Each background row here is followed by its font row. A new background must emit dataChanged
    // covering the font row's Color cell. That cell then paints on the new background, with its
    // own entry's colour as the text.
    void newBackgroundRepaintsTheFontRowBelow() {
        Make();
        const struct {
            const char* Grid;
            int Background;
        } cases[] = {{"csh", 4}, {"dsh", 1}, {"dsh", 6}, {"dsh", 8}};
        for (const auto& c : cases) {
            QTableView& grid = Grid(c.Grid);
            // Green 20 times the row keeps each case's pick distinct.
            const Color picked{17, static_cast<std::uint8_t>(20 * c.Background), 99};
            picker_->Answers = {picked};
            QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
            DoubleClickRow(grid, c.Background);
            // Zero-based index c.Background is one-based row Background+1, the font row.
            const QModelIndex font = grid.model()->index(c.Background, kColorColumn);
            bool fontRowChanged = false;
            for (const QList<QVariant>& signal : changed) {
                const auto from = signal.at(0).value<QModelIndex>();
                const auto to = signal.at(1).value<QModelIndex>();
                // Any one signal whose range spans the font row and column 2 is enough.
                fontRowChanged =
                    fontRowChanged || (from.row() <= font.row() && font.row() <= to.row() &&
                                       from.column() <= 2 && 2 <= to.column());
            }
            QVERIFY2(fontRowChanged, c.Grid);
            // The font row: the new background, its own number in its own colour.
            QCOMPARE(PaintedSwatch(grid, c.Background + 1), ToQColor(picked));
            QCOMPARE(
                font.data(Qt::ForegroundRole).value<QColor>(),
                ToQColor(scheme_.Get(GridEntry(
                    c.Grid[0] == 'c' ? ColorGrid::Left : ColorGrid::Right, c.Background + 1))));
        }
    }

    void picksSurviveClosingAndOkStoresThem() {
        Make();
        const ColorFileImage stored = scheme_.ToBytes();
        picker_->Answers = {Color{1, 2, 3}};
        // Row numbers equal entry numbers in csh, as rows 3 and 11 showed, so this picks for
        // GuageArea itself.
        DoubleClickRow(Grid("csh"), kGuageArea);
        // Closing keeps the pick in the dialog but writes nothing: the scheme, the file and the
        // host are untouched.
        dialog_->close();
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(scheme_.ToBytes(), stored);
        QVERIFY(!std::filesystem::exists(dir_->File("UserColor.dat")));
        QVERIFY(log_->Calls.empty());

        dialog_->show();
        // Reopened, the grid still shows the unsaved pick.
        QCOMPARE(CellText(Grid("csh"), kGuageArea, 2), QString::number(Color{1, 2, 3}.ToBgrWord()));
        // OK hides the dialog, puts the picks into the scheme, writes UserColor.dat and repaints
        // the main window once.
        QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("SaveBtn")),
                          Qt::LeftButton);
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(scheme_.Get(kGuageArea), (Color{1, 2, 3}));
        ColorScheme reread;
        QVERIFY(LoadUserColors(reread, dir_->File("UserColor.dat")));
        QCOMPARE(reread.Get(kGuageArea), (Color{1, 2, 3}));
        QCOMPARE(log_->Calls.size(), std::size_t{1});
        QCOMPARE(log_->Calls.front().first, std::string("main"));
    }

    void testPaintsTheTrialThenCanacelShowsTheTableAgain() {
        Make();
        const ColorFileImage stored = scheme_.ToBytes();
        const QString storedText = CellText(Grid("csh"), kGuageArea, 2);
        picker_->Answers = {Color{1, 2, 3}};
        DoubleClickRow(Grid("csh"), kGuageArea);
        // Test makes both host calls while the scheme holds the pick, as the logged colour shows.
        // Afterwards the scheme's bytes are as before, no file is written and the dialog stays
        // open.
        QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("TestBtn")),
                          Qt::LeftButton);
        QVERIFY(dialog_->isVisible());
        QCOMPARE(log_->Calls, (std::vector<std::pair<std::string, Color>>{{"main", {1, 2, 3}},
                                                                          {"cells", {1, 2, 3}}}));
        QCOMPARE(scheme_.ToBytes(), stored);
        QVERIFY(!std::filesystem::exists(dir_->File("UserColor.dat")));

        // Cancel leaves the dialog open and sets the grid back to the scheme's stored colours,
        // making no further host calls.
        QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("CancelBtn")),
                          Qt::LeftButton);
        QVERIFY(dialog_->isVisible());
        QCOMPARE(CellText(Grid("csh"), kGuageArea, 2), storedText);
        QCOMPARE(PaintedSwatch(Grid("csh"), kGuageArea), ToQColor(scheme_.Get(kGuageArea)));
        QCOMPARE(log_->Calls.size(), std::size_t{2});
        QCOMPARE(scheme_.ToBytes(), stored);
    }
};

QTEST_MAIN(ColorDialogTest)
#include "color_dialog_test.moc"
