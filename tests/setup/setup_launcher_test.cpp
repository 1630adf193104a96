/*
 * Drives SetupLauncher through its form and timer handlers with the fake window and system. It
 * checks placement, the installer handshake, the exit banner and the caption colours. FormCreate
 * comes first, and FormShow fits the window to the screen and lays out banner, picture and menu.
 * Each Timer1Timer tick counts down a lifetime and, once exit arms it, a restart countdown.
 * a2Click, a3Click and a4Click act for the install, driver and exit captions, and the registry
 * handshake tells the timer that the product installer has finished.
 */
#include "setup/setup_launcher.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "setup/setup_layout.h"
#include "setup_fakes.h"

namespace volt::setup {
namespace {

using test::FakePlatform;
using test::FakeView;

constexpr Size kScreen{1024, 768};

// A launcher created and shown on a 1024 x 768 screen.
class LauncherTest : public ::testing::Test {
  protected:
    // Create must come before show, and most tests need both before any click or tick.
    void Start() {
        launcher.FormCreate();
        launcher.FormShow();
    }
    // One call stands for one timer tick.
    void Tick(int times) {
        for (int i = 0; i < times; ++i)
            launcher.Timer1Timer();
    }

    FakeView view{kScreen};
    FakePlatform platform;
    SetupLauncher launcher{view, platform};
};

TEST_F(LauncherTest, CreationClosesAnOlderLauncherAndWaitsOffScreen) {
    // Creation asks, with a close message, for a window with the launcher's own title to close. It
    // parks this window off screen at -1000, -1000 and arms a 600-tick lifetime with no restart
    // pending.
    launcher.FormCreate();
    ASSERT_EQ(platform.closeRequests.size(), 1U);
    EXPECT_EQ(platform.closeRequests[0].first, "Voltaris Install");
    EXPECT_TRUE(platform.closeRequests[0].second);
    EXPECT_EQ(view.position, (Point{-1000, -1000}));
    EXPECT_EQ(launcher.LifetimeCountdown(), 600);
    EXPECT_EQ(launcher.RestartCountdown(), 0);
    EXPECT_FALSE(launcher.DriverRequested());
}

// The size may be reported during the resize or afterwards; the show places the same.
class ShowLayoutTest : public LauncherTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShowLayoutTest, FillsA1024x768ScreenAndPlacesTheMenuUnderThePicture) {
    // True makes the fake call FormResize from inside ResizeWindow, as a window system that
    // reports the size mid-resize would.
    if (GetParam())
        view.ReportResizeAt(&launcher);
    launcher.FormCreate();
    launcher.FormResize();  // the design size, before the window is shown
    launcher.FormShow();
    launcher.FormResize();  // a late report of the size the show set changes nothing
    // The show puts the window at the screen's corner and sizes it to the whole screen.
    EXPECT_EQ(view.position, (Point{0, 0}));
    EXPECT_EQ(view.size, kScreen);
    EXPECT_EQ(view.picture, (Point{312, 292}));
    EXPECT_EQ(view.menu, (Point{312, 484}));
    EXPECT_EQ(view.banner, (Point{113, 323}));
    // The banner is placed at show but stays hidden until exit asks for a restart.
    EXPECT_FALSE(view.bannerShown);

    // A later resize centres the menu by its own size.
    view.size = {1280, 1024};
    // Picture and banner move by half the growth: (1280 - 1024) / 2 = 128, so the picture goes
    // from 312, 292 to 440, 420. The menu is instead centred by its own size.
    launcher.FormResize();
    EXPECT_EQ(view.picture, (Point{440, 420}));
    EXPECT_EQ(view.menu, (Point{487, 679}));
    EXPECT_EQ(view.banner, (Point{241, 451}));

    // Showing again (after a minimise, say) leaves the window where it is.
    view.position = {-5000, -5000};
    // A second show does not move the window.
    launcher.FormShow();
    EXPECT_EQ(view.position, (Point{-5000, -5000}));
}

// Under a window manager the frame is known only after the show; the window is then fitted to the
// screen again and keeps the show's arrangement for its smaller inner area.
TEST_F(LauncherTest, AFramedWindowKeepsTheShowsArrangement) {
    launcher.FormCreate();
    launcher.FormFramed();  // not shown yet: nothing to place
    EXPECT_EQ(view.picture, (Point{}));
    launcher.FormShow();
    view.size = {1022, 743};
    // FormFramed lays out the new, smaller inner size with the show's arrangement, not the resize
    // one.
    launcher.FormFramed();
    EXPECT_EQ(view.picture, (Point{311, 280}));
    EXPECT_EQ(view.menu, (Point{311, 465}));
    launcher.FormResize();  // the same size reported once more changes nothing
    EXPECT_EQ(view.menu, (Point{311, 465}));
}

INSTANTIATE_TEST_SUITE_P(Resize, ShowLayoutTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Reported" : "Late"; });

// Show and resize layouts agree on banner and picture and differ only in the menu. Halving
// truncates toward zero, so a width of 1023 puts the picture one pixel left of the 1024 case. A
// 300 x 100 window gives negative places rather than being clamped.
TEST(SetupLayout, HalvesTruncateTowardZeroForOddAndSmallWindows) {
    struct Case {
        Size window;
        SetupLayout show;
        Point resizeMenu;
    };
    const std::vector<Case> cases = {
        {{1024, 768}, {{113, 323}, {312, 292}, {312, 484}}, {359, 487}},
        {{1023, 767}, {{113, 323}, {311, 292}, {311, 483}}, {359, 486}},
        {{300, 100}, {{-248, -10}, {-50, -41}, {-50, -16}}, {-2, -13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.Width) + "x" + std::to_string(c.window.Height));
        const SetupLayout show = ShowLayout(c.window);
        EXPECT_EQ(show.Banner, c.show.Banner);
        EXPECT_EQ(show.Picture, c.show.Picture);
        EXPECT_EQ(show.Menu, c.show.Menu);
        const SetupLayout resize = ResizeLayout(c.window);
        EXPECT_EQ(resize.Banner, c.show.Banner);
        EXPECT_EQ(resize.Picture, c.show.Picture);
        EXPECT_EQ(resize.Menu, c.resizeMenu);
    }
}

TEST_F(LauncherTest, HandshakeLeftByAnEarlierInstallationKeepsTheWindowOnScreen) {
    // A handshake already present means the installer looks finished, so each tick keeps the
    // window on screen and does not close it.
    platform.WriteHandshake();
    Start();
    const int movesBefore = view.moves;
    Tick(3);
    EXPECT_EQ(view.moves, movesBefore + 3);  // every tick moves it to where it already is
    EXPECT_EQ(view.position, (Point{0, 0}));
    EXPECT_EQ(view.closes, 0);
    EXPECT_TRUE(platform.HasHandshake());  // only the product installer's start deletes it
}

TEST_F(LauncherTest, InstallVoltarisWithoutInstallerOnlyReportsIt) {
    platform.WriteHandshake();
    Start();
    // setup2.exe is in neither place, so a message is shown and the window, the handshake and the
    // launch list stay as they were.
    launcher.a2Click();
    EXPECT_EQ(view.messages, std::vector<std::string>{"Setup Error - File not found [setup2.exe]"});
    EXPECT_EQ(view.position, (Point{0, 0}));
    EXPECT_TRUE(platform.HasHandshake());
    EXPECT_EQ(platform.deletes, 0);
    EXPECT_TRUE(platform.launched.empty());
}

TEST_F(LauncherTest, InstallVoltarisHidesUntilTheInstallerLeavesTheHandshake) {
    struct Case {
        std::set<std::string> files;
        std::string started;
    };
    // /Setup/setup2.exe is tried before setup2.exe, and install.exe does not count as the product
    // installer.
    const std::vector<Case> cases = {
        {{"/Setup/setup2.exe"}, "/Setup/setup2.exe"},
        {{"setup2.exe"}, "setup2.exe"},
        {{"/Setup/setup2.exe", "setup2.exe"}, "/Setup/setup2.exe"},
        {{"setup2.exe", "/Setup/install.exe"}, "setup2.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        FakeView caseView{kScreen};
        FakePlatform casePlatform;
        casePlatform.files = c.files;
        casePlatform.WriteHandshake();  // from an earlier installation
        SetupLauncher caseLauncher{caseView, casePlatform};
        caseLauncher.FormCreate();
        caseLauncher.FormShow();

        // Starting the installer deletes the old handshake, launches the installer and moves the
        // window to -5000, -5000.
        caseLauncher.a2Click();
        EXPECT_TRUE(caseView.messages.empty());
        EXPECT_EQ(casePlatform.launched, std::vector<std::string>{c.started});
        EXPECT_EQ(caseView.position, (Point{-5000, -5000}));
        EXPECT_FALSE(casePlatform.HasHandshake());

        caseLauncher.Timer1Timer();
        caseLauncher.Timer1Timer();
        EXPECT_EQ(caseView.position, (Point{-5000, -5000}));
        // Once the installer writes the handshake, the next tick brings the window back to 0, 0.
        casePlatform.WriteHandshake();
        caseLauncher.Timer1Timer();
        EXPECT_EQ(caseView.position, (Point{0, 0}));
        EXPECT_EQ(caseView.closes, 0);
    }
}

TEST_F(LauncherTest, RegistryThatCannotBeOpenedDoesNotStopTheInstaller) {
    platform.files = {"setup2.exe"};
    // With a key that cannot be opened, the delete fails but the launch still happens. Because no
    // read ever finds the handshake, the window stays hidden.
    platform.keyOpens = false;
    Start();
    launcher.a2Click();
    EXPECT_EQ(platform.launched, std::vector<std::string>{"setup2.exe"});
    Tick(10);
    EXPECT_EQ(view.position, (Point{-5000, -5000}));  // no value to bring it back
    EXPECT_EQ(view.closes, 0);
}

TEST_F(LauncherTest, MissingDriverInstallerStillMakesExitAskForARestart) {
    platform.WriteHandshake();
    Start();
    // A missing driver installer is reported, but the request still counts, so a later exit shows
    // the banner.
    launcher.a3Click();
    EXPECT_EQ(view.messages,
              std::vector<std::string>{"Setup Error - File not found [install.exe]"});
    EXPECT_TRUE(launcher.DriverRequested());
    EXPECT_TRUE(platform.HasHandshake());

    view.banner = {};
    // Exit with a driver requested shows the banner at the show layout's place and starts a 5-tick
    // countdown instead of closing.
    launcher.a4Click();
    EXPECT_TRUE(view.bannerShown);
    EXPECT_TRUE(launcher.BannerVisible());
    EXPECT_EQ(view.banner, (Point{113, 323}));
    EXPECT_EQ(launcher.RestartCountdown(), 5);
    EXPECT_EQ(view.closes, 0);
}

TEST_F(LauncherTest, ExitAgainWhileTheBannerShowsDoesNothingAndTheLauncherClosesFiveTicksLater) {
    // Both paths exist and the /Setup/ one is launched. Starting the driver installer neither
    // hides the window nor touches the handshake.
    platform.files = {"/Setup/install.exe", "install.exe"};
    Start();
    launcher.a3Click();
    EXPECT_EQ(platform.launched, std::vector<std::string>{"/Setup/install.exe"});
    EXPECT_EQ(view.position, (Point{0, 0}));
    EXPECT_EQ(platform.deletes, 0);

    launcher.a4Click();
    Tick(2);
    launcher.a4Click();  // must not restart the countdown nor close
    EXPECT_EQ(launcher.RestartCountdown(), 3);
    EXPECT_EQ(view.closes, 0);
    // Two more ticks bring the countdown to 1, and the fifth tick overall closes the window.
    Tick(2);
    EXPECT_EQ(view.closes, 0);
    Tick(1);
    EXPECT_EQ(view.closes, 1);
}

TEST_F(LauncherTest, ExitWithoutDriverClosesAtOnce) {
    Start();
    // With no driver requested, exit closes at once without the banner, and the static
    // FormCloseQuery allows the close.
    launcher.a4Click();
    EXPECT_EQ(view.closes, 1);
    EXPECT_FALSE(view.bannerShown);
    EXPECT_TRUE(SetupLauncher::FormCloseQuery());
}

TEST_F(LauncherTest, ClosesItselfAfter600TicksWhateverTheUserDoes) {
    platform.files = {"setup2.exe"};
    Start();
    launcher.a2Click();  // off screen, waiting for an installer that never finishes
    // The lifetime counts down even while the window waits off screen: after 599 ticks 1 remains,
    // and the next tick closes it.
    Tick(599);
    EXPECT_EQ(view.closes, 0);
    EXPECT_EQ(launcher.LifetimeCountdown(), 1);
    Tick(1);
    EXPECT_EQ(view.closes, 1);
    Tick(5);
    EXPECT_EQ(view.closes, 1);  // the countdown stays at 0
}

// Per caption, entering gives the enter colour and pressing gives the pressed colour. Leaving or
// releasing returns it to one colour, even with the pointer still over it, and the other captions
// must stay at kCaptionRest.
TEST_F(LauncherTest, CaptionColoursFollowThePointerAndTheButton) {
    enum class Event { Enter, Leave, Down, Up };
    struct Case {
        const char* name;
        std::vector<Event> events;
        Color colour;
    };
    const std::vector<Case> cases = {
        {"enter", {Event::Enter}, {0, 255, 0}},
        {"enter leave", {Event::Enter, Event::Leave}, {255, 255, 0}},
        {"press", {Event::Enter, Event::Down}, {0, 0, 255}},
        {"press release, pointer still over",
         {Event::Enter, Event::Down, Event::Up},
         {255, 255, 0}},
        {"release then leave", {Event::Enter, Event::Down, Event::Up, Event::Leave}, {255, 255, 0}},
    };
    for (const MenuCaption caption :
         {MenuCaption::InstallVoltaris, MenuCaption::InstallDriver, MenuCaption::Exit}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on caption " +
                         std::to_string(static_cast<int>(caption)));
            FakeView caseView{kScreen};
            // A fresh launcher for each case, never created or shown, so the colour handlers run
            // without FormCreate.
            SetupLauncher caseLauncher{caseView, platform};
            for (const Event e : c.events) {
                switch (e) {
                    case Event::Enter:
                        // The same enter, leave, down and up handlers serve every caption, told
                        // apart by their argument.
                        caseLauncher.a2MouseEnter(caption);
                        break;
                    case Event::Leave:
                        caseLauncher.a2MouseLeave(caption);
                        break;
                    case Event::Down:
                        caseLauncher.a4MouseDown(caption);
                        break;
                    case Event::Up:
                        caseLauncher.a4MouseUp(caption);
                        break;
                }
            }
            // Both the fake's recorded colour and the launcher's own CaptionColour must match, for
            // the touched caption and for every other one.
            for (int i = 0; i < kMenuCaptionCount; ++i) {
                const auto other = static_cast<MenuCaption>(i);
                const Color expected = other == caption ? c.colour : kCaptionRest;
                EXPECT_EQ(caseView.colours[static_cast<std::size_t>(i)], expected);
                EXPECT_EQ(caseLauncher.CaptionColour(other), expected);
            }
        }
    }
}

}  // namespace
}  // namespace volt::setup
