/*
 * Builds the note for a refused title character: the character in UTF-8 when it has a UTF-8 form,
 * then its code point.
 */
#include "graph/title_editor_note.h"

#include <cstdio>

namespace volt {
namespace {

// Encodes by code point size in 1 to 4 bytes. For example, U+00E9 gives 0xC3 (0xC0 | 3) and then
// 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& text, char32_t c) {
    const auto byte = [&text](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string RefusedTitleCharacterNote(char32_t refused) {
    std::string note = "A run file cannot store ";
    // A lone surrogate or a value beyond Unicode has no UTF-8 form: only its number is shown.
    if (refused < 0xD800 || (refused > 0xDFFF && refused <= 0x10FFFF)) {
        AppendUtf8(note, refused);
        note += ' ';
    }
    char code[16];
    // %04X pads to at least four hex digits: 0xE9 gives "(U+00E9)" and 0x1F600 gives "(U+1F600)".
    // 16 bytes hold any 32-bit value.
    std::snprintf(code, sizeof code, "(U+%04X)", static_cast<unsigned>(refused));
    return note + code;
}

}  // namespace volt
