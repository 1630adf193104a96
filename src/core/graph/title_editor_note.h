#pragma once
// The line under the title editor's field that says why a typed or pasted character did not
// appear: a run file keeps its title in Windows-1252, which has no byte for it.

#include <string>

namespace volt {

// UTF-8: the character itself, then its code point, since a font may have no glyph for it.
[[nodiscard]] std::string RefusedTitleCharacterNote(char32_t refused);

}  // namespace volt
