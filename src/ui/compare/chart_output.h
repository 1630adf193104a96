#pragma once
// Print and Save of the comparison's and the pack history's charts, as a graph window's: a
// metafile in the report's preview, a bitmap file (BMP or PNG by its extension). The Save dialog
// opens in the Data folder and offers it in its side bar, as the main window's dialogs do.

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/canvas.h"

class QWidget;

namespace volt {

// The platform's message when the file cannot be written.
[[nodiscard]] std::optional<std::string> SaveChartBitmap(const QImage& image,
                                                         const std::filesystem::path& path);

// The file the user chose, if any; the dialog starts in dataFolder when it is not empty.
[[nodiscard]] std::optional<std::filesystem::path> AskChartBitmapPath(QWidget* window,
                                                                      const QString& dataFolder);

// Paints the chart into a metafile of size in printFolder (made on first use) and shows the
// report's preview of it; a failure is told in a message box.
void PrintChart(QWidget* window, std::optional<QTemporaryDir>& printFolder, Size size,
                const std::function<void(Canvas&)>& paint);

}  // namespace volt
