#pragma once
// Numbers as the program shows them: converted values rounded to whole numbers with halves going
// to the even neighbour (12.5 -> 12, 13.5 -> 14), and "%.Nf" texts with the user's decimal
// separator in place of the point.

#include <cstdint>
#include <string>

namespace volt {

// Not-a-number reads 0; values beyond +-2^62 are held there.
[[nodiscard]] std::int64_t RoundHalfEven(double value) noexcept;

// printf's "%.<decimals>f" of value, without the process locale, with decimalSeparator for '.'.
[[nodiscard]] std::string FixedText(double value, int decimals, char decimalSeparator = '.');

}  // namespace volt
