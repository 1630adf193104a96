/*
 * Builds a placeable Windows metafile in memory. The constructor writes the header and the mapping
 * and text-alignment records, each drawing call appends records built by libuemf through Append,
 * and Finish adds the end record and overwrites the header totals. SetPen, SetBrush and SetFont
 * only store state; the Select methods turn that state into metafile objects at the next drawing,
 * and write nothing when the selected object already matches. Each new object is selected before
 * the one it replaces is deleted. handles_ hands out the slot numbers, and its peak becomes the
 * header's object count.
 */
#include "ui/graph/wmf_canvas.h"

extern "C" {
#include <uwmf.h>
}

#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "common/byte_order.h"
#include "ui/common/qt_text.h"

namespace volt {
namespace {

constexpr int kPointsPerInch = 72;
constexpr std::size_t kMaxPointsPerRecord = 32767;  // a record counts its points in 16 bits
constexpr std::uint16_t kBoldWeight = 700;
constexpr std::uint16_t kRegularWeight = 400;

// The header record: the placeable header, then the metafile header whose totals are filled in
// when the file is finished.
constexpr std::size_t kPlaceableBytes = U_SIZE_WMRPLACEABLE;
constexpr std::size_t kHeaderBytes = U_SIZE_WMRPLACEABLE + U_SIZE_WMRHEADER;
// Byte positions in bytes_ of the header totals that Finish overwrites. The placeable header comes
// first, so each offset into the metafile header is shifted by its size.
constexpr std::size_t kFileWordsAt = kPlaceableBytes + offsetof(U_WMRHEADER, Sizew);
constexpr std::size_t kObjectCountAt = kPlaceableBytes + offsetof(U_WMRHEADER, nObjects);
constexpr std::size_t kLargestRecordAt = kPlaceableBytes + offsetof(U_WMRHEADER, maxSize);

// Clamps to the 16-bit range instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
[[nodiscard]] std::int16_t Coordinate(int value) noexcept {
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

[[nodiscard]] U_POINT16 ToPoint16(Point p) noexcept {
    return {Coordinate(p.X), Coordinate(p.Y)};
}

[[nodiscard]] U_COLORREF ToColorRef(Color c) noexcept {
    return U_RGB(c.R, c.G, c.B);
}

// Example: a 10-point font is 10 × 96 / 72 = 13.33 units, rounded to 13. Pixel sizes pass through
// unchanged.
[[nodiscard]] int PixelsOf(const Font& font) noexcept {
    if (font.Unit == FontUnit::Pixel) {
        return font.Size;
    }
    return static_cast<int>(
        std::lround(static_cast<double>(font.Size) * kMetafileUnitsPerInch / kPointsPerInch));
}

}  // namespace

// libuemf's table of object slots: it hands out the lowest free one, as the format asks.
struct WmfCanvas::Handles {
    WMFHANDLES* Table = nullptr;
    ~Handles() { wmf_htable_free(&Table); }
};

// Each side is clamped into 1..kMetafileMaxPixels, so a zero or negative size still gives a
// picture one unit wide or high.
WmfCanvas::WmfCanvas(Size picture)
    : size_{std::clamp(picture.Width, 1, kMetafileMaxPixels),
            std::clamp(picture.Height, 1, kMetafileMaxPixels)},
      handles_(std::make_unique<Handles>()) {
    // A failure to create the table is reported as bad_alloc, as a null record is in Append.
    if (wmf_htable_create(32, 32, &handles_->Table) != 0) {
        throw std::bad_alloc();
    }
    // The placeable header gives the picture's size in inches at kMetafileUnitsPerInch. Example:
    // 960 by 480 pixels are 10 by 5 inches.
    U_PAIRF* inches = U_PAIRF_set(static_cast<float>(size_.Width) / kMetafileUnitsPerInch,
                                  static_cast<float>(size_.Height) / kMetafileUnitsPerInch);
    char* header = U_WMRHEADER_set(inches, kMetafileUnitsPerInch);
    std::free(inches);
    if (header == nullptr) {
        throw std::bad_alloc();
    }
    // Only the two headers are kept here; their totals stay as they are until Finish overwrites
    // them.
    bytes_.assign(header, header + kHeaderBytes);
    std::free(header);

    // Anisotropic mapping with the window at origin 0 and the picture's size maps one chart pixel
    // to one logical unit. Text is then placed by its top-left corner without moving the current
    // position, which matches Text's point.
    Append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    Append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    Append(U_WMRSETWINDOWEXT_set(ToPoint16({size_.Width, size_.Height})));
    // A transparent background leaves what lies underneath visible around the glyphs and between
    // the dots of a dotted pen.
    Append(U_WMRSETBKMODE_set(U_TRANSPARENT));
    Append(U_WMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT | U_TA_NOUPDATECP));
    Append(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
}

WmfCanvas::~WmfCanvas() = default;

// Takes ownership of a malloc'd record: it copies the record's bytes, tracks the largest record in
// 16-bit words for the header, and frees the record. A null record throws before anything is
// appended.
void WmfCanvas::Append(char* record) {
    if (record == nullptr) {
        throw std::bad_alloc();
    }
    const std::uint32_t size = U_wmr_size(reinterpret_cast<const U_METARECORD*>(record));
    bytes_.insert(bytes_.end(), record, record + size);
    largestRecordWords_ = std::max(largestRecordWords_, size / 2);
    std::free(record);
}

// Compares the whole Pen, colour included, with the selected one, so drawing repeatedly with one
// pen writes no further object records.
void WmfCanvas::SelectPen(const Pen& pen) {
    if (selectedPen_ && *selectedPen_ == pen) {
        return;
    }
    const std::uint16_t style = pen.Style == PenStyle::Dotted ? U_PS_DOT
                                : pen.Style == PenStyle::None ? U_PS_NULL
                                                              : U_PS_SOLID;
    std::uint32_t object = 0;
    Append(
        wcreatepenindirect_set(&object, handles_->Table,
                               U_PEN_set(style, static_cast<std::uint16_t>(std::max(pen.Width, 1)),
                                         ToColorRef(pen.Color))));
    Append(wselectobject_set(object, handles_->Table));
    // The old pen is deleted only after the new one is selected; on the first call there is
    // nothing to delete.
    if (selectedPen_) {
        Append(wdeleteobject_set(&penObject_, handles_->Table));
    }
    penObject_ = object;
    selectedPen_ = pen;
}

void WmfCanvas::SelectBrush(const Brush& brush) {
    if (selectedBrush_ && *selectedBrush_ == brush) {
        return;
    }
    std::uint32_t object = 0;
    Append(wcreatebrushindirect_set(
        &object, handles_->Table,
        U_WLOGBRUSH_set(brush.Style == BrushStyle::Solid ? U_BS_SOLID : U_BS_NULL,
                        ToColorRef(brush.Color), 0)));
    Append(wselectobject_set(object, handles_->Table));
    if (selectedBrush_) {
        Append(wdeleteobject_set(&brushObject_, handles_->Table));
    }
    brushObject_ = object;
    selectedBrush_ = brush;
}

// Text colour is a separate setting in the metafile, not part of the font object, so it is written
// and compared on its own. The font is compared with its colour blanked, so a change of colour
// alone creates no new font object.
void WmfCanvas::SelectFont(const Font& font) {
    if (!textColor_ || *textColor_ != font.Color) {
        Append(U_WMRSETTEXTCOLOR_set(ToColorRef(font.Color)));
        textColor_ = font.Color;
    }
    Font shape = font;
    shape.Color = {};
    if (selectedFont_ && *selectedFont_ == shape) {
        return;
    }
    std::string face = kMetafileFontFace;
    // A negative height is the height of the characters without the leading, as a point size is.
    U_FONT* logical = U_FONT_set(static_cast<std::int16_t>(-PixelsOf(font)), 0, 0, 0,
                                 font.Bold ? kBoldWeight : kRegularWeight, 0, 0, 0, U_ANSI_CHARSET,
                                 U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                                 U_DEFAULT_PITCH | U_FF_SWISS, face.data());
    if (logical == nullptr) {
        throw std::bad_alloc();
    }
    std::uint32_t object = 0;
    char* record = wcreatefontindirect_set(&object, handles_->Table, logical);
    std::free(logical);
    Append(record);
    Append(wselectobject_set(object, handles_->Table));
    if (selectedFont_) {
        Append(wdeleteobject_set(&fontObject_, handles_->Table));
    }
    fontObject_ = object;
    selectedFont_ = shape;
}

void WmfCanvas::PolylineRecords(std::span<const Point> points) {
    if (points.empty() || pen_.Style == PenStyle::None) {
        return;
    }
    SelectPen(pen_);
    std::vector<U_POINT16> converted;
    if (points.size() == 1) {
        // A line of one pixel: the metafile leaves a line's last point out.
        converted = {ToPoint16(points[0]), ToPoint16({points[0].X + 1, points[0].Y})};
        Append(U_WMRPOLYLINE_set(2, converted.data()));
        return;
    }
    // Long polylines go out in pieces that share their joints.
    for (std::size_t from = 0; from + 1 < points.size(); from += kMaxPointsPerRecord - 1) {
        const std::size_t count = std::min(kMaxPointsPerRecord, points.size() - from);
        converted.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            converted[i] = ToPoint16(points[from + i]);
        }
        Append(U_WMRPOLYLINE_set(static_cast<std::uint16_t>(count), converted.data()));
    }
}

void WmfCanvas::Line(Point from, Point to) {
    // Equal ends become the one-point case of PolylineRecords, which writes a line one unit long.
    if (from == to) {
        PolylineRecords(std::span<const Point>(&from, 1));
        return;
    }
    const std::array<Point, 2> ends = {from, to};
    PolylineRecords(ends);
}

void WmfCanvas::Polyline(std::span<const Point> points) {
    PolylineRecords(points);
}

void WmfCanvas::Lines(std::span<const Point> ends) {
    // Lines that carry on from the end of the one before are joined into one polyline.
    std::size_t i = 0;
    while (i + 1 < ends.size()) {
        points_.assign({ends[i], ends[i + 1]});
        i += 2;
        // A pair joins the current polyline only if it starts where the polyline ends and has some
        // length. Example: (0,0)-(5,0) followed by (5,0)-(5,5) makes one three-point polyline; a
        // zero-length pair starts a new one.
        while (i + 1 < ends.size() && ends[i] == points_.back() && ends[i] != ends[i + 1]) {
            points_.push_back(ends[i + 1]);
            i += 2;
        }
        // A lone zero-length pair is cut to one point, so PolylineRecords draws it as a single
        // pixel.
        if (points_.size() == 2 && points_[0] == points_[1]) {
            points_.pop_back();
        }
        PolylineRecords(points_);
    }
}

void WmfCanvas::Polygon(std::span<const Point> points) {
    if (points.empty()) {
        return;
    }
    SelectPen(pen_);
    SelectBrush(brush_);
    // A polygon goes out as one record, so only its first kMaxPointsPerRecord points are written.
    const std::size_t count = std::min(points.size(), kMaxPointsPerRecord);
    std::vector<U_POINT16> converted(count);
    for (std::size_t i = 0; i < count; ++i) {
        converted[i] = ToPoint16(points[i]);
    }
    Append(U_WMRPOLYGON_set(static_cast<std::uint16_t>(count), converted.data()));
}

void WmfCanvas::Text(Point topLeft, std::string_view cp1252) {
    // Empty text writes no record and selects no font.
    if (cp1252.empty()) {
        return;
    }
    SelectFont(font_);
    std::string text(cp1252);  // the record copies a zero-terminated string
    Append(U_WMRTEXTOUT_set(ToPoint16(topLeft), text.data()));
}

// Rebuilds the metafile's font in Qt at a pixel size of at least 1, so widths are measured in the
// face and size the file names.
QFont WmfCanvas::QtFontOf(const Font& font) const {
    QFont qfont(QString::fromLatin1(kMetafileFontFace));
    qfont.setPixelSize(std::max(PixelsOf(font), 1));
    qfont.setBold(font.Bold);
    return qfont;
}

int WmfCanvas::TextWidth(std::string_view cp1252) {
    // Because the size is set in pixels, the resolution of the metrics' device does not scale it.
    return QFontMetrics(QtFontOf(font_)).horizontalAdvance(Cp1252ToQString(cp1252));
}

void WmfCanvas::FillRect(const Rect& rect, Color color) {
    // Empty or negative rectangles write nothing.
    if (rect.Width <= 0 || rect.Height <= 0) {
        return;
    }
    // Without a pen a rectangle is filled up to one unit short of its right and bottom edges.
    SelectPen({color, 1, PenStyle::None});
    SelectBrush({color, BrushStyle::Solid});
    // Right and bottom are written one beyond Right() and Bottom(), the edges that a fill without
    // a pen stops short of.
    Append(
        U_WMRRECTANGLE_set(U_RECT16{Coordinate(rect.Left), Coordinate(rect.Top),
                                    Coordinate(rect.Right() + 1), Coordinate(rect.Bottom() + 1)}));
}

// The first call appends the end record and writes the header totals; later calls return the same
// bytes unchanged. The object count is the handle table's peak.
std::vector<std::uint8_t> WmfCanvas::Finish() {
    if (!finished_) {
        Append(U_WMREOF_set());
        finished_ = true;
        const std::span<std::uint8_t> image(bytes_);
        // The totals of the header: 16-bit words of the metafile (the placeable header is not
        // part of it), the largest record in words, and the object slots ever used.
        WriteLe32(image, kFileWordsAt,
                  static_cast<std::int32_t>((bytes_.size() - kPlaceableBytes) / 2));
        WriteLe32(image, kLargestRecordAt, static_cast<std::int32_t>(largestRecordWords_));
        WriteLe16(image, kObjectCountAt, static_cast<std::int16_t>(handles_->Table->peak));
    }
    return bytes_;
}

}  // namespace volt
