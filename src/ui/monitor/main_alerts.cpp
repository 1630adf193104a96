// The main window's side of the alerts. The core decides them (alerts/alert_monitor, fed by
// monitor/alert_feed); here the last one stands in the status bar until the next, each goes into
// the list of its run's graph window and to the journals, which hand it to the run library with
// the run's file (main_library.cpp), and its notice to the desktop (notify/desktop_notifier).
// "Alerts.ini" is read at the start; the Alerts menu after Library opens its dialog.

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "alerts/alert_notice.h"
#include "alerts/alert_settings_file.h"
#include "alerts/run_alert_record.h"
#include "notify/desktop_notifier.h"
#include "ui/alerts/alert_settings_dialog.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/main_window.h"

namespace volt {
namespace {

constexpr std::size_t kRememberedAlertWindows = 64;

}  // namespace

void Tmf::CreateAlertViews() {
    // A label of its own, so that menu hints passing over the bar do not wipe the last alert.
    alertStatus_ = new QLabel(statusBar());
    alertStatus_->setObjectName(QStringLiteral("AlertStatus"));
    statusBar()->addPermanentWidget(alertStatus_);
    alertDelivery_ = std::make_unique<DesktopNotifier>(*this);

    const AlertSettingsRead read = LoadAlertSettings(applicationDirectory_);
    alerts_.SetSettings(read.Settings);
    alertStatus_->setText(QString::fromStdString(AlertSettingsNote(read)));

    // Beyond the design's menus, right after Library.
    malerts = new QAction(QStringLiteral("Alert Settings..."), this);
    malerts->setObjectName(QStringLiteral("malerts"));
    connect(malerts, &QAction::triggered, this, &Tmf::malertsClick);
    auto* menu = new QMenu(QStringLiteral("Alerts"), menuBar());
    menu->setObjectName(QStringLiteral("AlertsMenu"));
    menu->addAction(malerts);
    const QList<QAction*> menus = menuBar()->actions();
    QAction* before = nullptr;
    for (qsizetype i = 0; i + 1 < menus.size(); ++i) {
        if (menus[i]->text() == QStringLiteral("Library")) {
            before = menus[i + 1];
        }
    }
    menuBar()->insertMenu(before, menu);
}

void Tmf::SetAlertDelivery(std::unique_ptr<AlertDelivery> delivery) {
    alertDelivery_ = std::move(delivery);
}

void Tmf::AlertRaised(const AlertEvent& event, GraphWindowOps* window) {
    // Nothing for a run's end that its link-lost alert has told.
    const std::optional<AlertNotice> notice = NoticeOf(event);
    if (!notice) {
        return;
    }
    alertStatus_->setText(QString::fromStdString(AlertStatusLine(event)));
    auto* form = dynamic_cast<TTMDIForm*>(window);
    if (form != nullptr) {
        form->AddAlert(QString::fromStdString(AlertTimeText(event) + "  " + event.Text));
    }
    // The run keeps it in the library too, once it is filed.
    if (window != nullptr) {
        if (std::optional<RunAlert> kept = RunAlertOf(event)) {
            journals_.NoteAlert(event.Channel, *window, std::move(*kept));
        }
    }
    if (alertDelivery_ == nullptr) {
        return;
    }
    alertWindows_.emplace_back(event.Id, form);
    if (alertWindows_.size() > kRememberedAlertWindows) {
        alertWindows_.pop_front();
    }
    const bool sound = alerts_.Settings().Sound && notice->Urgency == AlertUrgency::Critical;
    alertDelivery_->Deliver(*notice, sound);
}

void Tmf::NoticeActivated(std::uint64_t eventId) {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    for (const auto& [id, form] : alertWindows_) {
        if (id != eventId || form.isNull()) {
            continue;
        }
        if (QMdiSubWindow* sub = SubWindowOf(form.data())) {
            mdi_->setActiveSubWindow(sub);
        }
        return;
    }
}

void Tmf::DeliveryUnavailable(const std::string& why) {
    const QString note = QStringLiteral(
                             "Desktop notifications are not available (%1); alerts "
                             "show here only.")
                             .arg(QString::fromStdString(why));
    const QString last = alertStatus_->text();
    alertStatus_->setText(last.isEmpty() ? note : last + QStringLiteral("  ") + note);
}

void Tmf::malertsClick() {
    if (alertSettingsDialog_ == nullptr) {
        alertSettingsDialog_ = new AlertSettingsDialog(
            [this](const AlertSettings& settings) { return StoreAlertSettings(settings); },
            [this](const AlertSettings& settings) {
                if (alertDelivery_ != nullptr) {
                    alertDelivery_->Deliver(SampleNotice(), settings.Sound);
                }
            },
            this);
    }
    alertSettingsDialog_->ShowSettings(alerts_.Settings());
    alertSettingsDialog_->show();
    alertSettingsDialog_->raise();
    alertSettingsDialog_->activateWindow();
}

bool Tmf::StoreAlertSettings(const AlertSettings& settings) {
    if (const std::optional<std::string> error =
            SaveAlertSettings(applicationDirectory_, settings)) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(*error));
        return false;
    }
    alerts_.SetSettings(settings);
    return true;
}

}  // namespace volt
