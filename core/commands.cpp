/*
 * Holds the program's commands, main menu, toolbar and user rights as constant tables, with
 * lookups over them. A command value links them: menu items and toolbar buttons carry one, and
 * FindCommand leads from it to the row with its right number and window. Right numbers, menu names
 * and toolbar keys are repeated from table to table, so a change to one has to be made wherever it
 * recurs. The last functions vary this data: label texts by bar code kind, and the items, pages
 * and shortcuts of the demo menu.
 */
#include "core/commands.h"

#include <QHash>
#include <QStringList>
#include <array>

namespace {

using K = WindowKind;
using C = Command;

// Each row gives the command, its menu name, its toolbar key if it has one, its right number or 0
// for none, two flags, the kind of window and the window's name. QueryIn, for example, goes with
// MNU_QUERY_In, key QIn, right 13 and the child window FrmQIn. PrintBarCode is a child window
// without a name here, so whoever opens it cannot take the name from this row. The size is fixed
// at 46: a further row does not compile until the number is raised.
constexpr std::array<CommandInfo, 46> kCommands{{
    {C::LogIn, "MNU_DB_LogIn", "Login", 0, false, true, K::None, ""},
    {C::LogOut, "MNU_DB_LogOut", "LogOut", 0, false, true, K::None, ""},
    {C::CompactDB, "MNU_DB_CompactDB", "", 1, false, false, K::None, ""},
    {C::Backup, "MNU_DB_Backup", "", 2, false, false, K::None, ""},
    {C::Restore, "MNU_DB_Restore", "", 3, false, true, K::None, ""},
    {C::Exit, "MNU_DB_Exit", "Exit", 0, false, false, K::None, ""},
    {C::ProductIn, "MNU_DO_ProductIn", "ProductIn", 4, false, true, K::Child, "FrmProductIn"},
    {C::ProductOut, "MNU_DO_ProductOut", "ProductOut", 6, false, true, K::Child, "FrmProductOut"},
    {C::ProductScrap, "MNU_DO_ProductScrap", "ProductScrap", 7, false, true, K::Child, "FrmProductScrap"},
    {C::PO, "MNU_DO_PO", "PO", 8, false, true, K::Child, "FrmProductPO"},
    {C::CancelIn, "MNU_DO_CancelIn", "", 9, false, true, K::Child, "FrmCancelIn"},
    {C::CancelOut, "MNU_DO_CancelOut", "", 10, false, true, K::Child, "FrmCancelOut"},
    {C::CancelScrap, "MNU_DO_CancelScrap", "", 11, false, true, K::Child, "FrmCancelScrap"},
    {C::QueryInventory, "MNU_QUERY_Inventory", "QInventory", 12, false, true, K::Child, "FrmQInventory"},
    {C::QueryIn, "MNU_QUERY_In", "QIn", 13, false, true, K::Child, "FrmQIn"},
    {C::QueryOut, "MNU_QUERY_Out", "QOut", 14, false, true, K::Child, "FrmQOut"},
    {C::QueryScrap, "MNU_QUERY_Scrap", "QScrap", 15, false, true, K::Child, "FrmQScrap"},
    {C::QueryAll, "MNU_QUERY_All", "", 17, false, true, K::Child, "FrmQAll"},
    {C::QueryTip, "MNU_QUERY_Tip", "", 18, false, false, K::Modal, "FrmQTip"},
    {C::SetProduct, "MNU_SET_Product", "SetProduct", 19, false, false, K::Child, "FrmSetProduct"},
    {C::SetUnit, "MNU_SET_Unit", "", 20, false, false, K::Modal, "FrmSetUnit"},
    {C::SetManufactory, "MNU_SET_Manufactory", "", 21, false, false, K::Modal, "FrmSetManufacturer"},
    {C::SetStorageCondition, "MNU_SET_StorageCondition", "", 22, false, false, K::Modal, "FrmSetStorageCondition"},
    {C::SetCategory, "MNU_SET_Category", "", 23, false, false, K::Modal, "FrmSetCategory"},
    {C::SetSupplier, "MNU_SET_Supplier", "", 24, false, false, K::Modal, "FrmSetSupplier"},
    {C::SetLocation, "MNU_SET_Location", "", 25, false, false, K::Modal, "FrmSetLocation"},
    {C::SetDepartment, "MNU_SET_Department", "", 26, false, false, K::Modal, "FrmSetDepartment"},
    {C::SetHandling, "MNU_SET_Handling", "", 27, false, false, K::Modal, "FrmSetHandling"},
    {C::SetUser, "MNU_SET_User", "", 28, true, true, K::Modal, "FrmSetUser"},
    {C::SetCompany, "MNU_SET_Company", "", 29, true, false, K::Modal, "FrmSetCompany"},
    {C::ChangePSW, "MNU_TOOL_ChangePSW", "", 0, false, false, K::Modal, "FrmChangePSW"},
    {C::Calculator, "MNU_TOOL_Calculator", "", 0, false, false, K::None, ""},
    {C::NoteBook, "MNU_TOOL_NoteBook", "", 0, false, false, K::None, ""},
    {C::Option, "MNU_TOOL_Option", "", 31, false, true, K::Modal, "FrmOptions"},
    {C::AppPath, "MNU_TOOL_AppPath", "", 0, false, false, K::None, ""},
    {C::AutoBKPath, "MNU_TOOL_AutoBKPath", "", 0, false, false, K::None, ""},
    {C::HelpTopic, "MNU_HELP_Topic", "Help", 0, false, false, K::None, ""},
    {C::About, "MNU_HELP_About", "About", 0, false, false, K::Modal, "FrmAbout"},
    {C::WebLink, "MNU_HELP_WebLink", "", 0, false, false, K::None, ""},
    {C::QueryCancel, "MNU_QUERY_Cancel", "", 16, false, true, K::Child, "FrmQCancel"},
    {C::SetFridge, "MNU_TOOL_SetFridge", "Fridge", 30, false, false, K::Modal, "FrmSetFridge"},
    {C::Demo, "MNU_HELP_Demo", "", 0, false, false, K::Separate, "FrmDemo"},
    {C::PrintBarCode, "MNU_DO_PrintBarCode", "PrintBarCode", 5, false, true, K::Child, ""},
    {C::CheckNew, "MNU_HELP_CheckNew", "", 0, false, false, K::Modal, "FrmCheckNew"},
    {C::ChangeInvoiceNumber, "MNU_DO_ChangeInvoiceNumber", "", 32, false, true, K::Modal, "FrmChangeInvoiceNumber"},
    {C::ProductInFromPO, "MNU_DO_ProductInFromPO", "", 33, false, true, K::Child, "FrmProductInFromPO"},
}};

// Holds every child window named in the command table, plus three that no row there names:
// FrmPrintBarCode, FrmPrintStoreCode and FrmProductOutBatch. To keep this so, a new child window
// is entered in both tables. Modal windows are left out.
constexpr std::array<const char *, 18> kWorkingWindows{
    "FrmProductIn", "FrmProductOut", "FrmProductScrap", "FrmProductPO", "FrmPrintBarCode",
    "FrmPrintStoreCode", "FrmQInventory", "FrmQIn", "FrmQOut", "FrmQScrap", "FrmQCancel", "FrmQAll",
    "FrmCancelIn", "FrmCancelOut", "FrmCancelScrap", "FrmSetProduct", "FrmProductOutBatch",
    "FrmProductInFromPO"};

// Builds a top-level heading: no shortcut, no command, and the last flag set, which marks the
// start of a new menu in the flat list.
constexpr MenuEntry T(const char *n, const char *c, int text) { return {n, c, "", text, C::None, true}; }
constexpr MenuEntry I(const char *n, const char *c, const char *key, int text, Command cmd)
{
    return {n, c, key, text, cmd, false};
}
// Builds a separator, known by the caption "-" and text number 0. It still has a name, by which
// InDemoMenu can leave it out.
constexpr MenuEntry S(const char *n) { return {n, "-", "", 0, C::None, false}; }

// The list is flat, so order is structure: rows after a heading belong to it until the next
// heading. MNU_DO_ProductInFromPO is the one item whose text number is 0. The bar code item
// carries 3813, one of the two numbers PrintBarCodeMenuText can return. No shortcut occurs twice,
// and a new one has to keep that, since Qt treats a doubled shortcut as ambiguous and triggers
// neither action.
constexpr MenuEntry kMenu[] = {
    T("MNU_DB", "数据库(&D)", 3301),
    I("MNU_DB_LogIn", "登陆(&L)", "Ctrl+L", 3302, C::LogIn),
    I("MNU_DB_LogOut", "注销(&O)...", "", 3303, C::LogOut),
    S("MNU_DB_Bar1"),
    I("MNU_DB_CompactDB", "压缩数据库(&C)", "", 3304, C::CompactDB),
    I("MNU_DB_Backup", "备份数据库(&B)", "", 3305, C::Backup),
    I("MNU_DB_Restore", "恢复数据库(&R)", "", 3306, C::Restore),
    S("MNU_DB_Bar2"),
    I("MNU_DB_Exit", "退出(&E)", "Ctrl+E", 3307, C::Exit),
    T("MNU_DO", "业务操作(&O)", 3308),
    I("MNU_DO_ProductIn", "试剂入库(&I)", "Ctrl+I", 3309, C::ProductIn),
    I("MNU_DO_PrintBarCode", "打印条形码(&D)", "Ctrl+B", 3813, C::PrintBarCode),
    I("MNU_DO_ProductOut", "试剂出库(&O)", "Ctrl+O", 3310, C::ProductOut),
    I("MNU_DO_ProductScrap", "试剂报损(&S)", "Ctrl+S", 3311, C::ProductScrap),
    S("MNU_DO_Bar1"),
    I("MNU_DO_PO", "采购订单(&P)", "Ctrl+P", 3345, C::PO),
    S("MNU_DO_Bar2"),
    I("MNU_DO_CancelIn", "撤销入库(&A)", "", 3312, C::CancelIn),
    I("MNU_DO_CancelOut", "撤销出库(&B)", "", 3313, C::CancelOut),
    I("MNU_DO_CancelScrap", "撤销报损(&C)", "", 5147, C::CancelScrap),
    S("MNU_DO_Bar3"),
    I("MNU_DO_ChangeInvoiceNumber", "修改发票号(&V)", "", 3383, C::ChangeInvoiceNumber),
    S("MNU_DO_Bar4"),
    I("MNU_DO_ProductInFromPO", "从订单入库(&F)", "", 0, C::ProductInFromPO),
    T("MNU_QUERY", "查询报表(&Q)", 3315),
    I("MNU_QUERY_Inventory", "库存查询(&V)", "Ctrl+N", 3316, C::QueryInventory),
    I("MNU_QUERY_In", "入库查询(&I)", "", 3317, C::QueryIn),
    I("MNU_QUERY_Out", "出库查询(&O)", "", 3318, C::QueryOut),
    I("MNU_QUERY_Scrap", "报损查询(&S)", "", 3319, C::QueryScrap),
    S("MNU_QUERY_Bar1"),
    I("MNU_QUERY_Cancel", "撤销出入库记录查询(&C)", "", 3376, C::QueryCancel),
    S("MNU_QUERY_Bar2"),
    I("MNU_QUERY_All", "试剂总帐(&A)", "", 3320, C::QueryAll),
    S("MNU_QUERY_Bar3"),
    I("MNU_QUERY_Tip", "警示窗口(&T)", "", 3321, C::QueryTip),
    T("MNU_SET", "基础数据设置(&S)", 3346),
    I("MNU_SET_Product", "试剂库设置(&R)", "Ctrl+R", 3322, C::SetProduct),
    S("MNU_SET_Bar2"),
    I("MNU_SET_Unit", "试剂包装单位设置(&U)", "", 3323, C::SetUnit),
    I("MNU_SET_Manufactory", "厂商设置(&M)", "", 3324, C::SetManufactory),
    I("MNU_SET_StorageCondition", "试剂储存条件设置(&S)", "", 3325, C::SetStorageCondition),
    I("MNU_SET_Category", "试剂组别设置(&C)", "", 3326, C::SetCategory),
    S("MNU_SET_Bar3"),
    I("MNU_SET_Supplier", "供应商设置(&P)", "", 3327, C::SetSupplier),
    I("MNU_SET_Location", "试剂储存位置设置(&L)", "", 3328, C::SetLocation),
    S("MNU_SET_Bar4"),
    I("MNU_SET_Department", "认领部门设置(&D)", "", 3329, C::SetDepartment),
    I("MNU_SET_Handling", "认领人设置(&H)", "", 3330, C::SetHandling),
    S("MNU_SET_Bar5"),
    I("MNU_SET_User", "用户及权限设置(&E)", "", 3331, C::SetUser),
    S("MNU_SET_Bar6"),
    I("MNU_SET_Company", "我的实验室信息设置(&B)", "", 3332, C::SetCompany),
    T("MNU_TOOL", "系统工具(&T)", 3333),
    I("MNU_TOOL_ChangePSW", "修改登陆密码(&P)", "", 3335, C::ChangePSW),
    S("MNU_TOOL_Bar2"),
    I("MNU_TOOL_Calculator", "计算器(&C)", "", 3336, C::Calculator),
    I("MNU_TOOL_NoteBook", "记事本(&N)", "", 3337, C::NoteBook),
    I("MNU_TOOL_SetFridge", "冰箱温度记录(&F)", "", 3377, C::SetFridge),
    S("MNU_TOOL_Bar3"),
    I("MNU_TOOL_Option", "选项(&O)", "", 3338, C::Option),
    S("MNU_TOOL_Bar4"),
    I("MNU_TOOL_AppPath", "进入软件文件夹(&A)", "", 3339, C::AppPath),
    I("MNU_TOOL_AutoBKPath", "进入自动备份数据库文件夹(&B)", "", 3340, C::AutoBKPath),
    T("MNU_HELP", "帮助(&H)", 3341),
    I("MNU_HELP_Topic", "帮助主题(&T)", "", 3347, C::HelpTopic),
    I("MNU_HELP_Demo", "软件功能演示视频(&D)", "", 3351, C::Demo),
    S("MNU_HELP_Bar1"),
    I("MNU_HELP_About", "关于(&A)", "", 3342, C::About),
    S("MNU_HELP_Bar2"),
    I("MNU_HELP_WebLink", "访问官方网站(&W)", "", 3343, C::WebLink),
    S("MNU_HELP_Bar3"),
    I("MNU_HELP_CheckNew", "检查新版本...", "", 3378, C::CheckNew),
};

using R = ButtonRule;
// Rows run in button order, numbered from 1, separators included. Under the rule Right the last
// number is the right that governs the button, equal to the one in the command table, such as 13
// for QIn; under the other rules it is 0. Separators have an empty key and no command.
constexpr std::array<ToolButtonInfo, 22> kToolbar{{
    {1, "Login", "登陆", 3348, C::LogIn, R::SignedOut, 0},
    {2, "LogOut", "注销", 3349, C::LogOut, R::SignedIn, 0},
    {3, "", "", 0, C::None, R::Separator, 0},
    {4, "ProductIn", "试剂入库", 5165, C::ProductIn, R::Right, 4},
    {5, "PrintBarCode", "打印条码", 3382, C::PrintBarCode, R::Right, 5},
    {6, "ProductOut", "试剂出库", 5161, C::ProductOut, R::Right, 6},
    {7, "ProductScrap", "报损", 5154, C::ProductScrap, R::Right, 7},
    {8, "PO", "试剂订单", 3353, C::PO, R::Right, 8},
    {9, "", "", 0, C::None, R::Separator, 0},
    {10, "QInventory", "查库存", 3354, C::QueryInventory, R::Right, 12},
    {11, "QIn", "查入库", 3355, C::QueryIn, R::Right, 13},
    {12, "QOut", "查出库", 3356, C::QueryOut, R::Right, 14},
    {13, "QScrap", "查报损", 3357, C::QueryScrap, R::Right, 15},
    {14, "", "", 0, C::None, R::Separator, 0},
    {15, "SetProduct", "试剂库", 3358, C::SetProduct, R::Right, 19},
    {16, "", "", 0, C::None, R::Separator, 0},
    {17, "Fridge", "冰箱温度", 3350, C::SetFridge, R::Right, 30},
    {18, "", "", 0, C::None, R::Separator, 0},
    {19, "Help", "帮助", 3359, C::HelpTopic, R::Always, 0},
    {20, "About", "关于", 3601, C::About, R::Always, 0},
    {21, "", "", 0, C::None, R::Separator, 0},
    {22, "Exit", "退出", 3361, C::Exit, R::Always, 0},
}};

// Numbers run from 1 to 35 without a gap and equal the right numbers of the command table, so
// renumbering here means renumbering there, in the toolbar and in the navigation table of the
// master-data windows. Rights 34 and 35 belong to no menu item or command, so FindCommand cannot
// lead to them.
constexpr std::array<RightInfo, 35> kRights{{
    {1, "RightCompactDB", "MNU_DB_CompactDB", C::CompactDB},
    {2, "RightBackup", "MNU_DB_Backup", C::Backup},
    {3, "RightRestore", "MNU_DB_Restore", C::Restore},
    {4, "RightProductIn", "MNU_DO_ProductIn", C::ProductIn},
    {5, "RightPrintBarCode", "MNU_DO_PrintBarCode", C::PrintBarCode},
    {6, "RightProductOut", "MNU_DO_ProductOut", C::ProductOut},
    {7, "RightProductScrap", "MNU_DO_ProductScrap", C::ProductScrap},
    {8, "RightPO", "MNU_DO_PO", C::PO},
    {9, "RightCancelIn", "MNU_DO_CancelIn", C::CancelIn},
    {10, "RightCancelOut", "MNU_DO_CancelOut", C::CancelOut},
    {11, "RightCancelScrap", "MNU_DO_CancelScrap", C::CancelScrap},
    {12, "RightQueryInventory", "MNU_QUERY_Inventory", C::QueryInventory},
    {13, "RightQueryIn", "MNU_QUERY_In", C::QueryIn},
    {14, "RightQueryOut", "MNU_QUERY_Out", C::QueryOut},
    {15, "RightQueryScrap", "MNU_QUERY_Scrap", C::QueryScrap},
    {16, "RightQueryCancel", "MNU_QUERY_Cancel", C::QueryCancel},
    {17, "RightQueryAll", "MNU_QUERY_All", C::QueryAll},
    {18, "RightQueryTip", "MNU_QUERY_Tip", C::QueryTip},
    {19, "RightSetProduct", "MNU_SET_Product", C::SetProduct},
    {20, "RightSetUnit", "MNU_SET_Unit", C::SetUnit},
    {21, "RightSetManufacturer", "MNU_SET_Manufactory", C::SetManufactory},
    {22, "RightSetStorageCondition", "MNU_SET_StorageCondition", C::SetStorageCondition},
    {23, "RightSetCategory", "MNU_SET_Category", C::SetCategory},
    {24, "RightSetSupplier", "MNU_SET_Supplier", C::SetSupplier},
    {25, "RightSetLocation", "MNU_SET_Location", C::SetLocation},
    {26, "RightSetDepartment", "MNU_SET_Department", C::SetDepartment},
    {27, "RightSetHandling", "MNU_SET_Handling", C::SetHandling},
    {28, "RightSetUser", "MNU_SET_User", C::SetUser},
    {29, "RightSetCompany", "MNU_SET_Company", C::SetCompany},
    {30, "RightSetFridge", "MNU_TOOL_SetFridge", C::SetFridge},
    {31, "RightOption", "MNU_TOOL_Option", C::Option},
    {32, "RightChangeInvoiceNumber", "MNU_DO_ChangeInvoiceNumber", C::ChangeInvoiceNumber},
    {33, "RightProductInFromPO", "MNU_DO_ProductInFromPO", C::ProductInFromPO},
    {34, "RightApprovePO", "", C::None},
    {35, "RightUnapprovePO", "", C::None},
}};

} // namespace

// The spans and pointers handed out from here on refer to constants that live as long as the
// program; they can be kept and must not be deleted.
std::span<const CommandInfo> Commands() { return kCommands; }

// Scans the table from the top and returns the first match. Command::None has no row, so the
// result for the command of a separator or heading is nullptr and has to be tested before use.
const CommandInfo *FindCommand(Command command)
{
    for (const CommandInfo &c : kCommands)
        if (c.command == command)
            return &c;
    return nullptr;
}

std::span<const char *const> WorkingWindows() { return kWorkingWindows; }
std::span<const MenuEntry> MainMenu() { return kMenu; }

// Compares the full name, case included, and finds headings and separators as well as items:
// MNU_DB_Bar1 gives an entry whose command is None. An unknown name gives nullptr.
const MenuEntry *FindMenuEntry(const QString &name)
{
    for (const MenuEntry &m : kMenu)
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

std::span<const ToolButtonInfo> Toolbar() { return kToolbar; }

// Maps a button's key to its command, such as QIn to QueryIn. None is the answer for an unknown
// key as well as an empty one, so the caller cannot tell the two apart.
Command ToolbarCommand(const QString &key)
{
    if (key.isEmpty())
        return Command::None;
    for (const ToolButtonInfo &b : kToolbar)
        if (key == QLatin1String(b.key))
            return b.command;
    return Command::None;
}

// toInt yields 0 for text that is no whole number, so an empty string or "1.5" counts like "0";
// "1" and other non-zero numbers give false.
static bool StoreCodeLabels(const QString &barCodeKind) { return barCodeKind.trimmed().toInt() == 0; }
// Gives 3812 for kind 0 or unreadable text, otherwise 3813, the number the menu table already
// carries.
int PrintBarCodeMenuText(const QString &barCodeKind) { return StoreCodeLabels(barCodeKind) ? 3812 : 3813; }
// The toolbar counterpart, chosen by the same test so that menu and button agree: 3381 for kind 0,
// otherwise 3382 as in the toolbar table.
int PrintBarCodeButtonText(const QString &barCodeKind) { return StoreCodeLabels(barCodeKind) ? 3381 : 3382; }

std::span<const RightInfo> Rights() { return kRights; }

// Works from what is left out rather than what is shown, so a new menu row appears in the demo
// menu unless its name is added here. An unknown name also gives true.
bool InDemoMenu(const QString &item)
{
    // Separators go with the items beside them; if MNU_DO_Bar3, MNU_DO_Bar4 or MNU_HELP_Bar3
    // stayed, its menu would end in a bare line.
    static const QStringList absent{QStringLiteral("MNU_DO_PrintBarCode"), QStringLiteral("MNU_DO_Bar3"),
                                    QStringLiteral("MNU_DO_ChangeInvoiceNumber"), QStringLiteral("MNU_DO_Bar4"),
                                    QStringLiteral("MNU_DO_ProductInFromPO"), QStringLiteral("MNU_HELP_Bar3"),
                                    QStringLiteral("MNU_HELP_CheckNew")};
    return !absent.contains(item);
}

// Finds the page of a menu item by its full name; the seven query items share one. An item without
// a page, such as MNU_DO_CancelOut, gives an empty string, which the caller has to expect.
QString DemoPageOf(const QString &item)
{
    // Built on the first call and kept. MNU_FirstUse is a key with no row in the main menu table.
    static const QHash<QString, QString> pages{
        {QStringLiteral("MNU_DO_ProductIn"), QStringLiteral("shijiruku.html")},
        {QStringLiteral("MNU_DO_ProductOut"), QStringLiteral("shijichuku.html")},
        {QStringLiteral("MNU_DO_PO"), QStringLiteral("caigoudingdan.html")},
        {QStringLiteral("MNU_DO_CancelIn"), QStringLiteral("chexiaoruku.html")},
        {QStringLiteral("MNU_QUERY_Inventory"), QStringLiteral("chaxunbaobiao.html")},
        {QStringLiteral("MNU_QUERY_In"), QStringLiteral("chaxunbaobiao.html")},
        {QStringLiteral("MNU_QUERY_Out"), QStringLiteral("chaxunbaobiao.html")},
        {QStringLiteral("MNU_QUERY_Scrap"), QStringLiteral("chaxunbaobiao.html")},
        {QStringLiteral("MNU_QUERY_Cancel"), QStringLiteral("chaxunbaobiao.html")},
        {QStringLiteral("MNU_QUERY_All"), QStringLiteral("chaxunbaobiao.html")},
        {QStringLiteral("MNU_QUERY_Tip"), QStringLiteral("chaxunbaobiao.html")},
        {QStringLiteral("MNU_SET_Product"), QStringLiteral("shijikushezhi.html")},
        {QStringLiteral("MNU_SET_Category"), QStringLiteral("shijizubieshezhi.html")},
        {QStringLiteral("MNU_TOOL_SetFridge"), QStringLiteral("bingxiangwendujilu.html")},
        {QStringLiteral("MNU_FirstUse"), QStringLiteral("caozuozhinan.html")},
    };
    return pages.value(item);
}

// The demo menu uses the main menu's shortcuts with one exception: inventory has Ctrl+V here and
// Ctrl+N there. Ctrl+V is free in the menu table, so the change clashes with no other item.
// Headings, separators and items without a key give an empty string.
QString DemoShortcutOf(const MenuEntry &entry)
{
    // The names are wrapped because comparing the bare pointers would compare addresses, not text.
    if (QLatin1String(entry.name) == QLatin1String("MNU_QUERY_Inventory"))
        return QStringLiteral("Ctrl+V");
    return QLatin1String(entry.shortcut);
}
