#pragma once
// The name of the local socket by which a program's window can be found by its title, one per
// user. Titles are compared without regard to letter case, so the title is lower-cased first; it
// then becomes letters, digits and '_', and a title that had to be cut (the socket path has a
// short limit) or had other characters replaced also carries a hash of the whole title.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace volt {

inline constexpr std::size_t kMaxTitleInName = 48;  // characters of the title kept in the name

[[nodiscard]] std::string WindowServerName(std::string_view title, std::uint32_t userId);

}  // namespace volt
