// Where the main window opens and what it remembers of it: the place and size it had when it
// was closed, and whether it was maximised, in "Window.ini" among the data files; always wholly
// on the screen it opens on (monitor/main_window_fit decides).

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <cstdint>
#include <span>

#include "common/file_replace.h"
#include "common/regular_file.h"
#include "monitor/main_window_fit.h"
#include "ui/monitor/main_window.h"

namespace volt {
namespace {

constexpr Size kMainWindowDesign{1023, 766};
// What a window manager's frame usually adds, until the window's own is known.
constexpr FrameMargins kAssumedFrame{4, 28, 4, 4};
constexpr std::size_t kMaxPlaceFileBytes = 4096;  // a longer file is none of ours
constexpr qint64 kFramingMs = 2000;               // a window manager frames a new window by then

Rect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect ToQRect(const Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

const QScreen* ScreenFor(const std::optional<MainWindowPlace>& place) {
    if (place) {
        if (const QScreen* screen = QGuiApplication::screenAt(ToQRect(place->Inner).center())) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

}  // namespace

void Tmf::PlaceOnScreen() {
    const std::optional<std::string> text =
        ReadRegularFile(applicationDirectory_ / kWindowPlaceFile, kMaxPlaceFileBytes);
    const std::optional<MainWindowPlace> place = text ? ParseMainWindowPlace(*text) : std::nullopt;
    const QScreen* screen = ScreenFor(place);
    if (screen == nullptr) {
        resize(kMainWindowDesign.Width, kMainWindowDesign.Height);
        return;
    }
    const std::optional<Rect> remembered = place ? std::optional<Rect>(place->Inner) : std::nullopt;
    setGeometry(ToQRect(FitMainWindow(ToRect(screen->availableGeometry()), kAssumedFrame,
                                      kMainWindowDesign, remembered)));
    if (place && place->Maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void Tmf::KeepFrameOnScreen() {
    // Only while a window manager frames and places the new window; later the user moves it.
    if (!framing_.isValid() || framing_.elapsed() > kFramingMs ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        return;
    }
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QScreen* screen = this->screen();
    if (outer == inner || screen == nullptr) {
        return;  // no frame yet: the next move or resize tells it
    }
    const FrameMargins frame{inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    const QRect fitted = ToQRect(FitMainWindow(ToRect(screen->availableGeometry()), frame,
                                               kMainWindowDesign, ToRect(inner)));
    if (fitted != inner) {
        setGeometry(fitted);
    }
}

void Tmf::SaveWindowPlace() const {
    const MainWindowPlace place{ToRect(normalGeometry()), isMaximized()};
    const std::string text = MainWindowPlaceText(place);
    const std::filesystem::path path = applicationDirectory_ / kWindowPlaceFile;
    if (const std::optional<std::string> error = ReplaceFileContents(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
        // The program is ending; the next start opens at the default place.
        qWarning().noquote() << QString::fromStdString(path.string()) << ":"
                             << QString::fromStdString(*error);
    }
}

}  // namespace volt
