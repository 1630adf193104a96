#pragma once
// The drawing surface that writes a classic placeable Windows metafile (the print command's
// "temp.wmf", volttool image's .wmf). A chart pixel is one logical unit at 96 units per inch, so
// the picture keeps the chart's size; pens, brushes and fonts become metafile objects, lines
// polylines, areas polygons, texts TEXTOUT records in Windows-1252 with their top-left corner at
// the given point. Xor mode is not kept: the metafile copies. Texts are measured in Arial, the
// face the metafile names.
//
// The records are built by libuemf. The file around them (the header's totals: file size,
// largest record, object count) is completed here rather than by libuemf's own finishing step,
// which writes straight to a file of its own opening and counts objects in a process-wide
// variable; the bytes go through the program's safe file replacement instead.

#include <QFont>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/canvas.h"

namespace volt {

inline constexpr int kMetafileUnitsPerInch = 96;
inline constexpr int kMetafileMaxPixels = 16000;  // per side; metafile coordinates are 16-bit
inline constexpr char kMetafileFontFace[] = "Arial";

class WmfCanvas final : public Canvas {
  public:
    // A picture of size chart pixels, each side 1..kMetafileMaxPixels.
    explicit WmfCanvas(Size picture);
    ~WmfCanvas() override;
    WmfCanvas(const WmfCanvas&) = delete;
    WmfCanvas& operator=(const WmfCanvas&) = delete;

    void SetPen(const Pen& pen) override { pen_ = pen; }
    void SetBrush(const Brush& brush) override { brush_ = brush; }
    void SetFont(const Font& font) override { font_ = font; }
    void Line(Point from, Point to) override;
    void Polyline(std::span<const Point> points) override;
    void Lines(std::span<const Point> ends) override;
    void Polygon(std::span<const Point> points) override;
    void Text(Point topLeft, std::string_view cp1252) override;
    [[nodiscard]] int TextWidth(std::string_view cp1252) override;
    void FillRect(const Rect& rect, Color color) override;

    // The whole file: placeable header, records, end record. The canvas draws nothing after.
    [[nodiscard]] std::vector<std::uint8_t> Finish();

  private:
    struct Handles;

    void Append(char* record);  // takes the record libuemf allocated
    void SelectPen(const Pen& pen);
    void SelectBrush(const Brush& brush);
    void SelectFont(const Font& font);
    void PolylineRecords(std::span<const Point> points);
    [[nodiscard]] QFont QtFontOf(const Font& font) const;

    Size size_;
    std::vector<std::uint8_t> bytes_;
    std::uint32_t largestRecordWords_ = 0;
    std::unique_ptr<Handles> handles_;
    bool finished_ = false;
    Pen pen_;
    Brush brush_;
    Font font_;
    // What the metafile has selected; nothing before the first drawing.
    std::optional<Pen> selectedPen_;
    std::optional<Brush> selectedBrush_;
    std::optional<Font> selectedFont_;
    std::uint32_t penObject_ = 0;
    std::uint32_t brushObject_ = 0;
    std::uint32_t fontObject_ = 0;
    std::optional<Color> textColor_;
    std::vector<Point> points_;  // reused for Lines
};

}  // namespace volt
