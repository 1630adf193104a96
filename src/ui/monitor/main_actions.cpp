// The main window's toolbar and menus, the enabling of the graph commands, and the view and
// window commands that act on the active graph window.

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "graph/view_commands.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/document_area.h"
#include "ui/monitor/folder_in_file_manager.h"
#include "ui/monitor/main_window.h"
#include "ui/monitor/toolbar_icons.h"

namespace volt {
namespace {

// Every toolbar icon is drawn at 24 by 24 pixels; CreateToolBar applies this size to the whole
// bar.
constexpr QSize kToolIconSize{24, 24};

// The owner becomes the action's Qt parent and deletes it, and the object name lets the action be
// found by name.
QAction* MakeAction(QObject* owner, const char* name, const char* text) {
    auto* action = new QAction(QString::fromLatin1(text), owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace

// Makes every action with its shortcut and its connection; CreateMenus and CreateToolBar only
// place the pointers set here, so this must run before them.
void Tmf::CreateActions() {
    // A toolbar action's hint serves as both its text and its tooltip, and its picture comes from
    // ToolIcon.
    const auto tool = [this](const char* name, const char* hint, ToolPicture picture) {
        QAction* action = MakeAction(this, name, hint);
        action->setToolTip(QString::fromLatin1(hint));
        action->setIcon(ToolIcon(picture));
        return action;
    };
    ToolButton1 = tool("ToolButton1", "New", ToolPicture::New);
    btnOpen = tool("btnOpen", "Open", ToolPicture::Open);
    btnSave = tool("btnSave", "Save", ToolPicture::Save);
    btnText = tool("btnText", "Export CSV", ToolPicture::ExportCsv);
    btnExcel = tool("btnExcel", "Excel", ToolPicture::Excel);
    btnPrint = tool("btnPrint", "Print", ToolPicture::Print);
    btnImage = tool("btnImage", "BMP to clipboard", ToolPicture::CopyBitmap);
    btnImageSave = tool("btnImageSave", "BMP to file", ToolPicture::SaveBitmap);
    btnTitleEdit = tool("btnTitleEdit", "Title Edit", ToolPicture::TitleEdit);
    btnCascade = tool("btnCascade", "Cascade", ToolPicture::Cascade);
    btnTile = tool("btnTile", "Tile", ToolPicture::Tile);
    btnVoltage = tool("btnVoltage", "Voltage", ToolPicture::VoltageOn);
    btnCurrent = tool("btnCurrent", "Current", ToolPicture::CurrentOn);
    btnCapacity = tool("btnCapacity", "Capacity", ToolPicture::CapacityOn);
    btnTemperature = tool("btnTemperature", "Temperature", ToolPicture::TemperatureOn);
    btnDigital = tool("btnDigital", "Analog", ToolPicture::AnalogOff);
    btnCursor = tool("btnCursor", "CrossCursor", ToolPicture::CursorOff);
    // Hidden actions stay created and connected, and EnableGraphCommands still switches btnExcel
    // and btnDigital along with the rest.
    ToolButton1->setVisible(false);
    btnExcel->setVisible(false);
    btnDigital->setVisible(false);

    mopen = MakeAction(this, "mopen", "Open");
    msave = MakeAction(this, "msave", "Save");
    mexport = MakeAction(this, "mexport", "Save To CSV");
    mprint = MakeAction(this, "mprint", "Print");
    mexit = MakeAction(this, "mexit", "Exit");
    mclipboard = MakeAction(this, "mclipboard", "Copy to Clipboard");
    mbmp = MakeAction(this, "mbmp", "Save to Bitmap file");
    mtitle = MakeAction(this, "mtitle", "Title Edit");
    mcascade = MakeAction(this, "mcascade", "Cascade");
    mtile = MakeAction(this, "mtile", "Tile");
    mindividual = MakeAction(this, "mindividual", "Individual Cell");
    mvoltage = MakeAction(this, "mvoltage", "Voltage");
    mcurrent = MakeAction(this, "mcurrent", "Current");
    mcapacity = MakeAction(this, "mcapacity", "Capacity");
    mtemperature = MakeAction(this, "mtemperature", "Temperature");
    mcursor = MakeAction(this, "mcursor", "Cursor");
    mabout = MakeAction(this, "mabout", "About");
    muserguid = MakeAction(this, "muserguid", "User Guide");
    mlibrary = MakeAction(this, "mlibrary", "Run Library...");
    // Only the Graph menu's view items are checkable: ShowViewButtons sets their marks, while the
    // toolbar view buttons show their state through their icons.
    for (QAction* check : {mvoltage, mcurrent, mcapacity, mtemperature, mcursor}) {
        check->setCheckable(true);
    }
    // The keys every desktop program gives these commands; the menus show them.
    const std::array<std::pair<QAction*, QKeySequence>, 8> shortcuts = {{
        {mopen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {msave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {mprint, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {mexport, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {mclipboard, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {mexit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {muserguid, QKeySequence(Qt::Key_F1)},
        {mlibrary, QKeySequence(Qt::CTRL | Qt::Key_L)},
    }};
    // Each shortcut belongs to its menu action, so pressing it runs the same handler as the menu
    // item; IsCommandShortcut recognises these keys.
    for (const auto& [action, keys] : shortcuts) {
        action->setShortcut(keys);
    }

    // With this as the context object, each connection ends when the main window is destroyed. The
    // handler may be a member function or a lambda, and triggered's checked argument is dropped
    // because neither takes it.
    const auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, handler);
    };
    // The new graph window is not used any further here.
    on(ToolButton1, [this] { static_cast<void>(CreateGraphWindow()); });
    on(btnOpen, &Tmf::btnOpenClick);
    on(mopen, &Tmf::btnOpenClick);
    on(btnSave, &Tmf::btnSaveClick);
    on(msave, &Tmf::btnSaveClick);
    on(btnText, &Tmf::btnTextClick);
    on(mexport, &Tmf::btnTextClick);
    on(btnExcel, &Tmf::btnTitleEditClick);
    on(btnTitleEdit, &Tmf::btnTitleEditClick);
    on(mtitle, &Tmf::btnTitleEditClick);
    on(btnCascade, &Tmf::btnCascadeClick);
    on(mcascade, &Tmf::btnCascadeClick);
    on(btnTile, &Tmf::btnTileClick);
    on(mtile, &Tmf::btnTileClick);
    // Exit goes through QWidget::close, so the main window gets a close event as for any other
    // close.
    on(mexit, &Tmf::close);
    on(mindividual, &Tmf::mindividualClick);
    on(mabout, &Tmf::maboutClick);
    on(muserguid, &Tmf::muserguidClick);
    on(mlibrary, &Tmf::mlibraryClick);
    on(btnPrint, &Tmf::btnPrintClick);
    on(mprint, &Tmf::btnPrintClick);
    on(btnImage, &Tmf::btnImageClick);
    on(mclipboard, &Tmf::btnImageClick);
    on(btnImageSave, &Tmf::btnImageSaveClick);
    on(mbmp, &Tmf::btnImageSaveClick);
    // Toolbar buttons and menu items share the view commands; the toolbar also has Digital, which
    // has no menu item.
    const std::array<std::pair<QAction*, ViewCommand>, 6> views = {{
        {btnVoltage, ViewCommand::Voltage},
        {btnCurrent, ViewCommand::Current},
        {btnCapacity, ViewCommand::Capacity},
        {btnTemperature, ViewCommand::Temperature},
        {btnDigital, ViewCommand::Digital},
        {btnCursor, ViewCommand::Cursor},
    }};
    for (const auto& [action, command] : views) {
        // The init-capture copies the command into the lambda, since the binding names an element
        // of a local array that is gone once this method returns.
        on(action, [this, command = command] { RunView(command); });
    }
    const std::array<std::pair<QAction*, ViewCommand>, 5> menuViews = {{
        {mvoltage, ViewCommand::Voltage},
        {mcurrent, ViewCommand::Current},
        {mcapacity, ViewCommand::Capacity},
        {mtemperature, ViewCommand::Temperature},
        {mcursor, ViewCommand::Cursor},
    }};
    for (const auto& [action, command] : menuViews) {
        // The button's command, then the view buttons once more for the active window.
        on(action, [this, command = command] {
            RunView(command);
            if (TTMDIForm* form = ActiveForm()) {
                ShowViewButtons(UpdateViewButtons(form->Model().Document()));
            }
        });
    }
}

// Requires CreateActions to have run, and mdi_ to exist for the Window menu's window list.
void Tmf::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(mopen);
    file->addAction(msave);
    file->addSeparator();
    file->addAction(mexport);
    file->addAction(mprint);
    file->addSeparator();
    file->addAction(mexit);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->addAction(mclipboard);
    edit->addAction(mbmp);
    edit->addSeparator();
    edit->addAction(mtitle);
    QMenu* window = menuBar()->addMenu(QStringLiteral("Window"));
    window->setObjectName(QStringLiteral("WindowMenu"));
    window->addAction(mcascade);
    window->addAction(mtile);
    window->addSeparator();
    window->addAction(mindividual);
    new WindowListMenu(*mdi_, *window);
    QMenu* graph = menuBar()->addMenu(QStringLiteral("Graph"));
    graph->addAction(mvoltage);
    graph->addAction(mcurrent);
    graph->addAction(mcapacity);
    graph->addAction(mtemperature);
    graph->addSeparator();
    graph->addAction(mcursor);
    // Beyond the design's menus: the run library.
    QMenu* library = menuBar()->addMenu(QStringLiteral("Library"));
    library->addAction(mlibrary);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(mabout);
    help->addAction(muserguid);
    // Where the runs and the data files are, in the desktop's file manager.
    QAction* dataFolder = MakeAction(this, "mdatafolder", "Open Data Folder");
    connect(dataFolder, &QAction::triggered, this,
            [this] { ShowFolderInFileManager(*this, DataFolder()); });
    help->addAction(dataFolder);
}

void Tmf::CreateToolBar() {
    // The readout strip sits above the toolbar, so the toolbar lives in the central area.
    auto* bar = new QToolBar(QStringLiteral("Tools"), centralWidget());
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    // Applies the 24-pixel icon size to every action on the bar.
    bar->setIconSize(kToolIconSize);
    bar->addActions({ToolButton1, btnOpen, btnSave, btnText, btnExcel});
    bar->addSeparator();
    bar->addActions({btnPrint, btnImage, btnImageSave});
    bar->addSeparator();
    bar->addActions({btnTitleEdit, btnCascade, btnTile});
    bar->addSeparator();
    bar->addActions({btnVoltage, btnCurrent, btnCapacity, btnTemperature, btnDigital, btnCursor});
    // Index 1 puts the bar right after the first item of the central area's vertical layout; with
    // no layout, or a layout of another type, the bar is placed in no layout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(centralWidget()->layout())) {
        layout->insertWidget(1, bar);
    }
}

// Each command that needs an open graph window is switched here. New, Open, Exit, About, User
// Guide, Run Library and Open Data Folder stay as they are.
void Tmf::EnableGraphCommands(bool enabled) {
    for (QAction* action :
         {btnSave,        btnText,    btnExcel,  btnPrint,     btnImage,   btnImageSave,
          btnTitleEdit,   btnCascade, btnTile,   btnVoltage,   btnCurrent, btnCapacity,
          btnTemperature, btnDigital, btnCursor, msave,        mexport,    mprint,
          mclipboard,     mbmp,       mtitle,    mcascade,     mtile,      mindividual,
          mvoltage,       mcurrent,   mcapacity, mtemperature, mcursor}) {
        action->setEnabled(enabled);
    }
}

// Toolbar view buttons get icons from the state and menu items get check marks; Digital has only a
// button, so only its icon changes.
void Tmf::ShowViewButtons(const ViewButtons& buttons) {
    btnVoltage->setIcon(ViewButtonIcon(buttons.VoltageImage));
    btnCurrent->setIcon(ViewButtonIcon(buttons.CurrentImage));
    btnCapacity->setIcon(ViewButtonIcon(buttons.CapacityImage));
    btnTemperature->setIcon(ViewButtonIcon(buttons.TemperatureImage));
    btnCursor->setIcon(ViewButtonIcon(buttons.CursorImage));
    btnDigital->setIcon(ViewButtonIcon(buttons.DigitalImage));
    mvoltage->setChecked(buttons.VoltageChecked);
    mcurrent->setChecked(buttons.CurrentChecked);
    mcapacity->setChecked(buttons.CapacityChecked);
    mtemperature->setChecked(buttons.TemperatureChecked);
    mcursor->setChecked(buttons.CursorChecked);
}

// With no active window a null model is passed. RefreshChart is reached only when buttons come
// back, so a result is expected only when a window was active.
void Tmf::RunView(ViewCommand command) {
    TTMDIForm* form = ActiveForm();
    const std::optional<ViewButtons> buttons =
        RunViewCommand(form != nullptr ? &form->Model() : nullptr, command);
    if (!buttons) {
        return;
    }
    ShowViewButtons(*buttons);
    form->RefreshChart();
}

// With no graph window open, Cascade does nothing.
void Tmf::btnCascadeClick() {
    if (GraphWindowCount() > 0) {
        CascadeSubWindows(*mdi_);
    }
}

// Tile likewise ignores an empty area.
void Tmf::btnTileClick() {
    // Tile horizontally: one above the other, each across the full width.
    if (GraphWindowCount() > 0) {
        TileSubWindows(*mdi_);
    }
}

// Reports whether the key press equals the whole shortcut of any action among all the window's
// descendants. A key that is only the first part of a longer sequence counts as no match.
bool Tmf::IsCommandShortcut(const QKeyEvent& event) const {
    const QKeySequence pressed(event.keyCombination());
    const QList<QAction*> actions = findChildren<QAction*>();
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* action) {
        return action->shortcut().matches(pressed) == QKeySequence::ExactMatch;
    });
}

// The title editor belongs to the graph window; without an active window nothing happens.
void Tmf::btnTitleEditClick() {
    if (TTMDIForm* form = ActiveForm()) {
        form->btnTitleEditClick();
    }
}

}  // namespace volt
