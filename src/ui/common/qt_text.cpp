/*
 * Converts text between QString and Windows-1252 bytes by going through UTF-8. It also reads the
 * locale's decimal separator and checks editor text against Windows-1252.
 */
#include "ui/common/qt_text.h"

#include <QLocale>

#include "common/cp1252.h"

namespace volt {

QString Cp1252ToQString(std::string_view cp1252) {
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string QStringToCp1252(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

char LocaleDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // The locale's separator is kept only when it is one ASCII character; anything longer or
    // outside ASCII falls back to '.'.
    return point.size() == 1 && point.front().unicode() < 0x80 ? point.front().toLatin1() : '.';
}

Cp1252Validator::Cp1252Validator(QObject* parent, std::function<void(char32_t)> refused)
    : QValidator(parent), refused_(std::move(refused)) {}

// Checks whole code points from toUcs4, so a surrogate pair counts as one character. Only the
// first unstorable one is reported before the whole input is refused.
QValidator::State Cp1252Validator::validate(QString& input, int& /*position*/) const {
    for (const char32_t c : input.toUcs4()) {
        if (!HasCp1252Byte(c)) {
            if (refused_) {
                refused_(c);
            }
            return Invalid;
        }
    }
    return Acceptable;
}

}  // namespace volt
