// The run library window offscreen, over run files in a temporary data folder: it lists them
// after its first indexing, sorts and filters, stores a pack for several rows at once (and the
// store keeps it), opens, compares and follows a pack through its host, notices a new run file
// in the folder, marks a run cut short and leaves it out of a pack's history, counts a run's
// alerts in their column and lists them in the row's tooltip, and says once
// that a damaged database (also one damaged while the window is open, which is then built
// again), or a packs.json that cannot be read, was set aside.

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "common/battery_type_names.h"
#include "files/run_file.h"
#include "graph/graph_document.h"
#include "support/qt_wait.h"
#include "support/temp_dir.h"
#include "ui/library/library_indexer.h"
#include "ui/library/library_window_host.h"
#include "ui/library/run_library.h"
#include "ui/library/run_library_model.h"
#include "ui/library/run_library_window.h"

using namespace volt;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Stands in for the window's host. Each command the window sends is kept in a field instead of
// acted on, so a test can check which files were opened, compared or shown as a pack's history.
// OpenLibraryRun reports success every time.
class RecordingHost final : public LibraryWindowHost {
  public:
    bool OpenLibraryRun(const QString& file) override {
        opened.append(file);
        return true;
    }
    void CompareRuns(const QStringList& files) override { compared = files; }
    void ShowPackHistory(const QString& pack, const QStringList& files) override {
        historyPack = pack;
        historyFiles = files;
    }

    // opened grows by one per open, while compared and the two history fields hold only the latest
    // call's arguments.
    QStringList opened;
    QStringList compared;
    QString historyPack;
    QStringList historyFiles;
};

// A run of `capacity` + 1 samples, one mAh a second, named as a kept run.
void WriteRun(const fs::path& file, std::int32_t capacity, std::uint8_t mode,
              std::uint8_t batteryType) {
    GraphDocument document;
    document.Header.Mode = mode;
    document.Header.BatteryType = batteryType;
    // The loop runs from 0 to capacity inclusive, so capacity 300 writes 301 samples, with i as
    // the third sample field. SampleCount is raised with each append so the header's count matches
    // the samples written.
    for (std::int32_t i = 0; i <= capacity; ++i) {
        if (AppendSampleNode(document, {1200, 1000, i, 20, {400, 402, 401}}) == nullptr) {
            qFatal("out of memory");
        }
        ++document.Header.SampleCount;
    }
    // A truthy result from WriteRunFile is taken as a failure and stops the run, so no test goes
    // on over a missing file.
    if (WriteRunFile(document, file)) {
        qFatal("cannot write %s", file.c_str());
    }
}

// Reads a cell through the display role, as the view shows it, which is why figures come back with
// units such as "100 mAh".
QString Cell(RunLibraryModel& model, int row, LibraryColumn column) {
    return model.data(model.index(row, static_cast<int>(column)), Qt::DisplayRole).toString();
}

// Finds a button by object name; a missing one ends the run with qFatal instead of a null
// dereference later.
QPushButton& Button(QWidget& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    if (button == nullptr) {
        qFatal("no button %s", name);
    }
    return *button;
}

// `count` older discharges in Runs, two a day from 1 November on.
void WriteOlderRuns(const fs::path& runs, int count) {
    for (int i = 0; i < count; ++i) {
        // Day is i / 2 + 1 padded to two digits, and the time is 10:00 for even i and 14:00 for
        // odd i. For example, i = 0 gives 261101_100000 and i = 3 gives 261102_140000. Forty runs
        // thus cover 1 to 20 November, all older than init's December runs, with capacities from
        // 20 up, mode 1 and battery type 1.
        const QString name =
            QStringLiteral("CH1_Discharge_LiPo_2611%1_%2_.CGM")
                .arg(i / 2 + 1, 2, 10, QLatin1Char('0'))
                .arg(i % 2 == 0 ? QStringLiteral("100000") : QStringLiteral("140000"));
        WriteRun(runs / name.toStdString(), 20 + i, 1, 1);
    }
}

// Collects the keys of the selected rows rather than their numbers, so a selection can still be
// compared after rows shift.
std::set<std::string> SelectedKeys(RunLibraryWindow& window) {
    std::set<std::string> keys;
    for (const int row : window.SelectedRows()) {
        keys.insert(window.Model().Run(row).Key);
    }
    return keys;
}

// Like Button for any widget type, looked up by the object name the window gives it.
template <typename Widget>
Widget& Child(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("no %s", name);
    }
    return *widget;
}

void SelectRows(QTableView& table, std::initializer_list<int> rows) {
    // Clears first so the rows given become the whole selection; each row is selected across all
    // columns from its first cell.
    table.clearSelection();
    for (const int row : rows) {
        table.selectionModel()->select(table.model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

}  // namespace

// Each test starts from the three run files init writes into a fresh temporary folder and waits
// for the window's own indexing. Expected rows therefore follow from the file names, modes and
// capacities set there.
class RunLibraryWindowTest : public QObject {
    Q_OBJECT

  private:
    fs::path Data() const { return dir_->Path() / "Data"; }

    // Held by pointer so init and cleanup can create and remove a separate folder for each test.
    std::unique_ptr<test::TempDir> dir_;
    BatteryTypeNames names_;

  private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        fs::create_directories(Data() / "Runs");
        // Two runs go into Runs and one into Data itself, so both folders are read. Capacities of
        // 300, 200 and 100 tell the rows apart, and the NiMh discharge of 3 December is the
        // newest.
        WriteRun(Data() / "Runs" / "CH1_Discharge_LiPo_261201_100000_.CGM", 300, 1, 1);
        WriteRun(Data() / "Runs" / "CH1_Charge_LiPo_261202_100000_.CGM", 200, 2, 1);
        WriteRun(Data() / "CH2_Discharge_NiMh_261203_100000_.CGM", 100, 1, 4);
    }

    void listsSortsAndFiltersTheRuns() {
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        RunLibraryModel& model = window.Model();
        // Rows arrive from indexing after show, so the test waits for all three, then for the
        // indexer to go idle, before checking that the progress bar is hidden.
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 3; }, 10s));
        QVERIFY(test::WaitFor([&] { return !window.Indexer().Busy(); }, 10s));
        QVERIFY(!window.ProgressBar().isVisible());

        // Newest first at the start.
        QCOMPARE(Cell(model, 0, LibraryColumn::Capacity), QStringLiteral("100 mAh"));
        // Row 0 is the NiMh run from Data itself, dated 3 December, the newest of the three.
        QCOMPARE(Cell(model, 0, LibraryColumn::BatteryType), QStringLiteral("NiMh"));
        QCOMPARE(Cell(model, 0, LibraryColumn::Cells), QStringLiteral("3"));
        QCOMPARE(Cell(model, 0, LibraryColumn::EndCellSpread), QStringLiteral("20 mV"));

        // A click on a header sorts by that column.
        QHeaderView& header = *window.Table().horizontalHeader();
        // Setting the indicator stands in for a header click. Ascending puts 100 mAh first and 300
        // mAh last, and descending brings 300 mAh to the top.
        header.setSortIndicator(static_cast<int>(LibraryColumn::Capacity), Qt::AscendingOrder);
        QCOMPARE(Cell(model, 0, LibraryColumn::Capacity), QStringLiteral("100 mAh"));
        QCOMPARE(Cell(model, 2, LibraryColumn::Capacity), QStringLiteral("300 mAh"));
        header.setSortIndicator(static_cast<int>(LibraryColumn::Capacity), Qt::DescendingOrder);
        QCOMPARE(Cell(model, 0, LibraryColumn::Capacity), QStringLiteral("300 mAh"));

        auto* text = window.findChild<QLineEdit*>(QStringLiteral("FilterText"));
        QVERIFY(text != nullptr);
        // Lower-case typing still matches the one NiMh run, and clearing the text brings all three
        // back.
        QTest::keyClicks(text, QStringLiteral("nimh"));
        QCOMPARE(model.rowCount(), 1);
        text->clear();
        QCOMPARE(model.rowCount(), 3);
        // The third filter field set to 2 keeps only the run written with mode 2, shown as Charge.
        model.SetFilter({"", {}, 2, {}, {}, {}, {}});
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(Cell(model, 0, LibraryColumn::Mode), QStringLiteral("Charge"));
    }

    // The host outlives the window so its records stay readable. The library built after the
    // window closes shows the pack reached the database, not only the model.
    void aPackForSeveralRowsIsKeptAndTheCommandsGoToTheHost() {
        RecordingHost host;
        {
            RunLibrary library(Data());
            RunLibraryWindow window(library, names_, host);
            window.show();
            RunLibraryModel& model = window.Model();
            QTableView& table = window.Table();
            QVERIFY(test::WaitFor([&] { return model.rowCount() == 3; }, 10s));

            SelectRows(table, {0});
            // With one row selected Compare is off, and PackHistory stays off while no selected
            // row has a pack.
            QVERIFY(!Button(window, "Compare").isEnabled());
            QVERIFY(!Button(window, "PackHistory").isEnabled());
            SelectRows(table, {0, 2});
            QVERIFY(Button(window, "Compare").isEnabled());

            // An edit in place of one selected row goes to both.
            QVERIFY(model.setData(model.index(2, static_cast<int>(LibraryColumn::Pack)),
                                  QStringLiteral(" Blue 3S "), Qt::EditRole));
            // The edit made on row 2 reached row 0 as well, trimmed of its spaces, while
            // unselected row 1 kept no pack.
            QCOMPARE(Cell(model, 0, LibraryColumn::Pack), QStringLiteral("Blue 3S"));
            QCOMPARE(Cell(model, 1, LibraryColumn::Pack), QString());
            QCOMPARE(Cell(model, 2, LibraryColumn::Pack), QStringLiteral("Blue 3S"));
            QVERIFY(Button(window, "PackHistory").isEnabled());

            Button(window, "Compare").click();
            QCOMPARE(host.compared.size(), 2);
            Button(window, "PackHistory").click();
            QCOMPARE(host.historyPack, QStringLiteral("Blue 3S"));
            QCOMPARE(host.historyFiles.size(), 2);
            // Row 2 holds the run of 1 December, yet its file comes first in the history sent to
            // the host.
            QVERIFY(host.historyFiles[0].endsWith(QStringLiteral("_261201_100000_.CGM")));

            SelectRows(table, {1});
            // Activating a row sends the host the full path of its file, and that path exists.
            Q_EMIT table.activated(model.index(1, 0));
            QCOMPARE(host.opened.size(), 1);
            QVERIFY(QFileInfo::exists(host.opened[0]));
        }
        // A library opened afresh has the pack from the database.
        RunLibrary again(Data());
        // Counts stored runs with the pack; exactly the two selected runs should carry it.
        int withPack = 0;
        for (const LibraryRun& run : again.Runs()) {
            withPack += run.User.Pack == "Blue 3S" ? 1 : 0;
        }
        QCOMPARE(withPack, 2);
    }

    // The note is written through a first window and read by a second over the same library, so
    // the second lays out its columns with a long note already stored.
    void theColumnsFitTheirTextsAndTheNoteTakesTheRest() {
        const QString pack = QStringLiteral("Blue 3S of the second shelf");
        const QString note =
            QStringLiteral("puffed a little after the cold winter in the garage, ") +
            QStringLiteral("kept for slow flights only, check before every use");
        RunLibrary library(Data());
        RecordingHost host;
        {
            RunLibraryWindow window(library, names_, host);
            window.show();
            QVERIFY(test::WaitFor([&] { return window.Model().rowCount() == 3; }, 10s));
            QVERIFY(window.SetPackNote({0}, LibraryColumn::Note, note));
        }
        RunLibraryWindow window(library, names_, host);
        window.show();
        RunLibraryModel& model = window.Model();
        QTableView& table = window.Table();
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 3; }, 10s));
        QHeaderView& header = *table.horizontalHeader();
        // All columns together fit in the viewport, however long the stored note.
        QVERIFY2(
            header.length() <= table.viewport()->width(),
            qPrintable(
                QStringLiteral("%1 > %2").arg(header.length()).arg(table.viewport()->width())));
        // The row's tooltip ends with the whole note even when the cell is narrow.
        QVERIFY(model.data(model.index(0, 0), Qt::ToolTipRole).toString().endsWith(note));

        // A pack set in the session widens its column.
        QVERIFY(window.SetPackNote({1}, LibraryColumn::Pack, pack));
        // The column grows wider than the pack's text, so its width follows a value added after
        // the window opened.
        QVERIFY(table.columnWidth(static_cast<int>(LibraryColumn::Pack)) >
                table.fontMetrics().horizontalAdvance(pack));

        // Among rows without a pack, the editor's completion lists the pack whole.
        model.SetFilter({"", {}, {}, std::string(), {}, {}, {}});
        // The filter leaves the two rows still without a pack. PacksChanged is called before the
        // editor opens, and the prefix b then brings up the completer's popup.
        window.PacksChanged();
        QCOMPARE(model.rowCount(), 2);
        table.edit(model.index(0, static_cast<int>(LibraryColumn::Pack)));
        auto* editor = table.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr && editor->completer() != nullptr);
        editor->completer()->setCompletionPrefix(QStringLiteral("b"));
        editor->completer()->complete();
        QAbstractItemView& popup = *editor->completer()->popup();
        QVERIFY(popup.isVisible());
        // The popup is wider than the full pack text, so a long pack name is not cut in the list.
        QVERIFY2(popup.width() > popup.fontMetrics().horizontalAdvance(pack),
                 qPrintable(QString::number(popup.width())));
    }

    void aRunThatEndsKeepsTheSelectionAndTheRowsInSight() {
        // With 40 older runs the table holds 43 rows, more than a 320-pixel-high window shows, so
        // scrolling and a shift of every row can be checked.
        WriteOlderRuns(Data() / "Runs", 40);
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.resize(900, 320);
        window.show();
        RunLibraryModel& model = window.Model();
        QTableView& table = window.Table();
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 43; }, 10s));
        // Row 20 is scrolled to the top. The top key, the selected keys and the current cell on
        // row 23 are noted before the new run arrives.
        table.scrollTo(model.index(20, 0), QAbstractItemView::PositionAtTop);
        const std::string top = model.Run(table.rowAt(0)).Key;
        SelectRows(table, {21, 23});
        table.selectionModel()->setCurrentIndex(model.index(23, 2), QItemSelectionModel::NoUpdate);
        const std::set<std::string> selected = SelectedKeys(window);

        // The newest run comes first, above every row in sight.
        WriteRun(Data() / "Runs" / "CH2_Charge_NiMh_261204_100000_.CGM", 50, 2, 4);
        // The new file of 4 December sorts first, so every existing row moves down one. The view
        // keeps the same run at the top, the selection follows its keys, and the current cell
        // moves from row 23 to 24.
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 44; }, 10s));
        QCOMPARE(model.Run(table.rowAt(0)).Key, top);
        QCOMPARE(SelectedKeys(window), selected);
        QCOMPARE(model.Run(table.currentIndex().row()).Key, model.Run(24).Key);
        QCOMPARE(table.currentIndex().row(), 24);
    }

    void f2EditsFromAnyCellAndCompareSaysWhyItIsOff() {
        // Ten older runs make thirteen rows, one more than Compare takes.
        WriteOlderRuns(Data() / "Runs", 10);
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        RunLibraryModel& model = window.Model();
        QTableView& table = window.Table();
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 13; }, 10s));

        table.selectAll();
        // With all thirteen selected, Compare is off and its tooltip gives the limit of 12.
        QVERIFY(!Button(window, "Compare").isEnabled());
        QVERIFY2(Button(window, "Compare").toolTip().contains(QStringLiteral("at most 12")),
                 qPrintable(Button(window, "Compare").toolTip()));
        SelectRows(table, {0, 1});
        QVERIFY(Button(window, "Compare").isEnabled());

        // From is the column whose cell is current when F2 is pressed, and Edited is the column
        // that receives the text. From Capacity or Start the pack is edited; from Note, the note
        // itself.
        const struct {
            LibraryColumn From;
            LibraryColumn Edited;
            const char* Text;
        } cases[] = {
            {LibraryColumn::Capacity, LibraryColumn::Pack, "Red 2S"},
            {LibraryColumn::Start, LibraryColumn::Pack, "Red 3S"},
            {LibraryColumn::Note, LibraryColumn::Note, "warm"},
        };
        for (const auto& c : cases) {
            SelectRows(table, {1});
            table.selectionModel()->setCurrentIndex(model.index(1, static_cast<int>(c.From)),
                                                    QItemSelectionModel::NoUpdate);
            QTest::keyClick(&table, Qt::Key_F2);
            auto* editor = table.viewport()->findChild<QLineEdit*>();
            QVERIFY2(editor != nullptr, ColumnTitle(c.From).data());
            QTest::keyClicks(editor, QString::fromLatin1(c.Text));
            QTest::keyClick(editor, Qt::Key_Return);
            // Return commits the edit, and the test waits until the editor is gone before reading
            // the cell.
            QVERIFY(test::WaitFor(
                [&] { return table.viewport()->findChild<QLineEdit*>() == nullptr; }, 5s));
            QCOMPARE(Cell(model, 1, c.Edited), QString::fromLatin1(c.Text));
        }
    }

    void theRangesFilterAndTheShownTableIsExported() {
        const fs::path cut = Data() / "Runs" / "CH1_Discharge_LiPo_261202_120000_.CGM";
        // A run of 87 samples cut to 2000 bytes is indexed as a run cut short, dated 2 December at
        // 12:00.
        WriteRun(cut, 86, 1, 1);
        fs::resize_file(cut, 2000);
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        RunLibraryModel& model = window.Model();
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 4; }, 10s));
        auto* dates = &Child<QCheckBox>(window, "FilterDates");
        auto* from = &Child<QDateEdit>(window, "FilterFrom");
        auto* to = &Child<QDateEdit>(window, "FilterTo");
        auto* figure = &Child<QComboBox>(window, "FilterFigure");
        auto* low = &Child<QLineEdit>(window, "FilterLow");
        auto* high = &Child<QLineEdit>(window, "FilterHigh");

        // 2 December to 3 December: the charge, the run cut short and the NiMh discharge.
        from->setDate(QDate(2026, 12, 2));
        // From 2 to 3 December, the charge, the cut run and the NiMh discharge pass, while the run
        // of 1 December does not.
        to->setDate(QDate(2026, 12, 3));
        dates->setChecked(true);
        QCOMPARE(model.rowCount(), 3);
        // Capacity from 150 mAh on: the charge alone; the run cut short has no capacity.
        figure->setCurrentIndex(figure->findText(QStringLiteral("Capacity (mAh)")));
        // A low bound of 150 in Capacity leaves the 200 mAh charge; the cut run has no capacity
        // and the NiMh run has 100.
        QTest::keyClicks(low, QStringLiteral("150"));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(Cell(model, 0, LibraryColumn::Capacity), QStringLiteral("200 mAh"));
        dates->setChecked(false);
        // Without the dates, the 300 mAh discharge of 1 December passes too, and the high bound of
        // 250 then drops it.
        QCOMPARE(model.rowCount(), 2);
        QTest::keyClicks(high, QStringLiteral("250"));
        QCOMPARE(model.rowCount(), 1);
        // The same bounds now apply to the duration, which no run meets. Index 0 in the figure box
        // lifts the range, and all four rows come back.
        figure->setCurrentIndex(figure->findText(QStringLiteral("Duration (min)")));
        QCOMPARE(model.rowCount(), 0);  // 150 to 250 minutes
        figure->setCurrentIndex(0);
        QCOMPARE(model.rowCount(), 4);

        // The shown rows and columns, in the header's order.
        model.SetFilter({"", {}, 1, {}, {}, {}, {}});
        // Mode 1 keeps the three discharges. The columns from Channel up to but not including
        // Capacity are hidden, along with the note and the alerts, and Pack is moved first, so the
        // export must follow the header's visual order and skip hidden columns.
        QTableView& table = window.Table();
        for (int column = static_cast<int>(LibraryColumn::Channel);
             column < static_cast<int>(LibraryColumn::Capacity); ++column) {
            table.hideColumn(column);
        }
        table.hideColumn(static_cast<int>(LibraryColumn::Note));
        table.hideColumn(static_cast<int>(LibraryColumn::Alerts));
        table.horizontalHeader()->moveSection(static_cast<int>(LibraryColumn::Pack), 0);
        const fs::path csv = dir_->Path() / "table.csv";
        QVERIFY(window.ExportTable(QString::fromStdString(csv.string())));
        std::ifstream in(csv, std::ios::binary);
        const QStringList lines =
            QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}))
                .split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5);  // the header, three discharges and the last line's end
        QCOMPARE(lines[0], QStringLiteral("Pack,Start,Capacity (mAh),Energy (Wh),"
                                          "Mean voltage (V),Peak temp. (C),End spread (mV)"));
        // No run has a pack, so each line opens with an empty field. Rows follow the view's
        // newest-first order, and capacity is written as the bare number 100, without its unit.
        QVERIFY2(lines[1].startsWith(QStringLiteral(",2026-12-03 ")) &&
                     lines[1].section(QLatin1Char(','), 2, 2) == QStringLiteral("100"),
                 qPrintable(lines[1]));
        // The run cut short has its start but all five figures after it empty.
        QVERIFY2(lines[2].startsWith(QStringLiteral(",2026-12-02 ")) &&
                     lines[2].endsWith(QStringLiteral(",,,,,")),
                 qPrintable(lines[2]));
        QVERIFY(lines[3].startsWith(QStringLiteral(",2026-12-01 ")));
        // The last line ends with CRLF as well, so the split leaves an empty final string.
        QCOMPARE(lines[4], QString());
    }

    void aTableThatCannotBeWrittenIsSaidWithTheReason() {
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        QVERIFY(test::WaitFor([&] { return window.Model().rowCount() == 3; }, 10s));
        // The folder does not exist, so the file cannot be created.
        const fs::path nowhere = dir_->Path() / "no folder" / "table.csv";
        QVERIFY(!window.ExportTable(QString::fromStdString(nowhere.string())));
        // The notice carries the system's reason, and no file is left behind.
        QVERIFY2(window.Notice().contains(QStringLiteral("No such file or directory")),
                 qPrintable(window.Notice()));
        QVERIFY(!fs::exists(nowhere));
    }

    void aNewRunFileInTheFolderAppears() {
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        QVERIFY(test::WaitFor([&] { return window.Model().rowCount() == 3; }, 10s));
        // The folders are watched while the window is open. A new file in Runs adds a row, and a
        // file removed from Data itself drops one, with no call from the test.
        WriteRun(Data() / "Runs" / "CH2_Charge_NiMh_261204_100000_.CGM", 50, 2, 4);
        QVERIFY(test::WaitFor([&] { return window.Model().rowCount() == 4; }, 10s));
        fs::remove(Data() / "CH2_Discharge_NiMh_261203_100000_.CGM");
        QVERIFY(test::WaitFor([&] { return window.Model().rowCount() == 3; }, 10s));
    }

    void aRunCutShortIsMarkedAndLeftOutOfThePackHistory() {
        const fs::path cut = Data() / "Runs" / "CH1_Discharge_LiPo_261205_100000_.CGM";
        WriteRun(cut, 86, 1, 1);
        // The tooltip gives how many samples were read against the 87 the header declares.
        fs::resize_file(cut, 2000);
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        RunLibraryModel& model = window.Model();
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 4; }, 10s));
        // Keys are paths relative to the data folder with forward slashes, so files in Runs carry
        // the Runs/ prefix.
        const int row = model.RowOf("Runs/CH1_Discharge_LiPo_261205_100000_.CGM");
        QVERIFY(row >= 0);
        const QModelIndex start = model.index(row, static_cast<int>(LibraryColumn::Start));
        QVERIFY(model.data(start, Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("cut short at 13 of 87 samples")));
        // The cut run shows an icon at Start, and its capacity and end spread are left empty
        // rather than shown as zero; a whole run has no icon.
        QVERIFY(!model.data(start, Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(Cell(model, row, LibraryColumn::Capacity), QString());
        QCOMPARE(Cell(model, row, LibraryColumn::EndCellSpread), QString());
        const int whole = model.RowOf("Runs/CH1_Discharge_LiPo_261201_100000_.CGM");
        QVERIFY(model.data(model.index(whole, 0), Qt::DecorationRole).isNull());

        SelectRows(window.Table(), {row, whole});
        // Both rows get the pack, yet the history sent to the host leaves out the run cut short.
        QVERIFY(window.SetPackNote(window.SelectedRows(), LibraryColumn::Pack,
                                   QStringLiteral("Blue 3S")));
        Button(window, "PackHistory").click();
        QCOMPARE(host.historyFiles.size(), 1);
        QVERIFY(host.historyFiles[0].endsWith(QStringLiteral("_261201_100000_.CGM")));
    }

    void aRunsAlertsAreCountedInTheirColumnAndListedInTheRowsTooltip() {
        const fs::path charged = Data() / "Runs" / "CH1_Charge_LiPo_261202_100000_.CGM";
        RunLibrary library(Data());
        // As Voltdesk keeps them when it files a run, before the window has read the file.
        QVERIFY(!library.SetRunAlerts(charged, {{"2026-12-02T10:03:20", "Temperature 51 °C"},
                                                {"2026-12-02T10:03:21", "Link lost"}}));
        // A falsy result from SetRunAlerts means the alerts were stored. They are keyed to the
        // file before the window indexes it, and still show once it has.
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        RunLibraryModel& model = window.Model();
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 3; }, 10s));
        const auto alerts = static_cast<int>(LibraryColumn::Alerts);
        QCOMPARE(model.headerData(alerts, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Alerts"));
        const int row = model.RowOf("Runs/CH1_Charge_LiPo_261202_100000_.CGM");
        QVERIFY(row >= 0);
        // Two stored alerts give 2 in the column.
        QCOMPARE(Cell(model, row, LibraryColumn::Alerts), QStringLiteral("2"));
        // Both the Start and Alerts tooltips end with the list, each alert shown by its time of
        // day without the date, followed by two spaces and its text.
        for (const LibraryColumn column : {LibraryColumn::Start, LibraryColumn::Alerts}) {
            QVERIFY(model.data(model.index(row, static_cast<int>(column)), Qt::ToolTipRole)
                        .toString()
                        .endsWith(QStringLiteral("\nAlerts:\n10:03:20  Temperature 51 °C\n"
                                                 "10:03:21  Link lost")));
        }
        const int quiet = model.RowOf("Runs/CH1_Discharge_LiPo_261201_100000_.CGM");
        // A run with no alerts shows an empty cell rather than 0, and its tooltip has no Alerts
        // section.
        QCOMPARE(Cell(model, quiet, LibraryColumn::Alerts), QString());
        QVERIFY(!model.data(model.index(quiet, alerts), Qt::ToolTipRole)
                     .toString()
                     .contains(QStringLiteral("Alerts")));
        // The column is wide enough for its title.
        QVERIFY(window.Table().columnWidth(alerts) >=
                window.Table().horizontalHeader()->fontMetrics().horizontalAdvance(
                    QStringLiteral("Alerts")));

        // Sorted by the count, the run that raised alerts comes first.
        window.Table().horizontalHeader()->setSortIndicator(alerts, Qt::DescendingOrder);
        // Sorting descending by count brings the charge with two alerts to the top.
        QCOMPARE(Cell(model, 0, LibraryColumn::Alerts), QStringLiteral("2"));

        // A run's alerts stored while the window shows it appear at once.
        const fs::path other = Data() / "CH2_Discharge_NiMh_261203_100000_.CGM";
        // Alerts stored while the window is open show once RunAlertsKept is called. This run lies
        // in Data itself, so its key has no Runs/ prefix.
        QVERIFY(!library.SetRunAlerts(other, {{"2026-12-03T10:00:09", "Cell 2 at 0.85 V"}}));
        window.RunAlertsKept();
        QCOMPARE(Cell(model, model.RowOf("CH2_Discharge_NiMh_261203_100000_.CGM"),
                      LibraryColumn::Alerts),
                 QStringLiteral("1"));
    }

    void aDamagedDatabaseIsSetAsideAndSaidSo() {
        // The 4096 bytes of 'x' are not a SQLite database. The library moves the file to
        // library.damaged.sqlite and still lists all three runs from the run files.
        test::WriteFile(Data() / "library.sqlite", std::string(4096, 'x'));
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        QVERIFY(test::WaitFor([&] { return window.Model().rowCount() == 3; }, 10s));
        QVERIFY(window.Notice().contains(QStringLiteral("set aside")));
        QVERIFY(fs::exists(Data() / "library.damaged.sqlite"));
    }

    void aDatabaseDamagedWhileTheWindowIsOpenIsBuiltAgain() {
        // inPlace chooses between writing garbage into the open database file and renaming a
        // garbage file over it.
        QFETCH(bool, inPlace);
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        RunLibraryModel& model = window.Model();
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 3; }, 10s));
        QVERIFY(window.SetPackNote({0}, LibraryColumn::Pack, QStringLiteral("Blue 3S")));
        // Waiting for the indexer lets the pack's write finish before the file is damaged.
        QVERIFY(test::WaitFor([&] { return !window.Indexer().Busy(); }, 10s));

        const std::string garbage(64 * 1024, 'Z');
        if (inPlace) {
            test::WriteFile(Data() / "library.sqlite", garbage);
        } else {
            test::WriteFile(Data() / "garbage", garbage);
            fs::rename(Data() / "garbage", Data() / "library.sqlite");
        }
        // A run ends: it is listed, and so are the others, with their pack.
        WriteRun(Data() / "Runs" / "CH2_Charge_NiMh_261204_100000_.CGM", 50, 2, 4);
        // The new run makes the window index again. That pass meets the damaged file, sets it
        // aside and lists all four runs.
        QVERIFY(test::WaitFor([&] { return model.rowCount() == 4; }, 10s));
        QVERIFY2(window.Notice().contains(QStringLiteral("set aside")),
                 qPrintable(window.Notice()));
        QVERIFY(fs::exists(Data() / "library.damaged.sqlite"));
        // The rebuilt database accepts a new note, and a fresh library still finds the pack set
        // before the damage on exactly one run.
        QVERIFY(window.SetPackNote({1}, LibraryColumn::Note, QStringLiteral("kept")));
        int withPack = 0;
        for (const LibraryRun& run : RunLibrary(Data()).Runs()) {
            withPack += run.User.Pack == "Blue 3S" ? 1 : 0;
        }
        QCOMPARE(withPack, 1);
    }

    void aDatabaseDamagedWhileTheWindowIsOpenIsBuiltAgain_data() {
        QTest::addColumn<bool>("inPlace");
        // replaced puts a new file under the database's name, while overwritten writes into the
        // same file.
        QTest::newRow("replaced") << false;
        QTest::newRow("overwritten") << true;
    }

    void packsThatCannotBeRestoredAreSaidSo() {
        // Both the database and packs.json are damaged, the JSON cut off mid-key. The runs are
        // still listed, the notice says packs and notes could not be restored and names
        // packs.damaged.json, and that file exists.
        test::WriteFile(Data() / "library.sqlite", std::string(4096, 'x'));
        test::WriteFile(Data() / "packs.json", "{\"runs\": {\"Runs/a.CGM\": {\"pack");
        RunLibrary library(Data());
        RecordingHost host;
        RunLibraryWindow window(library, names_, host);
        window.show();
        QVERIFY(test::WaitFor([&] { return window.Model().rowCount() == 3; }, 10s));
        QVERIFY2(window.Notice().contains(QStringLiteral("Packs and notes could not be restored")),
                 qPrintable(window.Notice()));
        QVERIFY(window.Notice().contains(QStringLiteral("packs.damaged.json")));
        QVERIFY(fs::exists(Data() / "packs.damaged.json"));
    }

    // Removes the temporary folder after each test so the next init starts from an empty one.
    void cleanup() { dir_.reset(); }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot as a test, with
// init before and cleanup after each.
QTEST_MAIN(RunLibraryWindowTest)
#include "run_library_window_test.moc"
