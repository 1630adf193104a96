// The toolbar's and the limit buttons' pictures, offscreen: drawn at 1x and 2x, on and off told
// apart, no two toolbar pictures alike, the view buttons' image indices. With VOLT_ICON_SHEET set
// to a path, the run also writes every picture onto one sheet there, enlarged, to look at.

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/graph/limit_icons.h"
#include "ui/graph/painted_icon.h"
#include "ui/monitor/toolbar_icons.h"

using volt::LimitPicture;
using volt::ToolPicture;

// Registering both enums as metatypes lets QTest data columns carry them, as addColumn and QFETCH
// below require.
Q_DECLARE_METATYPE(ToolPicture)
Q_DECLARE_METATYPE(LimitPicture)

namespace {

// Pairs a picture with the row name QTest prints and the label used in failure messages.
struct Named {
    ToolPicture picture;
    const char* name;
};

// Order matters: toolPicturesAllDiffer names failing pairs by index into this list, so each name
// must match its picture.
const std::vector<Named> kToolPictures = {
    {ToolPicture::New, "New"},
    {ToolPicture::Open, "Open"},
    {ToolPicture::Save, "Save"},
    {ToolPicture::ExportCsv, "ExportCsv"},
    {ToolPicture::Excel, "Excel"},
    {ToolPicture::Print, "Print"},
    {ToolPicture::CopyBitmap, "CopyBitmap"},
    {ToolPicture::SaveBitmap, "SaveBitmap"},
    {ToolPicture::TitleEdit, "TitleEdit"},
    {ToolPicture::Cascade, "Cascade"},
    {ToolPicture::Tile, "Tile"},
    {ToolPicture::VoltageOn, "VoltageOn"},
    {ToolPicture::VoltageOff, "VoltageOff"},
    {ToolPicture::CurrentOn, "CurrentOn"},
    {ToolPicture::CurrentOff, "CurrentOff"},
    {ToolPicture::CapacityOn, "CapacityOn"},
    {ToolPicture::CapacityOff, "CapacityOff"},
    {ToolPicture::TemperatureOn, "TemperatureOn"},
    {ToolPicture::TemperatureOff, "TemperatureOff"},
    {ToolPicture::CursorOn, "CursorOn"},
    {ToolPicture::CursorOff, "CursorOff"},
    {ToolPicture::AnalogOn, "AnalogOn"},
    {ToolPicture::AnalogOff, "AnalogOff"},
};

struct NamedLimit {
    LimitPicture picture;
    const char* name;
};

// Row names use the short names as they stand; each pair lists off before on.
const std::vector<NamedLimit> kLimitPictures = {
    {LimitPicture::VoltageOff, "rl"},     {LimitPicture::VoltageOn, "rd"},
    {LimitPicture::CapacityOff, "gl"},    {LimitPicture::CapacityOn, "gd"},
    {LimitPicture::TemperatureOff, "pl"}, {LimitPicture::TemperatureOn, "pd"},
};

// Converting to non-premultiplied ARGB32 lets pixel() and pixelColor() read plain colours, and
// gives every compared image one format.
[[nodiscard]] QImage Rendering(const QIcon& icon, QSize logical, qreal ratio,
                               QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(logical, ratio, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Mean difference of two equally sized images per channel, 0..255.
[[nodiscard]] double MeanDifference(const QImage& a, const QImage& b) {
    // Iterates over a's size only, so b must be at least as large.
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    // Divides by four channels times the pixel count: one pixel off by 255 in red alone, in a
    // 16x16 image, gives 255/1024, about 0.25.
    return sum / (4.0 * a.width() * a.height());
}

// How much coloured ink a picture carries: saturation weighted by opacity, summed.
[[nodiscard]] double ColourInk(const QImage& image) {
    // A fully opaque pure red pixel adds 1.0. A grey or fully transparent one adds nothing, and a
    // half-transparent saturated one adds 0.5.
    double ink = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ink += c.hsvSaturationF() * c.alphaF();
        }
    }
    return ink;
}

// Fraction of pixels with any opacity at all: 100 such pixels out of 400 give 0.25.
[[nodiscard]] double Coverage(const QImage& image) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return static_cast<double>(covered) / (image.width() * image.height());
}

// Counts distinct ARGB values; a two-colour picture returns 2 and so fails the check in
// CheckRenderings.
[[nodiscard]] int Colours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

// The hue (degrees) of a picture's strongly coloured, opaque pixels taken together.
[[nodiscard]] double StrongHue(const QImage& image) {
    // Only fully opaque pixels more than half saturated count. Their channel sums are scaled so
    // the largest becomes 1 before the hue is read, keeping the colour within range.
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255 && c.hsvSaturationF() > 0.5) {
                r += c.redF();
                g += c.greenF();
                b += c.blueF();
            }
        }
    }
    const double most = std::max({r, g, b});
    // No qualifying pixel gives -1, which limitColours rejects through its hue >= 0 check.
    if (most == 0.0) {
        return -1.0;
    }
    // Example: sums r=40, g=0, b=0 scale to (1,0,0), hue 0. hsvHueF gives a fraction of the
    // circle, so multiplying by 360 yields degrees.
    return QColor::fromRgbF(static_cast<float>(r / most), static_cast<float>(g / most),
                            static_cast<float>(b / most))
               .hsvHueF() *
           360.0;
}

// The checks every picture must pass at its size.
void CheckRenderings(const QIcon& icon, QSize logical) {
    // A failing QVERIFY or QCOMPARE returns from this helper only, but QTest still records the
    // failure against the calling slot.
    QVERIFY(!icon.isNull());
    const QImage one = Rendering(icon, logical, 1.0);
    const QImage two = Rendering(icon, logical, 2.0);
    QCOMPARE(one.size(), logical);
    QCOMPARE(two.size(), logical * 2);
    // The 2x pixmap must report ratio 2 so a painter draws it at its logical size.
    QCOMPARE(icon.pixmap(logical, 2.0).devicePixelRatio(), 2.0);
    // A picture, not a blank or a patch of one colour.
    QVERIFY2(Coverage(one) > 0.15, qPrintable(QString::number(Coverage(one))));
    QVERIFY(Colours(one) > 2);
    // The icon carries a 2x drawing rather than leaving Qt to enlarge the 1x one, and the two
    // are the same picture.
    QVERIFY(icon.availableSizes().contains(logical));
    QVERIFY(icon.availableSizes().contains(logical * 2));
    // The 2x drawing is smoothed down to 1x size. A mean channel difference under 12 of 255 counts
    // as the same picture.
    const QImage reduced = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(MeanDifference(reduced, one) < 12.0,
             qPrintable(QString::number(MeanDifference(reduced, one))));
}

// Every picture enlarged on one sheet, six to a row. Each picture gets a block of four looks
// (1x and 2x on the toolbar's grey, 1x disabled, 1x on a dark window) with its true size below.
void WriteSheet(const QString& path) {
    constexpr int kZoom = 4;  // sheet pixels per logical pixel
    constexpr int kGap = 8;
    constexpr int kPerRow = 6;
    // Side of one enlarged cell: the toolbar picture's width times kZoom.
    const int look = volt::kToolPictureSize.width() * kZoom;
    // The block fits a 2x2 grid of cells with gaps around and between them, plus room below for
    // the true-size picture.
    const QSize block(2 * look + 3 * kGap,
                      2 * look + 3 * kGap + 2 * volt::kToolPictureSize.height());
    std::vector<std::pair<QIcon, QSize>> pictures;
    for (const auto& entry : kToolPictures) {
        pictures.emplace_back(volt::ToolIcon(entry.picture), volt::kToolPictureSize);
    }
    for (const auto& entry : kLimitPictures) {
        pictures.emplace_back(volt::LimitIcon(entry.picture), volt::kLimitPictureSize);
    }
    // Rounds up so a partly filled last row still gets space: 23 tool and 6 limit pictures, 29 in
    // all, need 5 rows of six.
    const int rows = static_cast<int>(pictures.size() + kPerRow - 1) / kPerRow;
    const QColor toolbar(0xf0, 0xf0, 0xf0);
    const QColor dark(0x30, 0x34, 0x3a);
    QImage sheet(kPerRow * block.width(), rows * block.height(), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& [icon, logical] = pictures[i];
        // Pictures fill the sheet row by row, so index 7 lands in column 1 of row 1.
        const QPoint origin(static_cast<int>(i % kPerRow) * block.width(),
                            static_cast<int>(i / kPerRow) * block.height());
        const QImage one = Rendering(icon, logical, 1.0);
        const QImage two = Rendering(icon, logical, 2.0);
        const struct {
            QImage image;
            QColor background;
        } looks[] = {{one, toolbar},
                     {two, toolbar},
                     {Rendering(icon, logical, 1.0, QIcon::Disabled), toolbar},
                     {one, dark}};
        for (int k = 0; k < 4; ++k) {
            // k % 2 picks the column and k / 2 the row, so looks 0 and 1 share the top row. The 2x
            // image is scaled into the same enlarged cell as the 1x one.
            const QRect target(
                origin + QPoint(kGap + (k % 2) * (look + kGap), kGap + (k / 2) * (look + kGap)),
                logical * kZoom);
            // A 3-pixel border of the look's background shows where the picture's own edge lies.
            painter.fillRect(target.adjusted(-3, -3, 3, 3), looks[k].background);
            painter.drawImage(target, looks[k].image);
        }
        // Below the grid, the 1x rendering is drawn unscaled on a grey patch 2 pixels larger on
        // each side.
        const QPoint actual = origin + QPoint(kGap, 2 * look + 3 * kGap);
        painter.fillRect(QRect(actual - QPoint(2, 2), logical + QSize(4, 4)), toolbar);
        painter.drawImage(actual, one);
    }
    // Ending the painter first releases the image before it is saved.
    painter.end();
    // A failed save fails cleanupTestCase, so a bad path in VOLT_ICON_SHEET is reported.
    QVERIFY(sheet.save(path));
}

}  // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies rows to the slot of the
// same name without that suffix, which reads them with QFETCH.
class ToolbarIconsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void toolPicturesAtBothRatios_data() {
        QTest::addColumn<ToolPicture>("picture");
        // Each row is named after its picture, so a failure says which one.
        for (const auto& [picture, name] : kToolPictures) {
            QTest::newRow(name) << picture;
        }
    }
    void toolPicturesAtBothRatios() {
        QFETCH(ToolPicture, picture);
        CheckRenderings(volt::ToolIcon(picture), volt::kToolPictureSize);
    }

    void limitPicturesAtBothRatios_data() {
        QTest::addColumn<LimitPicture>("picture");
        for (const auto& [picture, name] : kLimitPictures) {
            QTest::newRow(name) << picture;
        }
    }
    void limitPicturesAtBothRatios() {
        QFETCH(LimitPicture, picture);
        CheckRenderings(volt::LimitIcon(picture), volt::kLimitPictureSize);
    }

    // No two toolbar buttons may look alike, at either ratio.
    void toolPicturesAllDiffer() {
        // The 1x and 2x drawings are separate, so each ratio is compared on its own.
        for (const qreal ratio : {1.0, 2.0}) {
            std::vector<QImage> images;
            for (const auto& entry : kToolPictures) {
                images.push_back(
                    Rendering(volt::ToolIcon(entry.picture), volt::kToolPictureSize, ratio));
            }
            // Each pair is compared once: 23 pictures give 253 comparisons per ratio, and each
            // must differ by more than 4 on average.
            for (std::size_t i = 0; i < images.size(); ++i) {
                for (std::size_t j = i + 1; j < images.size(); ++j) {
                    QVERIFY2(MeanDifference(images[i], images[j]) > 4.0,
                             qPrintable(QStringLiteral("%1 and %2 at %3x")
                                            .arg(QLatin1String(kToolPictures[i].name),
                                                 QLatin1String(kToolPictures[j].name))
                                            .arg(ratio)));
                }
            }
        }
    }

    // An "off" picture differs clearly from its "on" picture and carries less colour; the
    // smooth and stepped waves of "Analog" only need to differ.
    void offRecedesFromOn_data() {
        QTest::addColumn<QIcon>("on");
        QTest::addColumn<QIcon>("off");
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<bool>("paler");
        // The quantity and cursor pairs must also lose colour when off, so their rows set paler to
        // true.
        const struct {
            const char* name;
            ToolPicture on;
            ToolPicture off;
        } tools[] = {
            {"Voltage", ToolPicture::VoltageOn, ToolPicture::VoltageOff},
            {"Current", ToolPicture::CurrentOn, ToolPicture::CurrentOff},
            {"Capacity", ToolPicture::CapacityOn, ToolPicture::CapacityOff},
            {"Temperature", ToolPicture::TemperatureOn, ToolPicture::TemperatureOff},
            {"Cursor", ToolPicture::CursorOn, ToolPicture::CursorOff},
        };
        for (const auto& [name, on, off] : tools) {
            QTest::newRow(name) << volt::ToolIcon(on) << volt::ToolIcon(off)
                                << volt::kToolPictureSize << true;
        }
        // Analog's row sets paler to false, so only the difference threshold applies to it.
        QTest::newRow("Analog") << volt::ToolIcon(ToolPicture::AnalogOn)
                                << volt::ToolIcon(ToolPicture::AnalogOff) << volt::kToolPictureSize
                                << false;
        QTest::newRow("rd/rl") << volt::LimitIcon(LimitPicture::VoltageOn)
                               << volt::LimitIcon(LimitPicture::VoltageOff)
                               << volt::kLimitPictureSize << true;
        QTest::newRow("gd/gl") << volt::LimitIcon(LimitPicture::CapacityOn)
                               << volt::LimitIcon(LimitPicture::CapacityOff)
                               << volt::kLimitPictureSize << true;
        QTest::newRow("pd/pl") << volt::LimitIcon(LimitPicture::TemperatureOn)
                               << volt::LimitIcon(LimitPicture::TemperatureOff)
                               << volt::kLimitPictureSize << true;
    }
    void offRecedesFromOn() {
        QFETCH(QIcon, on);
        QFETCH(QIcon, off);
        QFETCH(QSize, logical);
        QFETCH(bool, paler);
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage onImage = Rendering(on, logical, ratio);
            const QImage offImage = Rendering(off, logical, ratio);
            // On and off must differ by more than 8 per channel on average, twice the bar set for
            // any two different toolbar pictures.
            QVERIFY(MeanDifference(onImage, offImage) > 8.0);
            if (paler) {
                // Off must carry less than 60% of on's colour ink: on at 100 lets off reach at
                // most just under 60.
                QVERIFY2(ColourInk(offImage) < 0.6 * ColourInk(onImage),
                         qPrintable(QStringLiteral("off %1, on %2")
                                        .arg(ColourInk(offImage))
                                        .arg(ColourInk(onImage))));
            }
        }
    }

    // The limit buttons' "on" pictures are red, green and purple.
    void limitColours_data() {
        QTest::addColumn<LimitPicture>("picture");
        QTest::addColumn<double>("lowHue");
        QTest::addColumn<double>("highHue");
        // Red straddles hue 0, so its window is -15 to 15, and limitColours maps hues above 180 to
        // negative values.
        QTest::newRow("rd red") << LimitPicture::VoltageOn << -15.0 << 15.0;
        QTest::newRow("gd green") << LimitPicture::CapacityOn << 90.0 << 150.0;
        QTest::newRow("pd purple") << LimitPicture::TemperatureOn << 260.0 << 310.0;
    }
    void limitColours() {
        QFETCH(LimitPicture, picture);
        QFETCH(double, lowHue);
        QFETCH(double, highHue);
        double hue = StrongHue(Rendering(volt::LimitIcon(picture), volt::kLimitPictureSize, 1.0));
        QVERIFY(hue >= 0.0);
        // Example: a hue of 355 becomes -5, inside the red window. The shift applies only when the
        // lower bound is negative, so the green and purple rows keep their hues.
        if (hue > 180.0 && lowHue < 0.0) {
            hue -= 360.0;
        }
        QVERIFY2(hue >= lowHue && hue <= highHue, qPrintable(QString::number(hue)));
    }

    // The view buttons' image indices: a quantity's pair is "on" then "off", the cursor's the
    // other way round, and "Analog" has 21 and 22.
    void viewButtonIndices_data() {
        QTest::addColumn<int>("imageIndex");
        QTest::addColumn<ToolPicture>("picture");
        // Quantity pairs run on then off from 8 to 15, but 16 is CursorOff and 17 CursorOn.
        QTest::newRow("8") << 8 << ToolPicture::VoltageOn;
        QTest::newRow("9") << 9 << ToolPicture::VoltageOff;
        QTest::newRow("10") << 10 << ToolPicture::CurrentOn;
        QTest::newRow("11") << 11 << ToolPicture::CurrentOff;
        QTest::newRow("12") << 12 << ToolPicture::CapacityOn;
        QTest::newRow("13") << 13 << ToolPicture::CapacityOff;
        QTest::newRow("14") << 14 << ToolPicture::TemperatureOn;
        QTest::newRow("15") << 15 << ToolPicture::TemperatureOff;
        QTest::newRow("16") << 16 << ToolPicture::CursorOff;
        QTest::newRow("17") << 17 << ToolPicture::CursorOn;
        QTest::newRow("21") << 21 << ToolPicture::AnalogOn;
        QTest::newRow("22") << 22 << ToolPicture::AnalogOff;
    }
    void viewButtonIndices() {
        QFETCH(int, imageIndex);
        QFETCH(ToolPicture, picture);
        for (const qreal ratio : {1.0, 2.0}) {
            // QImage comparison is pixel by pixel, so the view button must draw exactly the tool
            // picture at both ratios.
            QCOMPARE(Rendering(volt::ViewButtonIcon(imageIndex), volt::kToolPictureSize, ratio),
                     Rendering(volt::ToolIcon(picture), volt::kToolPictureSize, ratio));
        }
    }

    void indicesOfNoViewButtonGiveNoPicture() {
        // These indices lie on both sides of each mapped run, including the gap 18 to 20, and each
        // must give a null icon.
        for (const int imageIndex : {-1, 0, 7, 18, 19, 20, 23}) {
            QVERIFY2(volt::ViewButtonIcon(imageIndex).isNull(),
                     qPrintable(QString::number(imageIndex)));
        }
    }

    void renderingsAreDrawnWhenFirstShownAtTheirRatio() {
        // What a window asks of an icon, and the ratios drawn by then: a 1x screen never pays
        // for the 2x drawing, a 1.5x screen takes the 1x one, and nothing is drawn twice.
        std::vector<qreal> drawn;
        // The callback records each ratio it is asked for and returns a red image of the logical
        // size times that ratio. The icon calls it only when a pixmap is needed.
        const QIcon icon = volt::IconFromRenderings(volt::kToolPictureSize, [&](qreal ratio) {
            drawn.push_back(ratio);
            QImage image(volt::kToolPictureSize * ratio, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::red);
            return image;
        });
        const QSize logical = volt::kToolPictureSize;
        QVERIFY(!icon.isNull());
        // Asking for the actual size must not trigger any drawing, which the empty list then
        // confirms.
        QCOMPARE(icon.actualSize(logical), logical);
        QVERIFY(drawn.empty());

        // Requests run in order, and each row lists every ratio drawn so far. The first 1x request
        // draws 1x, and Disabled mode and 1.5 reuse it. 2x is drawn once, and 3x draws nothing
        // new.
        const struct {
            qreal Ratio;
            QIcon::Mode Mode;
            std::vector<qreal> Drawn;
        } requests[] = {
            {1.0, QIcon::Normal, {1.0}},      {1.0, QIcon::Disabled, {1.0}},
            {1.5, QIcon::Normal, {1.0}},      {2.0, QIcon::Normal, {1.0, 2.0}},
            {2.0, QIcon::Active, {1.0, 2.0}}, {3.0, QIcon::Normal, {1.0, 2.0}},
        };
        for (const auto& request : requests) {
            const QPixmap pixmap = icon.pixmap(logical, request.Ratio, request.Mode);
            QVERIFY(!pixmap.isNull());
            QCOMPARE(drawn, request.Drawn);
        }
        // A copy of the icon shares what was drawn.
        const QIcon copy = icon;
        // A 2x pixmap taken from the copy leaves the count at 2, so the drawing already made is
        // reused.
        static_cast<void>(copy.pixmap(logical, 2.0));
        QCOMPARE(drawn.size(), 2U);
    }

    // Runs after every test slot. The sheet is written only when VOLT_ICON_SHEET is set, so
    // ordinary runs write no file.
    void cleanupTestCase() {
        const QString sheet = qEnvironmentVariable("VOLT_ICON_SHEET");
        if (!sheet.isEmpty()) {
            WriteSheet(sheet);
        }
    }
};

// QTEST_MAIN supplies main with a QApplication. The .moc include provides the Q_OBJECT code for a
// class defined in a .cpp file.
QTEST_MAIN(ToolbarIconsTest)
#include "toolbar_icons_test.moc"
