#pragma once
// Counts the changes of modem lines (DTR, RTS) that this process asks of any terminal: the
// program's ioctl stands in front of the C library's and passes every call on. A
// pseudo-terminal has no modem lines, so only the asking can be seen.

namespace volt::test {

[[nodiscard]] int ModemLineRequests() noexcept;

}  // namespace volt::test
