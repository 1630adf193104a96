#include "ui/appearance/user_guide_window.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace volt {
namespace {

constexpr QSize kDesignSize{857, 656};

}  // namespace

QString HomePage() {
    return QStringLiteral(VOLT_HOME_PAGE);
}

TUserGuidForm::TUserGuidForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TUserGuidForm"));
    setWindowTitle(QStringLiteral("UserGuid"));
    resize(kDesignSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    HTML = new QTextBrowser(this);
    HTML->setObjectName(QStringLiteral("HTML"));
    // Pages of the guide open here; a link out of it opens in the user's web browser.
    HTML->setOpenExternalLinks(true);
    layout->addWidget(HTML);
}

void TUserGuidForm::ShowUserGuide(const std::optional<std::filesystem::path>& guide) {
    if (!guide) {
        QDesktopServices::openUrl(QUrl(HomePage()));
        return;
    }
    const QUrl page = QUrl::fromLocalFile(QString::fromStdString(guide->string()));
    // Every choice loads the page afresh, also when it is the one already shown.
    if (HTML->source() == page) {
        HTML->reload();
    } else {
        HTML->setSource(page);
    }
    showMaximized();
    raise();
    activateWindow();
}

}  // namespace volt
