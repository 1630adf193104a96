/*
 * Paints the toolbar and view-button pictures with QPainter in a fixed 24 by 24 frame, using
 * colours of its own rather than the widget palette. PainterOf picks the painting function for a
 * ToolPicture, and the on and off forms of a quantity share one. ToolIcon hands that function to
 * PaintedIcon, except for the struck-off forms, which StruckOff renders, fades and crosses out for
 * each requested ratio. ViewButtonIcon first turns a view button's image index into a picture.
 * Small helpers such as Page, Disk, Window, Landscape, Letter and Arrow build the pictures up.
 */
#include "ui/monitor/toolbar_icons.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <cmath>
#include <optional>

#include "ui/graph/painted_icon.h"

// Every picture is drawn in a 24 x 24 logical frame. One-pixel outlines run along half-pixel
// coordinates and two-pixel strokes along whole ones, so both land on whole device pixels at 1x
// and 2x instead of smearing across two.

namespace volt {
namespace {

const QColor kInk(0x37, 0x41, 0x4a);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kRule(0x9a, 0xa5, 0xaf);
const QColor kTitleBar(0x3a, 0x78, 0xc8);
const QColor kFolder(0xf6, 0xcb, 0x52);
const QColor kFolderBack(0xe0, 0xa5, 0x26);
const QColor kFolderEdge(0x9a, 0x6a, 0x0e);
const QColor kDisk(0x35, 0x65, 0xb0);
const QColor kDiskEdge(0x1f, 0x3f, 0x75);
const QColor kMetal(0xd5, 0xdc, 0xe3);
const QColor kSheetGreen(0x2e, 0x9d, 0x3a);
const QColor kTableGreen(0x1e, 0x7b, 0x45);
const QColor kPrinter(0x9a, 0xa5, 0xb0);
const QColor kBoard(0xb9, 0x85, 0x52);
const QColor kBoardEdge(0x6e, 0x4a, 0x26);
const QColor kSky(0x9c, 0xd3, 0xf5);
const QColor kHill(0x4c, 0xaf, 0x50);
const QColor kSun(0xff, 0xc1, 0x07);
const QColor kPencil(0xf5, 0xa6, 0x23);
const QColor kWood(0xf3, 0xd9, 0xb1);
const QColor kEraser(0xe5, 0x73, 0x73);

// The quantities keep one colour each, the same as their limit buttons where they have one.
const QColor kVoltage(0xd3, 0x2f, 0x2f);
const QColor kCurrent(0x1e, 0x6f, 0xd9);
const QColor kCapacity(0x2e, 0x9d, 0x3a);
const QColor kTemperature(0x8e, 0x3f, 0xb5);
const QColor kCursor(0xc6, 0x28, 0x28);
const QColor kWave(0x00, 0x89, 0x7b);
const QColor kStrike(0x5a, 0x63, 0x6c);

// Round caps and joins give soft outlines; at the default width of 1, these run along half-pixel
// coordinates.
QPen Line(const QColor& colour, double width = 1.0) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Flat caps end a stroke exactly at its endpoints, so a line from x 8 to 16 covers eight pixels
// and no more.
QPen SharpLine(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// A letter drawn as strokes, inside a faint pale rim that keeps it readable on a dark toolbar
// and vanishes on a light one. Strokes rather than a font, so no installed font changes it.
void Letter(QPainter& painter, const QPainterPath& strokes, double weight = 2.2) {
    // The rim is drawn two pixels wider than the ink, and the ink goes on top, so one pixel of rim
    // shows on each side.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(QColor(255, 255, 255, 150), weight + 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(strokes);
    painter.setPen(QPen(kInk, weight, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(strokes);
}

// A sheet of paper with its top right corner folded over by `ear` pixels.
void Page(QPainter& painter, const QRectF& r, double ear) {
    // With an ear of 5 on the rectangle at 4.5, 2.5, 14 by 19, the top edge stops at x 13.5 and
    // the corner runs diagonally to 18.5, 7.5.
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - ear, r.top());
    sheet.lineTo(r.right(), r.top() + ear);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    painter.setPen(Line(kInk));
    painter.setBrush(kPaper);
    painter.drawPath(sheet);
    // An open path of the fold's two edges: the brush fills it as if closed, and the diagonal
    // outline already comes from the sheet.
    QPainterPath fold;
    fold.moveTo(r.right() - ear, r.top());
    fold.lineTo(r.right() - ear, r.top() + ear);
    fold.lineTo(r.right(), r.top() + ear);
    painter.setBrush(kMetal);
    painter.drawPath(fold);
}

// A little picture: sky, sun and a green hill, framed.
void Landscape(QPainter& painter, const QRectF& r) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSky);
    painter.drawRect(r);
    // The clip keeps sun and hill inside the frame. Restoring before the outline lets the frame's
    // stroke, half of which lies outside r, be drawn whole.
    painter.save();
    painter.setClipRect(r);
    painter.setBrush(kSun);
    // The sun's radius is 16 percent of the height, 1.6 for a picture 10 high.
    const double sun = r.height() * 0.16;
    painter.drawEllipse(QPointF(r.right() - r.width() * 0.28, r.top() + r.height() * 0.3), sun,
                        sun);
    QPainterPath hill;
    hill.moveTo(r.left(), r.bottom());
    hill.lineTo(r.left(), r.top() + r.height() * 0.62);
    hill.quadTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.3, r.left() + r.width() * 0.62,
                r.top() + r.height() * 0.68);
    hill.quadTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.56, r.right(),
                r.top() + r.height() * 0.66);
    hill.lineTo(r.right(), r.bottom());
    hill.closeSubpath();
    painter.setBrush(kHill);
    painter.drawPath(hill);
    painter.restore();
    painter.setPen(Line(kInk));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
}

// A floppy disk filling r: shutter at the top, label at the bottom.
void Disk(QPainter& painter, const QRectF& r) {
    // The clipped corner is 18 percent of the width, about 3.06 for a disk 17 wide.
    const double cut = r.width() * 0.18;
    QPainterPath body;
    body.moveTo(r.left(), r.top());
    body.lineTo(r.right() - cut, r.top());
    body.lineTo(r.right(), r.top() + cut);
    body.lineTo(r.right(), r.bottom());
    body.lineTo(r.left(), r.bottom());
    body.closeSubpath();
    painter.setPen(Line(kDiskEdge));
    painter.setBrush(kDisk);
    painter.drawPath(body);
    const double w = r.width();
    const double h = r.height();
    // Each edge is rounded to a whole pixel, then moved half a pixel so the one-pixel outline
    // lands on whole pixels. For r at 3.5 with size 17, the shutter runs from 8.5 to 15.5 and ends
    // at y 10.5.
    const double shutterLeft = std::round(r.left() + w * 0.24) + 0.5;
    const double shutterRight = std::round(r.right() - w * 0.24) - 0.5;
    const double shutterBottom = std::round(r.top() + h * 0.36) + 0.5;
    // The pen is still the disk's edge line, so the shutter and label get that outline too.
    painter.setBrush(kMetal);
    painter.drawRect(QRectF(QPointF(shutterLeft, r.top()), QPointF(shutterRight, shutterBottom)));
    const double labelTop = std::round(r.top() + h * 0.55) + 0.5;
    const double labelLeft = std::round(r.left() + w * 0.18) + 0.5;
    const double labelRight = std::round(r.right() - w * 0.18) - 0.5;
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(QPointF(labelLeft, labelTop), QPointF(labelRight, r.bottom())));
}

// A window with a blue title bar.
void Window(QPainter& painter, const QRectF& r) {
    painter.setPen(Line(kInk));
    painter.setBrush(kPaper);
    painter.drawRect(r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTitleBar);
    // The bar is inset half a pixel so it starts on whole pixels inside the outline, and it is
    // three pixels tall.
    painter.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1.0, 3.0));
}

void PaintNew(QPainter& painter) {
    Page(painter, QRectF(4.5, 2.5, 14.0, 19.0), 5.0);
    painter.setPen(SharpLine(kPaper, 1.0));
    painter.setBrush(kSheetGreen);
    // A one-pixel paper ring parts the green badge from the page under it.
    painter.drawEllipse(QPointF(17.0, 17.0), 5.5, 5.5);
    painter.setPen(SharpLine(kPaper, 2.0));
    painter.drawLine(QPointF(14.0, 17.0), QPointF(20.0, 17.0));
    painter.drawLine(QPointF(17.0, 14.0), QPointF(17.0, 20.0));
}

// Drawn back to front: the folder's back, then a sheet, then the front flap over the sheet's lower
// part, so the sheet seems to stand inside.
void PaintOpen(QPainter& painter) {
    QPainterPath back;
    back.moveTo(2.5, 4.5);
    back.lineTo(8.5, 4.5);
    back.lineTo(10.5, 6.5);
    back.lineTo(19.5, 6.5);
    back.lineTo(19.5, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    painter.setPen(Line(kFolderEdge));
    painter.setBrush(kFolderBack);
    painter.drawPath(back);
    painter.setPen(Line(kRule));
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(5.5, 8.5, 12.0, 6.0));
    QPainterPath flap;
    // The flap's top edge reaches past the back to x 22.5, so the front looks tipped open.
    flap.moveTo(6.5, 10.5);
    flap.lineTo(22.5, 10.5);
    flap.lineTo(19.5, 19.5);
    flap.lineTo(2.5, 19.5);
    flap.closeSubpath();
    painter.setPen(Line(kFolderEdge));
    painter.setBrush(kFolder);
    painter.drawPath(flap);
}

void PaintSave(QPainter& painter) {
    Disk(painter, QRectF(3.5, 3.5, 17.0, 17.0));
    painter.setPen(SharpLine(kRule, 1.0));
    painter.drawLine(QPointF(8.0, 16.5), QPointF(16.0, 16.5));
    painter.drawLine(QPointF(8.0, 18.5), QPointF(16.0, 18.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDisk);
    // A small mark in the disk's colour on the metal shutter.
    painter.drawRect(QRectF(13.0, 5.0, 2.0, 3.0));
}

// A right-pointing arrow with a pale rim so it stands out from what lies under it.
void Arrow(QPainter& painter, const QColor& colour, double y, double left, double right) {
    // The shaft is three units tall around y, and the head is nine tall and 4.5 long.
    QPolygonF arrow;
    arrow << QPointF(left, y - 1.5) << QPointF(right - 4.5, y - 1.5)
          << QPointF(right - 4.5, y - 4.5) << QPointF(right, y) << QPointF(right - 4.5, y + 4.5)
          << QPointF(right - 4.5, y + 1.5) << QPointF(left, y + 1.5);
    // The first fill, with a two-pixel paper pen, lays a rim that also reaches one pixel inward.
    // The second fill, without a pen, paints over that inner half and leaves the rim outside only.
    painter.setPen(QPen(kPaper, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(colour);
    painter.drawPolygon(arrow);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(arrow);
}

void PaintExportCsv(QPainter& painter) {
    Page(painter, QRectF(2.5, 2.5, 14.0, 19.0), 4.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSheetGreen);
    // A green header row above the ruled rows and columns.
    painter.drawRect(QRectF(4.0, 8.0, 11.0, 3.0));
    painter.setPen(SharpLine(kRule, 1.0));
    for (const double y : {13.5, 16.5, 19.5}) {
        painter.drawLine(QPointF(4.0, y), QPointF(15.0, y));
    }
    for (const double x : {7.5, 11.5}) {
        painter.drawLine(QPointF(x, 11.0), QPointF(x, 21.0));
    }
    // The arrow at y 16 runs from the middle of the page out past its right edge at 16.5, ending
    // at x 23.
    Arrow(painter, kSheetGreen, 16.0, 11.0, 23.0);
}

void PaintExcel(QPainter& painter) {
    // darker(140) gives the same green, darkened, for the rounded border.
    painter.setPen(Line(kTableGreen.darker(140)));
    painter.setBrush(kTableGreen);
    painter.drawRoundedRect(QRectF(2.5, 2.5, 19.0, 19.0), 2.5, 2.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(5.0, 5.0, 14.0, 14.0));
    painter.setBrush(QColor(0xa5, 0xd6, 0xa7));
    painter.drawRect(QRectF(5.0, 5.0, 14.0, 4.0));
    painter.setPen(SharpLine(kTableGreen, 1.0));
    for (const double y : {9.5, 14.5}) {
        painter.drawLine(QPointF(5.0, y), QPointF(19.0, y));
    }
    for (const double x : {9.5, 14.5}) {
        painter.drawLine(QPointF(x, 5.0), QPointF(x, 19.0));
    }
}

void PaintPrint(QPainter& painter) {
    painter.setPen(Line(kInk));
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(6.5, 2.5, 11.0, 7.0));
    painter.setBrush(kPrinter);
    // Order matters: the paper going in is drawn first, the body over it, then the output sheet
    // over the body's front.
    painter.drawRoundedRect(QRectF(2.5, 8.5, 19.0, 9.0), 2.0, 2.0);
    painter.setPen(SharpLine(kInk, 1.0));
    painter.drawLine(QPointF(5.0, 14.5), QPointF(19.0, 14.5));
    painter.setPen(Line(kInk));
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(6.5, 14.5, 11.0, 7.0));
    painter.setPen(SharpLine(kRule, 1.0));
    painter.drawLine(QPointF(8.0, 17.5), QPointF(16.0, 17.5));
    painter.drawLine(QPointF(8.0, 19.5), QPointF(14.0, 19.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x43, 0xd0, 0x5a));
    // A small green light on the body.
    painter.drawRect(QRectF(17.0, 10.0, 2.0, 2.0));
}

void PaintCopyBitmap(QPainter& painter) {
    painter.setPen(Line(kBoardEdge));
    painter.setBrush(kBoard);
    painter.drawRoundedRect(QRectF(3.5, 4.5, 17.0, 17.0), 1.5, 1.5);
    Landscape(painter, QRectF(6.5, 8.5, 11.0, 10.0));
    painter.setPen(Line(kInk));
    painter.setBrush(kMetal);
    // The clip is drawn last so it lies over the board's top edge.
    painter.drawRoundedRect(QRectF(8.5, 2.5, 7.0, 4.0), 1.0, 1.0);
}

void PaintSaveBitmap(QPainter& painter) {
    Landscape(painter, QRectF(2.5, 2.5, 16.0, 13.0));
    // A rim of paper keeps the disk apart from the picture behind it.
    painter.setPen(QPen(kPaper, 2.0));
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(12.5, 11.5, 9.0, 10.0));
    Disk(painter, QRectF(12.5, 11.5, 9.0, 10.0));
}

void PaintTitleEdit(QPainter& painter) {
    // Two subpaths, a bar from 2 to 15 and a stem down from its middle at 8.5, make a T of weight
    // 3.
    QPainterPath t;
    t.moveTo(2.0, 4.5);
    t.lineTo(15.0, 4.5);
    t.moveTo(8.5, 4.5);
    t.lineTo(8.5, 20.0);
    Letter(painter, t, 3.0);
    // The pencil lies on a diagonal, its point at the lower left.
    painter.save();
    // After rotating by -45 degrees about 11.5, 21, the x axis points up and to the right, so the
    // pencil drawn along x rises from its point at the origin.
    painter.translate(11.5, 21.0);
    painter.rotate(-45.0);
    const QPen edge = Line(kInk);
    painter.setPen(QPen(kPaper, 2.0));
    painter.setBrush(kPaper);
    // A paper halo around the body, a little longer and wider than it and widened again by the
    // two-pixel pen, clears the T under the pencil.
    painter.drawRect(QRectF(3.0, -2.5, 11.5, 5.0));
    painter.setPen(edge);
    QPolygonF point;
    point << QPointF(0.0, 0.0) << QPointF(3.5, -2.0) << QPointF(3.5, 2.0);
    painter.setBrush(kWood);
    painter.drawPolygon(point);
    painter.setBrush(kPencil);
    painter.drawRect(QRectF(3.5, -2.0, 8.0, 4.0));
    painter.setBrush(kEraser);
    painter.drawRect(QRectF(11.5, -2.0, 2.5, 4.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    // A smaller triangle at the tip, 1.3 long, is the lead.
    painter.drawPolygon(QPolygonF()
                        << QPointF(0.0, 0.0) << QPointF(1.3, -0.75) << QPointF(1.3, 0.75));
    painter.restore();
}

void PaintCascade(QPainter& painter) {
    // Each window is offset 4 right and 5 down from the one before.
    Window(painter, QRectF(1.5, 1.5, 13.0, 10.0));
    Window(painter, QRectF(5.5, 6.5, 13.0, 10.0));
    Window(painter, QRectF(9.5, 11.5, 13.0, 10.0));
}

void PaintTile(QPainter& painter) {
    Window(painter, QRectF(2.5, 2.5, 19.0, 8.0));
    Window(painter, QRectF(2.5, 13.5, 19.0, 8.0));
}

// The bottom rule the quantity curves stand on.
void Baseline(QPainter& painter, double left) {
    // The rule lies on y 21.5, so a one-pixel line covers exactly pixel row 21.
    painter.setPen(SharpLine(kRule, 1.0));
    painter.drawLine(QPointF(left, 21.5), QPointF(23.0, 21.5));
}

void PaintVoltage(QPainter& painter) {
    Baseline(painter, 1.0);
    // A charge: a quick rise, a long slope, then the peak and the small drop after it.
    QPainterPath curve;
    curve.moveTo(2.0, 20.5);
    curve.cubicTo(3.5, 17.5, 6.0, 16.0, 10.0, 15.5);
    curve.cubicTo(14.0, 15.0, 17.0, 13.0, 19.0, 10.5);
    curve.cubicTo(20.0, 9.3, 21.0, 9.5, 22.0, 11.0);
    painter.setPen(Line(kVoltage, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    QPainterPath v;
    v.moveTo(2.5, 2.0);
    v.lineTo(6.0, 10.5);
    v.lineTo(9.5, 2.0);
    Letter(painter, v);
}

void PaintCurrent(QPainter& painter) {
    Baseline(painter, 1.0);
    QPainterPath curve;
    // A jump to a level that holds, then a fall to a lower level.
    curve.moveTo(2.0, 21.0);
    curve.lineTo(2.0, 14.0);
    curve.lineTo(12.0, 14.0);
    curve.cubicTo(15.0, 14.0, 16.0, 19.0, 22.0, 19.0);
    painter.setPen(Line(kCurrent, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    QPainterPath a;
    a.moveTo(2.0, 11.0);
    a.lineTo(5.5, 2.0);
    a.lineTo(9.0, 11.0);
    // The A's crossbar is a second subpath.
    a.moveTo(3.5, 8.0);
    a.lineTo(7.5, 8.0);
    Letter(painter, a);
}

void PaintCapacity(QPainter& painter) {
    QPainterPath area;
    area.moveTo(2.0, 21.0);
    area.lineTo(2.0, 19.0);
    area.cubicTo(7.0, 12.0, 14.0, 11.0, 22.0, 10.0);
    area.lineTo(22.0, 21.0);
    area.closeSubpath();
    QColor fill = kCapacity;
    // A translucent fill under the edge line, at alpha 90 of 255.
    fill.setAlpha(90);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(area);
    QPainterPath edge;
    edge.moveTo(2.0, 19.0);
    edge.cubicTo(7.0, 12.0, 14.0, 11.0, 22.0, 10.0);
    painter.setPen(Line(kCapacity, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
    // The baseline goes on after the fill so the fill does not cover it.
    Baseline(painter, 1.0);
    // A battery, two thirds full.
    painter.setPen(Line(kInk));
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(2.5, 3.5, 10.0, 6.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    // The battery's terminal, to the right of its body.
    painter.drawRect(QRectF(13.0, 5.0, 1.5, 3.0));
    painter.setBrush(kCapacity);
    // The charge covers 6 of the 9 pixels inside the outline, two thirds.
    painter.drawRect(QRectF(4.0, 5.0, 6.0, 3.0));
}

void PaintTemperature(QPainter& painter) {
    // The baseline starts at x 10, to the right of the thermometer.
    Baseline(painter, 10.0);
    QPainterPath curve;
    curve.moveTo(11.0, 17.0);
    curve.cubicTo(14.0, 17.0, 16.0, 16.5, 18.0, 14.0);
    curve.cubicTo(19.5, 12.0, 20.5, 9.0, 22.0, 7.0);
    painter.setPen(Line(kTemperature, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    // A thermometer: glass tube and bulb, the column risen two thirds.
    QPainterPath glass;
    glass.addRoundedRect(QRectF(3.5, 1.5, 5.0, 16.0), 2.5, 2.5);
    glass.addEllipse(QPointF(6.0, 18.0), 4.0, 4.0);
    // simplified merges tube and bulb into one outline, so no seam shows where they meet.
    glass = glass.simplified();
    painter.setPen(Line(kInk));
    painter.setBrush(kPaper);
    painter.drawPath(glass);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTemperature);
    // The column is a smaller bulb, radius 2.6 inside the glass's 4, plus a bar from y 7 to 17.
    painter.drawEllipse(QPointF(6.0, 18.0), 2.6, 2.6);
    painter.drawRect(QRectF(5.0, 7.0, 2.0, 10.0));
}

void PaintCursor(QPainter& painter) {
    painter.setPen(Line(kCursor, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12.0, 12.0), 6.5, 6.5);
    painter.setPen(SharpLine(kInk, 2.0));
    // The crosshair arms cross the ring and leave a gap of 6 around the centre.
    painter.drawLine(QPointF(12.0, 1.0), QPointF(12.0, 9.0));
    painter.drawLine(QPointF(12.0, 15.0), QPointF(12.0, 23.0));
    painter.drawLine(QPointF(1.0, 12.0), QPointF(9.0, 12.0));
    painter.drawLine(QPointF(15.0, 12.0), QPointF(23.0, 12.0));
}

// One period and a half of a wave across the frame, as y for x.
double Wave(double x) {
    // x from 2 to 22 spans 3 pi, a period and a half. y swings 6.5 either side of 12, between 5.5
    // and 18.5, and rises on screen first because y grows downward.
    constexpr double kPi = 3.14159265358979323846;
    return 12.0 - 6.5 * std::sin((x - 2.0) / 20.0 * 3.0 * kPi);
}

void PaintAnalogSmooth(QPainter& painter) {
    Baseline(painter, 1.0);
    QPainterPath wave;
    wave.moveTo(2.0, Wave(2.0));
    // Half-unit segments follow the sine closely enough at icon size.
    for (double x = 2.5; x <= 22.0; x += 0.5) {
        wave.lineTo(x, Wave(x));
    }
    painter.setPen(Line(kWave, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
}

void PaintAnalogSteps(QPainter& painter) {
    Baseline(painter, 1.0);
    QPainterPath steps;
    constexpr double kStep = 2.5;  // pixels per held value
    // The first step holds round(Wave(2)) = 12 until x 4.5. Each riser then jumps to the rounded
    // value at the middle of the next step, so the second step holds round(Wave(5.75)), about 5.6
    // rounded to 6, until x 7.
    double y = std::round(Wave(2.0));
    steps.moveTo(2.0, y);
    for (double x = 2.0 + kStep; x < 22.0; x += kStep) {
        steps.lineTo(x, y);
        y = std::round(Wave(x + kStep / 2.0));
        steps.lineTo(x, y);
    }
    // The loop stops at x 19.5, so the last value is carried on to x 22.
    steps.lineTo(22.0, y);
    // Square caps and miter joins keep the corners of the steps sharp.
    painter.setPen(QPen(kWave, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(steps);
}

PicturePainter PainterOf(ToolPicture picture) {
    // The on and off forms of each quantity share a painter. The analog pair has one each, since
    // its off form is a picture of its own rather than a struck one.
    switch (picture) {
        case ToolPicture::New:
            return PaintNew;
        case ToolPicture::Open:
            return PaintOpen;
        case ToolPicture::Save:
            return PaintSave;
        case ToolPicture::ExportCsv:
            return PaintExportCsv;
        case ToolPicture::Excel:
            return PaintExcel;
        case ToolPicture::Print:
            return PaintPrint;
        case ToolPicture::CopyBitmap:
            return PaintCopyBitmap;
        case ToolPicture::SaveBitmap:
            return PaintSaveBitmap;
        case ToolPicture::TitleEdit:
            return PaintTitleEdit;
        case ToolPicture::Cascade:
            return PaintCascade;
        case ToolPicture::Tile:
            return PaintTile;
        case ToolPicture::VoltageOn:
        case ToolPicture::VoltageOff:
            return PaintVoltage;
        case ToolPicture::CurrentOn:
        case ToolPicture::CurrentOff:
            return PaintCurrent;
        case ToolPicture::CapacityOn:
        case ToolPicture::CapacityOff:
            return PaintCapacity;
        case ToolPicture::TemperatureOn:
        case ToolPicture::TemperatureOff:
            return PaintTemperature;
        case ToolPicture::CursorOn:
        case ToolPicture::CursorOff:
            return PaintCursor;
        case ToolPicture::AnalogOn:
            return PaintAnalogSmooth;
        case ToolPicture::AnalogOff:
            return PaintAnalogSteps;
    }
    // A value outside the listed enumerators gives an empty function, which ToolIcon turns into an
    // empty icon.
    return {};
}

// The pictures whose "off" form is the "on" picture faded and struck through.
bool IsStruckOff(ToolPicture picture) {
    switch (picture) {
        case ToolPicture::VoltageOff:
        case ToolPicture::CurrentOff:
        case ToolPicture::CapacityOff:
        case ToolPicture::TemperatureOff:
        case ToolPicture::CursorOff:
            return true;
        default:
            return false;
    }
}

// Colours drained to grey and made half transparent, so the picture recedes on any background.
void Fade(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Fully transparent pixels stay as they are.
            if (colour.alpha() == 0) {
                continue;
            }
            const double grey =
                0.30 * colour.redF() + 0.59 * colour.greenF() + 0.11 * colour.blueF();
            // Each channel keeps a quarter of itself and takes three quarters of the weighted
            // grey, and alpha drops to 55 percent. Opaque pure red, for example, gives a grey of
            // 0.30 and becomes 0.475, 0.225, 0.225 at alpha 0.55.
            const auto drain = [grey](double channel) { return channel * 0.25 + grey * 0.75; };
            image.setPixelColor(x, y,
                                QColor::fromRgbF(static_cast<float>(drain(colour.redF())),
                                                 static_cast<float>(drain(colour.greenF())),
                                                 static_cast<float>(drain(colour.blueF())),
                                                 static_cast<float>(colour.alphaF() * 0.55)));
        }
    }
}

QImage StruckOff(ToolPicture picture, qreal ratio) {
    // The off picture starts as the on picture rendered at this ratio, then faded.
    QImage image = RenderPicture(kToolPictureSize, ratio, PainterOf(picture));
    Fade(image);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF from(20.0, 4.0);
    const QPointF to(4.0, 20.0);
    // A clear gap either side of the stroke keeps it readable over the picture.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(QPen(Qt::transparent, 4.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    // Back to normal blending, so the strike is painted instead of erasing.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(kStrike, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    return image;
}

// Maps the view buttons' image indexes to pictures; indexes not listed, such as 0 to 7 or 18 to
// 20, give none.
std::optional<ToolPicture> ViewPicture(int imageIndex) {
    switch (imageIndex) {
        case 8:
            return ToolPicture::VoltageOn;
        case 9:
            return ToolPicture::VoltageOff;
        case 10:
            return ToolPicture::CurrentOn;
        case 11:
            return ToolPicture::CurrentOff;
        case 12:
            return ToolPicture::CapacityOn;
        case 13:
            return ToolPicture::CapacityOff;
        case 14:
            return ToolPicture::TemperatureOn;
        case 15:
            return ToolPicture::TemperatureOff;
        // The cursor's pair runs the other way round: 16 is off, 17 on.
        case 16:
            return ToolPicture::CursorOff;
        case 17:
            return ToolPicture::CursorOn;
        case 21:
            return ToolPicture::AnalogOn;
        case 22:
            return ToolPicture::AnalogOff;
        default:
            return std::nullopt;
    }
}

}  // namespace

QIcon ToolIcon(ToolPicture picture) {
    const PicturePainter paint = PainterOf(picture);
    // A picture without a painter gets an empty icon.
    if (!paint) {
        return {};
    }
    if (IsStruckOff(picture)) {
        // The struck-off forms need a finished image to fade and cross out, so they come as a
        // rendering for each ratio instead of a painting function.
        return IconFromRenderings(kToolPictureSize,
                                  [picture](qreal ratio) { return StruckOff(picture, ratio); });
    }
    return PaintedIcon(kToolPictureSize, paint);
}

QIcon ViewButtonIcon(int imageIndex) {
    const std::optional<ToolPicture> picture = ViewPicture(imageIndex);
    // An unmapped index gives an empty icon.
    return picture ? ToolIcon(*picture) : QIcon();
}

}  // namespace volt
