/*
 * Names the 40 colour entries and converts the table to and from its 160-byte file image, four
 * little-endian bytes per entry at offset 4 × (entry − 1). Loading overlays whatever the file
 * holds onto the current image, so a short file keeps the remaining entries. Saving writes the
 * whole image at once through ReplaceFileContents.
 */
#include "appearance/color_scheme.h"

#include <algorithm>
#include <system_error>

#include "common/byte_order.h"
#include "common/file_replace.h"
#include "common/regular_file.h"

namespace volt {
namespace {

// Label i is entry i + 1, e.g. "LinkOn" is entry 7 and "Time Text" is entry 30.
constexpr std::array<std::string_view, kColorEntryCount> kLabels = {
    "IndividualVoltage",
    "GuageArea",
    "GuageBackground",
    "GuageTitleBackground",
    "GuageTitleFont",
    "GuageValueBackground",
    "LinkOn",
    "LinkOff",
    "RunOn",
    "RunOff",
    "GraphBackground",
    "SelectChannel",
    "UnSelectedChannel",
    "Voltage",
    "Current",
    "Capacity",
    "Temperature",
    "Duration",
    "InputVoltage",
    "CapacityArea",
    "CELLTitle",
    "CELLTitleFont",
    "CELLLastPanel",
    "CELLCursorPanel",
    "CELLIDFont",
    "CELLLastValue",
    "CELLLastValueFont",
    "CELLCursor",
    "CELLCursorFont",
    "Time Text",
    "t2",
    "t3",
    "t4",
    "t5",
    "t6",
    "t7",
    "t8",
    "t9",
    "t10",
    "t11",
};

}  // namespace

std::string_view ColorLabel(int entry) noexcept {
    // An entry outside 1..40 gives an empty name instead of reading past the table.
    if (entry < 1 || entry > kColorEntryCount) {
        return {};
    }
    return kLabels[static_cast<std::size_t>(entry - 1)];
}

ColorFileImage ColorScheme::ToBytes() const noexcept {
    ColorFileImage image{};
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        WriteLe32(image, 4 * Slot(entry), static_cast<std::int32_t>(Word(entry)));
    }
    return image;
}

void ColorScheme::OverlayBytes(std::span<const std::uint8_t> bytes) noexcept {
    // Starting from the current image keeps what a short input does not cover: 6 bytes replace
    // entry 1 and only the low two bytes of entry 2.
    ColorFileImage image = ToBytes();
    // A longer input contributes only its first 160 bytes.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kColorFileBytes), image.begin());
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        entries_[Slot(entry)].store(static_cast<std::uint32_t>(ReadLe32(image, 4 * Slot(entry))),
                                    std::memory_order_relaxed);
    }
}

bool LoadUserColors(ColorScheme& scheme, const std::filesystem::path& path) {
    const std::optional<RegularFile> file = RegularFile::Open(path);
    if (!file) {
        // A regular file that cannot be opened is there all the same; anything else is not.
        std::error_code ec;
        // The error_code overload keeps is_regular_file from throwing; any error reads as missing.
        return std::filesystem::is_regular_file(path, ec);
    }
    const std::optional<std::string> bytes = file->Read(kColorFileBytes);
    // A failed read skips the overlay but still returns true, since the file exists.
    if (bytes) {
        scheme.OverlayBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    }
    return true;
}

std::optional<std::string> SaveUserColors(const ColorScheme& scheme,
                                          const std::filesystem::path& path) {
    const ColorFileImage image = scheme.ToBytes();
    return ReplaceFileContents(path, image);
}

}  // namespace volt
