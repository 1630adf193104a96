/*
 * Edits a pack's details. Nominal capacity and cell count sit in spin boxes where 0 stands for
 * unknown. The first-use date keeps OK disabled unless its trimmed text is empty or passes
 * IsDateText. Details maps 0 back to an absent value and returns the trimmed date.
 */
#include "ui/compare/pack_details_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace volt {
namespace {

constexpr int kMaxNominalMah = 1'000'000;
constexpr int kMaxCells = 32;

// 0 shows as "unknown".
QSpinBox* CountBox(QWidget* parent, const char* name, int maximum, const QString& suffix,
                   const std::optional<std::int32_t>& value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, maximum);
    box->setSpecialValueText(QStringLiteral("unknown"));
    box->setSuffix(suffix);
    // An absent value starts at 0 and so shows the special text "unknown". QSpinBox clamps a
    // stored value above the maximum.
    box->setValue(value.value_or(0));
    return box;
}

}  // namespace

PackDetailsDialog::PackDetailsDialog(const QString& pack, const PackDetails& details,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PackDetailsDialog"));
    setWindowTitle(QStringLiteral("Pack details - %1").arg(pack));
    nominal_ =
        CountBox(this, "nominal", kMaxNominalMah, QStringLiteral(" mAh"), details.NominalMah);
    // The arrows step capacity by 100 mAh; typing still accepts any value.
    nominal_->setSingleStep(100);
    cells_ = CountBox(this, "cells", kMaxCells, QString(), details.Cells);
    firstUse_ = new QLineEdit(QString::fromStdString(details.FirstUse), this);
    firstUse_->setObjectName(QStringLiteral("firstUse"));
    firstUse_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nominal capacity:"), nominal_);
    form->addRow(QStringLiteral("Cells:"), cells_);
    form->addRow(QStringLiteral("First used:"), firstUse_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);

    connect(firstUse_, &QLineEdit::textChanged, this, &PackDetailsDialog::CheckDate);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This first check disables OK at once when the stored date is not valid.
    CheckDate();
}

PackDetails PackDetailsDialog::Details() const {
    PackDetails details;
    // A 0 left in a box returns as absent, not as 0.
    if (nominal_->value() > 0) {
        details.NominalMah = nominal_->value();
    }
    if (cells_->value() > 0) {
        details.Cells = cells_->value();
    }
    // Trimmed, so text of spaces only is returned as empty.
    details.FirstUse = firstUse_->text().trimmed().toStdString();
    return details;
}

void PackDetailsDialog::CheckDate() {
    // Trimmed as Details does, so the check passes exactly the text that Details will return.
    const std::string text = firstUse_->text().trimmed().toStdString();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(text.empty() || IsDateText(text));
}

}  // namespace volt
