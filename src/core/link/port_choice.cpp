/*
 * Filters the port search's list by the Only and Skip keys of the [Ports] section of Ports.ini.
 * LoadPortChoice reads the file, capped at kMaxSettingsFileBytes, and ParsePortChoice splits each
 * key at ';' into trimmed, non-empty entries. ApplyPortChoice compares each port, both as written
 * and as resolved by deviceOf, against each entry in both forms.
 */
#include "link/port_choice.h"

#include <algorithm>

#include "common/regular_file.h"
#include "files/ini_file.h"

namespace volt {
namespace {

constexpr char kSeparator = ';';

[[nodiscard]] std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // Cuts spaces and tabs from both ends: "  /dev/ttyUSB0\t" gives "/dev/ttyUSB0". A blank text
    // gives an empty one.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

[[nodiscard]] std::vector<std::string> Entries(std::string_view list) {
    std::vector<std::string> entries;
    for (;;) {
        // Takes the text up to the next ';', or all of it when none is left. "a; ;b;" yields "a"
        // and "b".
        const std::size_t end = list.find(kSeparator);
        const std::string_view entry = Trimmed(list.substr(0, end));
        if (!entry.empty()) {
            entries.emplace_back(entry);
        }
        if (end == std::string_view::npos) {
            return entries;
        }
        list.remove_prefix(end + 1);
    }
}

}  // namespace

PortChoice ParsePortChoice(std::string_view iniText) {
    const IniFile ini = IniFile::Parse(iniText);
    PortChoice choice;
    // A missing key reads as empty text and so gives no entries.
    choice.Only = Entries(ini.ReadString("Ports", "Only").value_or(""));
    choice.Skip = Entries(ini.ReadString("Ports", "Skip").value_or(""));
    return choice;
}

PortChoice LoadPortChoice(const std::filesystem::path& directory) {
    return ParsePortChoice(
        ReadRegularFile(directory / kPortsFileName, kMaxSettingsFileBytes).value_or(std::string{}));
}

void ApplyPortChoice(std::vector<std::string>& list, const PortChoice& choice,
                     const DeviceOfPath& deviceOf) {
    // With both lists empty, no port is resolved through deviceOf.
    if (choice.Only.empty() && choice.Skip.empty()) {
        return;
    }
    // Resolved once per pass: a by-id name follows its adapter to whichever device it now is.
    const auto devices = [&](const std::vector<std::string>& paths) {
        std::vector<std::string> resolved;
        for (const std::string& path : paths) {
            resolved.push_back(path);
            // Each entry goes in twice, as written and as its device, so a port matches it by
            // either name.
            resolved.push_back(deviceOf(path));
        }
        return resolved;
    };
    const std::vector<std::string> only = devices(choice.Only);
    const std::vector<std::string> skip = devices(choice.Skip);
    const auto named = [](const std::vector<std::string>& names, const std::string& port,
                          const std::string& device) {
        return std::find(names.begin(), names.end(), port) != names.end() ||
               std::find(names.begin(), names.end(), device) != names.end();
    };
    std::erase_if(list, [&](const std::string& port) {
        const std::string device = deviceOf(port);
        // Skip takes precedence over Only: a port named in both is dropped.
        return (!only.empty() && !named(only, port, device)) || named(skip, port, device);
    });
}

}  // namespace volt
