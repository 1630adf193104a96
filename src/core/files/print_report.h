#pragma once
// The one-page print report qp, as it must be laid out: an A4 page in landscape with 10 mm
// margins and one column; its title band QRBand1, printed once at the top of the first page,
// white and without a frame; and in the band the picture qimg that the chart's metafile is
// stretched into, proportions not kept. Millimetres; the band's place is measured from the
// top-left corner inside the margins, the picture's from the band's.

namespace volt {

struct MillimetreRect {
    double Left = 0.0;
    double Top = 0.0;
    double Width = 0.0;
    double Height = 0.0;
};

inline constexpr double kReportPageWidthMm = 297.0;  // A4, landscape
inline constexpr double kReportPageHeightMm = 210.0;
inline constexpr double kReportMarginMm = 10.0;  // each side
inline constexpr MillimetreRect kReportBand{0.0, 0.0, 277.0, 190.2};
inline constexpr MillimetreRect kReportPicture{0.0, 1.06, 276.5, 188.6};
inline constexpr int kReportCopies = 1;
inline constexpr double kReportPreviewZoom = 1.0;  // 100 %

// The metafile the print command writes and the preview shows, in the program's directory.
inline constexpr char kPrintMetafileName[] = "temp.wmf";

}  // namespace volt
