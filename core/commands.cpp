#include "core/commands.h"

#include <QHash>
#include <QStringList>
#include <array>

namespace {

using K = WindowKind;

constexpr std::array<CommandInfo, 46> kCommands{{
    {1, "MNU_DB_LogIn", "Login", 0, false, true, K::None, ""},
    {2, "MNU_DB_LogOut", "LogOut", 0, false, true, K::None, ""},
    {3, "MNU_DB_CompactDB", "", 1, false, false, K::None, ""},
    {4, "MNU_DB_Backup", "", 2, false, false, K::None, ""},
    {5, "MNU_DB_Restore", "", 3, false, true, K::None, ""},
    {6, "MNU_DB_Exit", "Exit", 0, false, false, K::None, ""},
    {7, "MNU_DO_ProductIn", "ProductIn", 4, false, true, K::Child, "FrmProductIn"},
    {8, "MNU_DO_ProductOut", "ProductOut", 6, false, true, K::Child, "FrmProductOut"},
    {9, "MNU_DO_ProductScrap", "ProductScrap", 7, false, true, K::Child, "FrmProductScrap"},
    {10, "MNU_DO_PO", "PO", 8, false, true, K::Child, "FrmProductPO"},
    {11, "MNU_DO_CancelIn", "", 9, false, true, K::Child, "FrmCancelIn"},
    {12, "MNU_DO_CancelOut", "", 10, false, true, K::Child, "FrmCancelOut"},
    {13, "MNU_DO_CancelScrap", "", 11, false, true, K::Child, "FrmCancelScrap"},
    {14, "MNU_QUERY_Inventory", "QInventory", 12, false, true, K::Child, "FrmQInventory"},
    {15, "MNU_QUERY_In", "QIn", 13, false, true, K::Child, "FrmQIn"},
    {16, "MNU_QUERY_Out", "QOut", 14, false, true, K::Child, "FrmQOut"},
    {17, "MNU_QUERY_Scrap", "QScrap", 15, false, true, K::Child, "FrmQScrap"},
    {18, "MNU_QUERY_All", "", 17, false, true, K::Child, "FrmQAll"},
    {19, "MNU_QUERY_Tip", "", 18, false, false, K::Modal, "FrmQTip"},
    {20, "MNU_SET_Product", "SetProduct", 19, false, false, K::Child, "FrmSetProduct"},
    {21, "MNU_SET_Unit", "", 20, false, false, K::Modal, "FrmSetUnit"},
    {22, "MNU_SET_Manufactory", "", 21, false, false, K::Modal, "FrmSetManufacturer"},
    {23, "MNU_SET_StorageCondition", "", 22, false, false, K::Modal, "FrmSetStorageCondition"},
    {24, "MNU_SET_Category", "", 23, false, false, K::Modal, "FrmSetCategory"},
    {25, "MNU_SET_Supplier", "", 24, false, false, K::Modal, "FrmSetSupplier"},
    {26, "MNU_SET_Location", "", 25, false, false, K::Modal, "FrmSetLocation"},
    {27, "MNU_SET_Department", "", 26, false, false, K::Modal, "FrmSetDepartment"},
    {28, "MNU_SET_Handling", "", 27, false, false, K::Modal, "FrmSetHandling"},
    {29, "MNU_SET_User", "", 28, true, true, K::Modal, "FrmSetUser"},
    {30, "MNU_SET_Company", "", 29, true, false, K::Modal, "FrmSetCompany"},
    {32, "MNU_TOOL_ChangePSW", "", 0, false, false, K::Modal, "FrmChangePSW"},
    {33, "MNU_TOOL_Calculator", "", 0, false, false, K::None, ""},
    {34, "MNU_TOOL_NoteBook", "", 0, false, false, K::None, ""},
    {35, "MNU_TOOL_Option", "", 31, false, true, K::Modal, "FrmOptions"},
    {36, "MNU_TOOL_AppPath", "", 0, false, false, K::None, ""},
    {37, "MNU_TOOL_AutoBKPath", "", 0, false, false, K::None, ""},
    {38, "MNU_HELP_Topic", "Help", 0, false, false, K::None, ""},
    {39, "MNU_HELP_About", "About", 0, false, false, K::Modal, "FrmAbout"},
    {40, "MNU_HELP_WebLink", "", 0, false, false, K::None, ""},
    {41, "MNU_QUERY_Cancel", "", 16, false, true, K::Child, "FrmQCancel"},
    {42, "MNU_TOOL_SetFridge", "Fridge", 30, false, false, K::Modal, "FrmSetFridge"},
    {43, "MNU_HELP_Demo", "", 0, false, false, K::Separate, "FrmDemo"},
    {44, "MNU_DO_PrintBarCode", "PrintBarCode", 5, false, true, K::Child, ""},
    {45, "MNU_HELP_CheckNew", "", 0, false, false, K::Modal, "FrmCheckNew"},
    {46, "MNU_DO_ChangeInvoiceNumber", "", 32, false, true, K::Modal, "FrmChangeInvoiceNumber"},
    {47, "MNU_DO_ProductInFromPO", "", 33, false, true, K::Child, "FrmProductInFromPO"},
}};

constexpr std::array<const char *, 18> kWorkingWindows{
    "FrmProductIn", "FrmProductOut", "FrmProductScrap", "FrmProductPO", "FrmPrintBarCode",
    "FrmPrintStoreCode", "FrmQInventory", "FrmQIn", "FrmQOut", "FrmQScrap", "FrmQCancel", "FrmQAll",
    "FrmCancelIn", "FrmCancelOut", "FrmCancelScrap", "FrmSetProduct", "FrmProductOutBatch",
    "FrmProductInFromPO"};

constexpr MenuEntry T(const char *n, const char *c, int text) { return {n, c, "", text, 0, true}; }
constexpr MenuEntry I(const char *n, const char *c, const char *key, int text, int cmd)
{
    return {n, c, key, text, cmd, false};
}
constexpr MenuEntry S(const char *n) { return {n, "-", "", 0, 0, false}; }

constexpr MenuEntry kMenu[] = {
    T("MNU_DB", "数据库(&D)", 3301),
    I("MNU_DB_LogIn", "登陆(&L)", "Ctrl+L", 3302, 1),
    I("MNU_DB_LogOut", "注销(&O)...", "", 3303, 2),
    S("MNU_DB_Bar1"),
    I("MNU_DB_CompactDB", "压缩数据库(&C)", "", 3304, 3),
    I("MNU_DB_Backup", "备份数据库(&B)", "", 3305, 4),
    I("MNU_DB_Restore", "恢复数据库(&R)", "", 3306, 5),
    S("MNU_DB_Bar2"),
    I("MNU_DB_Exit", "退出(&E)", "Ctrl+E", 3307, 6),
    T("MNU_DO", "业务操作(&O)", 3308),
    I("MNU_DO_ProductIn", "试剂入库(&I)", "Ctrl+I", 3309, 7),
    I("MNU_DO_PrintBarCode", "打印条形码(&D)", "Ctrl+B", 3813, 44),
    I("MNU_DO_ProductOut", "试剂出库(&O)", "Ctrl+O", 3310, 8),
    I("MNU_DO_ProductScrap", "试剂报损(&S)", "Ctrl+S", 3311, 9),
    S("MNU_DO_Bar1"),
    I("MNU_DO_PO", "采购订单(&P)", "Ctrl+P", 3345, 10),
    S("MNU_DO_Bar2"),
    I("MNU_DO_CancelIn", "撤销入库(&A)", "", 3312, 11),
    I("MNU_DO_CancelOut", "撤销出库(&B)", "", 3313, 12),
    I("MNU_DO_CancelScrap", "撤销报损(&C)", "", 5147, 13),
    S("MNU_DO_Bar3"),
    I("MNU_DO_ChangeInvoiceNumber", "修改发票号(&V)", "", 3383, 46),
    S("MNU_DO_Bar4"),
    I("MNU_DO_ProductInFromPO", "从订单入库(&F)", "", 0, 47),
    T("MNU_QUERY", "查询报表(&Q)", 3315),
    I("MNU_QUERY_Inventory", "库存查询(&V)", "Ctrl+N", 3316, 14),
    I("MNU_QUERY_In", "入库查询(&I)", "", 3317, 15),
    I("MNU_QUERY_Out", "出库查询(&O)", "", 3318, 16),
    I("MNU_QUERY_Scrap", "报损查询(&S)", "", 3319, 17),
    S("MNU_QUERY_Bar1"),
    I("MNU_QUERY_Cancel", "撤销出入库记录查询(&C)", "", 3376, 41),
    S("MNU_QUERY_Bar2"),
    I("MNU_QUERY_All", "试剂总帐(&A)", "", 3320, 18),
    S("MNU_QUERY_Bar3"),
    I("MNU_QUERY_Tip", "警示窗口(&T)", "", 3321, 19),
    T("MNU_SET", "基础数据设置(&S)", 3346),
    I("MNU_SET_Product", "试剂库设置(&R)", "Ctrl+R", 3322, 20),
    S("MNU_SET_Bar2"),
    I("MNU_SET_Unit", "试剂包装单位设置(&U)", "", 3323, 21),
    I("MNU_SET_Manufactory", "厂商设置(&M)", "", 3324, 22),
    I("MNU_SET_StorageCondition", "试剂储存条件设置(&S)", "", 3325, 23),
    I("MNU_SET_Category", "试剂组别设置(&C)", "", 3326, 24),
    S("MNU_SET_Bar3"),
    I("MNU_SET_Supplier", "供应商设置(&P)", "", 3327, 25),
    I("MNU_SET_Location", "试剂储存位置设置(&L)", "", 3328, 26),
    S("MNU_SET_Bar4"),
    I("MNU_SET_Department", "认领部门设置(&D)", "", 3329, 27),
    I("MNU_SET_Handling", "认领人设置(&H)", "", 3330, 28),
    S("MNU_SET_Bar5"),
    I("MNU_SET_User", "用户及权限设置(&E)", "", 3331, 29),
    S("MNU_SET_Bar6"),
    I("MNU_SET_Company", "我的实验室信息设置(&B)", "", 3332, 30),
    T("MNU_TOOL", "系统工具(&T)", 3333),
    I("MNU_TOOL_ChangePSW", "修改登陆密码(&P)", "", 3335, 32),
    S("MNU_TOOL_Bar2"),
    I("MNU_TOOL_Calculator", "计算器(&C)", "", 3336, 33),
    I("MNU_TOOL_NoteBook", "记事本(&N)", "", 3337, 34),
    I("MNU_TOOL_SetFridge", "冰箱温度记录(&F)", "", 3377, 42),
    S("MNU_TOOL_Bar3"),
    I("MNU_TOOL_Option", "选项(&O)", "", 3338, 35),
    S("MNU_TOOL_Bar4"),
    I("MNU_TOOL_AppPath", "进入软件文件夹(&A)", "", 3339, 36),
    I("MNU_TOOL_AutoBKPath", "进入自动备份数据库文件夹(&B)", "", 3340, 37),
    T("MNU_HELP", "帮助(&H)", 3341),
    I("MNU_HELP_Topic", "帮助主题(&T)", "", 3347, 38),
    I("MNU_HELP_Demo", "软件功能演示视频(&D)", "", 3351, 43),
    S("MNU_HELP_Bar1"),
    I("MNU_HELP_About", "关于(&A)", "", 3342, 39),
    S("MNU_HELP_Bar2"),
    I("MNU_HELP_WebLink", "访问官方网站(&W)", "", 3343, 40),
    S("MNU_HELP_Bar3"),
    I("MNU_HELP_CheckNew", "检查新版本...", "", 3378, 45),
};

using R = ButtonRule;
constexpr std::array<ToolButtonInfo, 22> kToolbar{{
    {1, "Login", "登陆", 3348, 1, R::SignedOut, 0},
    {2, "LogOut", "注销", 3349, 2, R::SignedIn, 0},
    {3, "", "", 0, 0, R::Separator, 0},
    {4, "ProductIn", "试剂入库", 5165, 7, R::Right, 4},
    {5, "PrintBarCode", "打印条码", 3382, 44, R::Right, 5},
    {6, "ProductOut", "试剂出库", 5161, 8, R::Right, 6},
    {7, "ProductScrap", "报损", 5154, 9, R::Right, 7},
    {8, "PO", "试剂订单", 3353, 10, R::Right, 8},
    {9, "", "", 0, 0, R::Separator, 0},
    {10, "QInventory", "查库存", 3354, 14, R::Right, 12},
    {11, "QIn", "查入库", 3355, 15, R::Right, 13},
    {12, "QOut", "查出库", 3356, 16, R::Right, 14},
    {13, "QScrap", "查报损", 3357, 17, R::Right, 15},
    {14, "", "", 0, 0, R::Separator, 0},
    {15, "SetProduct", "试剂库", 3358, 20, R::Right, 19},
    {16, "", "", 0, 0, R::Separator, 0},
    {17, "Fridge", "冰箱温度", 3350, 42, R::Right, 30},
    {18, "", "", 0, 0, R::Separator, 0},
    {19, "Help", "帮助", 3359, 38, R::Always, 0},
    {20, "About", "关于", 3601, 39, R::Always, 0},
    {21, "", "", 0, 0, R::Separator, 0},
    {22, "Exit", "退出", 3361, 6, R::Always, 0},
}};

constexpr std::array<RightInfo, 35> kRights{{
    {1, "RightCompactDB", "MNU_DB_CompactDB", 3},
    {2, "RightBackup", "MNU_DB_Backup", 4},
    {3, "RightRestore", "MNU_DB_Restore", 5},
    {4, "RightProductIn", "MNU_DO_ProductIn", 7},
    {5, "RightPrintBarCode", "MNU_DO_PrintBarCode", 44},
    {6, "RightProductOut", "MNU_DO_ProductOut", 8},
    {7, "RightProductScrap", "MNU_DO_ProductScrap", 9},
    {8, "RightPO", "MNU_DO_PO", 10},
    {9, "RightCancelIn", "MNU_DO_CancelIn", 11},
    {10, "RightCancelOut", "MNU_DO_CancelOut", 12},
    {11, "RightCancelScrap", "MNU_DO_CancelScrap", 13},
    {12, "RightQueryInventory", "MNU_QUERY_Inventory", 14},
    {13, "RightQueryIn", "MNU_QUERY_In", 15},
    {14, "RightQueryOut", "MNU_QUERY_Out", 16},
    {15, "RightQueryScrap", "MNU_QUERY_Scrap", 17},
    {16, "RightQueryCancel", "MNU_QUERY_Cancel", 41},
    {17, "RightQueryAll", "MNU_QUERY_All", 18},
    {18, "RightQueryTip", "MNU_QUERY_Tip", 19},
    {19, "RightSetProduct", "MNU_SET_Product", 20},
    {20, "RightSetUnit", "MNU_SET_Unit", 21},
    {21, "RightSetManufacturer", "MNU_SET_Manufactory", 22},
    {22, "RightSetStorageCondition", "MNU_SET_StorageCondition", 23},
    {23, "RightSetCategory", "MNU_SET_Category", 24},
    {24, "RightSetSupplier", "MNU_SET_Supplier", 25},
    {25, "RightSetLocation", "MNU_SET_Location", 26},
    {26, "RightSetDepartment", "MNU_SET_Department", 27},
    {27, "RightSetHandling", "MNU_SET_Handling", 28},
    {28, "RightSetUser", "MNU_SET_User", 29},
    {29, "RightSetCompany", "MNU_SET_Company", 30},
    {30, "RightSetFridge", "MNU_TOOL_SetFridge", 42},
    {31, "RightOption", "MNU_TOOL_Option", 35},
    {32, "RightChangeInvoiceNumber", "MNU_DO_ChangeInvoiceNumber", 46},
    {33, "RightProductInFromPO", "MNU_DO_ProductInFromPO", 47},
    {34, "RightApprovePO", "", 0},
    {35, "RightUnapprovePO", "", 0},
}};

} // namespace

std::span<const CommandInfo> Commands() { return kCommands; }

const CommandInfo *FindCommand(int number)
{
    for (const CommandInfo &c : kCommands)
        if (c.number == number)
            return &c;
    return nullptr;
}

std::span<const char *const> WorkingWindows() { return kWorkingWindows; }
std::span<const MenuEntry> MainMenu() { return kMenu; }

const MenuEntry *FindMenuEntry(const QString &name)
{
    for (const MenuEntry &m : kMenu)
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

std::span<const ToolButtonInfo> Toolbar() { return kToolbar; }

int ToolbarCommand(const QString &key)
{
    if (key.isEmpty())
        return 0;
    for (const ToolButtonInfo &b : kToolbar)
        if (key == QLatin1String(b.key))
            return b.command;
    return 0;
}

static bool StoreCodeLabels(const QString &barCodeKind) { return barCodeKind.trimmed().toInt() == 0; }
int PrintBarCodeMenuText(const QString &barCodeKind) { return StoreCodeLabels(barCodeKind) ? 3812 : 3813; }
int PrintBarCodeButtonText(const QString &barCodeKind) { return StoreCodeLabels(barCodeKind) ? 3381 : 3382; }

std::span<const RightInfo> Rights() { return kRights; }

bool InDemoMenu(const QString &item)
{
    static const QStringList absent{QStringLiteral("MNU_DO_PrintBarCode"), QStringLiteral("MNU_DO_Bar3"),
                                    QStringLiteral("MNU_DO_ChangeInvoiceNumber"), QStringLiteral("MNU_DO_Bar4"),
                                    QStringLiteral("MNU_DO_ProductInFromPO"), QStringLiteral("MNU_HELP_Bar3"),
                                    QStringLiteral("MNU_HELP_CheckNew")};
    return !absent.contains(item);
}

QString DemoPageOf(const QString &item)
{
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

QString DemoShortcutOf(const MenuEntry &entry)
{
    if (QLatin1String(entry.name) == QLatin1String("MNU_QUERY_Inventory"))
        return QStringLiteral("Ctrl+V");
    return QLatin1String(entry.shortcut);
}
