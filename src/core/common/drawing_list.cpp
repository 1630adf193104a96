/*
 * Records each Canvas call as a Call entry that holds its op and only the arguments it needs,
 * leaving every other field at its default, so two lists compare equal field by field exactly when
 * the same calls were made. Replay walks the entries in order and makes the matching call on
 * another canvas. TextWidth alone is not recorded: the measuring canvas answers it, and that
 * canvas is kept on the font the recording last set.
 */
#include "common/drawing_list.h"

namespace volt {

// The returned reference lasts only until the next Add, because emplace_back may move the vector's
// contents, so each caller fills it at once.
DrawingList::Call& DrawingList::Add(Op what) {
    Call& call = calls_.emplace_back();
    call.What = what;
    return call;
}

void DrawingList::SetPen(const Pen& pen) {
    Add(Op::Pen).Pen = pen;
}

void DrawingList::SetBrush(const Brush& brush) {
    Add(Op::Brush).Brush = brush;
}

void DrawingList::SetFont(const Font& font) {
    if (measure_ != nullptr) {
        measure_->SetFont(font);  // widths are of the font in use
    }
    Add(Op::Font).Font = font;
}

void DrawingList::Line(Point from, Point to) {
    Add(Op::Line).Points = {from, to};
}

void DrawingList::Polyline(std::span<const Point> points) {
    Add(Op::Polyline).Points.assign(points.begin(), points.end());
}

void DrawingList::Lines(std::span<const Point> ends) {
    Add(Op::Lines).Points.assign(ends.begin(), ends.end());
}

void DrawingList::Polygon(std::span<const Point> points) {
    Add(Op::Polygon).Points.assign(points.begin(), points.end());
}

// The text is copied into the entry, so the caller's view need not outlive the list.
void DrawingList::Text(Point topLeft, std::string_view cp1252) {
    Call& call = Add(Op::Text);
    call.Points = {topLeft};
    call.Text = cp1252;
}

int DrawingList::TextWidth(std::string_view cp1252) {
    return measure_ != nullptr ? measure_->TextWidth(cp1252) : 0;
}

void DrawingList::FillRect(const Rect& rect, Color color) {
    Call& call = Add(Op::Fill);
    call.Area = rect;
    call.Color = color;
}

void DrawingList::Replay(Canvas& canvas) const {
    for (const Call& call : calls_) {
        switch (call.What) {
            case Op::Pen:
                canvas.SetPen(call.Pen);
                break;
            case Op::Brush:
                canvas.SetBrush(call.Brush);
                break;
            case Op::Font:
                canvas.SetFont(call.Font);
                break;
            case Op::Line:
                canvas.Line(call.Points[0], call.Points[1]);
                break;
            case Op::Polyline:
                canvas.Polyline(call.Points);
                break;
            case Op::Lines:
                canvas.Lines(call.Points);
                break;
            case Op::Polygon:
                canvas.Polygon(call.Points);
                break;
            case Op::Text:
                canvas.Text(call.Points[0], call.Text);
                break;
            case Op::Fill:
                canvas.FillRect(call.Area, call.Color);
                break;
        }
    }
}

}  // namespace volt
