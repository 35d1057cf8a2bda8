#pragma once
// The main window's commands, menus, toolbar and rights as data: the dispatcher, the main window,
// the demo window and the rights all read these tables, and tests check them directly.
#include <QString>
#include <span>

// How a command shows its window.
enum class WindowKind {
    None,    // no window (sign-in steps, exit, compaction ...)
    Child,   // a working window, maximised inside the main window
    Modal,   // a dialog over the main window; the command returns when it closes
    Separate // a top-level window beside the main window (the demo window)
};

struct CommandInfo {
    int number;
    const char *menuItem;
    const char *toolbarKey; // "" when no toolbar button runs it
    int right;              // position in the rights string, 0 for none
    bool needsAdministrator;
    bool closesWorkingWindows;
    WindowKind kind;
    const char *window;     // "" when the command opens no window of the window table
};

// Commands 1 to 47 except 31; nullptr for any other number.
const CommandInfo *FindCommand(int number);
std::span<const CommandInfo> Commands();

// The eighteen working windows, in the order UnloadForms closes them.
std::span<const char *const> WorkingWindows();

struct MenuEntry {
    const char *name;
    const char *designCaption; // "-" for a separator
    const char *shortcut;      // "" for none
    int textId;                // 0: keeps its design caption
    int command;               // 0 for menu titles and separators
    bool title;                // a menu of the menu bar
};
// The main window's menu bar, in order.
std::span<const MenuEntry> MainMenu();
const MenuEntry *FindMenuEntry(const QString &name);

enum class ButtonRule { Separator, Right, SignedOut, SignedIn, Always };
struct ToolButtonInfo {
    int position;
    const char *key;
    const char *designCaption;
    int textId;
    int command;
    ButtonRule rule;
    int right;
};
std::span<const ToolButtonInfo> Toolbar();
// The command of a toolbar key, compared exactly; 0 for any other key.
int ToolbarCommand(const QString &key);

// Caption texts of the label command and its toolbar button for a BarCodeKind value.
int PrintBarCodeMenuText(const QString &barCodeKind);
int PrintBarCodeButtonText(const QString &barCodeKind);

struct RightInfo {
    int position;
    const char *name;
    const char *menuItem; // "" for positions 34 and 35
    int command;
};
inline constexpr int RightCount = 35;
inline constexpr int MenuRightCount = 33;
std::span<const RightInfo> Rights();

// The demo window's menu: the main menu without the items that have no demonstration; an item
// with a page shows it, titles, MNU_DB_Exit, MNU_HELP_WebLink and MNU_FirstUse stay enabled.
bool InDemoMenu(const QString &item);
QString DemoPageOf(const QString &item); // "" for an item without a page
// The demo menu keeps the main menu's shortcuts, except that its inventory item takes Ctrl+V.
QString DemoShortcutOf(const MenuEntry &entry);
