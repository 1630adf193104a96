#include "ui/compare/pack_history_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "ui/common/qt_text.h"
#include "ui/compare/compare_window.h"
#include "ui/compare/pack_history_chart.h"

namespace volt {
namespace {

enum Column { kStart, kMode, kCapacity, kChange, kSpread, kTitle, kColumns };
constexpr int kFileRole = Qt::UserRole;

}  // namespace

PackHistoryWindow::PackHistoryWindow(const std::string& utf8Pack, std::vector<PackRun> runs,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), history_(MakePackHistory(utf8Pack, std::move(runs))) {
    setObjectName(QStringLiteral("PackHistoryWindow"));
    setWindowTitle(QStringLiteral("Pack history - %1").arg(QString::fromStdString(utf8Pack)));

    const char separator = LocaleDecimalSeparator();
    QStringList summary;
    for (const PackRunMode mode : {PackRunMode::Discharge, PackRunMode::Charge}) {
        const std::string text = SummaryTextOf(history_, mode, separator);
        if (!text.empty()) {
            summary << QString::fromStdString(text);
        }
    }
    if (summary.isEmpty()) {
        summary << QStringLiteral("No runs of this pack.");
    }
    auto* summaryLabel = new QLabel(summary.join(QLatin1Char('\n')), this);
    summaryLabel->setObjectName(QStringLiteral("summary"));

    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName(QStringLiteral("runs"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Start"), QStringLiteral("Mode"),
                                       QStringLiteral("Capacity"),
                                       QStringLiteral("Change since best"),
                                       QStringLiteral("End cell spread"), QStringLiteral("Title")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    FillTable();

    compare_ = new QPushButton(QStringLiteral("Compare selected"), this);
    compare_->setObjectName(QStringLiteral("compare"));
    compare_->setEnabled(false);

    auto* chart = new PackHistoryChart(history_, this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(chart);
    splitter->addWidget(table_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summaryLabel, 1);
    bottom->addWidget(compare_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const qsizetype selected = SelectedFiles().size();
        compare_->setEnabled(selected >= 1 && selected <= static_cast<qsizetype>(kMaxComparedRuns));
    });
    connect(table_, &QTableWidget::cellActivated, this, [this](int row, int /*column*/) {
        Q_EMIT RunActivated(table_->item(row, kStart)->data(kFileRole).toString());
    });
    connect(compare_, &QPushButton::clicked, this, &PackHistoryWindow::CompareSelected);
    resize(1000, 720);
}

void PackHistoryWindow::FillTable() {
    const char separator = LocaleDecimalSeparator();
    table_->setRowCount(static_cast<int>(history_.Entries.size()));
    for (std::size_t i = 0; i < history_.Entries.size(); ++i) {
        const PackHistoryEntry& entry = history_.Entries[i];
        const PackHistoryRowTexts texts = RowTextsOf(entry, separator);
        const std::array<std::string, kColumns> cells = {
            texts.Start, texts.Mode, texts.Capacity, texts.Change, texts.Spread, entry.Run.Title};
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            if (c == kCapacity || c == kChange || c == kSpread) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table_->setItem(static_cast<int>(i), c, item);
        }
        table_->item(static_cast<int>(i), kStart)
            ->setData(kFileRole, QString::fromStdString(entry.Run.FilePath));
    }
    table_->resizeColumnsToContents();
}

void PackHistoryWindow::CompareSelected() {
    std::vector<CompareSource> sources;
    for (const QString& file : SelectedFiles()) {
        sources.push_back({std::filesystem::path(file.toStdString()), history_.Pack});
    }
    auto* window = new CompareWindow(sources, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetView({CompareQuantity::Voltage, CompareAxis::Capacity});
    window->show();
}

QStringList PackHistoryWindow::SelectedFiles() const {
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QStringList files;
    for (const int row : rows) {
        files << table_->item(row, kStart)->data(kFileRole).toString();
    }
    return files;
}

}  // namespace volt
