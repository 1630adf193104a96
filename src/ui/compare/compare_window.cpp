#include "ui/compare/compare_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cctype>

#include "common/cp1252.h"
#include "common/file_replace.h"
#include "compare/compare_legend.h"
#include "compare/compare_palette.h"
#include "files/print_report.h"
#include "ui/common/qt_color.h"
#include "ui/common/qt_text.h"
#include "ui/compare/compare_chart_widget.h"
#include "ui/files/print_form.h"
#include "ui/graph/chart_export.h"
#include "ui/graph/wmf_canvas.h"

namespace volt {
namespace {

constexpr const char* kBitmapFilter = "Bitmap file(*.BMP);;PNG picture(*.png);;All Files(*.*)";

[[nodiscard]] QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::unique_ptr<CompareChart> LoadChart(const std::vector<CompareSource>& sources,
                                        QStringList& problems) {
    std::vector<CompareRun> runs;
    for (const CompareSource& source : sources) {
        const QString name = QString::fromStdString(source.File.filename().string());
        if (runs.size() == kMaxComparedRuns) {
            problems << QStringLiteral("%1: left out, a comparison shows at most %2 runs")
                            .arg(name)
                            .arg(kMaxComparedRuns);
            continue;
        }
        CompareRunLoad load = LoadCompareRun(source.File, Utf8ToCp1252(source.Pack));
        if (!load.Run) {
            problems << QStringLiteral("%1: %2").arg(name, Utf8(load.Error));
            continue;
        }
        runs.push_back(std::move(*load.Run));
    }
    return std::make_unique<CompareChart>(std::move(runs));
}

}  // namespace

CompareWindow::CompareWindow(const std::vector<CompareSource>& sources, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(QStringLiteral("Compare runs"));
    QStringList problems;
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
    quantity_->setCurrentIndex(static_cast<int>(view.Y));
    axis_->setCurrentIndex(static_cast<int>(view.X));
}

void CompareWindow::ViewChosen() {
    chart_->SetView({static_cast<CompareQuantity>(quantity_->currentIndex()),
                     static_cast<CompareAxis>(axis_->currentIndex())});
    chartWidget_->ChartChanged();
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
    QString html = QStringLiteral("<b>%1</b>&nbsp;&nbsp; ").arg(Utf8(readout->PositionText));
    for (std::size_t k = 0; k < readout->Runs.size(); ++k) {
        const CompareRun& run = chart_->Runs()[k];
        QString name = Cp1252ToQString(LegendTextOf(run, k).Title);
        if (!run.Pack.empty()) {
            name += QStringLiteral(" (%1)").arg(Cp1252ToQString(run.Pack));
        }
        html += QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;%2:&nbsp;%3 &nbsp; ")
                    .arg(ToQColor(CompareColor(k)).name(), name.toHtmlEscaped(),
                         Utf8(readout->Runs[k].Text)
                             .toHtmlEscaped()
                             .replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
    }
    readout_->setText(html);
}

void CompareWindow::CopyToClipboard() {
    QGuiApplication::clipboard()->setImage(chartWidget_->Bitmap());
}

std::optional<std::string> CompareWindow::SaveBitmap(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ReplaceFileContents(
        path, EncodeImage(chartWidget_->Bitmap(), extension == ".png" ? "PNG" : "BMP"));
}

std::optional<std::string> CompareWindow::WriteMetafile(const std::filesystem::path& path) {
    WmfCanvas canvas({chartWidget_->width(), chartWidget_->height()});
    chartWidget_->Paint(canvas, {chartWidget_->width(), chartWidget_->height()});
    return ReplaceFileContents(path, canvas.Finish());
}

void CompareWindow::Print() {
    if (!printFolder_) {
        printFolder_.emplace();
    }
    if (!printFolder_->isValid()) {
        QMessageBox::critical(this, windowTitle(), printFolder_->errorString());
        printFolder_.reset();
        return;
    }
    const std::filesystem::path path =
        std::filesystem::path(printFolder_->path().toStdString()) / kPrintMetafileName;
    if (const std::optional<std::string> error = WriteMetafile(path)) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(*error));
        return;
    }
    TPrintForm().PreviewChartMetafile(path, this);
}

void CompareWindow::SaveClicked() {
    QFileDialog dialog(this, QString(), QString(), QString::fromLatin1(kBitmapFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const std::filesystem::path path(dialog.selectedFiles().front().toStdString());
    if (const std::optional<std::string> error = SaveBitmap(path)) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(*error));
    }
}

}  // namespace volt
