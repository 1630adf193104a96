/*
 * Keeps the machine's port list between reads and enumerates it again only after the watched
 * device folder reports a change; the extra paths are appended on every read.
 */
#include "ui/link/serial_port_list.h"

#include <utility>

#include "ui/link/serial_ports.h"

namespace volt {

SerialPortList::SerialPortList()
    : SerialPortList(&ReadMachineSerialPorts, QStringLiteral("/dev")) {}

SerialPortList::SerialPortList(Enumerate enumerate, const QString& deviceFolder)
    : enumerate_(std::move(enumerate)) {
    watching_ = devices_.addPath(deviceFolder);
    connect(&devices_, &QFileSystemWatcher::directoryChanged, this, [this] { stale_ = true; });
}

void SerialPortList::Read(std::vector<std::string>& list) {
    // stale_ starts true, so the first read always enumerates; a folder addPath could not watch
    // makes every read enumerate.
    if (stale_ || !watching_) {
        enumerate_(machinePorts_);
        stale_ = false;
    }
    list = machinePorts_;
    AppendExtraSerialPorts(list);
}

}  // namespace volt
