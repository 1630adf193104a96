/*
 * Asks the desktop to open the folder as a local file URL and, only when that fails, shows its
 * path in a modal message box instead.
 */
#include "ui/monitor/folder_in_file_manager.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QString>
#include <QUrl>

namespace volt {

void ShowFolderInFileManager(QWidget& parent, const QString& folder) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Open Data Folder"),
                    QStringLiteral("The desktop has no program that opens folders. "
                                   "The data folder is:\n\n%1")
                        .arg(folder),
                    QMessageBox::Ok, &parent);
    // Selectable text lets the user copy the path out of the box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

}  // namespace volt
