/*
 * Converts the packs file to and from JSON text with nlohmann::json, and reads, replaces and sets
 * aside the file on disk. PacksFileText writes only the runs that carry a pack, a note or alerts,
 * in sorted key order, and adds "packs" only when some pack has details. ParsePacksFile fails only
 * when the text is no JSON object; any member of the wrong type is skipped rather than refused.
 * ReadPacksFile tells a missing file from a damaged one before parsing, with a size bound in
 * between.
 */
#include "store/packs_file.h"

#include <nlohmann/json.hpp>

#include <set>
#include <span>

#include "common/file_replace.h"
#include "common/regular_file.h"
#include "files/run_archive.h"
#include "library/run_alerts.h"

namespace volt {

namespace {

// A whole number above 0 that fits; anything else is not read.
[[nodiscard]] std::optional<std::int32_t> PositiveCount(const nlohmann::json& object,
                                                        const char* name) {
    const auto value = object.find(name);
    // Unsigned JSON integers pass as well; a value such as 2200.0 or "2200" is a float or a string
    // and is not read.
    if (value == object.end() || !value->is_number_integer()) {
        return std::nullopt;
    }
    const auto number = value->get<std::int64_t>();
    // The bound keeps the value inside int32's range before the cast. For example, 0, -3 and
    // 3000000000 all read as none, and 2200 reads as 2200.
    if (number <= 0 || number > 1'000'000'000) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

[[nodiscard]] PackDetails DetailsOf(const nlohmann::json& object) {
    PackDetails details;
    details.NominalMah = PositiveCount(object, "nominal_mah");
    details.Cells = PositiveCount(object, "cells");
    // A first_use that is not text leaves FirstUse empty.
    if (const auto first = object.find("first_use"); first != object.end() && first->is_string()) {
        details.FirstUse = first->get<std::string>();
    }
    return details;
}

// Far beyond any real packs file: ten thousand runs with a pack and a long note each.
constexpr std::size_t kMaxPacksFileBytes = 64U << 20U;

// A run's alerts as far as they read: an entry that is no object or has no text is left out, a
// time that is no text reads as none.
std::vector<RunAlert> AlertsOf(const nlohmann::json& run) {
    // Each entry is read on its own, so one bad entry does not drop the others.
    std::vector<RunAlert> alerts;
    const auto list = run.find("alerts");
    if (list == run.end() || !list->is_array()) {
        return alerts;
    }
    for (const auto& item : *list) {
        if (!item.is_object()) {
            continue;
        }
        const auto text = item.find("text");
        if (text == item.end() || !text->is_string()) {
            continue;
        }
        const auto time = item.find("time");
        // The entry goes through AppendRunAlert rather than straight into the vector.
        AppendRunAlert(alerts, {time != item.end() && time->is_string() ? time->get<std::string>()
                                                                        : std::string(),
                                text->get<std::string>()});
    }
    return alerts;
}

}  // namespace

std::string PacksFileText(const PacksFile& packs) {
    // The set merges and sorts the keys of notes and alerts, so a key present in both maps is
    // written once. The views point into the maps' keys, which outlive this function's use of
    // them.
    std::set<std::string_view> keys;
    for (const auto& [key, user] : packs.Notes) {
        // A note with both pack and note empty is not written unless the run has alerts.
        if (!user.Pack.empty() || !user.Note.empty()) {
            keys.insert(key);
        }
    }
    for (const auto& [key, alerts] : packs.Alerts) {
        if (!alerts.empty()) {
            keys.insert(key);
        }
    }
    nlohmann::ordered_json runs = nlohmann::ordered_json::object();
    for (const std::string_view key : keys) {
        const auto note = packs.Notes.find(std::string(key));
        // A run known only by its alerts is written with an empty pack and note.
        const PackNote user = note != packs.Notes.end() ? note->second : PackNote{};
        // ordered_json keeps "pack", "note", "alerts" in this order inside each entry.
        nlohmann::ordered_json entry{{"pack", user.Pack}, {"note", user.Note}};
        if (const auto alerts = packs.Alerts.find(std::string(key));
            alerts != packs.Alerts.end() && !alerts->second.empty()) {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const RunAlert& alert : alerts->second) {
                list.push_back({{"time", alert.Time}, {"text", alert.Text}});
            }
            entry["alerts"] = std::move(list);
        }
        // The runs go out in the set's sorted key order, so equal inputs give the same text.
        runs[std::string(key)] = std::move(entry);
    }

    nlohmann::ordered_json details = nlohmann::ordered_json::object();
    for (const auto& [pack, d] : packs.Packs) {
        nlohmann::ordered_json one = nlohmann::ordered_json::object();
        if (d.NominalMah) {
            one["nominal_mah"] = *d.NominalMah;
        }
        if (d.Cells) {
            one["cells"] = *d.Cells;
        }
        if (!d.FirstUse.empty()) {
            one["first_use"] = d.FirstUse;
        }
        // A pack with no capacity, no cells and no first use is left out.
        if (!one.empty()) {
            details[pack] = std::move(one);
        }
    }
    // "remembered" is always present, even as an empty array; "packs" is added only when some pack
    // has details.
    nlohmann::ordered_json json{{"runs", runs}, {"remembered", packs.Remembered}};
    if (!details.empty()) {
        json["packs"] = std::move(details);
    }
    // Invalid UTF-8 is replaced rather than refused: the file must always be written.
    return json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<PacksFile> ParsePacksFile(std::string_view text) {
    PacksFile packs;
    // With exceptions off, bad text parses to a discarded value that is no object, as does a JSON
    // array or number; all of these give nullopt.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    // A missing "runs", or one of the wrong type, leaves Notes empty instead of failing.
    if (const auto runs = json.find("runs"); runs != json.end() && runs->is_object()) {
        for (const auto& [key, value] : runs->items()) {
            if (!value.is_object()) {
                continue;
            }
            PackNote user;
            if (const auto pack = value.find("pack"); pack != value.end() && pack->is_string()) {
                user.Pack = pack->get<std::string>();
            }
            if (const auto note = value.find("note"); note != value.end() && note->is_string()) {
                user.Note = note->get<std::string>();
            }
            // Every object entry becomes a note, even with both fields empty. So parse then
            // PacksFileText drops such empty entries that have no alerts.
            packs.Notes[key] = std::move(user);
            if (std::vector<RunAlert> alerts = AlertsOf(value); !alerts.empty()) {
                packs.Alerts[key] = std::move(alerts);
            }
        }
    }
    // Remembered keys keep the file's order and duplicates; non-text items are skipped.
    if (const auto remembered = json.find("remembered");
        remembered != json.end() && remembered->is_array()) {
        for (const auto& key : *remembered) {
            if (key.is_string()) {
                packs.Remembered.push_back(key.get<std::string>());
            }
        }
    }
    if (const auto details = json.find("packs"); details != json.end() && details->is_object()) {
        for (const auto& [pack, value] : details->items()) {
            if (value.is_object()) {
                // A details object that reads as Empty() is not kept.
                if (PackDetails d = DetailsOf(value); !d.Empty()) {
                    packs.Packs[pack] = std::move(d);
                }
            }
        }
    }
    return packs;
}

PacksFileRead ReadPacksFile(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status makes a link to nothing count as present, so it goes on to read as Damaged.
    // An error filling ec reads as Missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        return {};
    }
    PacksFileRead read;
    // Damaged is set first, so every early return below reports Damaged.
    read.Is = PacksFileRead::State::Damaged;
    // One byte beyond the bound tells a file that is too large from one that just fits.
    const std::optional<std::string> text = ReadRegularFile(path, kMaxPacksFileBytes + 1);
    // The bound is 64 << 20 = 67,108,864 bytes; any text longer than that reads as Damaged.
    if (!text || text->size() > kMaxPacksFileBytes) {
        return read;
    }
    // Text that is no JSON object leaves the state Damaged, with empty Packs.
    if (std::optional<PacksFile> packs = ParsePacksFile(*text)) {
        read.Is = PacksFileRead::State::Read;
        read.Packs = std::move(*packs);
    }
    return read;
}

std::optional<std::string> WritePacksFile(const std::filesystem::path& path,
                                          const PacksFile& packs) {
    const std::string text = PacksFileText(packs);
    // The string's bytes are viewed as uint8_t without a copy; text outlives the call.
    return ReplaceFileContents(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::filesystem::path> SetPacksFileAside(const std::filesystem::path& path) {
    // The set-aside name is in the same folder, so the rename never crosses file systems.
    const std::filesystem::path aside = FreeFileName(path.parent_path(), "packs.damaged", ".json");
    std::error_code ec;
    // On failure the file stays where it was and nothing is returned.
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        return std::nullopt;
    }
    return aside;
}

}  // namespace volt
