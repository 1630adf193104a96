// The main window's output commands on the active graph window's chart, as it is on screen:
// Print (a metafile, then the report's preview), BMP to clipboard and BMP to file. Each does
// nothing while no graph window exists.

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>

#include "files/print_report.h"
#include "ui/files/data_folder_sidebar.h"
#include "ui/graph/chart_export.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/main_window.h"

namespace volt {
namespace {

// The widget-based dialog matches "*.BMP" without regard to case, so ".bmp" files are listed too.
constexpr const char* kBitmapFilter = "Bitmap file(*.BMP);;All Files(*.*)";

}  // namespace

std::filesystem::path Tmf::PrintMetafilePath() const {
    return applicationDirectory_ / kPrintMetafileName;
}

void Tmf::btnPrintClick() {
    TTMDIForm* form = ActiveForm();
    if (form == nullptr) {
        return;
    }
    const std::filesystem::path path = PrintMetafilePath();
    if (const std::optional<std::string> error = WriteChartMetafile(form->Chart(), path)) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(*error));
        return;
    }
    PreviewChartMetafile(path);
}

void Tmf::PreviewChartMetafile(const std::filesystem::path& path) {
    printForm_.PreviewChartMetafile(path, this);
}

void Tmf::btnImageClick() {
    if (TTMDIForm* form = ActiveForm()) {
        QGuiApplication::clipboard()->setImage(ChartBitmap(form->Chart()));
    }
}

void Tmf::btnImageSaveClick() {
    // The window may go while the dialog is open (a run that ended before its first sample).
    const QPointer<TTMDIForm> form = ActiveForm();
    if (form == nullptr) {
        return;
    }
    QFileDialog dialog(this, QString(), DataFolder(), QString::fromLatin1(kBitmapFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));  // added to a name without an extension
    OfferDataFolder(dialog, DataFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() || form == nullptr) {
        return;
    }
    static_cast<void>(SaveChartBitmap(*form, dialog.selectedFiles().front()));
}

bool Tmf::SaveChartBitmap(TTMDIForm& form, const QString& path) {
    if (const std::optional<std::string> error =
            WriteChartBitmap(form.Chart(), std::filesystem::path(path.toStdString()))) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(*error));
        return false;
    }
    return true;
}

}  // namespace volt
