/*
 * Gathers the program's absolute folder, whether it may be written, and the XDG_DATA_HOME and HOME
 * variables, then hands them to ChooseDataFolders or SettleApplicationDirectory, which make the
 * choice.
 */
#include "ui/monitor/data_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <string>

namespace volt {
namespace {

// An unset variable gives nullopt, kept apart from one set to an empty value, which gives an empty
// string.
[[nodiscard]] std::optional<std::string> Variable(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) {
        return std::nullopt;
    }
    return QFile::encodeName(qEnvironmentVariable(name)).toStdString();
}

struct ProgramPlace {
    std::string Folder;
    bool Writable = false;
    // These are read from the environment each time a ProgramPlace is made, so every call sees the
    // current values.
    std::optional<std::string> DataHome = Variable("XDG_DATA_HOME");
    std::optional<std::string> Home = Variable("HOME");
};

[[nodiscard]] ProgramPlace PlaceOf(const QString& folder) {
    // The full path: a cut one would lose every data file without a word.
    const QString program = QDir(folder).absolutePath();
    ProgramPlace place;
    place.Folder = QFile::encodeName(program).toStdString();
    place.Writable = QFileInfo(program).isWritable();
    return place;
}

[[nodiscard]] ProgramPlace ThisProgram() {
    return PlaceOf(QCoreApplication::applicationDirPath());
}

}  // namespace

DataFolders ProgramDataFolders() {
    const ProgramPlace place = ThisProgram();
    return ChooseDataFolders(place.Folder, place.Writable, place.DataHome, place.Home);
}

DataFolders ProgramDataFolders(const std::filesystem::path& programFolder) {
    // The given folder takes the same path as the running program's, so a relative one is made
    // absolute against the current directory.
    const ProgramPlace place = PlaceOf(QFile::decodeName(programFolder.c_str()));
    return ChooseDataFolders(place.Folder, place.Writable, place.DataHome, place.Home);
}

std::filesystem::path ApplicationDirectory() {
    const ProgramPlace place = ThisProgram();
    return SettleApplicationDirectory(place.Folder, place.Writable, place.DataHome, place.Home);
}

}  // namespace volt
