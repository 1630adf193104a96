#pragma once
// The alerts' settings: each kind on or off, the user's temperature threshold, the cell spread,
// the sound, and "Test", which sends a sample notification. The dialog only shows and returns
// AlertSettings; the main window stores them in "Alerts.ini" and hands them to the alerts.

#include <QDialog>
#include <functional>

#include "alerts/alert_settings.h"

class QCheckBox;
class QSpinBox;

namespace volt {

class AlertSettingsDialog final : public QDialog {
    Q_OBJECT

  public:
    // onAccept gets the settings on OK (false keeps the dialog open: they could not be stored);
    // onTest sends a sample notification with the settings as they stand in the dialog.
    AlertSettingsDialog(std::function<bool(const AlertSettings&)> onAccept,
                        std::function<void(const AlertSettings&)> onTest,
                        QWidget* parent = nullptr);

    void ShowSettings(const AlertSettings& settings);
    [[nodiscard]] AlertSettings Settings() const;

    void accept() override;

  private:
    std::function<bool(const AlertSettings&)> onAccept_;
    std::function<void(const AlertSettings&)> onTest_;
    QCheckBox* runEnded_ = nullptr;
    QCheckBox* linkLost_ = nullptr;
    QCheckBox* temperature_ = nullptr;
    QCheckBox* cells_ = nullptr;
    QCheckBox* status3_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QSpinBox* temperatureC_ = nullptr;
    QSpinBox* cellSpreadMv_ = nullptr;
};

}  // namespace volt
