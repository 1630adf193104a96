/*
 * Plays a placeable metafile back onto a QPainter. FromBytes copies the bytes and checks the
 * placeable key and that the frame has a positive size. Play maps that frame onto the target
 * rectangle, then walks the records one by one, keeping the created pens, brushes and fonts in a
 * slot table and the current choice in a Selection, and draws polylines, polygons, rectangles and
 * texts with them. Record kinds not handled in the switch are stepped over. Play leaves the
 * painter's state as it found it through save and restore.
 */
#include "ui/graph/wmf_picture.h"

extern "C" {
#include <uwmf.h>
}

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

#include "ui/common/qt_text.h"

namespace volt {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kTypeAt = 4;  // the low byte of a record's function
constexpr int kBoldFrom = 600;      // font weights from here are bold

[[nodiscard]] QColor ToQColor(const U_COLORREF& c) {
    return {c.Red, c.Green, c.Blue};
}

// The record's data are packed: every field is copied out rather than read in place.
template <typename T>
[[nodiscard]] T Copy(const char* at) noexcept {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Reads count packed 16-bit points. The caller has already checked that they all end before the
// data does.
[[nodiscard]] QPolygonF PointsAt(const char* data, std::uint16_t count) {
    QPolygonF points;
    points.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const auto p = Copy<U_POINT16>(data + i * sizeof(U_POINT16));
        points.append(QPointF(p.x, p.y));
    }
    return points;
}

struct TextFont {
    QFont Font;
};
using Object = std::variant<std::monostate, QPen, QBrush, TextFont>;

// What a playing has selected, as a device context holds it.
struct Selection {
    // Starting values before any selection: a black pen, a white brush and black text, as a device
    // context starts.
    QPen Pen{QColor(0, 0, 0)};
    QBrush Brush{QColor(255, 255, 255)};
    QFont Font;
    QColor TextColor{0, 0, 0};
};

// The lowest free slot takes a new object, as the format numbers them.
void Insert(std::vector<Object>& objects, Object object) {
    for (Object& slot : objects) {
        if (std::holds_alternative<std::monostate>(slot)) {
            slot = std::move(object);
            return;
        }
    }
    objects.push_back(std::move(object));
}

// A record that does not parse gives no pen. Only the low four bits of the style choose the line
// kind, and anything other than NULL or DOT is drawn solid. Flat caps and miter joins make the
// ends stop at the points.
[[nodiscard]] QPen PenOf(const char* record) {
    U_PEN pen{};
    if (U_WMRCREATEPENINDIRECT_get(record, &pen) == 0) {
        return QPen(Qt::NoPen);
    }
    const int style = pen.Style & 0x0F;
    if (style == U_PS_NULL) {
        return QPen(Qt::NoPen);
    }
    QPen qpen(ToQColor(pen.Color));
    // Widths below 1 become 1.
    qpen.setWidthF(std::max<int>(pen.Widthw[0], 1));
    qpen.setStyle(style == U_PS_DOT ? Qt::DotLine : Qt::SolidLine);
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    return qpen;
}

// The brush data must lie wholly before end before it is copied. Any style other than solid fills
// nothing.
[[nodiscard]] QBrush BrushOf(const char* record, const char* end) {
    const char* data = nullptr;
    if (U_WMRCREATEBRUSHINDIRECT_get(record, &data) == 0 || data == nullptr ||
        data + sizeof(U_WLOGBRUSH) > end) {
        return QBrush(Qt::NoBrush);
    }
    const auto brush = Copy<U_WLOGBRUSH>(data);
    if (brush.Style != U_BS_SOLID) {
        return QBrush(Qt::NoBrush);
    }
    return QBrush(ToQColor(brush.Color));
}

// Takes only the height, weight and face. The face is read up to its terminator, 32 bytes or the
// end of the data, whichever comes first; a record too short for the fields before the face gives
// a default QFont.
[[nodiscard]] TextFont FontOf(const char* record, const char* end) {
    const char* data = nullptr;
    QFont qfont;
    if (U_WMRCREATEFONTINDIRECT_get(record, &data) == 0 || data == nullptr ||
        data + offsetof(U_FONT, FaceName) > end) {
        return {qfont};
    }
    const auto height = Copy<std::int16_t>(data + offsetof(U_FONT, Height));
    const auto weight = Copy<std::int16_t>(data + offsetof(U_FONT, Weight));
    const char* face = data + offsetof(U_FONT, FaceName);
    std::size_t length = 0;
    while (face + length < end && length < 32 && face[length] != '\0') {
        ++length;
    }
    qfont.setFamily(QString::fromLatin1(face, static_cast<qsizetype>(length)));
    // The height's sign is dropped and it becomes a pixel size of at least 1, so the -13 WmfCanvas
    // writes for a 13-unit font plays back as 13 pixels.
    qfont.setPixelSize(std::max(std::abs(static_cast<int>(height)), 1));
    qfont.setBold(weight >= kBoldFrom);
    return {qfont};
}

}  // namespace

// Rejects bytes shorter than the two headers, headers wmfheader_get does not accept, a wrong
// placeable key, and a frame with no area. The picture keeps its own copy of the bytes, so Play
// can run any number of times.
std::optional<WmfPicture> WmfPicture::FromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < U_SIZE_WMRPLACEABLE + U_SIZE_WMRHEADER) {
        return std::nullopt;
    }
    WmfPicture picture;
    picture.bytes_.assign(bytes.begin(), bytes.end());
    const char* start = picture.bytes_.data();
    U_WMRPLACEABLE placeable{};
    U_WMRHEADER header{};
    const int headerBytes =
        wmfheader_get(start, start + picture.bytes_.size(), &placeable, &header);
    if (headerBytes <= 0 || placeable.Key != kPlaceableKey) {
        return std::nullopt;
    }
    // Records begin right after the header bytes that wmfheader_get reports.
    picture.recordsAt_ = static_cast<std::size_t>(headerBytes);
    // The placeable header's frame gives the logical origin and extent that Play maps onto the
    // target.
    picture.origin_ = {placeable.Dst.left, placeable.Dst.top};
    picture.extent_ = {placeable.Dst.right - placeable.Dst.left,
                       placeable.Dst.bottom - placeable.Dst.top};
    if (picture.extent_.Width <= 0 || picture.extent_.Height <= 0) {
        return std::nullopt;
    }
    return picture;
}

void WmfPicture::Play(QPainter& painter, const QRectF& target) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPointF origin(origin_.X, origin_.Y);
    QSizeF extent(extent_.Width, extent_.Height);
    // Re-run whenever a window record changes the origin or extent. Example: an 800 by 600 extent
    // played into a 400 by 300 target at (50, 50) is scaled by 0.5, with logical (0,0) landing at
    // (50, 50).
    const auto map = [&] {
        // The logical window onto the target: stretched, proportions not kept.
        QTransform transform;
        transform.translate(target.left(), target.top());
        transform.scale(target.width() / extent.width(), target.height() / extent.height());
        transform.translate(-origin.x(), -origin.y());
        painter.setTransform(transform);
    };
    map();
    // Clips to the frame from the placeable header; later window records change the mapping but
    // not this clip.
    painter.setClipRect(QRectF(origin, extent));

    std::vector<Object> objects;
    Selection selected;
    const char* const end = bytes_.data() + bytes_.size();
    // Each record's size comes from U_WMRRECSAFE_get and is checked against end. A size of zero,
    // or one reaching past the data, stops the walk, so a damaged file plays only up to the
    // damage.
    for (const char* record = bytes_.data() + recordsAt_; record < end;) {
        const std::size_t size = U_WMRRECSAFE_get(record, end);
        if (size == 0 || size > static_cast<std::size_t>(end - record)) {
            break;
        }
        const auto type = static_cast<std::uint8_t>(record[kTypeAt]);
        switch (type) {
            // The end record finishes playing, and no bytes after it are read.
            case U_WMR_EOF:
                painter.restore();
                return;
            case U_WMR_SETWINDOWORG:
            case U_WMR_SETWINDOWEXT: {
                U_POINT16 p{};
                const int ok = type == U_WMR_SETWINDOWORG ? U_WMRSETWINDOWORG_get(record, &p)
                                                          : U_WMRSETWINDOWEXT_get(record, &p);
                if (ok != 0 && type == U_WMR_SETWINDOWORG) {
                    origin = QPointF(p.x, p.y);
                } else if (ok != 0 && p.x != 0 && p.y != 0) {
                    extent = QSizeF(p.x, p.y);
                }
                map();
                break;
            }
            case U_WMR_CREATEPENINDIRECT:
                Insert(objects, PenOf(record));
                break;
            case U_WMR_CREATEBRUSHINDIRECT:
                Insert(objects, BrushOf(record, end));
                break;
            case U_WMR_CREATEFONTINDIRECT:
                Insert(objects, FontOf(record, end));
                break;
            case U_WMR_SELECTOBJECT:
            case U_WMR_DELETEOBJECT: {
                std::uint16_t index = 0;
                const int ok = type == U_WMR_SELECTOBJECT ? U_WMRSELECTOBJECT_get(record, &index)
                                                          : U_WMRDELETEOBJECT_get(record, &index);
                // Failed parses and out-of-range indexes change nothing. Deleting empties the slot
                // for Insert to reuse. Selecting copies the object into the Selection, so deleting
                // it afterwards leaves it current.
                if (ok == 0 || index >= objects.size()) {
                    break;
                }
                Object& object = objects[index];
                if (type == U_WMR_DELETEOBJECT) {
                    object = std::monostate{};
                } else if (const auto* pen = std::get_if<QPen>(&object)) {
                    selected.Pen = *pen;
                } else if (const auto* brush = std::get_if<QBrush>(&object)) {
                    selected.Brush = *brush;
                } else if (const auto* font = std::get_if<TextFont>(&object)) {
                    selected.Font = font->Font;
                }
                break;
            }
            case U_WMR_SETTEXTCOLOR: {
                U_COLORREF color{};
                if (U_WMRSETTEXTCOLOR_get(record, &color) != 0) {
                    selected.TextColor = ToQColor(color);
                }
                break;
            }
            case U_WMR_POLYLINE:
            case U_WMR_POLYGON: {
                std::uint16_t count = 0;
                const char* data = nullptr;
                const int ok = type == U_WMR_POLYLINE ? U_WMRPOLYLINE_get(record, &count, &data)
                                                      : U_WMRPOLYGON_get(record, &count, &data);
                // The points must fit before end before any of them is read.
                if (ok == 0 || data == nullptr ||
                    data + static_cast<std::size_t>(count) * sizeof(U_POINT16) > end) {
                    break;
                }
                const QPolygonF points = PointsAt(data, count);
                // Polylines use only the pen; polygons are also filled with the selected brush.
                painter.setPen(selected.Pen);
                if (type == U_WMR_POLYLINE) {
                    painter.drawPolyline(points);
                } else {
                    painter.setBrush(selected.Brush);
                    painter.drawPolygon(points);
                }
                break;
            }
            case U_WMR_RECTANGLE: {
                U_RECT16 rect{};
                if (U_WMRRECTANGLE_get(record, &rect) == 0) {
                    break;
                }
                // Right and bottom lie one unit beyond what a rectangle without a pen fills.
                const QRectF area(rect.left, rect.top, rect.right - rect.left - 1,
                                  rect.bottom - rect.top - 1);
                painter.setPen(selected.Pen);
                painter.setBrush(selected.Brush);
                painter.drawRect(area);
                break;
            }
            case U_WMR_TEXTOUT: {
                U_POINT16 at{};
                std::int16_t length = 0;
                const char* text = nullptr;
                if (U_WMRTEXTOUT_get(record, &at, &length, &text) == 0 || text == nullptr ||
                    length <= 0 || text + length > end) {
                    break;
                }
                painter.setFont(selected.Font);
                // QPainter writes text with its pen, so the text colour becomes the pen.
                painter.setPen(selected.TextColor);
                // The text's top-left corner stands at the point.
                const qreal ascent = QFontMetricsF(selected.Font, painter.device()).ascent();
                // Adding the ascent turns the top-left point into the baseline point that drawText
                // expects.
                painter.drawText(
                    QPointF(at.x, at.y + ascent),
                    Cp1252ToQString(std::string_view(text, static_cast<std::size_t>(length))));
                break;
            }
            default:
                break;
        }
        // Advances by the checked, non-zero size, so each pass moves forward.
        record += size;
    }
    // Reached when the records run out or a damaged one stops the walk without an end record.
    painter.restore();
}

}  // namespace volt
