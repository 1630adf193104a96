#pragma once
// The Qt edge of the 8-bit text kept in voltcore (titles, battery names), and the user's decimal
// separator for the numbers the core formats.

#include <QString>
#include <string>
#include <string_view>

namespace volt {

[[nodiscard]] QString Cp1252ToQString(std::string_view cp1252);
[[nodiscard]] std::string QStringToCp1252(const QString& text);

// The user's decimal separator, where the program's numbers have one character for it.
[[nodiscard]] char LocaleDecimalSeparator();

}  // namespace volt
