#pragma once
// TUserGuidForm, the user guide window (caption "UserGuid"): the HTML guide that the main window
// found (monitor/application_directory), in a browser (HTML) that fills the window. Without the
// guide, the project's home page opens in the user's own web browser instead, and this window stays
// hidden.

#include <QWidget>
#include <filesystem>
#include <optional>

class QTextBrowser;

namespace volt {

// The project's home page; the build takes it from the project's one definition.
[[nodiscard]] QString HomePage();

class TUserGuidForm final : public QWidget {
    Q_OBJECT

  public:
    explicit TUserGuidForm(QWidget* parent = nullptr);

    // "User Guide": loads the guide's page again and shows the window maximised and in front, or
    // opens the home page when there is no guide.
    void ShowUserGuide(const std::optional<std::filesystem::path>& guide);

  private:
    QTextBrowser* HTML = nullptr;
};

}  // namespace volt
