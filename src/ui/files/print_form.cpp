/*
 * Lays out the one-page chart report and shows its print preview. PreviewChartMetafile reads and
 * parses the metafile and sets up a high-resolution printer through SetUpPrinter. The preview
 * dialog then calls PaintReport whenever it needs the page. PaintReport converts the report's
 * millimetre boxes to device pixels from the printer's resolution.
 */
#include "ui/files/print_form.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <optional>

#include "common/regular_file.h"
#include "files/print_report.h"
#include "ui/graph/wmf_picture.h"

namespace volt {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// The chart's metafile is some hundred kilobytes; a file beyond this is not one of ours.
constexpr std::size_t kMaxChartMetafileBytes = 64U << 20U;

// Converts a millimetre box to device pixels. At 600 dpi, dotsPerMm is 600 / 25.4 ≈ 23.6, so a
// left edge at 10 mm lands at about 236 pixels, plus the offset.
[[nodiscard]] QRectF InPixels(const MillimetreRect& r, double dotsPerMm, QPointF offset = {}) {
    return {offset.x() + r.Left * dotsPerMm, offset.y() + r.Top * dotsPerMm, r.Width * dotsPerMm,
            r.Height * dotsPerMm};
}

}  // namespace

void TPrintForm::SetUpPrinter(QPrinter& printer) {
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                    QMarginsF(kReportMarginMm, kReportMarginMm, kReportMarginMm, kReportMarginMm),
                    QPageLayout::Millimeter));
    printer.setCopyCount(kReportCopies);
}

void TPrintForm::PaintReport(QPainter& painter, double dotsPerMm, const WmfPicture& picture) {
    const QRectF band = InPixels(kReportBand, dotsPerMm);
    painter.fillRect(band, Qt::white);
    // The picture's box is measured from the band's top-left corner, so it moves with the band.
    picture.Play(painter, InPixels(kReportPicture, dotsPerMm, band.topLeft()));
}

void TPrintForm::PreviewChartMetafile(const std::filesystem::path& path, QWidget* parent) {
    std::error_code ec;
    // A missing path, an unreadable or oversized file, or bytes that are no metafile each return
    // quietly before any dialog is made.
    if (!std::filesystem::exists(path, ec)) {
        return;
    }
    const std::optional<std::string> bytes = ReadRegularFile(path, kMaxChartMetafileBytes);
    if (!bytes) {
        return;
    }
    const std::optional<WmfPicture> qimg = WmfPicture::FromBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!qimg) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintPreviewDialog qp(&printer, parent);
    qp.setObjectName(QStringLiteral("qp"));
    // The lambda holds qimg by reference. This holds because exec() below runs the whole preview
    // before this function returns.
    QObject::connect(&qp, &QPrintPreviewDialog::paintRequested, &qp, [&qimg](QPrinter* device) {
        QPainter painter(device);
        PaintReport(painter, device->resolution() / kMillimetresPerInch, *qimg);
    });
    // Without a window manager to maximize it, the preview still covers the screen.
    if (const QScreen* screen =
            parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
        qp.setGeometry(screen->availableGeometry());
    }
    qp.setWindowState(qp.windowState() | Qt::WindowMaximized);
    qp.setModal(true);
    // The zoom is set on the preview widget inside the dialog; when no such child is found, the
    // dialog keeps its own zoom.
    if (auto* view = qp.findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(kReportPreviewZoom);
    }
    qp.exec();
}

}  // namespace volt
