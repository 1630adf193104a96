/*
 * Checks how Ports.ini text is parsed into Only and Skip lists, how the file is loaded from a
 * directory, and how ApplyPortChoice filters a port list. Filtering compares entries by the device
 * their paths lead to. HeldOpenElsewhere is checked by looking for other processes in a proc-like
 * tree whose open-file links point at the port.
 */
#include "link/port_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "link/port_holders.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

using Ports = std::vector<std::string>;

TEST(PortChoice, TheFileNamesPortsBySemicolonsInItsPortsSection) {
    const struct {
        const char* text;
        Ports only;
        // The cases show that section and key names ignore case and that CRLF is accepted. Spaces
        // around '=' and ';' are trimmed and empty entries are dropped. Keys outside [Ports], or
        // in any other section, are ignored, and malformed text gives empty lists instead of
        // failing.
        Ports skip;
    } cases[] = {
        {"", {}, {}},
        {"[Ports]\n", {}, {}},
        {"[Ports]\nOnly=\nSkip=\n", {}, {}},
        {"[Ports]\r\nSkip=/dev/ttyACM0\r\n", {}, {"/dev/ttyACM0"}},
        {"[ports]\nskip = /dev/ttyACM0 ; /dev/ttyUSB1;; \nOnly=/dev/serial/by-id/usb-A-if00\n",
         {"/dev/serial/by-id/usb-A-if00"},
         {"/dev/ttyACM0", "/dev/ttyUSB1"}},
        {"[Other]\nSkip=/dev/ttyACM0\n", {}, {}},
        {"Skip=/dev/ttyACM0\n", {}, {}},  // outside any section
        {"\x01\x02garbage\n[Ports\nSkip\n", {}, {}},
    };
    for (const auto& c : cases) {
        const PortChoice choice = ParsePortChoice(c.text);
        EXPECT_EQ(choice.Only, c.only) << c.text;
        EXPECT_EQ(choice.Skip, c.skip) << c.text;
    }
}

// Without Ports.ini both lists are empty, so no port is filtered out. Writing the file afterwards
// shows that each load reads it again.
TEST(PortChoice, AMissingFileChoosesEveryPort) {
    test::TempDir dir;
    EXPECT_TRUE(LoadPortChoice(dir.Path()).Only.empty());
    EXPECT_TRUE(LoadPortChoice(dir.Path()).Skip.empty());
    test::WriteFile(dir.File("Ports.ini"), "[Ports]\nSkip=/dev/ttyS0\n");
    EXPECT_EQ(LoadPortChoice(dir.Path()).Skip, Ports{"/dev/ttyS0"});
}

TEST(PortChoice, PortsAreLeftOutByTheirPathsOrByNamesThatLeadToTheSameDevice) {
    // The machine: two adapters with stable names, a board, and a simulator's link.
    const std::map<std::string, std::string> links = {
        {"/dev/serial/by-id/usb-FTDI_charger-if00-port0", "/dev/ttyUSB0"},
        {"/dev/serial/by-id/usb-Board_esp32-if00-port0", "/dev/ttyUSB1"},
        {"/tmp/charger", "/dev/pts/4"},
    };
    // Resolves only the paths in links and returns any other path unchanged. This lets a device
    // path and a stable name of the same device compare equal.
    const DeviceOfPath deviceOf = [&](const std::string& path) {
        const auto link = links.find(path);
        return link == links.end() ? path : link->second;
    };
    const Ports all = {"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/tmp/charger"};
    const struct {
        const char* what;
        PortChoice choice;
        // Only keeps the ports whose device matches an Only entry, and Skip then removes matches.
        // An Only entry that resolves to no listed port leaves nothing, and a Skip entry for an
        // absent port changes nothing.
        Ports left;
    } cases[] = {
        {"no choice", {}, all},
        {"skip a device path",
         {{}, {"/dev/ttyACM0"}},
         {"/dev/ttyUSB0", "/dev/ttyUSB1", "/tmp/charger"}},
        {"skip a stable name",
         {{}, {"/dev/serial/by-id/usb-Board_esp32-if00-port0"}},
         {"/dev/ttyACM0", "/dev/ttyUSB0", "/tmp/charger"}},
        {"only a stable name",
         {{"/dev/serial/by-id/usb-FTDI_charger-if00-port0"}, {}},
         {"/dev/ttyUSB0"}},
        {"only the device behind a listed link", {{"/dev/pts/4"}, {}}, {"/tmp/charger"}},
        {"only two, one of them skipped",
         {{"/dev/ttyUSB0", "/dev/ttyUSB1"}, {"/dev/serial/by-id/usb-Board_esp32-if00-port0"}},
         {"/dev/ttyUSB0"}},
        {"a name that leads nowhere", {{"/dev/serial/by-id/unplugged"}, {}}, {}},
        {"skip what is not there", {{}, {"/dev/ttyS9"}}, all},
    };
    for (const auto& c : cases) {
        // ApplyPortChoice edits the list in place, so each case starts from a fresh copy.
        Ports list = all;
        ApplyPortChoice(list, c.choice, deviceOf);
        EXPECT_EQ(list, c.left) << c.what;
    }
}

TEST(PortHolders, APortIsHeldWhenAnotherProcessHasALinkToItAmongItsOpenFiles) {
    test::TempDir proc;
    // Lays out entries like /proc: a directory per pid holding fd/<n> symbolic links to what is
    // open.
    const auto open = [&](const std::string& pid, const std::string& fd, const fs::path& target) {
        fs::create_directories(proc.File(pid) / "fd");
        fs::create_symlink(target, proc.File(pid) / "fd" / fd);
    };
    open("1", "0", "/dev/null");
    open("1", "3", "socket:[4711]");
    open("200", "4", "/dev/ttyUSB0");          // a serial monitor that just reads
    open("300", "5", "/dev/pts/7");            // this program itself
    open("self", "6", "/dev/ttyACM0");         // not a process: the table's own alias
    fs::create_directories(proc.File("400"));  // a process whose files cannot be seen
    const struct {
        const char* device;
        // Only pid 200 counts for /dev/ttyUSB0. Pid 300 is the calling process, "self" is not a
        // pid, "/dev/ttyUSB" must not match by prefix, and pid 400, which has no fd directory, is
        // passed over.
        bool held;
    } cases[] = {
        {"/dev/ttyUSB0", true}, {"/dev/pts/7", false},   {"/dev/ttyACM0", false},
        {"/dev/ttyUSB", false}, {"/dev/ttyUSB1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeldOpenElsewhere(c.device, proc.Path(), 300), c.held) << c.device;
    }
    // A proc root that does not exist reports the port as not held.
    EXPECT_FALSE(HeldOpenElsewhere("/dev/ttyUSB0", proc.File("missing"), 300));
}

}  // namespace
}  // namespace volt
