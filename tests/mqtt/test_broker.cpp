#include "test_broker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace volt::test {
namespace {

namespace fs = std::filesystem;

// Port 0 lets the kernel pick a port at bind time; FreeLoopbackPort and SilentListener read that
// port back with getsockname.
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// True when a TCP connect to the port succeeds; the probe socket is closed either way.
bool Listens(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The child writes its stdout and stderr into `out`, truncated with mode 0600, and execs args[0]
// found on PATH. It exits with 127 when exec fails. The parent gets the child's pid, or -1 when
// fork fails.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& out) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Reaping after SIGKILL leaves no zombie. Setting pid to -1 makes repeat calls do nothing, such as
// Stop followed by the destructor, and it also skips a failed fork's -1.
void Kill(pid_t& pid) {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

std::string Q(const fs::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

bool RunShell(const std::string& command) {
    return std::system(command.c_str()) == 0;  // NOLINT(cert-env33-c): the test's own commands
}

// Binds port 0, reads the kernel's choice and closes the socket, returning a port that was free at
// that moment.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The port is fixed here, so every Start, even one after Stop, reuses it and the same config.
// Setup failures do not throw; each one is left as a comment line in mosquitto.conf.
TestBroker::TestBroker(fs::path folder, bool tls)
    : folder_(std::move(folder)), tls_(tls), port_(FreeLoopbackPort()) {
    fs::create_directories(folder_);
    const fs::path passwords = folder_ / "passwords";
    // The -c flag creates the password file afresh. The password sits in single quotes because
    // kBrokerPassword contains a space.
    const bool made = RunShell("mosquitto_passwd -b -c " + Q(passwords) + " " + kBrokerUser + " '" +
                               kBrokerPassword + "' >/dev/null 2>&1");
    std::ofstream conf(folder_ / "mosquitto.conf");
    conf << "listener " << port_ << " 127.0.0.1\n"
         << "allow_anonymous false\n"
         << "password_file " << passwords.string() << "\n"
         << "persistence false\n";
    // Run as root, the broker would become "mosquitto", who may not read the test's folder.
    if (const passwd* me = ::getpwuid(::geteuid()); me != nullptr) {
        conf << "user " << me->pw_name << "\n";
    }
    if (tls_) {
        // A CA of the test's own signs a certificate for 127.0.0.1.
        const std::string dir = Q(folder_);
        const bool certs = RunShell(
            "cd " + dir +
            " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=VoltarisTestCA"
            " -keyout ca.key -out ca.crt >/dev/null 2>&1"
            " && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key"
            " -out server.csr >/dev/null 2>&1"
            " && printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext"
            " && openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial"
            " -days 2 -extfile san.ext -out server.crt >/dev/null 2>&1");
        conf << "cafile " << (folder_ / "ca.crt").string() << "\n"
             << "certfile " << (folder_ / "server.crt").string() << "\n"
             << "keyfile " << (folder_ / "server.key").string() << "\n";
        if (!certs) {
            conf << "# openssl failed\n";
        }
    }
    if (!made) {
        conf << "# mosquitto_passwd failed\n";
    }
}

TestBroker::~TestBroker() {
    Stop();
}

// Calls Stop first, so two Starts leave one broker. It polls every 20 ms for up to 5 s, about 250
// tries. A false result leaves the process running until Stop or the destructor.
bool TestBroker::Start() {
    Stop();
    pid_ = Spawn({"mosquitto", "-c", (folder_ / "mosquitto.conf").string()}, folder_ / "log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Listens(port_)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void TestBroker::Stop() {
    Kill(pid_);
}

// Each message comes out of mosquitto_sub as topic, retained flag and payload, separated by tabs,
// at QoS 1. With TLS the broker's CA file is passed so that its certificate verifies.
TestSubscriber::TestSubscriber(const TestBroker& broker, const std::string& topic, fs::path outFile)
    : outFile_(std::move(outFile)) {
    std::vector<std::string> args = {"mosquitto_sub",
                                     "-h",
                                     "127.0.0.1",
                                     "-p",
                                     std::to_string(broker.Port()),
                                     "-u",
                                     kBrokerUser,
                                     "-P",
                                     kBrokerPassword,
                                     "-t",
                                     topic,
                                     "-q",
                                     "1",
                                     "-F",
                                     "%t\t%r\t%p"};
    if (broker.Tls()) {
        args.insert(args.end(), {"--cafile", broker.CaFile().string()});
    }
    pid_ = Spawn(args, outFile_);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // subscribed before the test
}

TestSubscriber::~TestSubscriber() {
    Kill(pid_);
}

// Reads the file again on every call, so the result grows as mosquitto_sub writes. Lines with
// fewer than two tabs are skipped, and the payload keeps any later tabs. For "a/b\t1\thi", tab1 is
// 3 and tab2 is 5, which gives topic "a/b", retained true and payload "hi".
std::vector<TestSubscriber::Message> TestSubscriber::Messages() const {
    std::vector<Message> messages;
    std::ifstream in(outFile_);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            continue;
        }
        messages.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1) == "1",
                            line.substr(tab2 + 1)});
    }
    return messages;
}

// Exact topic match only, with no wildcard handling; file order is kept.
std::vector<TestSubscriber::Message> TestSubscriber::On(const std::string& topic) const {
    std::vector<Message> on;
    for (Message& m : Messages()) {
        if (m.Topic == topic) {
            on.push_back(std::move(m));
        }
    }
    return on;
}

// Listens with a backlog of 8 on a kernel-chosen port. Connections complete, but nothing is ever
// accepted, read or sent, so a client waits for a reply that never comes.
SilentListener::SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(fd_, 8);  // the kernel completes the handshake; nobody reads
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() {
    ::close(fd_);
}

}  // namespace volt::test
