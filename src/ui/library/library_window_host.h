#pragma once
// What the run library window asks of the program around it: to open a run in a graph window,
// to compare runs, to show a pack's history. The main window implements it.

#include <QString>
#include <QStringList>

namespace volt {

class LibraryWindowHost {
  public:
    virtual ~LibraryWindowHost() = default;
    // As Open does after its dialog; false when the file is missing or not a run file.
    virtual bool OpenLibraryRun(const QString& file) = 0;
    // 2 to 12 run files, in the library's order.
    virtual void CompareRuns(const QStringList& files) = 0;
    // The pack's runs, in the library's order.
    virtual void ShowPackHistory(const QString& pack, const QStringList& files) = 0;
};

}  // namespace volt
