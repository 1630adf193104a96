#pragma once
// Texts drawn as stamps: a chart paints the same few dozen labels (scale numbers, time labels,
// its title) at every painting, once a second per recording window. Shaping a text and
// blending its glyphs one by one costs most of such a painting, so each text is rendered once,
// in its font and colour, into a small transparent image that later paintings blend in whole.
// The stamp is the same text rendered by the same font engine at the same whole-pixel origin,
// so only the rounding of the blend may differ from drawing the text directly.
//
// Stamps are used only where they give those pixels: a raster painting without transform but
// a whole-pixel shift, at device pixel ratio 1, in normal blending. A printer, a PDF, an SVG
// or a scaled painter gets the text drawn as text. Each thread keeps its own stamps, a bounded
// number per font (ui/graph/per_font_cache.h).

#include <QPoint>
#include <string_view>

class QColor;
class QPainter;

namespace volt {

// Draws the Windows-1252 text with its top-left corner at topLeft in the painter's font and
// colour, and returns true; returns false, having drawn nothing, when the painter's state
// does not allow a stamp.
bool DrawTextStamp(QPainter& painter, QPoint topLeft, std::string_view cp1252, const QColor& color);

}  // namespace volt
