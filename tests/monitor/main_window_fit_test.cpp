// Where the main window opens: on the screen's available area with its frame, at the design's
// size where it fits, at the remembered place where there is one; and the window file read back,
// a damaged one giving nothing.

#include "monitor/main_window_fit.h"

#include <gtest/gtest.h>

#include <optional>

namespace volt {
namespace {

// The design's inner size, and frame margins in the order left, top, right, bottom, as the laptop
// case's 768 - 21 - 5 confirms.
constexpr Size kDesign{1023, 766};
constexpr FrameMargins kOpenbox{1, 21, 1, 5};

TEST(FitMainWindow, OnTheAvailableAreaWithItsFrame) {
    struct Case {
        const char* Name;
        Rect Available;
        FrameMargins Frame;
        std::optional<Rect> Remembered;
        Rect Inner;
    };
    // Centring uses the outer size, inner plus frame. On full HD, (1920 - 1025) / 2 = 447 puts the
    // inner left at 448, and (1080 - 792) / 2 = 144 puts the inner top at 165. A remembered rect
    // larger than the screen is cut to the area less the frame: 1364 × 742 at 1, 21. One lying off
    // the edges is moved back inside, to 1366 - 1 - 1000 = 365 and 768 - 5 - 600 = 163.
    const Case cases[] = {
        {"full HD: the design's size, centred",
         {0, 0, 1920, 1080},
         kOpenbox,
         std::nullopt,
         {448, 165, 1023, 766}},
        // 768 - 21 - 5 = 742 pixels of room: shorter, and the frame's top at the screen's top
        {"laptop: as high as the frame allows",
         {0, 0, 1366, 768},
         kOpenbox,
         std::nullopt,
         {171, 21, 1023, 742}},
        {"a panel at the top", {0, 30, 1366, 738}, kOpenbox, std::nullopt, {171, 51, 1023, 712}},
        {"a narrow screen", {0, 0, 800, 600}, {}, std::nullopt, {0, 0, 800, 600}},
        {"remembered, on the screen",
         {0, 0, 1920, 1080},
         kOpenbox,
         Rect{100, 200, 1200, 800},
         {100, 200, 1200, 800}},
        {"remembered, larger than this screen",
         {0, 0, 1366, 768},
         kOpenbox,
         Rect{100, 200, 1800, 1000},
         {1, 21, 1364, 742}},
        {"remembered off the screen's right and bottom",
         {0, 0, 1366, 768},
         kOpenbox,
         Rect{1800, 900, 1000, 600},
         {365, 163, 1000, 600}},
        {"remembered above and left of it",
         {0, 0, 1366, 768},
         kOpenbox,
         Rect{-500, -300, 1000, 600},
         {1, 21, 1000, 600}},
        {"a second screen's area",
         {1920, 0, 1366, 768},
         kOpenbox,
         Rect{2000, 100, 800, 500},
         {2000, 100, 800, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Rect inner = FitMainWindow(c.Available, c.Frame, kDesign, c.Remembered);
        EXPECT_EQ(inner, c.Inner);
        // The frame lies on the area.
        EXPECT_GE(inner.Left - c.Frame.Left, c.Available.Left);
        EXPECT_GE(inner.Top - c.Frame.Top, c.Available.Top);
        EXPECT_LE(inner.Right() + c.Frame.Right, c.Available.Right());
        EXPECT_LE(inner.Bottom() + c.Frame.Bottom, c.Available.Bottom());
    }
}

TEST(MainWindowPlaceFile, ReadsWhatItWroteAndNothingFromADamagedFile) {
    for (const MainWindowPlace& place : {MainWindowPlace{{100, 200, 1023, 742}, false},
                                         MainWindowPlace{{-8, -30, 640, 480}, true}}) {
        // Writing a place and parsing the text must give the same place back, including negative
        // corners and the maximised flag.
        EXPECT_EQ(ParseMainWindowPlace(MainWindowPlaceText(place)), place);
    }
    // Each text fails a different check: no content, binary noise, missing keys, a non-number, a
    // zero or negative size, a number beyond int range, a maximised flag other than 0 or 1, or the
    // wrong section.
    const char* const damaged[] = {
        "",
        "\x01\x02garbage",
        "[MainWindow]\nLeft=10\nTop=20\nWidth=800\n",  // cut short
        "[MainWindow]\nLeft=ten\nTop=20\nWidth=800\nHeight=600\nMaximized=0\n",
        "[MainWindow]\nLeft=10\nTop=20\nWidth=0\nHeight=600\nMaximized=0\n",
        "[MainWindow]\nLeft=10\nTop=20\nWidth=800\nHeight=-600\nMaximized=0\n",
        "[MainWindow]\nLeft=10\nTop=20\nWidth=800\nHeight=99999999999\nMaximized=0\n",
        "[MainWindow]\nLeft=10\nTop=20\nWidth=800\nHeight=600\nMaximized=7\n",
        "[Other]\nLeft=10\nTop=20\nWidth=800\nHeight=600\nMaximized=0\n",
    };
    for (const char* text : damaged) {
        EXPECT_EQ(ParseMainWindowPlace(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace volt
