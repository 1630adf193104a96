#pragma once
// The dialog of a pack's details: its nominal capacity, its cells and the day it was first used,
// each of which may stay unknown. OK stays disabled while the date is neither empty nor a day.

#include <QDialog>
#include <QString>

#include "compare/pack_details.h"

class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

namespace volt {

class PackDetailsDialog : public QDialog {
    Q_OBJECT

  public:
    PackDetailsDialog(const QString& pack, const PackDetails& details, QWidget* parent = nullptr);

    // What the fields say now.
    [[nodiscard]] PackDetails Details() const;

  private:
    void CheckDate();

    QSpinBox* nominal_ = nullptr;
    QSpinBox* cells_ = nullptr;
    QLineEdit* firstUse_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace volt
