/*
 * Checks the note for a title character that a run file cannot store: it shows the character
 * itself, then its code point as U+ in uppercase hex. A lone surrogate, which has no UTF-8 form,
 * shows only the code point.
 */
#include <gtest/gtest.h>

#include "graph/title_editor_note.h"

namespace volt {
namespace {

TEST(TitleEditorNote, NamesTheRefusedCharacterAndItsCodePoint) {
    const struct {
        char32_t Refused;
        const char* Expected;
    } cases[] = {
        {U'\u03A9', "A run file cannot store \xCE\xA9 (U+03A9)"},
        {U'\u2713', "A run file cannot store \xE2\x9C\x93 (U+2713)"},
        {U'\U0001F50B', "A run file cannot store \xF0\x9F\x94\x8B (U+1F50B)"},
        {char32_t{0xD800}, "A run file cannot store (U+D800)"},  // a lone surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RefusedTitleCharacterNote(c.Refused), c.Expected)
            << static_cast<unsigned>(c.Refused);
    }
}

}  // namespace
}  // namespace volt
