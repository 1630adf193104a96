#include "ui/monitor/data_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <string>

namespace volt {
namespace {

[[nodiscard]] std::optional<std::string> Variable(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) {
        return std::nullopt;
    }
    return QFile::encodeName(qEnvironmentVariable(name)).toStdString();
}

struct ProgramPlace {
    std::string Folder;
    bool Writable = false;
    std::optional<std::string> DataHome = Variable("XDG_DATA_HOME");
    std::optional<std::string> Home = Variable("HOME");
};

[[nodiscard]] ProgramPlace ThisProgram() {
    // The full path: a cut one would lose every data file without a word.
    const QString program = QDir(QCoreApplication::applicationDirPath()).absolutePath();
    ProgramPlace place;
    place.Folder = QFile::encodeName(program).toStdString();
    place.Writable = QFileInfo(program).isWritable();
    return place;
}

}  // namespace

DataFolders ProgramDataFolders() {
    const ProgramPlace place = ThisProgram();
    return ChooseDataFolders(place.Folder, place.Writable, place.DataHome, place.Home);
}

std::filesystem::path ApplicationDirectory() {
    const ProgramPlace place = ThisProgram();
    return SettleApplicationDirectory(place.Folder, place.Writable, place.DataHome, place.Home);
}

}  // namespace volt
