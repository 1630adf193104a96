#pragma once
// Where the connection to the broker stands, and how that reads in the status bar, the LINK area
// and the settings dialog's "Test connection".

#include <cstdint>
#include <string>

namespace volt {

enum class BrokerState : std::uint8_t { Off, Connecting, Connected, Waiting };

// Why the last attempt failed or the connection went.
enum class BrokerProblem : std::uint8_t {
    None,
    BadCredentials,  // the broker refused the user name or password, or this user
    Refused,         // nothing listens at the port
    NoRoute,         // the network has no way to the host
    UnknownHost,     // the name does not resolve
    Untrusted,       // TLS: the broker's certificate is not trusted, or the handshake failed
    NoAnswer,        // the connection was taken but the broker did not answer in time
    Lost,            // the connection went
    Other,
};

struct BrokerStatus {
    BrokerState State = BrokerState::Off;
    BrokerProblem Problem = BrokerProblem::None;
    std::string Where;                // "host:port"
    std::string Detail;               // the client library's words, for Other
    int RetrySeconds = 0;             // Waiting: the next attempt in so many seconds
    std::uint64_t DroppedEvents = 0;  // events that the bound of the waiting queue let go

    friend bool operator==(const BrokerStatus&, const BrokerStatus&) = default;
};

inline constexpr int kConnectAnswerSeconds = 10;  // the broker's answer to a connect

// "refused: bad user name or password", "certificate not trusted", ...
[[nodiscard]] std::string ProblemText(BrokerProblem problem, const std::string& detail);
// The status bar's line: "MQTT: connected to broker.lan:1883", "MQTT: broker.lan:1883 refused:
// bad user name or password; next try in 8 s"; empty while MQTT is off.
[[nodiscard]] std::string BrokerStatusText(const BrokerStatus& status);
// The LINK area's short word: "", "MQTT ...", "MQTT", "MQTT off-line".
[[nodiscard]] std::string BrokerLampText(const BrokerStatus& status);

}  // namespace volt
