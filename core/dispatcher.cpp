#include "core/dispatcher.h"

#include "core/app_state.h"
#include "core/common.h"
#include "core/data_access.h"
#include "core/help.h"
#include "core/pinyin.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "platform/dialogs.h"

#include <QStandardPaths>
#include <QUrl>

namespace {

ShellHost *g_host = nullptr;

ServiceHooks DefaultServices()
{
    ServiceHooks s;
    s.CompactDB = [] { return false; };
    s.BackupDB = [] {};
    s.RestoreDB = [] {};
    s.AutoBacKupIt = [] {};
    s.LoadPinyinTable = [] { LoadPinyinTable(); };
    return s;
}

ServiceHooks &ServicesStore()
{
    static ServiceHooks s = DefaultServices();
    return s;
}

bool OpenWindow(const QString &name, WindowKind kind)
{
    return g_host && g_host->openWindow(name, kind);
}

// A folder in the desktop's file manager; a failure ends in the error box.
void OpenFolder(const QString &folder)
{
    if (!platform::dialogs().openUrl(QUrl::fromLocalFile(folder)))
        ShowError(ErrorInfo{53, QStringLiteral("无法打开文件夹：") + folder, QStringLiteral("Quellaro"), {}, 0});
}

void SignInAgain()
{
    CurrentUser().LoggedIn = false;
    CurrentUser().PasswordVerified = false;
    ApplyRights();
    OpenWindow(QStringLiteral("FrmLogin"), WindowKind::Modal);
}

void StartDesktopProgram(const QStringList &candidates)
{
    const QString program = FindDesktopProgram(candidates);
    if (!program.isEmpty())
        platform::dialogs().startProgram(program, {});
}

void AutoBackupFolder()
{
    const QString folder = Options().AutoBacKupDBPath;
    if (!folder.isEmpty()) {
        OpenFolder(folder);
        return;
    }
    const platform::Answer a = platform::msgBox(GetText(3365) + QStringLiteral("\n\n") + GetText(3366),
                                                platform::Icon::Information, platform::Buttons::YesNo,
                                                platform::Answer::Yes);
    if (a != platform::Answer::Yes)
        return;
    // The options dialog changes settings: the same right as its own menu item.
    if (!HasRight(31)) {
        WarnNoRight(QStringLiteral("，"));
        return;
    }
    OpenWindow(QStringLiteral("FrmOptions"), WindowKind::Modal);
}

} // namespace

void SetShellHost(ShellHost *host) { g_host = host; }
ShellHost *CurrentShellHost() { return g_host; }
ServiceHooks &Services() { return ServicesStore(); }
void ResetServices() { ServicesStore() = DefaultServices(); }

void UnloadForms()
{
    if (!g_host)
        return;
    QStringList order;
    for (const char *w : WorkingWindows())
        order << QLatin1String(w);
    g_host->closeWorkingWindows(order);
}

void DoIt(int index)
{
    ShowStatus(QString());
    const CommandInfo *cmd = FindCommand(index);
    if (!cmd)
        return;
    if (cmd->closesWorkingWindows)
        UnloadForms();

    // Stock-in from orders was used last: command 7 runs that command instead, with its right.
    if (index == 7 && Options().InFromPO) {
        DoIt(47);
        return;
    }

    if (cmd->right != 0 && !HasRight(cmd->right)) {
        if (index < 20 || index > 28)
            WarnNoRight(QStringLiteral("，"));
        return;
    }
    if (cmd->needsAdministrator && !CurrentUser().SuperUser) {
        platform::msgBox(GetText(3364), platform::Icon::Critical);
        return;
    }

    switch (index) {
    case 1:
    case 2:
        SignInAgain();
        return;
    case 3: {
        if (g_host)
            g_host->showPleaseWait(GetText(5131) + AppState().BusySuffix);
        const bool done = Services().CompactDB();
        if (g_host)
            g_host->closePleaseWait();
        if (done)
            platform::msgBox(GetText(3363), platform::Icon::Information);
        return;
    }
    case 4:
        Services().BackupDB();
        try {
            OpenDB();
        } catch (const AppError &e) {
            ShowError(e);
        }
        return;
    case 5:
        Services().RestoreDB();
        return;
    case 6:
        if (g_host)
            g_host->closeMainWindow();
        return;
    case 19:
        if (g_host)
            g_host->showPleaseWait(GetText(5071) + AppState().BusySuffix);
        OpenWindow(QLatin1String(cmd->window), WindowKind::Modal);
        if (g_host)
            g_host->closePleaseWait();
        return;
    case 33:
        StartDesktopProgram(CalculatorPrograms());
        return;
    case 34:
        StartDesktopProgram(TextEditorPrograms());
        return;
    case 36:
        OpenFolder(AppState().ProgramFolder);
        return;
    case 37:
        AutoBackupFolder();
        return;
    case 38:
        ShowHelp(AppState().HelpFile);
        return;
    case 40:
        OpenMakerPage(QStringLiteral("/"));
        return;
    case 43:
        if (g_host)
            g_host->showDemo(DemoPage(QStringLiteral("caozuozhinan.html")));
        return;
    case 44:
        OpenWindow(Options().BarCodeKind.trimmed().toInt() != 0 ? QStringLiteral("FrmPrintBarCode")
                                                                 : QStringLiteral("FrmPrintStoreCode"),
                   WindowKind::Child);
        return;
    default:
        break;
    }
    if (cmd->kind == WindowKind::Child || cmd->kind == WindowKind::Modal)
        OpenWindow(QLatin1String(cmd->window), cmd->kind);
}

QString FindDesktopProgram(const QStringList &candidates)
{
    for (const QString &name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QStringList CalculatorPrograms()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

QStringList TextEditorPrograms()
{
    return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
            QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
            QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad")};
}
