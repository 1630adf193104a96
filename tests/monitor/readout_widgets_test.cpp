// The readout panel's painted widgets offscreen: each paints its look where the shared geometry
// says, at its own size and at a device pixel ratio of 2.

#include <QApplication>
#include <QImage>
#include <QTest>

#include "monitor/cell_bars.h"
#include "monitor/dial_geometry.h"
#include "monitor/gauge_look.h"
#include "ui/common/qt_color.h"
#include "ui/monitor/lamp.h"
#include "ui/monitor/level_bar.h"
#include "ui/monitor/needle_gauge.h"

using volt::ToQColor;

namespace {

const QColor kFace{0xC0, 0xC0, 0xC0};
const QColor kNeedle{0xB0, 0x00, 0x00};

// The widget at `ratio` device pixels per logical pixel.
QImage Render(QWidget& widget, qreal ratio) {
    QImage image(widget.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// A point of the dial in device pixels, for a widget whose size is the dial's frame x zoom.
QPoint DialPixel(const volt::DialGeometry& dial, double fraction, double radius, double zoom) {
    const volt::DialPoint p = volt::PointOnDial(dial, fraction, radius);
    return {static_cast<int>(p.X * zoom), static_cast<int>(p.Y * zoom)};
}

volt::GaugeLook RoundGauge(double needle) {
    volt::GaugeLook look;
    look.Scale = 100;
    look.LowerIndicator = 10;
    look.UpperIndicator = 90;
    look.MainTicks = 5;
    look.MinorTicks = 4;  // a tick every 4 units
    look.Needle = needle;
    look.Dial = volt::DialShape::ThreeQuarterArc;
    look.Numbers = volt::TickNumbers(100, 5);
    return look;
}

}  // namespace

class ReadoutWidgetsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void needleGaugePaintsBandsAndNeedle();
    void quarterDialNeedleFollowsTheValue();
    void levelBarLightsStepsFromTheBottom();
    void lampShowsLinkAndReceiveColours();
};

void ReadoutWidgetsTest::needleGaugePaintsBandsAndNeedle() {
    const volt::DialGeometry dial = volt::DialGeometryOf(volt::DialShape::ThreeQuarterArc);
    volt::NeedleGauge gauge;
    gauge.SetFaceColor(kFace);
    gauge.SetLook(RoundGauge(50));
    for (const qreal ratio : {1.0, 2.0}) {
        const double zoom = 2 * ratio;  // the widget is twice the frame
        gauge.resize(static_cast<int>(dial.FrameWidth * 2), static_cast<int>(dial.FrameHeight * 2));
        const QImage image = Render(gauge, ratio);
        QCOMPARE(image.pixelColor(1, 1), kFace);
        // Between ticks, in the middle of the 4-unit band.
        const double band = dial.Radius - 2;
        QCOMPARE(image.pixelColor(DialPixel(dial, 0.02, band, zoom)),
                 ToQColor(volt::kGaugeMinimumColor));
        QCOMPARE(image.pixelColor(DialPixel(dial, 0.58, band, zoom)),
                 ToQColor(volt::kGaugeMiddleColor));
        QCOMPARE(image.pixelColor(DialPixel(dial, 0.98, band, zoom)),
                 ToQColor(volt::kGaugeMaximumColor));
        // The needle at 50 points straight up; it is more than a device pixel wide, so the
        // pixels on its axis are the needle's colour, not a blend.
        const QPoint onNeedle = DialPixel(dial, 0.5, 20, zoom);
        QCOMPARE(image.pixelColor(onNeedle), kNeedle);
        QCOMPARE(image.pixelColor(onNeedle - QPoint(1, 0)), kNeedle);
    }

    gauge.resize(static_cast<int>(dial.FrameWidth * 2), static_cast<int>(dial.FrameHeight * 2));
    gauge.SetLook(RoundGauge(75));
    const QImage moved = Render(gauge, 1);
    QCOMPARE(moved.pixelColor(DialPixel(dial, 0.5, 20, 2)), kFace);
    QCOMPARE(moved.pixelColor(DialPixel(dial, 0.75, 24, 2)), kNeedle);

    // The face is kept between readings; a new face colour or a new band shows at once.
    volt::GaugeLook wider = RoundGauge(75);
    wider.UpperIndicator = 99;
    gauge.SetLook(wider);
    QCOMPARE(Render(gauge, 1).pixelColor(DialPixel(dial, 0.98, dial.Radius - 2, 2)),
             ToQColor(volt::kGaugeMiddleColor));
    const QColor otherFace{0x10, 0x30, 0x50};
    gauge.SetFaceColor(otherFace);
    const QImage changed = Render(gauge, 1);
    QCOMPARE(changed.pixelColor(1, 1), otherFace);
    QCOMPARE(changed.pixelColor(DialPixel(dial, 0.98, dial.Radius - 2, 2)),
             ToQColor(volt::kGaugeMiddleColor));
}

void ReadoutWidgetsTest::quarterDialNeedleFollowsTheValue() {
    const volt::DialGeometry dial = volt::DialGeometryOf(volt::DialShape::QuarterArc);
    volt::NeedleGauge gauge;
    gauge.SetFaceColor(kFace);
    volt::GaugeLook look;
    look.Scale = 61;
    look.LowerIndicator = 6;
    look.UpperIndicator = 55;
    look.MainTicks = 3;
    look.Dial = volt::DialShape::QuarterArc;
    look.Needle = 200;  // beyond the scale: the needle stops at the end of the dial
    gauge.SetLook(look);
    gauge.resize(static_cast<int>(dial.FrameWidth * 2), static_cast<int>(dial.FrameHeight * 2));
    const QImage image = Render(gauge, 1);
    QCOMPARE(image.pixelColor(DialPixel(dial, 1.0, 30, 2)), kNeedle);
    QCOMPARE(image.pixelColor(DialPixel(dial, 0.5, 30, 2)), kFace);
    QCOMPARE(image.pixelColor(DialPixel(dial, 0.5, dial.Radius - 2, 2)),
             ToQColor(volt::kGaugeMiddleColor));
}

void ReadoutWidgetsTest::levelBarLightsStepsFromTheBottom() {
    const QColor background{0x20, 0x20, 0x20};
    volt::LevelBar bar;
    bar.SetBackgroundColor(background);
    const volt::CellBarLook look = volt::CellBarLookOf(430, 84, ".");  // 43 steps, the top red
    bar.SetLook(look);
    QCOMPARE(bar.toolTip(), QStringLiteral("4.30"));
    for (const qreal ratio : {1.0, 2.0}) {
        bar.resize(8, 100);  // two pixels a step
        const QImage image = Render(bar, ratio);
        const auto at = [&](int y) { return image.pixelColor(4 * ratio, y * ratio); };
        QCOMPARE(at(99), ToQColor(volt::kCellLowBottom));
        QCOMPARE(at(100 - 2 * 42 - 1), ToQColor(volt::kCellHighBottom));  // step 43
        QCOMPARE(at(100 - 2 * 43 - 1), background);
        QCOMPARE(at(0), background);
    }
    // Stretched to another size, the steps stretch with it.
    bar.resize(16, 50);
    const QImage stretched = Render(bar, 1);
    QCOMPARE(stretched.pixelColor(8, 49), ToQColor(volt::kCellLowBottom));
    QCOMPARE(stretched.pixelColor(8, 50 - 43 - 1), background);
}

void ReadoutWidgetsTest::lampShowsLinkAndReceiveColours() {
    volt::Lamp lamp;
    lamp.resize(49, 30);
    lamp.SetLampColor(QColor(0, 255, 0));
    lamp.SetRxColor(QColor(255, 255, 0));
    QImage image = Render(lamp, 1);
    QCOMPARE(image.pixelColor(6, 15), QColor(0, 255, 0));
    QCOMPARE(image.pixelColor(24, 15), QColor(255, 255, 0));  // the 15 x 16 circle's middle
    lamp.SetRxColor(QColor(128, 128, 128));
    image = Render(lamp, 2);
    QCOMPARE(image.pixelColor(49, 30), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(12, 30), QColor(0, 255, 0));
}

QTEST_MAIN(ReadoutWidgetsTest)
#include "readout_widgets_test.moc"
