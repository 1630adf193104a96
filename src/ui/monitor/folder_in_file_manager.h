#pragma once
// Help, Open Data Folder: the folder in the desktop's file manager, or, where the desktop has
// nothing that opens a folder, its path in a message box whose text can be selected and copied.

class QString;
class QWidget;

namespace volt {

void ShowFolderInFileManager(QWidget& parent, const QString& folder);

}  // namespace volt
