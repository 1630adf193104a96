// The main window's file commands: Save and Open of run files, and the CSV export. The files are
// the core's; this is only the dialogs and the messages.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <new>

#include "common/program_messages.h"
#include "files/csv_export.h"
#include "files/run_file.h"
#include "files/run_file_check.h"
#include "files/run_file_magic.h"
#include "ui/common/qt_text.h"
#include "ui/files/data_folder_sidebar.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/main_window.h"

namespace volt {
namespace {

// On a case-sensitive file system the dialogs' patterns still match ".cgm" and ".csv": the
// widget-based dialog compares names without regard to case.
constexpr const char* kRunFileFilter = "Tarvex CGM file(*.CGM);;All Files(*.*)";
constexpr const char* kCsvFilter = "CSV Files (*.CSV)";
// The Open dialog's name field starts with the pattern, as typing it there would filter.
constexpr const char* kRunFilePattern = "*.CGM";

[[nodiscard]] std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

}  // namespace

QString Tmf::DataFolder() const {
    // "Data" beside the program, made when missing; the Open dialog's "data" is the same folder.
    const QString folder = QString::fromStdString((applicationDirectory_ / "Data").string());
    QDir().mkpath(folder);
    return folder;
}

CsvSeparators Tmf::LocaleSeparators() const {
    const QLocale locale;
    CsvSeparators separators;
    separators.Decimal = locale.decimalPoint().toStdString();
    // The time separator is the first character between hours and minutes of the short format.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype hour = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    for (qsizetype i = hour + 1; hour >= 0 && i < format.size(); ++i) {
        if (format[i].toLower() != QLatin1Char('h')) {
            separators.Time = QString(format[i]).toStdString();
            break;
        }
    }
    return separators;
}

void Tmf::btnSaveClick() {
    // A run that ends before its first sample takes its window away, also while the dialog is
    // open; such a window has nothing to save.
    const QPointer<TTMDIForm> form = ActiveForm();
    if (form == nullptr) {
        return;
    }
    const RunFileName name = DefaultRunFileName(form->Model().Document(), names_, clock_);
    if (!name.Ok()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(name.Error));
        return;
    }
    QFileDialog dialog(this, QString(), DataFolder(), QString::fromLatin1(kRunFileFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("CGM"));
    OfferDataFolder(dialog, DataFolder());
    dialog.selectFile(Cp1252ToQString(name.Name));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() &&
        form != nullptr) {
        static_cast<void>(SaveRunFile(*form, dialog.selectedFiles().front()));
    }
    PaintChannelOutline();
}

bool Tmf::SaveRunFile(TTMDIForm& form, const QString& path) {
    if (const auto error = WriteRunFile(form.Model().Document(), ToPath(path))) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(*error));
        return false;
    }
    form.setWindowTitle(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    NoteRunFileUsed(path);
    return true;
}

void Tmf::btnOpenClick() {
    QFileDialog dialog(this, QString(), DataFolder(), QString::fromLatin1(kRunFileFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    OfferDataFolder(dialog, DataFolder());
    dialog.selectFile(QString::fromLatin1(kRunFilePattern));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString path = dialog.selectedFiles().front();
        if (OpenRunFile(path)) {
            NoteRunFileUsed(path);
        }
    }
    PaintChannelOutline();
}

bool Tmf::OpenRunFile(const QString& path) {
    const std::filesystem::path file = ToPath(path);
    // A missing file or one that fails the magic test is ignored without a word.
    if (!IsRunFile(file)) {
        return false;
    }
    std::optional<std::string> bytes;
    try {
        bytes = ReadRunFileBytes(file);
    } catch (const std::bad_alloc&) {
        QMessageBox::critical(this, windowTitle(), Cp1252ToQString(kOutOfMemoryMessage));
        return false;
    }
    const std::span<const std::uint8_t> image(
        reinterpret_cast<const std::uint8_t*>(bytes ? bytes->data() : nullptr),
        bytes ? bytes->size() : 0);
    if (const RunFileCheck check = CheckRunFile(image); check.Damaged()) {
        // Refused as every reader of run files refuses it: no window, and the box says why.
        QMessageBox box(QMessageBox::Warning, windowTitle(), Cp1252ToQString(kFileErrorText),
                        QMessageBox::Ok, this);
        box.setInformativeText(QString::fromStdString(RunFileDamageText(check)));
        box.exec();
        return false;
    }
    auto* form = static_cast<TTMDIForm*>(CreateGraphWindow());
    const RunFileReadReport report = LoadRunFile(form->Model().Document(), image);
    if (const std::optional<std::string_view> message = report.Message()) {
        QMessageBox::warning(this, windowTitle(), Cp1252ToQString(*message));
    }
    form->SetChartTitle(TitleText(form->Model().Document().Header));
    form->FormActivate();
    form->FinishOpenedRun();
    form->setWindowTitle(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    return true;
}

void Tmf::btnTextClick() {
    if (ActiveForm() == nullptr) {
        return;
    }
    if (csvDialog_ == nullptr) {
        // One dialog for the whole run: it offers the name chosen in the previous export.
        csvDialog_ = new QFileDialog(this, QString(), QString(), QString::fromLatin1(kCsvFilter));
        csvDialog_->setOption(QFileDialog::DontUseNativeDialog);
        csvDialog_->setOption(QFileDialog::DontConfirmOverwrite);
        csvDialog_->setAcceptMode(QFileDialog::AcceptSave);
        csvDialog_->setDefaultSuffix(QStringLiteral("CSV"));
        OfferDataFolder(*csvDialog_, DataFolder());
    }
    if (csvDialog_->exec() != QDialog::Accepted || csvDialog_->selectedFiles().isEmpty()) {
        return;
    }
    if (TTMDIForm* form = ActiveForm()) {
        static_cast<void>(ExportCsv(*form, csvDialog_->selectedFiles().front()));
    }
}

bool Tmf::ExportCsv(TTMDIForm& form, const QString& path) {
    ExportBuffer buffer(LocaleSeparators());
    std::optional<std::string> error =
        FillCsvExport(buffer, form.Model().Document(), names_, clock_.Now());
    if (!error) {
        error = buffer.SaveText(ToPath(path));
    }
    if (error) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(*error));
        return false;
    }
    return true;
}

}  // namespace volt
