// The drawing list: a replay draws what drawing directly draws, texts are measured in the font
// in use on the canvas stood in for, and a list tells a changed drawing from the same one.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/drawing_list.h"
#include "support/recording_canvas.h"

namespace volt {
namespace {

using test::RecordingCanvas;

// Every kind of call, in a colour and with a text that can be changed.
void DrawLayer(Canvas& canvas, Color colour, const std::string& text) {
    canvas.SetPen({colour, 1, PenStyle::Dotted});
    canvas.SetBrush({colour, BrushStyle::Solid});
    canvas.FillRect({0, 0, 40, 30}, kWhite);
    canvas.Line({1, 1}, {30, 1});
    const std::vector<Point> points = {{2, 2}, {20, 12}, {5, 25}};
    canvas.Polyline(points);
    canvas.Lines(points);
    canvas.Polygon(points);
    canvas.SetFont({16, FontUnit::Pixel, true, colour});
    canvas.Text({40 - canvas.TextWidth(text), 10}, text);
}

TEST(DrawingList, AReplayDrawsWhatDrawingDirectlyDraws) {
    RecordingCanvas direct({40, 30});
    DrawLayer(direct, kBlack, "12.5");

    RecordingCanvas measure;
    DrawingList list(measure);
    DrawLayer(list, kBlack, "12.5");
    RecordingCanvas replayed({40, 30});
    list.Replay(replayed);

    EXPECT_EQ(test::DifferingPixels(direct, replayed), 0U);
    ASSERT_EQ(replayed.Commands().size(), direct.Commands().size());
    const test::DrawCommand& text = replayed.Commands().back();
    // The recorder measures half the pixel height per character: 8 x 4, from the 16-px font.
    EXPECT_TRUE(
        test::Matches(text, test::DrawnText({8, 10}, "12.5", {16, FontUnit::Pixel, true, kBlack})))
        << test::Describe(text);
}

TEST(DrawingList, TellsAChangedDrawingFromTheSame) {
    RecordingCanvas measure;
    const auto listOf = [&](Color colour, const std::string& text) {
        DrawingList list(measure);
        DrawLayer(list, colour, text);
        return list;
    };
    const DrawingList first = listOf(kBlack, "12.5");
    EXPECT_TRUE(first.SameDrawing(listOf(kBlack, "12.5")));
    EXPECT_FALSE(first.SameDrawing(listOf(Color{0, 0, 1}, "12.5")));
    EXPECT_FALSE(first.SameDrawing(listOf(kBlack, "12.6")));
    EXPECT_FALSE(first.SameDrawing(DrawingList()));
}

}  // namespace
}  // namespace volt
