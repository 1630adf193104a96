/*
 * Builds the Windows-1252 texts of a run's window by concatenation, from clock fields, the channel
 * and the battery type name.
 */
#include "graph/run_title.h"

#include <array>

#include "common/time_text.h"

namespace volt {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string RunDateText(const LocalDateTime& now) {
    // A clock that reports no valid month gives an empty month name rather than a bad read.
    const std::string_view month = now.Month >= 1 && now.Month <= 12
                                       ? kMonthNames[static_cast<std::size_t>(now.Month - 1)]
                                       : std::string_view{};
    std::string text = PadNumber(now.Day, 2);
    text += '/';
    text += month;
    text += ' ';
    text += PadNumber(now.Hour, 2);
    text += ':';
    text += PadNumber(now.Minute, 2);
    return text;
}

std::string RunTitle(std::uint8_t status, int channel, std::string_view batteryTypeName,
                     std::string_view dateText) {
    // Any status other than 1 reads as a charge.
    std::string title = status == 1 ? "Discharge[Ch" : "Charge[Ch";
    // Channels are shown counting from 1, so channel 2 gives Ch3.
    title += std::to_string(channel + 1);
    title += ',';
    title += batteryTypeName;
    title += "]  ";
    title += dateText;
    return title;
}

std::string EndTitle(std::string_view caption) {
    // rfind picks the last '(': for "Charge[Ch1,LiPo]  05/Mar 09:07 (>> Live <<)", everything up
    // to and including the space before it is kept, giving "Charge[Ch1,LiPo]  05/Mar 09:07 [ END
    // ]".
    const std::size_t open = caption.rfind('(');
    std::string text(open == std::string_view::npos ? caption : caption.substr(0, open));
    text += kEndMarker;
    return text;
}

}  // namespace volt
