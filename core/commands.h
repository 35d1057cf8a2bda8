#pragma once
// The main window's commands, menus, toolbar and rights as data: the dispatcher, the main window,
// the demo window and the rights all read these tables, and tests check them directly.
#include <QString>
#include <span>

// The main window's commands, numbered as the menus and DoIt number them.
enum class Command {
    None = 0, // no command (menu titles, separators, unknown toolbar keys)
    LogIn = 1,
    LogOut = 2,
    CompactDB = 3,
    Backup = 4,
    Restore = 5,
    Exit = 6,
    ProductIn = 7,
    ProductOut = 8,
    ProductScrap = 9,
    PO = 10,
    CancelIn = 11,
    CancelOut = 12,
    CancelScrap = 13,
    QueryInventory = 14,
    QueryIn = 15,
    QueryOut = 16,
    QueryScrap = 17,
    QueryAll = 18,
    QueryTip = 19,
    SetProduct = 20,
    SetUnit = 21,
    SetManufactory = 22,
    SetStorageCondition = 23,
    SetCategory = 24,
    SetSupplier = 25,
    SetLocation = 26,
    SetDepartment = 27,
    SetHandling = 28,
    SetUser = 29,
    SetCompany = 30,
    ChangePSW = 32,
    Calculator = 33,
    NoteBook = 34,
    Option = 35,
    AppPath = 36,
    AutoBKPath = 37,
    HelpTopic = 38,
    About = 39,
    WebLink = 40,
    QueryCancel = 41,
    SetFridge = 42,
    Demo = 43,
    PrintBarCode = 44,
    CheckNew = 45,
    ChangeInvoiceNumber = 46,
    ProductInFromPO = 47,
};

// How a command shows its window.
enum class WindowKind {
    None,    // no window (sign-in steps, exit, compaction ...)
    Child,   // a working window, maximised inside the main window
    Modal,   // a dialog over the main window; the command returns when it closes
    Separate // a top-level window beside the main window (the demo window)
};

struct CommandInfo {
    Command command;
    const char *menuItem;
    const char *toolbarKey; // "" when no toolbar button runs it
    int right;              // position in the rights string, 0 for none
    bool needsAdministrator;
    bool closesWorkingWindows;
    WindowKind kind;
    const char *window;     // "" when the command opens no window of the window table
};

// Commands 1 to 47 except 31; nullptr for any other.
const CommandInfo *FindCommand(Command command);
std::span<const CommandInfo> Commands();

// The eighteen working windows, in the order UnloadForms closes them.
std::span<const char *const> WorkingWindows();

struct MenuEntry {
    const char *name;
    const char *designCaption; // "-" for a separator
    const char *shortcut;      // "" for none
    int textId;                // 0: keeps its design caption
    Command command;           // None for menu titles and separators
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
    Command command;
    ButtonRule rule;
    int right;
};
std::span<const ToolButtonInfo> Toolbar();
// The command of a toolbar key, compared exactly; None for any other key.
Command ToolbarCommand(const QString &key);

// Caption texts of the label command and its toolbar button for a BarCodeKind value.
int PrintBarCodeMenuText(const QString &barCodeKind);
int PrintBarCodeButtonText(const QString &barCodeKind);

struct RightInfo {
    int position;
    const char *name;
    const char *menuItem; // "" for positions 34 and 35
    Command command;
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
