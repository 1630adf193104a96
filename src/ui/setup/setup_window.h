#pragma once
// TSetupF, the launcher's only window: the picture il, the hidden restart banner bl and the
// menu panel ml with its three captions, on navy. It shows what SetupLauncher decides.
//
// The launcher's places and sizes are the window's outer frame's. A window manager frames the
// window only once it is shown, and may move it while it does, so for a short while after each
// move or resize the window is fitted again until its frame is where the launcher put it. A
// place wholly off the screen hides the window (a window manager keeps a corner of it on the
// screen), and the next place on the screen shows it again.

#include <QElapsedTimer>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

#include "setup/launcher_view.h"
#include "setup/setup_launcher.h"
#include "ui/common/window_title_server.h"

class QLabel;

namespace volt::setup {

class CaptionLabel;

class TSetupF final : public QWidget, private LauncherView {
    Q_OBJECT
  public:
    explicit TSetupF(LauncherPlatform& platform, QWidget* parent = nullptr);

    [[nodiscard]] SetupLauncher& Launcher() noexcept { return launcher_; }

  Q_SIGNALS:
    // The window has closed; the launcher ends.
    void Closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    [[nodiscard]] CaptionLabel* Caption(MenuCaption caption) const noexcept;
    CaptionLabel* AddCaption(MenuCaption caption, const QString& text, int top);

    void MoveWindow(Point topLeft) override;
    void ResizeWindow(Size size) override;
    [[nodiscard]] Size WindowSize() const override;
    [[nodiscard]] Size ScreenSize() const override;
    void PlaceBanner(Point topLeft) override;
    void PlacePicture(Point topLeft) override;
    void PlaceMenu(Point topLeft) override;
    void ShowBanner() override;
    void SetCaptionColour(MenuCaption caption, Color colour) override;
    void ShowMessage(std::string_view text) override;
    void CloseWindow() override;

    [[nodiscard]] bool Settling() const;
    void StartSettling();
    void KeepFrameInPlace();
    void FitFrame();

    SetupLauncher launcher_;
    QLabel* il = nullptr;
    QLabel* bl = nullptr;
    QWidget* ml = nullptr;
    std::array<CaptionLabel*, kMenuCaptionCount> captions_{};
    QTimer Timer1;
    WindowTitleServer titleServer_;
    QPoint framePosition_;            // where the launcher put the outer frame
    std::optional<QSize> frameSize_;  // the outer size it gave the window, once it did
    QElapsedTimer placedAt_;          // since the launcher last moved or resized it
    QTimer settleTimer_;  // the frame's margins come without an event of the window's own
    bool fitQueued_ = false;
    bool hiddenOffScreen_ = false;
};

}  // namespace volt::setup
