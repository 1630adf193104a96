#pragma once
// A real broker for a test: Debian's mosquitto on 127.0.0.1 at a free port, in the test's folder,
// with a password file and, when asked, TLS with a CA and a server certificate that openssl makes
// in the folder. Killed when the object goes, so no broker outlives its test. Also a subscriber
// (mosquitto_sub) whose lines ("topic<TAB>retained<TAB>payload") the test reads, and a listener
// that takes connections and never answers.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace volt::test {

inline constexpr const char* kBrokerUser = "garage";
inline constexpr const char* kBrokerPassword = "s3cret pass";

// A free TCP port on the loopback: bound, read and let go.
[[nodiscard]] int FreeLoopbackPort();

class TestBroker {
  public:
    TestBroker(std::filesystem::path folder, bool tls);
    ~TestBroker();
    TestBroker(const TestBroker&) = delete;
    TestBroker& operator=(const TestBroker&) = delete;

    // Starts it and waits until it listens; false when it did not within 5 s.
    [[nodiscard]] bool Start();
    void Stop();
    [[nodiscard]] int Port() const noexcept { return port_; }
    [[nodiscard]] std::filesystem::path CaFile() const { return folder_ / "ca.crt"; }
    [[nodiscard]] bool Tls() const noexcept { return tls_; }

  private:
    std::filesystem::path folder_;
    bool tls_;
    int port_;
    pid_t pid_ = -1;
};

class TestSubscriber {
  public:
    // Subscribes to `topic` (wildcards allowed) as kBrokerUser.
    TestSubscriber(const TestBroker& broker, const std::string& topic,
                   std::filesystem::path outFile);
    ~TestSubscriber();
    TestSubscriber(const TestSubscriber&) = delete;
    TestSubscriber& operator=(const TestSubscriber&) = delete;

    struct Message {
        std::string Topic;
        bool Retained = false;
        std::string Payload;
    };
    [[nodiscard]] std::vector<Message> Messages() const;
    [[nodiscard]] std::vector<Message> On(const std::string& topic) const;

  private:
    std::filesystem::path outFile_;
    pid_t pid_ = -1;
};

// Takes TCP connections on 127.0.0.1 and never says a word.
class SilentListener {
  public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    [[nodiscard]] int Port() const noexcept { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Runs a shell command line; true when it exits with 0.
[[nodiscard]] bool RunShell(const std::string& command);

}  // namespace volt::test
