/*
 * Turns a BrokerStatus into the status bar's line and the LINK area's short word, with ProblemText
 * giving the reason for a failed attempt. BrokerStatusText calls ProblemText only in the Waiting
 * state, and it adds the dropped-event count in every state except Off.
 */
#include "publish/broker_status.h"

namespace volt {

std::string ProblemText(BrokerProblem problem, const std::string& detail) {
    switch (problem) {
        case BrokerProblem::None:
            return {};
        case BrokerProblem::BadCredentials:
            return "refused: bad user name or password";
        case BrokerProblem::Refused:
            return "refused: nothing listens at that port";
        case BrokerProblem::NoRoute:
            return "no route to the host";
        case BrokerProblem::UnknownHost:
            return "host not found";
        case BrokerProblem::Untrusted:
            return "certificate not trusted (TLS handshake failed)";
        case BrokerProblem::NoAnswer:
            // The wait comes from kConnectAnswerSeconds, so with 10 the text reads "no answer
            // within 10 s".
            return "no answer within " + std::to_string(kConnectAnswerSeconds) + " s";
        case BrokerProblem::Lost:
            return "connection lost";
        case BrokerProblem::Other:
            // Other shows the client library's own words, or "failed" when it gave none.
            return detail.empty() ? "failed" : detail;
    }
    // Reached only for a value outside the enumerators; it falls back to the detail.
    return detail;
}

std::string BrokerStatusText(const BrokerStatus& status) {
    std::string text;
    switch (status.State) {
        case BrokerState::Off:
            return {};
        case BrokerState::Connecting:
            text = "MQTT: connecting to " + status.Where;
            break;
        case BrokerState::Connected:
            text = "MQTT: connected to " + status.Where;
            break;
        case BrokerState::Waiting:
            text = "MQTT: " + status.Where + " " + ProblemText(status.Problem, status.Detail) +
                   "; next try in " + std::to_string(status.RetrySeconds) + " s";
            break;
    }
    // Off has already returned, so this applies to every other state; 3 adds " (3 events not kept
    // while away)".
    if (status.DroppedEvents > 0) {
        text += " (" + std::to_string(status.DroppedEvents) + " events not kept while away)";
    }
    return text;
}

std::string BrokerLampText(const BrokerStatus& status) {
    switch (status.State) {
        case BrokerState::Off:
            return {};
        case BrokerState::Connecting:
            return "MQTT ...";
        case BrokerState::Connected:
            return "MQTT";
        case BrokerState::Waiting:
            return "MQTT off-line";
    }
    // An out-of-range state reads empty, as Off does.
    return {};
}

}  // namespace volt
