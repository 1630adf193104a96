/*
 * Builds the comparison window. LoadChart reads each source into a CompareRun and collects one
 * problem line per file left out or unreadable. The window owns the resulting CompareChart, which
 * the chart widget only references. The combo boxes' indexes are cast straight into
 * CompareQuantity and CompareAxis, so their item order must match those enumerations. Each choice
 * sets the chart's view, has the widget paint again, and rewrites the readout. The readout label
 * is rebuilt as rich text on every ReadoutChanged.
 */
#include "ui/compare/compare_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/cp1252.h"
#include "common/file_replace.h"
#include "compare/compare_legend.h"
#include "compare/compare_palette.h"
#include "ui/common/qt_color.h"
#include "ui/common/qt_text.h"
#include "ui/compare/chart_output.h"
#include "ui/compare/compare_chart_widget.h"
#include "ui/graph/wmf_canvas.h"

namespace volt {
namespace {

[[nodiscard]] QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::unique_ptr<CompareChart> LoadChart(const std::vector<CompareSource>& sources,
                                        QStringList& problems) {
    std::vector<CompareRun> runs;
    for (const CompareSource& source : sources) {
        const QString name = QString::fromStdString(source.File.filename().string());
        // Only loaded runs count toward the limit, so a failed file earlier in the list lets one
        // more file after it load.
        if (runs.size() == kMaxComparedRuns) {
            problems << QStringLiteral("%1: left out, a comparison shows at most %2 runs")
                            .arg(name)
                            .arg(kMaxComparedRuns);
            continue;
        }
        // The pack name arrives as UTF-8 and goes to the core as CP-1252. A failed load lists the
        // file's name before the core's message.
        CompareRunLoad load = LoadCompareRun(source.File, Utf8ToCp1252(source.Pack));
        if (!load.Run) {
            problems << QStringLiteral("%1: %2").arg(name, Utf8(load.Error));
            continue;
        }
        runs.push_back(std::move(*load.Run));
    }
    // A chart is made even with no runs, so chart_ is never null for the widget or for Chart().
    return std::make_unique<CompareChart>(std::move(runs));
}

}  // namespace

CompareWindow::CompareWindow(const std::vector<CompareSource>& sources, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(QStringLiteral("Compare runs"));
    QStringList problems;
    // The chart must exist before the widget, which keeps a reference to *chart_.
    chart_ = LoadChart(sources, problems);

    quantity_ = new QComboBox(this);
    quantity_->setObjectName(QStringLiteral("quantity"));
    quantity_->addItems({QStringLiteral("Voltage"), QStringLiteral("Current"),
                         QStringLiteral("Capacity"), QStringLiteral("Temperature")});
    axis_ = new QComboBox(this);
    axis_->setObjectName(QStringLiteral("axis"));
    axis_->addItems({QStringLiteral("Time"), QStringLiteral("Capacity (mAh)")});
    auto* print = new QPushButton(QStringLiteral("Print..."), this);
    print->setObjectName(QStringLiteral("print"));
    auto* copy = new QPushButton(QStringLiteral("Copy"), this);
    copy->setObjectName(QStringLiteral("copy"));
    auto* save = new QPushButton(QStringLiteral("Save..."), this);
    save->setObjectName(QStringLiteral("save"));

    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Show"), this));
    choices->addWidget(quantity_);
    choices->addSpacing(12);
    choices->addWidget(new QLabel(QStringLiteral("against"), this));
    choices->addWidget(axis_);
    choices->addStretch(1);
    choices->addWidget(print);
    choices->addWidget(copy);
    choices->addWidget(save);

    chartWidget_ = new CompareChartWidget(*chart_, this);
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setWordWrap(true);
    readout_->setTextFormat(Qt::RichText);
    // Reserves two lines of text plus 4 pixels, which the readout keeps whether it shows the hint
    // or a table.
    readout_->setMinimumHeight(fontMetrics().height() * 2 + 4);
    problems_ = new QLabel(problems.join(QLatin1Char('\n')), this);
    problems_->setObjectName(QStringLiteral("problems"));
    problems_->setVisible(!problems.isEmpty());
    problems_->setStyleSheet(QStringLiteral("color: #a00000"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(chartWidget_, 1);
    layout->addWidget(readout_);
    layout->addWidget(problems_);

    // These connections are made after the items are added, so filling the boxes does not call
    // ViewChosen.
    connect(quantity_, &QComboBox::currentIndexChanged, this, &CompareWindow::ViewChosen);
    connect(axis_, &QComboBox::currentIndexChanged, this, &CompareWindow::ViewChosen);
    connect(chartWidget_, &CompareChartWidget::ReadoutChanged, this, &CompareWindow::ShowReadout);
    connect(print, &QPushButton::clicked, this, &CompareWindow::Print);
    connect(copy, &QPushButton::clicked, this, &CompareWindow::CopyToClipboard);
    connect(save, &QPushButton::clicked, this, &CompareWindow::SaveClicked);
    ShowReadout();
    resize(1100, 720);
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::SetView(CompareView view) {
    // Each index that actually changes calls ViewChosen through the connections. When both change,
    // the first call sees the new quantity with the old axis.
    quantity_->setCurrentIndex(static_cast<int>(view.Y));
    axis_->setCurrentIndex(static_cast<int>(view.X));
}

void CompareWindow::ViewChosen() {
    chart_->SetView({static_cast<CompareQuantity>(quantity_->currentIndex()),
                     static_cast<CompareAxis>(axis_->currentIndex())});
    chartWidget_->ChartChanged();
    ShowReadout();  // the hint names the axis
}

void CompareWindow::ShowReadout() {
    const std::optional<CompareReadout>& readout = chartWidget_->Readout();
    if (!readout) {
        readout_->setText(QStringLiteral("Point at the chart to read every run at the same %1.")
                              .arg(chart_->View().X == CompareAxis::Time
                                       ? QStringLiteral("time")
                                       : QStringLiteral("capacity")));
        return;
    }
    // A small table, a few runs to a line, each run a colour key, its name and its value, so
    // that twelve runs read as rows instead of a text wrapped inside the names.
    const std::size_t runs = readout->Runs.size();
    // Four runs or fewer share one row; more go three to a row, so twelve runs make four rows. The
    // max keeps perLine at least 1, which keeps the modulo below defined.
    const std::size_t perLine = runs > 4 ? 3 : std::max<std::size_t>(runs, 1);
    QString html = QStringLiteral("<b>%1</b><table cellspacing=\"0\" cellpadding=\"1\">")
                       .arg(Utf8(readout->PositionText).toHtmlEscaped());
    // Escaping first and then making spaces non-breaking lets a line wrap only between cells,
    // never inside a name or value.
    const auto noBreak = [](const QString& text) {
        return text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    };
    for (std::size_t k = 0; k < runs; ++k) {
        // With five runs and three to a row, rows open at k = 0 and 3, and close at k = 2 and at k
        // = 4, the last run.
        if (k % perLine == 0) {
            html += QStringLiteral("<tr>");
        }
        // Readings are indexed in the chart's run order. CompareColor(k) gives the same colour as
        // the widget's marker for that run.
        const CompareRun& run = chart_->Runs()[k];
        QString name = Cp1252ToQString(LegendTextOf(run, k).Title);
        if (!run.Pack.empty()) {
            name += QStringLiteral(" (%1)").arg(Cp1252ToQString(run.Pack));
        }
        html += QStringLiteral(
                    "<td style=\"color:%1\">&#9632;</td><td>%2</td>"
                    "<td align=\"right\"><b>%3</b>&nbsp;&nbsp;&nbsp;</td>")
                    .arg(ToQColor(CompareColor(k)).name(), noBreak(name),
                         noBreak(Utf8(readout->Runs[k].Text)));
        if (k % perLine == perLine - 1 || k + 1 == runs) {
            html += QStringLiteral("</tr>");
        }
    }
    html += QStringLiteral("</table>");
    readout_->setText(html);
}

void CompareWindow::CopyToClipboard() {
    QGuiApplication::clipboard()->setImage(chartWidget_->Bitmap());
}

std::optional<std::string> CompareWindow::SaveBitmap(const std::filesystem::path& path) {
    return SaveChartBitmap(chartWidget_->Bitmap(), path);
}

std::optional<std::string> CompareWindow::WriteMetafile(const std::filesystem::path& path) {
    // The metafile takes the widget's current size, as the bitmap and print do.
    WmfCanvas canvas({chartWidget_->width(), chartWidget_->height()});
    chartWidget_->Paint(canvas, {chartWidget_->width(), chartWidget_->height()});
    return ReplaceFileContents(path, canvas.Finish());
}

void CompareWindow::Print() {
    const Size size{chartWidget_->width(), chartWidget_->height()};
    // The callback captures by reference; PrintChart calls it before returning, while size still
    // lives.
    PrintChart(this, printFolder_, size,
               [&](Canvas& canvas) { chartWidget_->Paint(canvas, size); });
}

void CompareWindow::SaveClicked() {
    const std::optional<std::filesystem::path> path = AskChartBitmapPath(this, dataFolder_);
    if (!path) {
        return;
    }
    // Only a failed write shows a message; a cancelled dialog returns quietly.
    if (const std::optional<std::string> error = SaveBitmap(*path)) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(*error));
    }
}

}  // namespace volt
