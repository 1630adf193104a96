#pragma once
// TPrintForm, the program's print window. It is never shown: it holds the one-page report qp
// (files/print_report.h), whose picture qimg is the chart's metafile, and shows the report's
// preview. Printing, the choice of printer and the copies happen in the preview.

#include <filesystem>

class QPainter;
class QPrinter;
class QWidget;

namespace volt {

class WmfPicture;

class TPrintForm {
  public:
    // Loads the metafile at path as qimg and shows the report's preview, maximized, modal and
    // at 100 %; returns when the preview is closed. Nothing when the file does not exist or is
    // not a metafile.
    void PreviewChartMetafile(const std::filesystem::path& path, QWidget* parent);

    // The printer as the report sets it up: A4 landscape, 10 mm margins, one copy.
    static void SetUpPrinter(QPrinter& printer);
    // The report's page on a painter whose origin is the top-left corner inside the margins, at
    // dotsPerMm device pixels to the millimetre: the white band and the picture stretched into
    // its box.
    static void PaintReport(QPainter& painter, double dotsPerMm, const WmfPicture& picture);
};

}  // namespace volt
