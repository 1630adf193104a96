/*
 * A form for editing MqttSettings. ShowSettings fills the fields, and Settings reads them back,
 * trimming the host, CA file and device id. Test connection builds a temporary MqttClient from the
 * unsaved fields and reports its status through TestStatus into the result label. OK stops any
 * running test and hands the settings to onAccept_; the dialog closes only if that returns true.
 */
#include "ui/publish/mqtt_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

#include "mqtt/mqtt_client.h"
#include "publish/mqtt_topics.h"

namespace volt {
namespace {

// Highest port number. The spin box range starts at 1, so 0 can never be chosen.
constexpr int kMaxPort = 65535;

// Object names are Latin-1 and placeholders are UTF-8.
QLineEdit* Line(const char* name, const char* placeholder, QWidget* parent) {
    auto* line = new QLineEdit(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setPlaceholderText(QString::fromUtf8(placeholder));
    return line;
}

// Like Line, the object name is Latin-1 and the visible text is UTF-8.
QCheckBox* Check(const char* name, const char* text, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

// hostName_ provides the device id placeholder and is passed on to every test client.
MqttSettingsDialog::MqttSettingsDialog(std::function<bool(const MqttSettings&)> onAccept,
                                       std::string hostName, QWidget* parent)
    : QDialog(parent), onAccept_(std::move(onAccept)), hostName_(std::move(hostName)) {
    setObjectName(QStringLiteral("MqttSettingsDialog"));
    setWindowTitle(QStringLiteral("MQTT Settings"));

    enabled_ = Check("Enabled", "Publish to an MQTT broker", this);
    auto* form = new QFormLayout;
    host_ = Line("Host", "localhost", this);
    form->addRow(QStringLiteral("Broker host:"), host_);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("Port"));
    port_->setRange(1, kMaxPort);
    form->addRow(QStringLiteral("Port:"), port_);
    tls_ = Check("Tls", "TLS (encrypted; usually port 8883)", this);
    form->addRow(QString(), tls_);
    caFile_ = Line("CaFile", "the system's CA store", this);
    form->addRow(QStringLiteral("CA file:"), caFile_);
    user_ = Line("User", "none", this);
    form->addRow(QStringLiteral("User name:"), user_);
    password_ = Line("Password", "", this);
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password:"), password_);
    // The placeholder shows the host name as SanitiseDeviceId turns it.
    deviceId_ = Line("DeviceId", SanitiseDeviceId(hostName_).c_str(), this);
    form->addRow(QStringLiteral("Device id:"), deviceId_);
    discovery_ = Check("Discovery", "Home Assistant discovery", this);
    form->addRow(QString(), discovery_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* test =
        buttons->addButton(QStringLiteral("Test connection"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("btnTestConnection"));
    // OK goes through the overridden accept, so onAccept_ can keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &MqttSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MqttSettingsDialog::reject);
    connect(test, &QPushButton::clicked, this, &MqttSettingsDialog::TestConnection);
    // The toggle only follows later changes; the starting enabled state comes from ShowSettings.
    // setChecked does not emit toggled when the state is unchanged.
    connect(tls_, &QCheckBox::toggled, caFile_, &QWidget::setEnabled);

    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("TestResult"));
    result_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enabled_);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->addWidget(result_);
}

MqttSettingsDialog::~MqttSettingsDialog() = default;

void MqttSettingsDialog::ShowSettings(const MqttSettings& settings) {
    enabled_->setChecked(settings.Enabled);
    host_->setText(QString::fromStdString(settings.Host));
    port_->setValue(settings.Port);
    tls_->setChecked(settings.Tls);
    caFile_->setText(QString::fromStdString(settings.CaFile));
    caFile_->setEnabled(settings.Tls);
    user_->setText(QString::fromStdString(settings.User));
    password_->setText(QString::fromStdString(settings.Password));
    deviceId_->setText(QString::fromStdString(settings.DeviceId));
    discovery_->setChecked(settings.Discovery);
    // Clears the result of any earlier test.
    result_->clear();
}

// The user name and password are kept exactly as typed, so leading or trailing spaces in them
// count.
MqttSettings MqttSettingsDialog::Settings() const {
    MqttSettings s;
    s.Enabled = enabled_->isChecked();
    s.Host = host_->text().trimmed().toStdString();
    s.Port = port_->value();
    s.Tls = tls_->isChecked();
    s.CaFile = caFile_->text().trimmed().toStdString();
    s.User = user_->text().toStdString();
    s.Password = password_->text().toStdString();
    s.DeviceId = deviceId_->text().trimmed().toStdString();
    s.Discovery = discovery_->isChecked();
    return s;
}

// Tests the fields as they stand, even if they are not saved. The old client is destroyed before
// the new one is made, so two tests never run at once. The callback's this stays valid because the
// dialog owns the client in test_.
void MqttSettingsDialog::TestConnection() {
    const MqttSettings settings = Settings();
    result_->setText(QStringLiteral("Connecting to %1:%2 ...")
                         .arg(QString::fromStdString(EffectiveHost(settings)))
                         .arg(settings.Port));
    test_.reset();  // an earlier test still running ends here
    test_ = std::make_unique<MqttClient>(
        settings, EffectiveDeviceId(settings, hostName_), hostName_,
        [this](const BrokerStatus& status) { TestStatus(status); }, true);
}

// Only Connected and Waiting update the text; any other state leaves the earlier text in place.
void MqttSettingsDialog::TestStatus(const BrokerStatus& status) {
    if (status.State == BrokerState::Connected || status.State == BrokerState::Waiting) {
        result_->setText(TestResultText(status));
    }
}

QString MqttSettingsDialog::TestResult() const {
    return result_->text();
}

// A connection gives "Connected to <Where>.". Otherwise the problem text gets a capital first
// letter and Where in brackets, so "refused" at "host:1883" reads "Refused (host:1883).".
QString MqttSettingsDialog::TestResultText(const BrokerStatus& status) {
    if (status.State == BrokerState::Connected) {
        return QStringLiteral("Connected to %1.").arg(QString::fromStdString(status.Where));
    }
    QString problem = QString::fromStdString(ProblemText(status.Problem, status.Detail));
    // An empty problem is left as it is, which yields " (<Where>).".
    if (!problem.isEmpty()) {
        problem[0] = problem[0].toUpper();
    }
    return QStringLiteral("%1 (%2).").arg(problem, QString::fromStdString(status.Where));
}

// The running test is stopped first. If onAccept_ returns false, the dialog stays open with the
// fields unchanged.
void MqttSettingsDialog::accept() {
    test_.reset();
    if (onAccept_(Settings())) {
        QDialog::accept();
    }
}

}  // namespace volt
