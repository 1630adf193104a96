#include "ui/appearance/about_window.h"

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
