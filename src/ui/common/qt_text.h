#pragma once
// The Qt edge of the 8-bit text kept in voltcore (titles, battery names), and the user's decimal
// separator for the numbers the core formats.

#include <QString>
#include <QValidator>
#include <functional>
#include <string>
#include <string_view>

namespace volt {

[[nodiscard]] QString Cp1252ToQString(std::string_view cp1252);
[[nodiscard]] std::string QStringToCp1252(const QString& text);

// Accepts only text that Windows-1252 can store, so that an editor refuses a character as it is
// typed or pasted instead of it turning into '?' on the way into a run file. `refused` hears of
// the first character of each refused text, for the editor to say why nothing appeared.
class Cp1252Validator final : public QValidator {
  public:
    explicit Cp1252Validator(QObject* parent, std::function<void(char32_t)> refused = {});
    State validate(QString& input, int& position) const override;

  private:
    std::function<void(char32_t)> refused_;
};

// The user's decimal separator, where the program's numbers have one character for it.
[[nodiscard]] char LocaleDecimalSeparator();

}  // namespace volt
