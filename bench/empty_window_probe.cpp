// The baseline of the start-up figure: a program that links Qt Widgets only and shows an empty
// window of the main window's size (--label: with one label on it), ending at its first painted
// picture like startup_probe.

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "first_paint_exit.h"

int main(int argc, char* argv[]) {
    volt::bench::StartupPhases phases;
    bool label = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--label") == 0) {
            label = true;
        } else if (std::strcmp(argv[i], "--phases") == 0) {
            phases.Enable();
        } else {
            std::fputs("usage: empty_window_probe [--label] [--phases]\n", stderr);
            return 2;
        }
    }
    QApplication app(argc, argv);
    phases.Mark("application");
    volt::bench::FirstPaintExit exit(phases);
    app.installEventFilter(&exit);

    // The main window's size, so both programs fill a backing store of the same size.
    QWidget window;
    window.resize(1023, 766);
    if (label) {
        new QLabel(QStringLiteral("VOLTARIS"), &window);
    }
    window.show();
    volt::bench::PrintMoment("shown");
    phases.Mark("shown");
    return QApplication::exec();
}
