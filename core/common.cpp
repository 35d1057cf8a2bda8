/*
 * Builds the warnings and refusal texts that windows show for bad input, and tidies captions,
 * folder paths and dates. The scan refusals differ only in the detector they call and the text ids
 * they hand to one shared mapping; an empty result means the input passes. The folder helpers work
 * on paths with forward slashes, and EnsureFolder is the one that may create a directory.
 */
#include "core/common.h"

#include "core/code_page.h"
#include "core/texts.h"
#include "core/user_state.h"
#include "db/app_state.h"
#include "db/numbers.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>

void WarnEmptyField(int labelTextId)
{
    platform::msgBox(StripTitleSpaces(GetText(labelTextId)) + GetText(5014), platform::Icon::Information);
}

void WarnNoRight(const QString &separator)
{
    platform::msgBox(GetText(6063) + QStringLiteral("：") + CurrentUser().UserName + separator + GetText(6064),
                     platform::Icon::Critical);
}

QString WithoutAccessKey(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        // A doubled "&" yields one and skips its twin, so the second is not taken for an access
        // key: "A&&B" gives "A&B".
        if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
            out += c;
            ++i;
            continue;
        }
        // "(&Q)": the bracketed key goes with its brackets.
        if (out.endsWith(QLatin1Char('(')) && i + 2 < caption.size() && caption.at(i + 2) == QLatin1Char(')')) {
            // The "(" is already in out and has to be taken back; i then jumps over the letter and
            // the ")", so "Query(&Q)" gives "Query". A lone "&" elsewhere is just dropped and its
            // letter copied on the next pass.
            out.chop(1);
            i += 2;
        }
    }
    return out;
}

namespace {
QString scanRefusal(ScanSign sign, int sizeText, int decimalsText)
{
    switch (sign) {
    case ScanSign::Size: return GetText(sizeText);
    case ScanSign::Decimals:
    case ScanSign::Fraction: return GetText(decimalsText);
    case ScanSign::None: break;
    }
    return {};
}
} // namespace

QString AmountScanRefusal(const QString &typed, double kept, const QString &stored)
{
    return scanRefusal(LikelyScan(typed, kept, stored), 7221, 7231);
}

QString PriceScanRefusal(const QString &typed, double kept, const QString &stored)
{
    return scanRefusal(LikelyScan(typed, kept, stored), 7222, 7232);
}

QString CountScanRefusal(const QString &label, const QString &typed, const QString &stored)
{
    const QString words = scanRefusal(LikelyCountScan(typed, stored), 7237, 7238);
    // An empty answer skips arg(), which would log a warning on a text without a place marker.
    return words.isEmpty() ? words : words.arg(label);
}

QString RoundedCountScanRefusal(const QString &label, const QString &typed, const QString &stored)
{
    // The typed text's own numeric value is passed as the kept value, so callers supply only the
    // text.
    const QString words = scanRefusal(LikelyScan(typed, NumericValue(typed), stored), 7237, 7236);
    return words.isEmpty() ? words : words.arg(label);
}

QString StripTitleSpaces(const QString &caption)
{
    // A double-byte first character in code page 936 means the spaces only align it.
    if (caption.isEmpty() || AnsiCode(caption.at(0)) >= 0)
        return caption;
    // Takes out every plain space, inner ones too; a full-width space is another character and
    // stays.
    QString out = caption;
    out.remove(QLatin1Char(' '));
    return out;
}

QString AddSlash(const QString &path)
{
    // An empty path stays empty; with a slash added it would turn into the root.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString SelectFolder(const QString &title)
{
    QString folder = platform::dialogs().selectFolder(title, QString());
    // Full path without a trailing separator, except the root.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString BrowseForFolder(const QString &title) { return SelectFolder(title); }

QString EnsureFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString withSlash = AddSlash(path);
    const QFileInfo fi(withSlash);
    if (fi.isDir())
        return withSlash;
    // Directories have returned above, so whatever exists under this name blocks the folder.
    if (QFileInfo::exists(QDir::cleanPath(withSlash)))
        return {}; // a file of that name is in the way
    // One level only: the parent must exist already.
    QDir parent(QFileInfo(QDir::cleanPath(withSlash)).absolutePath());
    if (!parent.exists())
        return {};
    // cleanPath drops the trailing slash, without which fileName() would be empty: "/a/b/" becomes
    // "/a/b", parent "/a", new folder "b".
    if (!parent.mkdir(QFileInfo(QDir::cleanPath(withSlash)).fileName()))
        return {};
    return withSlash;
}

// Month first, zero-padded; an invalid date gives an empty string.
QString FormatJetDate(const QDate &value) { return value.toString(QStringLiteral("MM-dd-yyyy")); }
