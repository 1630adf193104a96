#pragma once
// Port search and link supervision, driven by the link window's 100-ms tick. While no brace byte
// has arrived the search opens the listed ports one after another, 11 ticks each, and reads a
// fresh list after the last one. Once linked it only watches: 20 ticks without a receive event
// and the link is lost (the LinkLostSink is told), the port is closed and the search goes on with
// the port after the one that was linked. The watchdog runs while searching too, so a port that
// sends bytes without braces and falls silent is closed as well. A port that fails the probe for
// lack of permission is skipped like any other; the PortAccessSink, when there is one, is told
// once per such port, and told again that it is over when a link is made.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace volt {

class FrameScanner;
class LinkLostSink;
class PortAccessSink;
class PortOperations;

class PortSearch {
  public:
    static constexpr std::int32_t kProbeDwellTicks = 10;  // 100-ms ticks after each probe step

    // The first port list is read by the first probe step, so a program's start does not wait for
    // the machine's device scan. All of them must outlive the search; portAccess may be null.
    PortSearch(PortOperations& ports, FrameScanner& scanner, LinkLostSink& linkLost,
               PortAccessSink* portAccess = nullptr);

    // The 100-ms tick. Returns the colour-scheme entry (kLinkOn or kLinkOff) of the LINK lamp
    // when the lamp has to change, nothing when it already shows it.
    [[nodiscard]] std::optional<int> Timer1Timer();

    // The lamp's entry for the current link state, to paint whatever it showed before (the
    // window is shown, the colours were edited).
    [[nodiscard]] int ShowLinkLamp() noexcept;

    // The ticks from now on that would only count the probe dwell and the watchdog down, if no
    // byte arrives meanwhile: no probe, no lamp change, no lost link. The link timer sleeps
    // through them (kEndlessQuiet: nothing is due at all) and has them counted at once by
    // SkipQuietTicks when it wakes, or before a receive event is scanned.
    static constexpr std::int32_t kEndlessQuiet = INT32_MAX;
    [[nodiscard]] std::int32_t QuietTicks() const noexcept;
    // The same as n calls of Timer1Timer while n <= QuietTicks().
    void SkipQuietTicks(std::int32_t n) noexcept;

    [[nodiscard]] const std::vector<std::string>& PortList() const noexcept { return portList_; }
    [[nodiscard]] std::int32_t PortIndex() const noexcept { return portIndex_; }
    [[nodiscard]] std::int32_t ProbeDwell() const noexcept { return probeDwell_; }
    // 0 until the first tick or ShowLinkLamp has coloured the lamp.
    [[nodiscard]] int LinkLamp() const noexcept { return linkLamp_; }

  private:
    void ProbeStep();
    void LinkLost();
    void ReportDenied(const std::string& port);
    void ClearDenied();
    [[nodiscard]] std::optional<int> SetLinkLamp(int entry) noexcept;

    PortOperations& ports_;
    FrameScanner& scanner_;
    LinkLostSink& linkLost_;
    PortAccessSink* portAccess_;

    std::vector<std::string> portList_;
    bool listRead_ = false;
    std::int32_t portIndex_ = 0;
    std::int32_t probeDwell_ = 0;
    int linkLamp_ = 0;
    std::vector<std::string> deniedTold_;  // denied ports told of since the last link
};

}  // namespace volt
