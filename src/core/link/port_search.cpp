#include "link/port_search.h"

#include <algorithm>

#include "appearance/color_scheme.h"
#include "link/frame_scanner.h"
#include "link/link_lost_sink.h"
#include "link/port_access_sink.h"
#include "link/port_operations.h"

namespace volt {

PortSearch::PortSearch(PortOperations& ports, FrameScanner& scanner, LinkLostSink& linkLost,
                       PortAccessSink* portAccess)
    : ports_(ports), scanner_(scanner), linkLost_(linkLost), portAccess_(portAccess) {}

std::optional<int> PortSearch::Timer1Timer() {
    std::optional<int> lamp;
    if (scanner_.LinkActive()) {
        ClearDenied();
        lamp = SetLinkLamp(kLinkOn);
    } else {
        if (probeDwell_ > 0) {
            --probeDwell_;
        } else {
            ProbeStep();
        }
        lamp = SetLinkLamp(kLinkOff);
    }

    const std::int32_t watchdog = scanner_.LinkWatchdog();
    if (watchdog > 0) {
        scanner_.SetLinkWatchdog(watchdog - 1);
        if (watchdog == 1) {
            LinkLost();
        }
    }
    return lamp;
}

void PortSearch::ProbeStep() {
    const bool firstList = !listRead_;
    if (firstList) {
        ports_.ReadPortList(portList_);
        listRead_ = true;
    }
    if (portIndex_ < static_cast<std::int32_t>(portList_.size())) {
        probeDwell_ = kProbeDwellTicks;
        const std::string& port = portList_[static_cast<std::size_t>(portIndex_)];
        const PortProbe probe = ports_.ProbePort(port);
        if (probe == PortProbe::Free) {
            ports_.ClosePort();
            ports_.SetPortName(port);
            // An open that fails after a good probe leaves the port closed; the index moves on
            // all the same, so the next probe step tries the next port, not this one again.
            static_cast<void>(ports_.OpenPort());
        } else if (probe == PortProbe::Denied) {
            ReportDenied(port);
        }
        ++portIndex_;
        return;
    }
    // The list is exhausted (or empty): read it afresh and probe its first entry next tick.
    if (!firstList) {
        ports_.ReadPortList(portList_);
    }
    portIndex_ = 0;
    ports_.ClosePort();
}

void PortSearch::LinkLost() {
    linkLost_.LinkLost();
    ports_.ClosePort();
    scanner_.ClearLinkActive();
    probeDwell_ = 0;
    scanner_.SetLinkWatchdog(0);
    // PortIndex stays: the search goes on with the port after the one that was linked.
}

void PortSearch::ReportDenied(const std::string& port) {
    if (portAccess_ == nullptr ||
        std::find(deniedTold_.begin(), deniedTold_.end(), port) != deniedTold_.end()) {
        return;
    }
    deniedTold_.push_back(port);
    portAccess_->PortAccessDenied(port);
}

void PortSearch::ClearDenied() {
    if (deniedTold_.empty()) {
        return;
    }
    // Cleared, not kept: should the link be lost, a port still denied is told again.
    deniedTold_.clear();
    portAccess_->PortAccessCleared();
}

std::int32_t PortSearch::QuietTicks() const noexcept {
    std::int32_t quiet = kEndlessQuiet;
    if (scanner_.LinkActive()) {
        if (linkLamp_ != kLinkOn || !deniedTold_.empty()) {
            return 0;
        }
    } else {
        if (linkLamp_ != kLinkOff) {
            return 0;
        }
        quiet = probeDwell_;  // the tick after the dwell probes
    }
    // The tick that takes the watchdog from 1 to 0 loses the link.
    const std::int32_t watchdog = scanner_.LinkWatchdog();
    if (watchdog > 0) {
        quiet = std::min(quiet, watchdog - 1);
    }
    return quiet;
}

void PortSearch::SkipQuietTicks(std::int32_t n) noexcept {
    n = std::clamp(n, 0, QuietTicks());
    if (!scanner_.LinkActive()) {
        probeDwell_ -= n;
    }
    const std::int32_t watchdog = scanner_.LinkWatchdog();
    if (watchdog > 0) {
        scanner_.SetLinkWatchdog(watchdog - n);
    }
}

int PortSearch::ShowLinkLamp() noexcept {
    linkLamp_ = scanner_.LinkActive() ? kLinkOn : kLinkOff;
    return linkLamp_;
}

std::optional<int> PortSearch::SetLinkLamp(int entry) noexcept {
    if (linkLamp_ == entry) {
        return std::nullopt;
    }
    linkLamp_ = entry;
    return entry;
}

}  // namespace volt
