/*
 * Turns the charger's integer readings into a gauge needle value and a label text. Voltages and
 * channel currents arrive in hundredths, cursor currents in mA, so each converter scales the value
 * before FixedTwo formats it with the caller's separator.
 */
#include "monitor/readout_values.h"

#include <array>
#include <charconv>

namespace volt {

std::string FixedTwo(double value, std::string_view separator) {
    // to_chars is printf's "%.2f" without the process locale, which Qt sets from the user's.
    std::array<char, 400> buffer{};
    // Fixed notation with precision 2: 12.6 gives "12.60". The point is then swapped for the
    // separator, which may be several UTF-8 bytes.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 2);
    std::string text(buffer.data(), result.ptr);
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, separator);
    }
    return text;
}

ValueReading VoltageReading(std::int32_t hundredths, std::string_view separator) {
    // Integer division truncates toward zero: 1260 gives needle 12 and "12.60 V"; -150 gives
    // needle -1.
    return {hundredths / 100, FixedTwo(hundredths / 100.0, separator) + " V"};
}

ValueReading CurrentReading(std::int32_t hundredths, std::string_view separator) {
    // Widened to 64 bits before the multiply by 10: 250 gives needle 2500 (mA) and "2.50 A".
    return {static_cast<std::int64_t>(hundredths) * 10,
            FixedTwo(hundredths / 100.0, separator) + " A"};
}

ValueReading CursorCurrentReading(std::int32_t milliamps, std::string_view separator) {
    return {milliamps, FixedTwo(milliamps / 1000.0, separator) + " A"};
}

ValueReading CapacityReading(std::int32_t capacity) {
    return {capacity, std::to_string(capacity) + " mAh"};
}

ValueReading TemperatureReading(std::int32_t temperature) {
    // 1077 reads "77 F" and 25 reads "25 C"; a negative value stays below 1000 and reads as C.
    const std::int32_t reading = temperature % 1000;
    return {reading, std::to_string(reading) + (temperature < 1000 ? " C" : " F")};
}

std::string CellVoltageText(std::int16_t hundredths, std::string_view separator) {
    return FixedTwo(hundredths / 100.0, separator);
}

}  // namespace volt
