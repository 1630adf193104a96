/*
 * Carries out the chart output commands of the comparison and pack history windows. Bitmaps are
 * encoded by their file's extension and written with ReplaceFileContents. The save dialog is Qt's
 * own, not the platform's. Printing paints the chart through the caller's callback onto a
 * WmfCanvas, writes the metafile into a temporary folder the caller keeps between prints, and
 * opens the report's preview on it.
 */
#include "ui/compare/chart_output.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <cctype>

#include "common/file_replace.h"
#include "files/print_report.h"
#include "ui/files/data_folder_sidebar.h"
#include "ui/files/print_form.h"
#include "ui/graph/chart_export.h"
#include "ui/graph/wmf_canvas.h"

namespace volt {
namespace {

constexpr const char* kBitmapFilter = "Bitmap file(*.BMP);;PNG picture(*.png);;All Files(*.*)";

}  // namespace

std::optional<std::string> SaveChartBitmap(const QImage& image, const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lowercasing the extension makes ".PNG" and ".png" both write PNG; any other extension, or
    // none, writes BMP. The cast to unsigned char keeps bytes above 127 a valid argument for
    // std::tolower.
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ReplaceFileContents(path, EncodeImage(image, extension == ".png" ? "PNG" : "BMP"));
}

std::optional<std::filesystem::path> AskChartBitmapPath(QWidget* window,
                                                        const QString& dataFolder) {
    QFileDialog dialog(window, QString(), dataFolder, QString::fromLatin1(kBitmapFilter));
    dialog.setObjectName(QStringLiteral("saveChartDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    if (!dataFolder.isEmpty()) {
        OfferDataFolder(dialog, dataFolder);
    }
    // A cancelled dialog, or one accepted with no file, yields nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

void PrintChart(QWidget* window, std::optional<QTemporaryDir>& printFolder, Size size,
                const std::function<void(Canvas&)>& paint) {
    // The folder lives in the caller's optional, so every later Print reuses it. An invalid one is
    // dropped, so the next Print tries a fresh folder.
    if (!printFolder) {
        printFolder.emplace();
    }
    if (!printFolder->isValid()) {
        QMessageBox::critical(window, window->windowTitle(), printFolder->errorString());
        printFolder.reset();
        return;
    }
    const std::filesystem::path path =
        std::filesystem::path(printFolder->path().toStdString()) / kPrintMetafileName;
    WmfCanvas canvas(size);
    paint(canvas);
    // A failed write is reported, and no preview opens.
    if (const std::optional<std::string> error = ReplaceFileContents(path, canvas.Finish())) {
        QMessageBox::critical(window, window->windowTitle(), QString::fromStdString(*error));
        return;
    }
    TPrintForm().PreviewChartMetafile(path, window);
}

}  // namespace volt
