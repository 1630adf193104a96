#include "ui/appearance/about_window.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "ui/appearance/window_placement.h"
#include "ui/common/widget_colors.h"

namespace volt {
namespace {

constexpr QSize kClientSize{364, 162};
// The picture at its own size, moved so that the window shows its columns 104..467 and rows
// 64..225.
constexpr QRect kPictureRect{-104, -64, 598, 300};
const QColor kSilver{192, 192, 192};
// Below the picture's yellow rule, over the part where its curve runs out: the version and the
// licence, in the picture's own navy and light text.
constexpr QRect kVersionRect{0, 136, 364, 26};
const QColor kVersionBackground{0x05, 0x12, 0x45};
const QColor kVersionText{0xc8, 0xd2, 0xf0};
constexpr int kVersionIndent = 16;  // pixels, under the picture's left text edge
constexpr int kVersionPixels = 11;

}  // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(kClientSize);
    SetBackgroundColor(*this, kSilver);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/about/about_picture.png")));
    Image1->setGeometry(kPictureRect);
    // A click on the picture is a click on the window.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    lbVersion = new QLabel(AboutVersionText(), this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setGeometry(kVersionRect);
    lbVersion->setIndent(kVersionIndent);
    lbVersion->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = lbVersion->font();
    font.setPixelSize(kVersionPixels);
    lbVersion->setFont(font);
    SetBackgroundColor(*lbVersion, kVersionBackground);
    SetTextColor(*lbVersion, kVersionText);
    lbVersion->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString AboutVersionText() {
    return QStringLiteral("Version " VOLT_VERSION "  \u00b7  Licence " VOLT_LICENSE);
}

void TAboutForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        CentreOnParent(*this);
    }
}

void TAboutForm::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) {
        close();
    }
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    close();
}

}  // namespace volt
