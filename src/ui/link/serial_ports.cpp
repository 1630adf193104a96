#include "ui/link/serial_ports.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QtGlobal>
#include <algorithm>

#include "link/port_holders.h"
#include "link/port_list.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace volt {
namespace {

// Bytes for one group entry with its member names: a start, and a bound for very large groups.
constexpr std::size_t kGroupBufferBytes = 4096;
constexpr std::size_t kMaxGroupBufferBytes = 1 << 20;

}  // namespace

QString DevicePathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

void ReadMachineSerialPorts(std::vector<std::string>& list) {
    list.clear();
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    std::sort(ports.begin(), ports.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
        return a.portName() < b.portName();
    });
    for (const QSerialPortInfo& port : ports) {
        list.push_back(QFile::encodeName(port.systemLocation()).toStdString());
    }
}

void AppendExtraSerialPorts(std::vector<std::string>& list) {
    const QByteArray extra = qgetenv(kExtraPortsVariable);
    AppendPortPaths(list,
                    std::string_view(extra.constData(), static_cast<std::size_t>(extra.size())));
}

std::string SerialDevicePath(const std::string& path) {
    const QString device = QFileInfo(DevicePathText(path)).canonicalFilePath();
    return device.isEmpty() ? path : QFile::encodeName(device).toStdString();
}

PortProbe ProbeSerialDevice(const std::string& path) {
    const std::string device = SerialDevicePath(path);
    if (!QFileInfo::exists(DevicePathText(device))) {
        return PortProbe::Unavailable;
    }
#ifdef Q_OS_LINUX
    // Another program reading the port without a lock: not even opened, since an open asserts
    // the modem lines of a port nobody holds, and a board may reset on that.
    if (HeldOpenElsewhere(device, kProcessTable, static_cast<long>(::getpid()))) {
        return PortProbe::Unavailable;
    }
#endif
#ifdef Q_OS_UNIX
    // A plain open first, kept while the serial port opens too, so the line sees one open and
    // one close. It tells what the serial port's own open would miss when run as root: a
    // terminal another program made exclusive, or an flock on the device.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == EACCES || errno == EPERM ? PortProbe::Denied : PortProbe::Unavailable;
    }
    bool free = true;
#ifdef TIOCGEXCL
    int exclusive = 0;
    if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        free = false;
    }
#endif
    if (free && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        free = false;
    }
#endif
    // The serial port's open takes the device's lock file and fails on one held elsewhere.
    QSerialPort port;
    port.setPortName(DevicePathText(device));
#ifdef Q_OS_UNIX
    if (free) {
        free = port.open(QIODevice::ReadWrite);
        port.close();
    }
    ::close(fd);
    return free ? PortProbe::Free : PortProbe::Unavailable;
#else
    const bool opened = port.open(QIODevice::ReadWrite);
    port.close();
    return opened ? PortProbe::Free : PortProbe::Unavailable;
#endif
}

std::string DeviceAccessGroup(const std::string& path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 ||
        (info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) {
        return {};
    }
    std::vector<char> buffer(kGroupBufferBytes);
    struct group entry {};
    struct group* found = nullptr;
    // A group with more members than the buffer holds answers ERANGE: grow it, up to a bound.
    while (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < kMaxGroupBufferBytes) {
        buffer.resize(buffer.size() * 2);
    }
    return found != nullptr && found->gr_name != nullptr ? std::string(found->gr_name)
                                                         : std::string();
#else
    static_cast<void>(path);
    return {};
#endif
}

}  // namespace volt
