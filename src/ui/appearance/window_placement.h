#pragma once
// The companion windows open centred on the main window, as dialogs of a desktop program do.

class QWidget;

namespace volt {

// Moves a top-level window so that its frame is centred on its parent's window (on the screen
// when it has no parent).
void CentreOnParent(QWidget& window);

}  // namespace volt
