/*
 * Builds the alert settings dialog from check boxes and spin boxes. Each widget gets an object
 * name, so it can be found by that name. Values move both ways between the widgets and an
 * AlertSettings value: ShowSettings fills the widgets, and Settings reads them back. OK goes
 * through the onAccept callback, and the dialog closes only when that callback returns true. Test
 * hands the values as they stand to onTest, without closing the dialog or storing anything.
 */
#include "ui/alerts/alert_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "alerts/alert_settings_file.h"

namespace volt {
namespace {

// The object name is read as Latin-1 and the visible text as UTF-8. The box becomes a child of
// parent, which deletes it.
QCheckBox* Check(const char* name, const char* text, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A value set later outside [low, high] is clamped to the nearer bound by QSpinBox, and Settings
// returns that bound.
QSpinBox* Spin(const char* name, int low, int high, const char* suffix, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setSuffix(QString::fromUtf8(suffix));
    return spin;
}

}  // namespace

AlertSettingsDialog::AlertSettingsDialog(std::function<bool(const AlertSettings&)> onAccept,
                                         std::function<void(const AlertSettings&)> onTest,
                                         QWidget* parent)
    : QDialog(parent), onAccept_(std::move(onAccept)), onTest_(std::move(onTest)) {
    setObjectName(QStringLiteral("AlertSettingsDialog"));
    setWindowTitle(QStringLiteral("Alert Settings"));

    auto* kinds = new QGroupBox(QStringLiteral("Tell me when"), this);
    auto* kindsLayout = new QVBoxLayout(kinds);
    // The boxes are children of the group box and appear in the order in which they are added to
    // its layout below.
    runEnded_ = Check("RunEnded", "a run ends", kinds);
    linkLost_ = Check("LinkLost", "the link is lost during a run, and when it is back", kinds);
    temperature_ = Check("Temperature", "a pack reaches its temperature limit", kinds);
    cells_ = Check("Cells", "a cell is out of range, or the cells drift apart", kinds);
    status3_ = Check("Status3", "the charger reports status 3", kinds);
    for (QCheckBox* box : {runEnded_, linkLost_, temperature_, cells_, status3_}) {
        kindsLayout->addWidget(box);
    }

    auto* limits = new QGroupBox(QStringLiteral("Thresholds"), this);
    auto* form = new QFormLayout(limits);
    // The limits come from the alert settings constants, so value() can never return a temperature
    // outside that range.
    temperatureC_ =
        Spin("TemperatureC", kMinAlertTemperatureC, kMaxAlertTemperatureC, " \u00B0C", limits);
    form->addRow(QStringLiteral("Temperature, where the charger sets none:"), temperatureC_);
    cellSpreadMv_ = Spin("CellSpreadMv", 0, kMaxCellSpreadMv, " mV", limits);
    // The special text replaces the spin box's minimum, 0, on screen. Settings still reads 0 for
    // "off".
    cellSpreadMv_->setSpecialValueText(QStringLiteral("off"));
    form->addRow(QStringLiteral("Cell spread of lithium packs above:"), cellSpreadMv_);

    sound_ = Check("Sound", "Play a sound with critical alerts", this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* test = buttons->addButton(QStringLiteral("Test"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("btnTest"));
    // Connected to this class's own accept, so OK is first passed to onAccept_ rather than closing
    // at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &AlertSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AlertSettingsDialog::reject);
    // Reads the widgets at the moment of the click, so a test reflects edits not yet confirmed
    // with OK.
    connect(test, &QPushButton::clicked, this, [this] { onTest_(Settings()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kinds);
    layout->addWidget(limits);
    layout->addWidget(sound_);
    layout->addWidget(buttons);
}

void AlertSettingsDialog::ShowSettings(const AlertSettings& settings) {
    runEnded_->setChecked(settings.RunEnded);
    linkLost_->setChecked(settings.LinkLost);
    temperature_->setChecked(settings.Temperature);
    cells_->setChecked(settings.Cells);
    status3_->setChecked(settings.Status3);
    sound_->setChecked(settings.Sound);
    // The spin boxes clamp stored values; a TemperatureC beyond the constants shows, and comes
    // back from Settings, as the nearest bound.
    temperatureC_->setValue(settings.TemperatureC);
    cellSpreadMv_->setValue(settings.CellSpreadMv);
}

AlertSettings AlertSettingsDialog::Settings() const {
    AlertSettings s;
    s.RunEnded = runEnded_->isChecked();
    s.LinkLost = linkLost_->isChecked();
    s.Temperature = temperature_->isChecked();
    s.Cells = cells_->isChecked();
    s.Status3 = status3_->isChecked();
    s.Sound = sound_->isChecked();
    s.TemperatureC = temperatureC_->value();
    s.CellSpreadMv = cellSpreadMv_->value();
    return s;
}

void AlertSettingsDialog::accept() {
    // When storing fails, the dialog stays open with the user's entries as they were.
    if (onAccept_(Settings())) {
        QDialog::accept();
    }
}

}  // namespace volt
