/*
 * Puts the data folder first in a file dialog's side bar, removing any earlier entry for it so it
 * appears once.
 */
#include "ui/files/data_folder_sidebar.h"

#include <QFileDialog>
#include <QList>
#include <QString>
#include <QUrl>

namespace volt {

void OfferDataFolder(QFileDialog& dialog, const QString& dataFolder) {
    const QUrl data = QUrl::fromLocalFile(dataFolder);
    QList<QUrl> places = dialog.sidebarUrls();
    places.removeAll(data);
    places.prepend(data);
    dialog.setSidebarUrls(places);
}

}  // namespace volt
