#pragma once
// What each text of the windows stands on, for the texts whose apply steps give them no
// background of their own, and the texts the windows colour outside the apply tables. Together
// with the three tables they say, for any colour table, which colour every text is read against.

#include <array>
#include <string_view>

#include "appearance/color_scheme.h"

namespace volt {

struct TextBackdrop {
    std::string_view Text;      // element whose text colour an apply step sets
    std::string_view Backdrop;  // element whose background is behind it
};

inline constexpr auto kTextBackdrops = std::to_array<TextBackdrop>({
    // main window: the title captions on their title panels, the time on its value panel
    {"tl1", "ttl1p"},
    {"tl2", "ttl2p"},
    {"tl3", "ttl3p"},
    {"tl4", "ttl4p"},
    {"tl5", "ttl5p"},
    {"tl6", "ttl6p"},
    {"tl7", "ttl7p"},
    {"tl8", "ttl8p"},
    {"tl9", "ttl9p"},
    {"tl10", "ttl10p"},
    {"tl11", "ttl11p"},
    {"tl12", "ttl12p"},
    {"tl13", "ttl13p"},
    {"glDuration", "value6p"},
    // cell view: titles on their title panels, headings and numbers on their columns
    {"lttp", "tp1"},
    {"cttp", "tp2"},
    {"t1", "p1"},
    {"t2", "p2"},
    {"c1", "p1"},
    {"c2", "p1"},
    {"c3", "p1"},
    {"c4", "p1"},
    {"c5", "p1"},
    {"c6", "p1"},
    {"c7", "p1"},
    {"c8", "p1"},
    {"c9", "p1"},
    {"c10", "p1"},
    {"c11", "p1"},
    {"c12", "p1"},
    {"d1", "p2"},
    {"d2", "p2"},
    {"d3", "p2"},
    {"d4", "p2"},
    {"d5", "p2"},
    {"d6", "p2"},
    {"d7", "p2"},
    {"d8", "p2"},
    {"d9", "p2"},
    {"d10", "p2"},
    {"d11", "p2"},
    {"d12", "p2"},
});

// A text a window colours itself from a scheme entry, on a scheme-coloured backdrop.
struct SchemeText {
    std::string_view What;
    int Ink;
    int Backdrop;
};

// The graph window's readout captions ("TIME", "Voltage", ...) stand on the gauge area in the
// colour of the main window's titles.
inline constexpr SchemeText kReadoutCaptionText{"graph readout captions", kGuageTitleFont,
                                                kGuageArea};

}  // namespace volt
