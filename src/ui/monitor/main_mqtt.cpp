// The main window's side of MQTT. The core decides what goes to the broker (publish/mqtt_feed);
// here each linked channel's readout goes out once a second after the recording tick, a run's end
// when its run file is filed (with that file's summary, as the run library reads it), the alerts
// as they are raised, and the charger's link as the LINK lamp shows it. The client
// (mqtt/mqtt_client) runs on a thread of its own; its state stands in the status bar's label
// "MqttStatus" and in the LINK lamp's tooltip. "Mqtt.ini" is read at the start.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QSysInfo>

#include "common/cp1252.h"
#include "graph/cgm_header.h"
#include "graph/graph_document.h"
#include "graph/graph_window_ops.h"
#include "library/run_summary.h"
#include "mqtt/mqtt_client.h"
#include "publish/mqtt_settings_file.h"
#include "ui/monitor/main_window.h"
#include "ui/monitor/top_panel.h"
#include "ui/publish/mqtt_settings_dialog.h"

namespace volt {

void Tmf::CreateMqttViews() {
    mqttStatus_ = new QLabel(statusBar());
    mqttStatus_->setObjectName(QStringLiteral("MqttStatus"));
    statusBar()->addPermanentWidget(mqttStatus_);
    const MqttSettingsRead read = LoadMqttSettings(applicationDirectory_);
    ApplyMqttSettings(read.Settings);
    // After the client's first state, which the note stands in front of until the next.
    if (const std::string note = MqttSettingsNote(read); !note.empty()) {
        mqttStatus_->setText(QString::fromStdString(note));
    }

    // In the Alerts menu, beside "Alert Settings...".
    mmqtt = new QAction(QStringLiteral("MQTT Settings..."), this);
    mmqtt->setObjectName(QStringLiteral("mmqtt"));
    connect(mmqtt, &QAction::triggered, this, &Tmf::mmqttClick);
    if (auto* alertsMenu = menuBar()->findChild<QMenu*>(QStringLiteral("AlertsMenu"))) {
        alertsMenu->addAction(mmqtt);
    }
}

void Tmf::mmqttClick() {
    if (mqttSettingsDialog_ == nullptr) {
        mqttSettingsDialog_ = new MqttSettingsDialog(
            [this](const MqttSettings& settings) { return StoreMqttSettings(settings); },
            QSysInfo::machineHostName().toStdString(), this);
    }
    mqttSettingsDialog_->ShowSettings(mqttSettings_);
    mqttSettingsDialog_->show();
    mqttSettingsDialog_->raise();
    mqttSettingsDialog_->activateWindow();
}

bool Tmf::StoreMqttSettings(const MqttSettings& settings) {
    if (const std::optional<std::string> error =
            SaveMqttSettings(applicationDirectory_, settings)) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(*error));
        return false;
    }
    ApplyMqttSettings(settings);
    return true;
}

void Tmf::ApplyMqttSettings(const MqttSettings& settings) {
    const std::string hostName = QSysInfo::machineHostName().toStdString();
    const bool discoveryRemoved = ClearsDiscovery(mqttSettings_, settings, hostName);
    if (mqttClient_ != nullptr) {
        mqttClient_->Stop(discoveryRemoved);
    }
    mqttFeed_.reset();
    mqttClient_.reset();
    mqttSettings_ = settings;
    if (!settings.Enabled) {
        ShowBrokerStatus({});
        return;
    }
    const std::string deviceId = EffectiveDeviceId(settings, hostName);
    mqttClient_ = std::make_unique<MqttClient>(
        settings, deviceId, hostName,
        [this](const BrokerStatus& status) { ShowBrokerStatus(status); }, false, nullptr);
    mqttClient_->SetLinkUp(linkUp_);
    mqttFeed_ = std::make_unique<MqttFeed>(deviceId, *mqttClient_);
    mqttFeed_->LinkChanged(linkUp_);
    ShowBrokerStatus(mqttClient_->Status());
}

void Tmf::ShowBrokerStatus(const BrokerStatus& status) {
    const QString line = QString::fromStdString(BrokerStatusText(status));
    mqttStatus_->setText(line);
    top_->SetBrokerStatus(line);
}

QString Tmf::MqttStatusLine() const {
    return mqttStatus_->text();
}

void Tmf::LinkLampShown(int colorEntry) {
    linkUp_ = colorEntry == kLinkOn;
    if (mqttClient_ != nullptr) {
        mqttClient_->SetLinkUp(linkUp_);
        mqttFeed_->LinkChanged(linkUp_);
    }
}

void Tmf::PublishTick() {
    if (mqttFeed_ == nullptr) {
        return;
    }
    const LocalDateTime now = clock_.Now();
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (!linkUp_ || (channel == 1 && !channel2Linked_)) {
            mqttFeed_->ChannelUnlinked(channel);
            continue;
        }
        const ChannelState& c = tracker_.Channel(channel);
        PublishedState state;
        state.Channel = channel;
        state.Status = c.Status;
        state.BatteryType = Cp1252ToUtf8(names_[c.BatteryType]);
        state.Voltage = c.Voltage;
        state.Current = c.Current;
        state.Capacity = c.Capacity;
        state.Temperature = c.Temperature;
        state.InputVoltage = tracker_.InputVoltage(channel);
        state.ElapsedSeconds = c.ElapsedSeconds;
        state.Cells = c.Cells;
        const bool recording = c.Recording != kFlagOff && c.Graph != nullptr;
        if (recording) {
            const GraphDocument* document = c.Graph->RunDocument();
            state.Title = Cp1252ToUtf8(document != nullptr ? TitleText(document->Header)
                                                           : c.Graph->Caption());
        }
        mqttFeed_->ChannelTick(state, recording, now);
    }
}

void Tmf::PublishKeptRuns(std::size_t from) {
    if (mqttFeed_ == nullptr) {
        return;
    }
    const std::vector<std::filesystem::path>& kept = journals_.KeptRuns();
    for (std::size_t i = from; i < kept.size(); ++i) {
        const RunFileSummary file = SummariseRunFile(kept[i]);
        if (!file.IsRunFile) {
            continue;
        }
        PublishedRunEnd run;
        run.Channel = file.Header.Channel;
        run.Mode = file.Header.Mode;
        run.BatteryType = Cp1252ToUtf8(names_[file.Header.BatteryType]);
        run.Title = Cp1252ToUtf8(TitleText(file.Header));
        run.File = kept[i].filename().string();
        run.Summary = file.Summary;
        mqttFeed_->RunFiled(run);
    }
}

void Tmf::PublishAlert(const AlertEvent& event) {
    if (mqttFeed_ != nullptr) {
        mqttFeed_->Alert(event);
    }
}

}  // namespace volt
