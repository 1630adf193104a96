/*
 * Builds the top panel's plain widgets, each a child of the given parent and placed by absolute
 * geometry through PlaceAt. MakeGroupFrame places a raised frame and, for a group with a title,
 * adds its strip through MakeTitle; MakeTextBox makes ReadoutBox labels, so the accessibility
 * factory serves them too.
 */
#include "ui/monitor/panel_parts.h"

#include <QFrame>
#include <QLabel>
#include <QString>

#include "monitor/top_panel_layout.h"
#include "ui/monitor/readout_accessibility.h"

namespace volt {

namespace {

// A pixel size rather than a point size, so the title's height does not follow the screen's DPI
// setting.
constexpr int kTitlePixels = 10;

}  // namespace

QString NameOf(std::string_view name) {
    // Each byte becomes one character, and the size is passed along, so the view need not end in a
    // null.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void PlaceAt(QWidget& widget, const Rect& bounds) {
    widget.setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

QFrame* MakeGroupFrame(QWidget& parent, const PanelGroup& group) {
    auto* frame = new QFrame(&parent);
    frame->setObjectName(NameOf(group.Name));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PlaceAt(*frame, group.Bounds);
    // A TitleIndex of 0 means no title. The strip is found from the extent alone because the title
    // panel is placed in the frame's own coordinates.
    if (group.TitleIndex != 0) {
        MakeTitle(*frame, group.TitleIndex, group.Title, TitleStripRect(group.Bounds.Extent()));
    }
    return frame;
}

QLabel* MakeTitle(QWidget& parent, int index, std::string_view text, const Rect& strip) {
    auto* panel = new QFrame(&parent);
    // Index 3, for example, gives the panel "ttl3p" and the label "tl3".
    panel->setObjectName(QStringLiteral("ttl%1p").arg(index));
    PlaceAt(*panel, strip);
    auto* title = new QLabel(NameOf(text), panel);
    title->setObjectName(QStringLiteral("tl%1").arg(index));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(kTitlePixels);
    font.setBold(true);
    title->setFont(font);
    title->setGeometry(0, 0, strip.Width, strip.Height);
    return title;
}

QLabel* MakeTextBox(QWidget& parent, std::string_view name, const Rect& bounds, int pixels) {
    auto* box = new ReadoutBox(&parent);
    box->setObjectName(NameOf(name));
    box->setAlignment(Qt::AlignCenter);
    QFont font = box->font();
    font.setPixelSize(pixels);
    font.setBold(true);
    box->setFont(font);
    PlaceAt(*box, bounds);
    return box;
}

}  // namespace volt
