#pragma once
// The port list the search reads whenever it has probed every entry, which is every 100-ms tick
// on a machine without serial ports. Enumerating the machine's devices costs far more than such
// a tick, so the machine's ports are kept and enumerated again only after an entry of the device
// folder came or went; the paths of VOLTARIS_PORTS are read afresh each time.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace volt {

class SerialPortList final : public QObject {
  public:
    // Clears the list, then fills it with the machine's ports.
    using Enumerate = std::function<void(std::vector<std::string>&)>;

    SerialPortList();
    // The enumeration and the folder whose entries tell of a port that came or went.
    SerialPortList(Enumerate enumerate, const QString& deviceFolder);

    // The machine's ports, then every path in VOLTARIS_PORTS; list is cleared first.
    void Read(std::vector<std::string>& list);

  private:
    Enumerate enumerate_;
    QFileSystemWatcher devices_;
    bool watching_ = false;  // where the folder cannot be watched, every read enumerates
    bool stale_ = true;
    std::vector<std::string> machinePorts_;
};

}  // namespace volt
