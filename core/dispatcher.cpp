/*
 * Runs the main window's commands from the command table. DoIt resets the status text, looks the
 * command up, closes the working windows if its entry says so and checks the user's rights. It
 * then runs the command's own action or, when there is none, opens the window named in the table.
 * Windows go through the shell host, and without one those steps do nothing; compaction, backup
 * and restore go through hooks that can be replaced at run time.
 */
#include "core/dispatcher.h"

#include "db/app_state.h"
#include "core/common.h"
#include "db/data_access.h"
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

// Every hook gets a callable, because calling an empty std::function throws. CompactDB answers
// false, which keeps the success message away, and LoadPinyinTable already runs the real loader.
ServiceHooks DefaultServices()
{
    ServiceHooks s;
    s.CompactDB = [] { return false; };
    s.BackupDB = [] {};
    s.RestoreDB = [](const CurrentUserRecord &) {};
    s.AutoBacKupIt = [] {};
    s.LoadPinyinTable = [] { LoadPinyinTable(); };
    return s;
}

ServiceHooks &ServicesStore()
{
    // Built on first use and handed out by reference, so assigning to a field of Services()
    // installs that hook for the whole program.
    static ServiceHooks s = DefaultServices();
    return s;
}

bool OpenWindow(const QString &name, WindowKind kind)
{
    ShellHost *host = CurrentShellHost();
    return host && host->openWindow(name, kind);
}

// A folder in the desktop's file manager; a failure ends in the error box.
void OpenFolder(const QString &folder)
{
    if (!platform::dialogs().openUrl(QUrl::fromLocalFile(folder)))
        ShowError(ErrorInfo{53, QStringLiteral("无法打开文件夹：") + folder, QStringLiteral("Quellaro"), {}, 0});
}

// Serves both LogIn and LogOut. The flags are cleared before ApplyRights and the dialog run, and
// nothing here sets them again if the dialog is cancelled.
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
    // A folder that is already set opens under the command's own right alone; only the way into
    // the options dialog asks for a second one.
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

ServiceHooks &Services() { return ServicesStore(); }
void ResetServices() { ServicesStore() = DefaultServices(); }

void UnloadForms()
{
    ShellHost *host = CurrentShellHost();
    if (!host)
        return;
    QStringList order;
    for (const char *w : WorkingWindows())
        order << QLatin1String(w);
    host->closeWorkingWindows(order);
}

namespace {

// The command's own right, and the administrator for the two that need him; false after the
// refusal was shown.
bool MayRun(const CommandInfo &cmd)
{
    // Right 0 means the command asks for none. The silent range is 20 to 28, so SetUser, number
    // 29, still warns.
    if (cmd.right != 0 && !HasRight(cmd.right)) {
        // The reference lists' windows refuse without a word.
        if (cmd.command < Command::SetProduct || cmd.command > Command::SetHandling)
            WarnNoRight(QStringLiteral("，"));
        return false;
    }
    // Tested after the right, so a user who lacks both gets at most the first refusal.
    if (cmd.needsAdministrator && !CurrentUser().SuperUser) {
        platform::msgBox(GetText(3364), platform::Icon::Critical);
        return false;
    }
    return true;
}

// A modal step under the please-wait window.
template <typename Step> auto WithPleaseWait(int textId, Step step)
{
    ShellHost *host = CurrentShellHost();
    if (host)
        host->showPleaseWait(GetText(textId) + AppState().BusySuffix);
    // The step runs even without a host. Its result is held until the wait window has closed, so a
    // message the caller bases on it does not appear over that window; the step must therefore
    // return a value.
    const auto done = step();
    if (host)
        host->closePleaseWait();
    return done;
}

void CompactDatabase()
{
    if (WithPleaseWait(5131, [] { return Services().CompactDB(); }))
        platform::msgBox(GetText(3363), platform::Icon::Information);
}

void BackupDatabase()
{
    Services().BackupDB();
    // OpenDB runs after the hook whatever the backup did, since the hook reports no result. An
    // AppError from opening ends in the error box instead of leaving the command.
    try {
        OpenDB();
    } catch (const AppError &e) {
        ShowError(e);
    }
}

void ShowDemo()
{
    if (ShellHost *host = CurrentShellHost())
        host->showDemo(DemoPage(QStringLiteral("caozuozhinan.html")));
}

void CloseMainWindow()
{
    if (ShellHost *host = CurrentShellHost())
        host->closeMainWindow();
}

void OpenLabelWindow()
{
    // toInt() gives 0 for empty or non-numeric text, so "" and "0" both open FrmPrintStoreCode,
    // while "2" opens FrmPrintBarCode.
    OpenWindow(Options().BarCodeKind.trimmed().toInt() != 0 ? QStringLiteral("FrmPrintBarCode")
                                                             : QStringLiteral("FrmPrintStoreCode"),
               WindowKind::Child);
}

// The commands that do more than open their window; false for the others.
bool RunOwnAction(const CommandInfo &cmd)
{
    // True means the command is dealt with, even if its action was declined or found nothing to
    // start; DoIt then opens no window of its own.
    switch (cmd.command) {
    case Command::LogIn:
    case Command::LogOut: SignInAgain(); return true;
    case Command::CompactDB: CompactDatabase(); return true;
    case Command::Backup: BackupDatabase(); return true;
    case Command::Restore: Services().RestoreDB(CurrentUser()); return true;
    case Command::Exit: CloseMainWindow(); return true;
    case Command::QueryTip:
        WithPleaseWait(5071, [&cmd] { return OpenWindow(QLatin1String(cmd.window), WindowKind::Modal); });
        return true;
    case Command::Calculator: StartDesktopProgram(CalculatorPrograms()); return true;
    case Command::NoteBook: StartDesktopProgram(TextEditorPrograms()); return true;
    case Command::AppPath: OpenFolder(AppState().ProgramFolder); return true;
    case Command::AutoBKPath: AutoBackupFolder(); return true;
    case Command::HelpTopic: ShowHelp(AppState().HelpFile); return true;
    case Command::WebLink: OpenMakerPage(QStringLiteral("/")); return true;
    case Command::Demo: ShowDemo(); return true;
    case Command::PrintBarCode: OpenLabelWindow(); return true;
    default: return false;
    }
}

} // namespace

bool MayRunCommand(Command command)
{
    // A number without a table entry gives false with no message.
    const CommandInfo *cmd = FindCommand(command);
    return cmd && MayRun(*cmd);
}

void DoIt(Command command)
{
    // An empty text brings back the idle status, even when the command is then refused or unknown.
    ShowStatus(QString());
    const CommandInfo *cmd = FindCommand(command);
    if (!cmd)
        return;
    // Closing comes before the rights check, so a refused command has already closed the working
    // windows. Callers that must keep theirs ask MayRunCommand first.
    if (cmd->closesWorkingWindows)
        UnloadForms();

    // Stock-in from orders was used last: the stock-in command runs that command instead, with its
    // right.
    if (command == Command::ProductIn && Options().InFromPO) {
        // The nested call does its own lookup, closing and rights check, so ProductIn's own right
        // is not asked on this path. It goes only one level deep, because the new command no
        // longer matches the test.
        DoIt(Command::ProductInFromPO);
        return;
    }
    // The order matters: the short circuit keeps an own action from starting when MayRun has
    // refused.
    if (!MayRun(*cmd) || RunOwnAction(*cmd))
        return;
    // Commands of the other window kinds end here without opening anything.
    if (cmd->kind == WindowKind::Child || cmd->kind == WindowKind::Modal)
        OpenWindow(QLatin1String(cmd->window), cmd->kind);
}

QString FindDesktopProgram(const QStringList &candidates)
{
    // The list is in order of preference: the first program found on the search path wins, and its
    // full path is returned.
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
