#pragma once
// The hidden link window: the serial port, its receive path and the port search. Every receive
// event of the port feeds the frame scanner; the 100-ms timer runs the port search. The timer
// wakes only for ticks that do something: it sleeps through the ticks that would only count the
// probe dwell and the watchdog down (a steady link sleeps until two seconds without a byte), and
// has them counted at once when it wakes or before a receive event is scanned. All of it runs
// on the GUI thread and nothing in it blocks. A port the search may not open for lack of
// permission is reported as a message for the main window to show; the link window shows nothing.

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/frame_scanner.h"
#include "link/port_access_sink.h"
#include "link/port_choice.h"
#include "link/port_operations.h"
#include "link/port_search.h"
#include "link/tick_sleep.h"
#include "ui/link/serial_port_list.h"

namespace volt {

class LinkLostSink;
class FrameSink;

class TComPortF : public QObject, private PortOperations, private PortAccessSink {
    Q_OBJECT

  public:
    static constexpr int kTimer1Ms = 100;
    // A search with nothing due at all still wakes once a minute; it costs nothing to count.
    static constexpr std::int32_t kLongestSleepTicks = 600;
    static constexpr qint32 kBaudRate = 9600;

    // frames, linkLost and rxLedCountdown (the main window's) must outlive the window. The first
    // port list is read here; the timer starts at once.
    TComPortF(FrameSink& frames, LinkLostSink& linkLost, std::int32_t& rxLedCountdown,
              QObject* parent = nullptr);
    ~TComPortF() override;

    [[nodiscard]] const FrameScanner& Scanner() const noexcept { return scanner_; }
    [[nodiscard]] const PortSearch& Search() const noexcept { return *search_; }
    // The device the port has open, empty while it is closed.
    [[nodiscard]] std::string OpenDevice() const;
    // The ports the search may open ("Ports.ini"), from its next reading of the port list on.
    void SetPortChoice(PortChoice choice);
    // Colours the LINK lamp from the link state (window shown, colours changed): emits
    // LinkLampChanged with the entry.
    void ShowLinkLamp();

  Q_SIGNALS:
    // The LINK lamp's colour-scheme entry (kLinkOn, kLinkOff) when it changes.
    void LinkLampChanged(int entry);
    // Bytes arrived and the scanner has taken them: the receive lamp may blink.
    void Received();
    // A listed port that this user may not open, named with the remedy; once per port while the
    // search finds no charger.
    void AccessMessage(const QString& text);
    // A link was made: the AccessMessage texts no longer hold.
    void AccessMessageCleared();

  private:
    void ComPortRxChar();
    void ComPortError(QSerialPort::SerialPortError error);
    void Timer1Timer();
    // Sets Timer1 for the next tick that does something (link/tick_sleep).
    void PlanTimer1();

    // PortOperations on the serial port.
    void ReadPortList(std::vector<std::string>& list) override;
    PortProbe ProbePort(const std::string& port) override;
    void ClosePort() override;
    void SetPortName(const std::string& port) override;
    bool OpenPort() override;

    // PortAccessSink: the search's word on denied ports, passed on as signals.
    void PortAccessDenied(const std::string& port) override;
    void PortAccessCleared() override;

    FrameScanner scanner_;
    SerialPortList portList_;
    QSerialPort ComPort;
    QTimer Timer1;
    QElapsedTimer clock_;
    TickSleep sleep_;
    std::optional<PortSearch> search_;
    PortChoice portChoice_;          // every port until told otherwise
    std::string portName_ = "COM1";  // replaced before the first open
    std::string openDevice_;
    bool closePending_ = false;
    std::uint64_t openCount_ = 0;  // successful opens, to tell a failed port from its successor
    std::array<std::uint8_t, FrameScanner::kMaxReadBytes> readBuffer_{};
};

}  // namespace volt
