/*
 * Makes the panel's gauges, level bars and text boxes readable by assistive technology, and tells
 * it when their values change. A factory, installed once, maps their qualified class names to
 * roles. Each interface answers value and description with the label's text or, for other widgets,
 * a dynamic property. SetReadoutValue and ShowReadoutText change that text and announce it only
 * when it really differs.
 */
#include "ui/monitor/readout_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

namespace volt {

namespace {

constexpr const char* kValueProperty = "readoutValue";

class ReadoutAccessible final : public QAccessibleWidget {
  public:
    ReadoutAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return widget()->accessibleName();
            case QAccessible::Value:
            case QAccessible::Description:
                // A widget that never had a value set reads an invalid property, which gives an
                // empty string.
                if (const auto* box = qobject_cast<const QLabel*>(widget())) {
                    return box->text();
                }
                return widget()->property(kValueProperty).toString();
            default:
                return QAccessibleWidget::text(t);
        }
    }
};

// Returning null for other classes and for non-widgets leaves them to Qt's other factories and
// default handling.
QAccessibleInterface* MakeReadoutInterface(const QString& className, QObject* object) {
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("volt::NeedleGauge")) {
        return new ReadoutAccessible(widget, QAccessible::Dial);
    }
    if (className == QLatin1String("volt::LevelBar")) {
        return new ReadoutAccessible(widget, QAccessible::ProgressBar);
    }
    if (className == QLatin1String("volt::ReadoutBox")) {
        return new ReadoutAccessible(widget, QAccessible::StaticText);
    }
    return nullptr;
}

void AnnounceValue(QWidget& instrument) {
    if (QAccessible::isActive()) {
        // DescriptionChanged, since the value is served as the description as well.
        QAccessibleEvent changed(&instrument, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

}  // namespace

void InstallReadoutAccessibility() {
    // A static local is initialised once, so repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeReadoutInterface);
        return true;
    }();
    static_cast<void>(installed);
}

void SetReadoutValue(QWidget& instrument, const QString& text) {
    if (instrument.property(kValueProperty).toString() != text) {
        instrument.setProperty(kValueProperty, text);
        AnnounceValue(instrument);
    }
}

void ShowReadoutText(QLabel& box, const QString& text) {
    if (box.text() != text) {
        box.setText(text);
        AnnounceValue(box);
    }
}

}  // namespace volt
