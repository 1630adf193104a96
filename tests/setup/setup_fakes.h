/*
 * Test doubles for the setup launcher's two interfaces, recording each call in public fields that
 * the tests inspect. FakeView can pass a resize back into SetupLauncher::FormResize while
 * ResizeWindow is still running. FakePlatform keys its registry map by key and value name, so the
 * handshake written by WriteHandshake is the same entry that ReadRegString and DeleteRegValue see.
 */
#pragma once
// A launcher window and an operating system in memory: the fake window records where things
// are, the fake system holds the installer files and the current user's registry.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/launcher_platform.h"
#include "setup/launcher_view.h"
#include "setup/setup_launcher.h"

namespace volt::setup::test {

class FakeView final : public LauncherView {
  public:
    // The screen size is fixed for the life of the fake and returned by ScreenSize.
    explicit FakeView(Size screen) : screen_(screen) {}

    // Some window systems report the new size while the resize is still being made.
    void ReportResizeAt(SetupLauncher* launcher) noexcept { resizeReceiver_ = launcher; }

    // moves counts every call, including moves to the current position, so tests can see repeated
    // placing.
    void MoveWindow(Point topLeft) override {
        position = topLeft;
        ++moves;
    }
    // The size is stored before the callback, so a FormResize run from inside the resize reads the
    // new size through WindowSize.
    void ResizeWindow(Size newSize) override {
        size = newSize;
        if (resizeReceiver_ != nullptr)
            resizeReceiver_->FormResize();
    }
    [[nodiscard]] Size WindowSize() const override { return size; }
    [[nodiscard]] Size ScreenSize() const override { return screen_; }
    void PlaceBanner(Point topLeft) override { banner = topLeft; }
    void PlacePicture(Point topLeft) override { picture = topLeft; }
    void PlaceMenu(Point topLeft) override { menu = topLeft; }
    void ShowBanner() override { bannerShown = true; }
    void SetCaptionColour(MenuCaption caption, Color colour) override {
        colours[static_cast<std::size_t>(caption)] = colour;
    }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void CloseWindow() override { ++closes; }

    Point position{};
    // Starts at the design client size, which the window has before the launcher resizes it.
    Size size = kDesignClientSize;
    Point banner{};
    Point picture{};
    Point menu{};
    bool bannerShown = false;
    // The listed captions start in the rest colour, as on a launcher the pointer has not touched.
    std::array<Color, kMenuCaptionCount> colours{kCaptionRest, kCaptionRest, kCaptionRest};
    std::vector<std::string> messages;
    int moves = 0;
    int closes = 0;

  private:
    Size screen_;
    // Null unless ReportResizeAt was called; the fake does not own the launcher.
    SetupLauncher* resizeReceiver_ = nullptr;
};

class FakePlatform final : public LauncherPlatform {
  public:
    // Records the title and the close flag, and reports that no window was closed.
    bool CloseWindowByTitle(std::string_view title, bool sendClose) override {
        closeRequests.emplace_back(title, sendClose);
        return false;
    }
    // The root is ignored, so all roots share one map. With keyOpens false every read fails, as if
    // the key could not be opened.
    [[nodiscard]] std::optional<std::string> ReadRegString(RegistryRoot /*root*/,
                                                           std::string_view key,
                                                           std::string_view value) override {
        if (!keyOpens)
            return std::nullopt;
        const auto found = registry.find(Path(key, value));
        if (found == registry.end())
            return std::nullopt;
        return found->second;
    }
    // The attempt is counted before the key check, so deletes counts calls even when the key
    // cannot be opened. Erasing an absent value still reports success.
    bool DeleteRegValue(RegistryRoot /*root*/, std::string_view key,
                        std::string_view value) override {
        ++deletes;
        if (!keyOpens)
            return false;
        registry.erase(Path(key, value));
        return true;
    }
    void LaunchProgram(std::string_view commandLine) override {
        launched.emplace_back(commandLine);
    }
    // Files match by exact string, so a bare name and its /Setup/ path count as different files.
    [[nodiscard]] bool FileExists(std::string_view path) override {
        return files.contains(std::string(path));
    }

    // What the product installer does when it has finished.
    void WriteHandshake() { registry[Path(kHandshakeKey, kHandshakeValue)] = "1"; }
    [[nodiscard]] bool HasHandshake() const {
        return registry.contains(Path(kHandshakeKey, kHandshakeValue));
    }

    std::set<std::string> files;
    std::map<std::string, std::string> registry;  // "key\value" -> text
    bool keyOpens = true;
    std::vector<std::pair<std::string, bool>> closeRequests;
    std::vector<std::string> launched;
    int deletes = 0;

  private:
    // Joins the key and the value name with a single backslash, the form used for the registry
    // map's keys.
    [[nodiscard]] static std::string Path(std::string_view key, std::string_view value) {
        return std::string(key) + '\\' + std::string(value);
    }
};

}  // namespace volt::setup::test
