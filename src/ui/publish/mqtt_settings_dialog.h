#pragma once
// The MQTT settings: on or off, the broker's host and port, TLS (the system's CA store or a CA
// file), user name and password, the device id of the topics, Home Assistant discovery, and
// "Test connection", which makes one attempt with the settings as they stand and says plainly
// what happened. The dialog only shows and returns MqttSettings; the main window stores them in
// "Mqtt.ini" and restarts the client. The password is typed into a field that never shows it.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "publish/broker_status.h"
#include "publish/mqtt_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace volt {

class MqttClient;

class MqttSettingsDialog final : public QDialog {
    Q_OBJECT

  public:
    // onAccept gets the settings on OK (false keeps the dialog open: they could not be stored).
    // hostName: the machine's, for the default device id.
    MqttSettingsDialog(std::function<bool(const MqttSettings&)> onAccept, std::string hostName,
                       QWidget* parent = nullptr);
    ~MqttSettingsDialog() override;

    void ShowSettings(const MqttSettings& settings);
    [[nodiscard]] MqttSettings Settings() const;
    // "Test connection": one attempt; the line under the buttons tells how it went.
    void TestConnection();
    [[nodiscard]] QString TestResult() const;

    void accept() override;

    // The words of a test's outcome: "Connected to host:port.", "Refused: bad user name or
    // password.", ...
    [[nodiscard]] static QString TestResultText(const BrokerStatus& status);

  private:
    void TestStatus(const BrokerStatus& status);

    std::function<bool(const MqttSettings&)> onAccept_;
    std::string hostName_;
    std::unique_ptr<MqttClient> test_;
    QCheckBox* enabled_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QCheckBox* tls_ = nullptr;
    QLineEdit* caFile_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* deviceId_ = nullptr;
    QCheckBox* discovery_ = nullptr;
    QLabel* result_ = nullptr;
};

}  // namespace volt
