#pragma once
// The readout panel's instruments as assistive technology (AT-SPI) sees them: each gauge, value
// box, status box and cell bar has a name, its title ("Voltage", "Status 1", "Cell 3"), and a
// value, the text it shows ("12.60 V"), given as the object's value and description, so that a
// screen reader reads the live values. A change of value is announced only while an assistive
// technology listens, so the panel pays nothing for it otherwise.

#include <QLabel>

class QString;
class QWidget;

namespace volt {

// A text box of the panel: a label whose text is its value.
class ReadoutBox final : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
};

// Has the instruments' interfaces made for them; idempotent.
void InstallReadoutAccessibility();

void SetReadoutValue(QWidget& instrument, const QString& text);
// A box's text and its value in one.
void ShowReadoutText(QLabel& box, const QString& text);

}  // namespace volt
