/*
 * Builds the launcher's window from a picture label, a navy menu panel with three clickable
 * captions and a hidden restart banner, and carries out SetupLauncher's LauncherView requests on
 * them. Caption signals, show, resize and close events and Timer1's ticks go on to the launcher.
 * MoveWindow and ResizeWindow record the wanted outer frame and open a settle period, during which
 * events and a 50 ms poll compare the frame with that record and queue a refit when they differ.
 * FormCreate is called only once every child widget exists.
 */
#include "ui/setup/setup_window.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <cstddef>

#include "ui/common/qt_color.h"
#include "ui/common/widget_colors.h"
#include "ui/setup/caption_label.h"

namespace volt::setup {
namespace {

constexpr QColor kNavy{0, 0, 128};
constexpr QColor kBannerText{255, 255, 255};
constexpr int kFontPixels = 32;
constexpr int kCaptionLeft = 12;  // pixels inside the menu panel
constexpr Size kCaptionSize{285, 37};
// Tops inside ml, in the MenuCaption order used below; 37-pixel captions 52 pixels apart leave
// 15-pixel gaps.
constexpr int kCaptionTops[kMenuCaptionCount] = {12, 64, 116};
constexpr const char* kPictureResource = ":/setup/setup_picture.png";
constexpr const char* kMessageTitle = "Setup";
// How long after a move or resize the window is fitted again when the window manager moved it or
// sized its frame differently: openbox frames a new window and answers its first requests in
// a few hundred milliseconds.
constexpr qint64 kSettleMs = 2000;
// Poll interval of settleTimer_, so a 2000 ms settle period gets about 40 checks even without an
// event of the window's own.
constexpr int kSettleCheckMs = 50;

// Takes the frame's margins off the wanted outer size: for an outer 400x300 with a 410x330 frame
// around a 400x300 client the result is 390x270; before framing, frame and client match and the
// size is unchanged.
[[nodiscard]] QSize InnerSize(QSize outer, const QRect& frame, const QRect& inner) {
    return {outer.width() - (frame.width() - inner.width()),
            outer.height() - (frame.height() - inner.height())};
}

[[nodiscard]] bool OnAnyScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(rect)) {
            return true;
        }
    }
    return false;
}

[[nodiscard]] QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The captions' fixed width was measured in Arial; "Install USB Driver" is cut off in wider
// faces, so Arial or its metric twin Liberation Sans comes first.
[[nodiscard]] QFont CaptionFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontPixels);
    font.setBold(true);
    return font;
}

[[nodiscard]] QFont BannerFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("DejaVu Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(kFontPixels);
    font.setBold(true);
    return font;
}

}  // namespace

TSetupF::TSetupF(LauncherPlatform& platform, QWidget* parent)
    : QWidget(parent), launcher_(*this, platform) {
    setWindowTitle(ToQString(kWindowTitle));
    SetBackgroundColor(*this, kNavy);
    resize(kDesignClientSize.Width, kDesignClientSize.Height);

    il = new QLabel(this);
    il->setObjectName(QStringLiteral("il"));
    il->setFixedSize(kPictureSize.Width, kPictureSize.Height);
    il->setPixmap(QPixmap(QString::fromLatin1(kPictureResource)));

    ml = new QWidget(this);
    ml->setObjectName(QStringLiteral("ml"));
    ml->setFixedSize(kMenuSize.Width, kMenuSize.Height);
    SetBackgroundColor(*ml, kNavy);
    // AddCaption files each label in captions_ by its MenuCaption, so these calls must precede the
    // Clicked connections below.
    AddCaption(MenuCaption::InstallVoltaris, QStringLiteral("Install VOLTARIS"), kCaptionTops[0]);
    AddCaption(MenuCaption::InstallDriver, QStringLiteral("Install USB Driver"), kCaptionTops[1]);
    AddCaption(MenuCaption::Exit, QStringLiteral("Exit"), kCaptionTops[2]);

    // In a face wider than the one the banner was sized for, its text wraps rather than being cut.
    bl = new QLabel(ToQString(kRestartBannerText), this);
    bl->setObjectName(QStringLiteral("bl"));
    bl->setFixedSize(kBannerSize.Width, kBannerSize.Height);
    bl->setAlignment(Qt::AlignCenter);
    bl->setWordWrap(true);
    bl->setFont(BannerFont());
    SetBackgroundColor(*bl, kNavy);
    SetTextColor(*bl, kBannerText);
    bl->hide();

    connect(captions_[0], &CaptionLabel::Clicked, this, [this] { launcher_.a2Click(); });
    connect(captions_[1], &CaptionLabel::Clicked, this, [this] { launcher_.a3Click(); });
    connect(captions_[2], &CaptionLabel::Clicked, this, [this] { launcher_.a4Click(); });

    settleTimer_.setInterval(kSettleCheckMs);
    // Once the period is over the timer stops itself; the call that follows returns at once, since
    // KeepFrameInPlace checks Settling too.
    connect(&settleTimer_, &QTimer::timeout, this, [this] {
        if (!Settling()) {
            settleTimer_.stop();
        }
        KeepFrameInPlace();
    });

    // Another launcher can close this window by its title through the title server; that close
    // still goes through closeEvent.
    launcher_.FormCreate();
    titleServer_.Publish(windowTitle(), [this] { close(); });

    Timer1.setInterval(kTimerIntervalMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { launcher_.Timer1Timer(); });
    // Started last; closeEvent stops it, so no tick reaches the launcher after the window has
    // closed.
    Timer1.start();
}

CaptionLabel* TSetupF::AddCaption(MenuCaption caption, const QString& text, int top) {
    auto* label = new CaptionLabel(text, ml);
    // Object names are the enum value plus two, so a value of 0 gives "a2".
    label->setObjectName(QStringLiteral("a%1").arg(static_cast<int>(caption) + 2));
    label->setGeometry(kCaptionLeft, top, kCaptionSize.Width, kCaptionSize.Height);
    label->setFont(CaptionFont());
    SetTextColor(*label, ToQColor(kCaptionRest));
    connect(label, &CaptionLabel::PointerEntered, this,
            [this, caption] { launcher_.a2MouseEnter(caption); });
    connect(label, &CaptionLabel::PointerLeft, this,
            [this, caption] { launcher_.a2MouseLeave(caption); });
    connect(label, &CaptionLabel::ButtonPressed, this,
            [this, caption] { launcher_.a4MouseDown(caption); });
    connect(label, &CaptionLabel::ButtonReleased, this,
            [this, caption] { launcher_.a4MouseUp(caption); });
    captions_[static_cast<std::size_t>(caption)] = label;
    return label;
}

CaptionLabel* TSetupF::Caption(MenuCaption caption) const noexcept {
    return captions_[static_cast<std::size_t>(caption)];
}

void TSetupF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    launcher_.FormShow();
}

void TSetupF::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    KeepFrameInPlace();
}

void TSetupF::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // While settling after ResizeWindow has set a frame size, a resize is reported as framing;
    // otherwise as an ordinary resize.
    if (Settling() && frameSize_) {
        launcher_.FormFramed();
    } else {
        launcher_.FormResize();
    }
    KeepFrameInPlace();
}

void TSetupF::StartSettling() {
    // Restarting the clock makes the period run 2000 ms from the latest move or resize.
    placedAt_.start();
    settleTimer_.start();
}

bool TSetupF::Settling() const {
    return placedAt_.isValid() && placedAt_.elapsed() < kSettleMs;
}

void TSetupF::KeepFrameInPlace() {
    if (!Settling() || !isVisible() || fitQueued_) {
        return;
    }
    const QRect frame = frameGeometry();
    // Done when the frame sits at framePosition_ and, once a size was given, has frameSize_;
    // before ResizeWindow only the place is kept.
    if (frame.topLeft() == framePosition_ && (!frameSize_ || frame.size() == *frameSize_)) {
        return;
    }
    // Not from inside the window system's event: the fit's own events come back here.
    fitQueued_ = true;
    // The flag folds all moves and resizes before the next event-loop turn into one fit; it is
    // cleared before fitting so the fit's own events can queue another if the frame is still off.
    QTimer::singleShot(0, this, [this] {
        fitQueued_ = false;
        FitFrame();
    });
}

void TSetupF::FitFrame() {
    if (frameSize_) {
        resize(InnerSize(*frameSize_, frameGeometry(), geometry()));
    }
    move(framePosition_);  // a window's position is its frame's
}

void TSetupF::closeEvent(QCloseEvent* event) {
    // A refusal keeps the window open and Timer1 running; only an accepted close stops the timer
    // and emits Closed.
    if (!SetupLauncher::FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    Timer1.stop();
    Q_EMIT Closed();
}

void TSetupF::MoveWindow(Point topLeft) {
    framePosition_ = QPoint(topLeft.X, topLeft.Y);
    StartSettling();
    move(framePosition_);
    // Tested with the frame's present size at the new place: on a 1920x1080 screen a 400x300 frame
    // at (2000, 100) overlaps nothing and hides the window, and a later (100, 100) shows it again.
    // Only a window hidden here is shown again.
    const bool onScreen = OnAnyScreen(QRect(framePosition_, frameGeometry().size()));
    if (!onScreen && isVisible()) {
        hiddenOffScreen_ = true;
        hide();
    } else if (onScreen && hiddenOffScreen_) {
        hiddenOffScreen_ = false;
        show();
    }
}
void TSetupF::ResizeWindow(Size size) {
    frameSize_ = QSize(size.Width, size.Height);
    StartSettling();
    // Fitted at once, not queued; later margin changes are caught by the settle checks.
    FitFrame();
}
Size TSetupF::WindowSize() const {
    return {width(), height()};
}

Size TSetupF::ScreenSize() const {
    const QSize size = screen()->geometry().size();
    return {size.width(), size.height()};
}

void TSetupF::PlaceBanner(Point topLeft) {
    bl->move(topLeft.X, topLeft.Y);
}
void TSetupF::PlacePicture(Point topLeft) {
    il->move(topLeft.X, topLeft.Y);
}
void TSetupF::PlaceMenu(Point topLeft) {
    ml->move(topLeft.X, topLeft.Y);
}

void TSetupF::ShowBanner() {
    bl->show();
    bl->raise();
}

void TSetupF::SetCaptionColour(MenuCaption caption, Color colour) {
    SetTextColor(*Caption(caption), ToQColor(colour));
}

void TSetupF::ShowMessage(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageTitle), ToQString(text),
                    QMessageBox::Ok, this);
    // exec blocks until OK; since CaptionLabel emits Clicked before ButtonReleased, the box
    // returns before the caption's release is handled.
    box.exec();
}

void TSetupF::CloseWindow() {
    // Goes through closeEvent, where FormCloseQuery can still refuse.
    close();
}

}  // namespace volt::setup
