#pragma once
// The Data folder in the side bar of the program's file dialogs, so that runs kept under a
// data folder the user never chose (~/.local/share/Voltaris/Data) are one click away. The
// dialogs are Qt's own, not the desktop's: only those take a side bar, and they look the same on
// every desktop and on a virtual display.

class QFileDialog;
class QString;

namespace volt {

// Puts dataFolder first in the dialog's side bar, before the places it offers already.
void OfferDataFolder(QFileDialog& dialog, const QString& dataFolder);

}  // namespace volt
