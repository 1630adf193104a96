// The chart taken out of the program: the bitmap of its on-screen size, the BMP file, and the
// placeable metafile, checked field by field, played back against the bitmap, and opened by an
// outside reader (wmf2svg from libwmf-bin).

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "appearance/color_scheme.h"
#include "common/byte_order.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/scale_painting.h"
#include "support/refused_writes.h"
#include "support/temp_dir.h"
#include "ui/common/qt_color.h"
#include "ui/graph/chart_export.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/wmf_picture.h"

using namespace volt;

namespace {

// The chart's background, expected near every corner of the bitmap and of each playback.
constexpr Color kBackground{255, 255, 230};
constexpr Color kVoltage{200, 0, 0};
constexpr Color kArea{0, 150, 0};
// One size for the widget, the bitmap, the metafile's box and the playback image.
constexpr QSize kChartSize{798, 439};
// Set as the chart's title and searched for in the SVG that wmf2svg writes.
const char* const kTitle = "Ch1 LiPo 3S 2200mAh";

// A span over the vector for ReadLe16, ReadLe32 and WmfPicture::FromBytes.
std::span<const std::uint8_t> Bytes(const std::vector<std::uint8_t>& v) {
    return {v.data(), v.size()};
}

// Share of pixels, 0..1, whose colours differ by more than a little in some channel.
double DifferingShare(const QImage& a, const QImage& b) {
    // Only a's bounds are walked, so b must be at least as large. A channel gap of over 40 counts
    // the pixel; smaller gaps pass as antialiasing. At 798 by 439, that is 350,322 pixels, so 2%
    // allows about 7,006.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 40 || std::abs(p.green() - q.green()) > 40 ||
                std::abs(p.blue() - q.blue()) > 40) {
                ++differing;
            }
        }
    }
    return static_cast<double>(differing) / (a.width() * a.height());
}

}  // namespace

// QtTest calls init before each private slot and cleanup after it, so every slot starts from a
// fresh model, chart and temporary directory.
class ChartExportTest : public QObject {
    Q_OBJECT

  private:
    ColorScheme colors_;
    LimitSettings limits_ = kDefaultLimitSettings;
    std::unique_ptr<GraphModel> model_;
    std::unique_ptr<ChartWidget> chart_;
    std::unique_ptr<test::TempDir> dir_;

  private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        colors_.Set(kVoltageColor, kVoltage);
        colors_.Set(kCapacityColor, kArea);
        model_ = std::make_unique<GraphModel>(colors_, limits_);
        // Every series is hidden first, so only the voltage and capacity curves appear in the
        // exports.
        for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
            model_->Series(static_cast<SeriesKind>(k)).SetVisible(false);
        }
        // The voltage runs from 200 to 800 as a sine; capacity climbs steadily from 0 to 479.2.
        for (int i = 0; i < 600; ++i) {
            model_->Series(SeriesKind::Voltage)
                .Append(500.0 + 300.0 * std::sin(i / 60.0), kVoltage);
            model_->Series(SeriesKind::Capacity).Append(i * 0.8, kArea);
        }
        model_->Series(SeriesKind::Voltage).SetVisible(true);
        model_->Series(SeriesKind::Capacity).SetVisible(true);
        // The scales painted after each draw read these limits; the SVG check for the voltage
        // scale's top text depends on them.
        CgmHeader& h = model_->Document().Header;
        h.VoltageMin = 1100;
        h.VoltageMax = 1600;
        h.CapacityMax = 2200;
        chart_ = std::make_unique<ChartWidget>(*model_);
        chart_->resize(kChartSize);
        chart_->SetBackground(kBackground);
        chart_->SetSeriesColor(SeriesKind::Capacity, kArea);
        chart_->SetSeriesColor(SeriesKind::Voltage, kVoltage);
        chart_->SetTitle(QString::fromLatin1(kTitle));
        // The hook runs on every rendering, so the bitmap and the metafile both carry the scale
        // texts. It reads model_ through this, so model_ must outlive chart_.
        chart_->SetAfterDraw([this](Canvas& canvas, const PlotFrame& frame) {
            PaintScales(canvas, frame, model_->Document().Header, ScaleColorsOf(colors_), '.');
        });
    }
    // chart_ goes first because it refers to the model and its hook reads model_.
    void cleanup() {
        chart_.reset();
        model_.reset();
        dir_.reset();
    }

    void bitmapIsTheChartAsPaintedOnScreen() {
        const QImage bitmap = ChartBitmap(*chart_);
        QCOMPARE(bitmap.size(), kChartSize);
        QCOMPARE(bitmap.pixelColor(2, 2), ToQColor(kBackground));
        // The grab is converted to the bitmap's format so the comparison is of pixels, not of
        // formats.
        QCOMPARE(bitmap, chart_->grab().toImage().convertToFormat(bitmap.format()));
    }

    void bitmapFileHasTheChartsSizeWhateverItWas() {
        const std::filesystem::path path = dir_->File("chart.BMP");
        QCOMPARE(WriteChartBitmap(*chart_, path), std::nullopt);
        QImage read;
        QVERIFY(read.load(QString::fromStdString(path.string()), "BMP"));
        QCOMPARE(read.size(), kChartSize);
        QCOMPARE(read.pixelColor(2, 2), ToQColor(kBackground));

        // After the resize the file is written again and must take the new size, so the size is
        // read at each write.
        chart_->resize(500, 300);
        QCOMPARE(WriteChartBitmap(*chart_, path), std::nullopt);
        QVERIFY(read.load(QString::fromStdString(path.string()), "BMP"));
        QCOMPARE(read.size(), QSize(500, 300));
    }

    void unwritableFilesGiveThePlatformsMessage() {
        std::optional<std::string> bitmapError;
        std::optional<std::string> metafileError;
        {
            // The errors are captured inside the scope and checked after it ends. A refused
            // metafile write must also leave no temp.wmf behind.
            const test::RefusedWrites refused;
            bitmapError = WriteChartBitmap(*chart_, dir_->File("chart.BMP"));
            metafileError = WriteChartMetafile(*chart_, dir_->File("temp.wmf"));
        }
        QVERIFY(bitmapError && !bitmapError->empty());
        QVERIFY(metafileError && !metafileError->empty());
        QVERIFY(!std::filesystem::exists(dir_->File("temp.wmf")));
    }

    // The placeable header (key, box in chart pixels at 96 to the inch, checksum), the metafile
    // header's totals, and the end record.
    void metafileIsAPlaceableWmfOfTheChartsSize() {
        // Placeable header: the key at 0, the box at 6 to 13, units per inch at 14, and a checksum
        // at 20. The checksum is the XOR of the ten 16-bit words in bytes 0 to 19.
        const std::vector<std::uint8_t> wmf = ChartMetafile(*chart_);
        QVERIFY(wmf.size() > 200);
        QCOMPARE(static_cast<std::uint32_t>(ReadLe32(Bytes(wmf), 0)), 0x9AC6CDD7U);
        QCOMPARE(ReadLe16(Bytes(wmf), 6), 0);                     // left
        QCOMPARE(ReadLe16(Bytes(wmf), 8), 0);                     // top
        QCOMPARE(ReadLe16(Bytes(wmf), 10), kChartSize.width());   // right
        QCOMPARE(ReadLe16(Bytes(wmf), 12), kChartSize.height());  // bottom
        QCOMPARE(ReadLe16(Bytes(wmf), 14), 96);                   // units per inch
        std::uint16_t checksum = 0;
        for (std::size_t i = 0; i < 10; ++i) {
            checksum ^= static_cast<std::uint16_t>(ReadLe16(Bytes(wmf), 2 * i));
        }
        QCOMPARE(static_cast<std::uint16_t>(ReadLe16(Bytes(wmf), 20)), checksum);

        // The standard metafile header follows the 22-byte placeable header. Its size in words
        // sits at +2 (9 words, so 18 bytes). The file's size in words, counted from this header,
        // sits at +6, so twice it equals wmf.size() minus 22.
        constexpr std::size_t kHeader = 22;
        QCOMPARE(ReadLe16(Bytes(wmf), kHeader + 2), 9);  // the metafile header's words
        QCOMPARE(static_cast<std::size_t>(ReadLe32(Bytes(wmf), kHeader + 6)) * 2,
                 wmf.size() - kHeader);
        // Every record's size adds up to the file, the largest one is announced, and the last
        // one is the end record.
        std::size_t at = kHeader + 18;
        std::uint32_t largest = 0;
        std::size_t last = at;
        // Records follow the 18-byte header. Each begins with its size in 32-bit words, at least 3
        // (the size and a function word). The walk must land exactly on the file's end.
        while (at < wmf.size()) {
            const auto words = static_cast<std::uint32_t>(ReadLe32(Bytes(wmf), at));
            QVERIFY(words >= 3);
            largest = std::max(largest, words);
            last = at;
            at += 2 * static_cast<std::size_t>(words);
        }
        QCOMPARE(at, wmf.size());
        // At +12 the header announces the largest record's size in words.
        QCOMPARE(static_cast<std::uint32_t>(ReadLe32(Bytes(wmf), kHeader + 12)), largest);
        // The end record is three words long, with function 0.
        QCOMPARE(ReadLe32(Bytes(wmf), last), 3);
        QCOMPARE(ReadLe16(Bytes(wmf), last + 4), 0);
        // At +10 the header gives the number of objects the records create.
        QVERIFY(ReadLe16(Bytes(wmf), kHeader + 10) >= 3);  // a pen, a brush and a font at least
    }

    void metafilePlaysBackAsTheBitmap() {
        const std::optional<WmfPicture> picture =
            WmfPicture::FromBytes(Bytes(ChartMetafile(*chart_)));
        QVERIFY(picture);
        QCOMPARE(picture->Extent(), (Size{kChartSize.width(), kChartSize.height()}));
        // The image is filled black first, so any pixel the playback does not paint cannot pass
        // for the background.
        QImage played(kChartSize, QImage::Format_RGB32);
        played.fill(Qt::black);
        {
            QPainter painter(&played);
            picture->Play(painter, QRectF(QPointF(0, 0), QSizeF(kChartSize)));
        }
        const QImage bitmap = ChartBitmap(*chart_);
        QCOMPARE(played.pixelColor(2, 2), ToQColor(kBackground));
        QCOMPARE(played.pixelColor(kChartSize.width() - 2, kChartSize.height() - 2),
                 ToQColor(kBackground));
        const PlotFrame frame = chart_->Frame();
        // Five pixels inside the plot's lower-right corner lies under the filled capacity area.
        QCOMPARE(played.pixelColor(frame.Plot.Right() - 5, frame.Plot.Bottom() - 5),
                 ToQColor(kArea));
        // The texts are set in another face; the rest is the same picture.
        const double differing = DifferingShare(played, bitmap);
        QVERIFY2(differing < 0.02, qPrintable(QString::number(differing)));

        // Stretched into another box, proportions not kept.
        QImage wide(1600, 200, QImage::Format_RGB32);
        {
            QPainter painter(&wide);
            // With the box 1600 by 200, the far corners must still be background, so the whole
            // picture is stretched to the box rather than cropped.
            picture->Play(painter, QRectF(0, 0, 1600, 200));
        }
        QCOMPARE(wide.pixelColor(1597, 198), ToQColor(kBackground));
        QCOMPARE(wide.pixelColor(2, 2), ToQColor(kBackground));
    }

    void notAMetafileIsNoPicture() {
        const std::vector<std::uint8_t> bmp = EncodeImage(ChartBitmap(*chart_), "BMP");
        QVERIFY(!WmfPicture::FromBytes(Bytes(bmp)));
        std::vector<std::uint8_t> cut = ChartMetafile(*chart_);
        // Thirty bytes is shorter than the placeable and metafile headers together (40 bytes), so
        // nothing is accepted.
        QVERIFY(!WmfPicture::FromBytes(std::span(cut).first(30)));
        // A file cut inside its records plays what it holds and stops.
        cut.resize(cut.size() / 2);
        const std::optional<WmfPicture> half = WmfPicture::FromBytes(Bytes(cut));
        QVERIFY(half);
        QImage image(kChartSize, QImage::Format_RGB32);
        QPainter painter(&image);
        half->Play(painter, QRectF(QPointF(0, 0), QSizeF(kChartSize)));

        // Damaged records (sizes, counts, object numbers) are played as far as they make sense
        // and never read beyond the file.
        const std::vector<std::uint8_t> whole = ChartMetafile(*chart_);
        std::mt19937 rng(7);
        // Damage starts at byte 40, leaving both headers whole, so FromBytes must still accept
        // every damaged copy and only the records are hit.
        std::uniform_int_distribution<std::size_t> at(40, whole.size() - 1);
        std::uniform_int_distribution<int> value(0, 255);
        for (int round = 0; round < 200; ++round) {
            std::vector<std::uint8_t> damaged = whole;
            for (int k = 0; k < 8; ++k) {
                damaged[at(rng)] = static_cast<std::uint8_t>(value(rng));
            }
            const std::optional<WmfPicture> picture = WmfPicture::FromBytes(Bytes(damaged));
            QVERIFY(picture);
            // Each damaged picture plays onto the same painter; the round passes if playback
            // returns.
            picture->Play(painter, QRectF(0, 0, 200, 100));
        }
    }

    void anOutsideReaderOpensTheMetafile() {
        const QString reader = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
        // The slot fails, rather than skips, when wmf2svg is not on the path.
        QVERIFY2(!reader.isEmpty(), "wmf2svg is missing: scripts/install-deps.sh installs it");
        const std::filesystem::path wmf = dir_->File("temp.wmf");
        QCOMPARE(WriteChartMetafile(*chart_, wmf), std::nullopt);
        const QString svg = QString::fromStdString(dir_->File("temp.svg").string());
        QProcess process;
        process.start(reader, {QStringLiteral("-o"), svg, QString::fromStdString(wmf.string())});
        // The reader gets up to 30 seconds; on a failing exit its standard error becomes the
        // message.
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The title, a scale number, the capacity unit, the filled area and the curve must all
        // survive conversion as text and shapes.
        QVERIFY(text.contains(QByteArray(kTitle)));
        QVERIFY(text.contains(">16.0<"));  // the voltage scale's top
        QVERIFY(text.contains(">mAh<"));
        QVERIFY(text.contains("<polygon"));  // the capacity area
        QVERIFY(text.contains("<polyline"));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(ChartExportTest)
#include "chart_export_test.moc"
