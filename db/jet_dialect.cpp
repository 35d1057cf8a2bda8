/*
 * Turns one SQL statement in Jet's dialect into text the SQLite engine accepts, and supplies the
 * functions, collation and LIKE that the result relies on. TranslateJet cuts the statement into
 * tokens, rewrites "&" and the values of INSERT and UPDATE on the token list, and lets Translation
 * write the tokens out with TOP, date literals and function names converted. The Jet... names it
 * writes exist only on a connection that went through RegisterJetFunctions, so that call comes
 * before a translated statement runs. Dates travel between the two halves as the fixed text
 * "yyyy-MM-dd HH:mm:ss", written by StoredDateTime and read back by storedParts.
 */
#include "db/jet_dialect.h"

#include "db/column_kind.h"
#include "db/errors.h"
#include "db/numbers.h"
#include "platform/clock.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <sqlite3.h>

namespace db {
namespace {

// Later steps look for keywords in Ident and for operators in Punct tokens, so a word or an "&"
// inside a quoted text, a date or brackets is not taken for syntax.
enum class Tok { Space, Str, DStr, Bracket, Date, Number, Ident, Punct };

// For Str, Bracket and Date the text is the bare content without its delimiters;
// Translation::literal puts the engine's own delimiters back.
struct Token {
    Tok kind;
    QString text;
};

// Characters above 0x7F count, so names in Chinese or other scripts stay one token. Digits count
// too, but tokenize tests for a number first, so no Ident starts with one.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 0x7f;
}

// Uses the engine's own result code for a syntax error, so callers see the same number whether the
// statement fails here or in the engine.
[[noreturn]] void syntax(const QString &what)
{
    throw DbError(SQLITE_ERROR, QStringLiteral("Syntax error in statement: %1").arg(what));
}

// The text of a quoted literal starting at s[i] (either quote form: both are text literals in
// Jet; a doubled quote stands for one); i moves past its closing quote.
QString textLiteral(const QString &s, int &i)
{
    const QChar quote = s.at(i);
    const int n = s.size();
    QString value;
    ++i;
    while (i < n) {
        if (s.at(i) == quote) {
            // 'it''s' gives it's: the pair adds one quote and the scan goes on. The other quote
            // form inside the literal is an ordinary character.
            if (i + 1 < n && s.at(i + 1) == quote) {
                value += quote;
                i += 2;
                continue;
            }
            ++i;
            return value;
        }
        value += s.at(i++);
    }
    syntax(QStringLiteral("unterminated text literal"));
}

// The end of the number starting at s[i]: digits and points, then an exponent if one follows.
int numberEnd(const QString &s, int i)
{
    const int n = s.size();
    while (i < n && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
        ++i;
    // The exponent is taken only when a digit follows: "2e+3" is one number, while in "2e" the
    // scan stops after the 2 and the e starts a name.
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            ++j;
        if (j < n && s.at(j).isDigit()) {
            i = j;
            while (i < n && s.at(i).isDigit())
                ++i;
        }
    }
    return i;
}

// Walks the text once, each branch leaving i just past what it took. Spaces are kept as tokens so
// words stay apart in the output, which is why later steps look around with nextSolid and
// prevSolid.
QList<Token> tokenize(const QString &s)
{
    QList<Token> out;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s.at(i).isSpace())
                ++i;
            out.append({Tok::Space, s.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            out.append({Tok::Str, textLiteral(s, i)});
        } else if (c == QLatin1Char('[')) {
            // The name runs to the first "]", so it cannot hold one itself; bracketName relies on
            // this when it puts the brackets back unescaped.
            const int close = s.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                syntax(QStringLiteral("unterminated bracketed name"));
            out.append({Tok::Bracket, s.mid(i + 1, close - i - 1)});
            i = close + 1;
        } else if (c == QLatin1Char('#')) {
            const int close = s.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                syntax(QStringLiteral("unterminated date literal"));
            out.append({Tok::Date, s.mid(i + 1, close - i - 1)});
            i = close + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            // A leading point gets here only with a digit behind it, so ".5" is a number while the
            // point in "T.A" stays a separator.
            i = numberEnd(s, i);
            out.append({Tok::Number, s.mid(start, i - start)});
        } else if (isIdentChar(c)) {
            while (i < n && isIdentChar(s.at(i)))
                ++i;
            out.append({Tok::Ident, s.mid(start, i - start)});
        } else {
            // Two-character operators stay together so nothing is split by accident.
            if (i + 1 < n) {
                const QString two = s.mid(i, 2);
                if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")
                    || two == QLatin1String("!=") || two == QLatin1String("||")) {
                    out.append({Tok::Punct, two});
                    i += 2;
                    continue;
                }
            }
            // The engine would read "--" as the start of a comment and drop the rest of the line,
            // so it is refused. "5 - -1" passes, since the space between the signs is kept to the
            // end.
            if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-'))
                syntax(QStringLiteral("comments are not allowed"));
            out.append({Tok::Punct, QString(c)});
            ++i;
        }
    }
    return out;
}

// The counterpart of textLiteral: it's becomes 'it''s'. Single quotes are written whichever form
// the statement used, because the engine takes double quotes as names first.
QString quoteText(const QString &v)
{
    QString out = v;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// A name stays bracketed: the engine reads "[x]" as a name and never, as it may read an unknown
// double-quoted name, as a text value.
QString bracketName(const QString &v) { return QLatin1Char('[') + v + QLatin1Char(']'); }

// Jet functions that are keywords or differ in the engine get our registered versions.
QString mappedFunction(const QString &name)
{
    static const QList<QPair<QString, QString>> map = {
        {QStringLiteral("iif"), QStringLiteral("JetIIf")},       {QStringLiteral("isnull"), QStringLiteral("JetIsNull")},
        {QStringLiteral("format"), QStringLiteral("JetFormat")}, {QStringLiteral("year"), QStringLiteral("JetYear")},
        {QStringLiteral("int"), QStringLiteral("JetInt")},       {QStringLiteral("left"), QStringLiteral("JetLeft")},
        {QStringLiteral("right"), QStringLiteral("JetRight")},   {QStringLiteral("now"), QStringLiteral("JetNow")},
        // the engine's length counts characters of a text and keeps Null, as Len does
        {QStringLiteral("len"), QStringLiteral("length")},
    };
    // An empty result means the name is not mapped and goes out as written. ident asks only for a
    // word whose next token is "(", so the Left of a "Left Join" is not renamed.
    const QString lower = name.toLower();
    for (const auto &p : map)
        if (p.first == lower)
            return p.second;
    return {};
}

int nextSolid(const QList<Token> &t, int from)
{
    for (int j = from; j < t.size(); ++j)
        if (t[j].kind != Tok::Space)
            return j;
    return -1;
}

int prevSolid(const QList<Token> &t, int from)
{
    for (int j = from; j >= 0; --j)
        if (t[j].kind != Tok::Space)
            return j;
    return -1;
}

bool isWord(const Token &t, const char *word)
{
    return t.kind == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}


bool isWord(const Token &t, const char *word);

// Where an operand of Jet's "&" ends: a comma, a comparison, a clause or logical keyword, or an
// unmatched parenthesis.
bool endsOperand(const Token &k)
{
    // Arithmetic signs are not in the list, so they stay inside an operand: "A & B + 1" joins A
    // with B + 1, as "&" binds weaker than "+" in Jet.
    static const QStringList punct = {QStringLiteral(","), QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                      QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!=")};
    static const char *const words[] = {"select", "distinct", "distinctrow", "all", "top", "from", "where", "and",
                                        "or", "not", "on", "having", "by", "group", "order", "when", "then", "else",
                                        "end", "case", "as", "set", "values", "like", "between", "in", "is", "into",
                                        "asc", "desc", "union", "join", "inner"};
    if (k.kind == Tok::Punct)
        return punct.contains(k.text);
    if (k.kind != Tok::Ident)
        return false;
    for (const char *w : words)
        if (isWord(k, w))
            return true;
    return false;
}

// Jet's "&" joins texts and reads Null as "": each operand becomes IFNULL((operand),'') joined by "||".
QList<Token> wrapConcatenation(QList<Token> t)
{
    // Each pass rewrites the chain that holds the leftmost "&" and starts over on the new list. A
    // chain nested in an operand is copied as it is and found by a later pass. The loop ends
    // because a pass removes at least one "&" and adds none.
    for (;;) {
        int amp = -1;
        for (int i = 0; i < t.size(); ++i)
            if (t[i].kind == Tok::Punct && t[i].text == QLatin1String("&")) {
                amp = i;
                break;
            }
        if (amp < 0)
            return t;
        // first operand: back to its boundary
        int start = amp;
        // Walks left, with depth counting the closed groups it is inside. An opening parenthesis
        // at depth 0 encloses the whole chain and ends the walk. In "Select Left(A, 2) & B" the
        // comma lies at depth 1 and is passed over; Select is the boundary.
        for (int depth = 0; start > 0; --start) {
            const Token &k = t[start - 1];
            if (k.kind == Tok::Punct && k.text == QLatin1String(")"))
                ++depth;
            else if (k.kind == Tok::Punct && k.text == QLatin1String("(")) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && endsOperand(k)) {
                // "TOP n" stands before the select list: the operand begins after the number
                if (isWord(k, "top")) {
                    // "Select Top 5 A & B" would otherwise give "5 A" as the first operand, and
                    // Translation::ident would no longer find the number behind TOP.
                    const int n = nextSolid(t, start);
                    if (n >= 0 && n < amp && t[n].kind == Tok::Number)
                        start = n + 1;
                }
                break;
            }
        }
        QList<QPair<int, int>> operands{{start, amp}};
        int pos = amp;
        // Takes the whole chain in one go: an operand ends at the next "&" on its own level or at
        // a boundary, and pos stops there. "A & B & C" gives three operands.
        while (pos < t.size() && t[pos].kind == Tok::Punct && t[pos].text == QLatin1String("&")) {
            int end = pos + 1;
            for (int depth = 0; end < t.size(); ++end) {
                const Token &k = t[end];
                if (k.kind == Tok::Punct && k.text == QLatin1String("("))
                    ++depth;
                else if (k.kind == Tok::Punct && k.text == QLatin1String(")")) {
                    if (depth == 0)
                        break;
                    --depth;
                } else if (depth == 0 && (endsOperand(k) || (k.kind == Tok::Punct && k.text == QLatin1String("&"))))
                    break;
            }
            operands.append({pos + 1, end});
            pos = end;
        }
        // The joined text compares ignoring letter case, as Jet's texts do.
        QList<Token> out = t.mid(0, start);
        // "Select A & B From T" comes out as "Select ( IFNULL(( A ),'') ||IFNULL(( B ),''))
        // COLLATE NOCASE From T".
        out.append({Tok::Space, QStringLiteral(" ")});
        out.append({Tok::Punct, QStringLiteral("(")});
        for (int n = 0; n < operands.size(); ++n) {
            out.append({Tok::Space, QStringLiteral(" ")});
            if (n > 0)
                out.append({Tok::Punct, QStringLiteral("||")});
            out.append({Tok::Ident, QStringLiteral("IFNULL")});
            out.append({Tok::Punct, QStringLiteral("(")});
            out.append({Tok::Punct, QStringLiteral("(")});
            out += t.mid(operands[n].first, operands[n].second - operands[n].first);
            out.append({Tok::Punct, QStringLiteral(")")});
            out.append({Tok::Punct, QStringLiteral(",")});
            out.append({Tok::Str, QString()});
            out.append({Tok::Punct, QStringLiteral(")")});
        }
        out.append({Tok::Punct, QStringLiteral(")")});
        out.append({Tok::Space, QStringLiteral(" ")});
        out.append({Tok::Ident, QStringLiteral("COLLATE")});
        out.append({Tok::Space, QStringLiteral(" ")});
        out.append({Tok::Ident, QStringLiteral("NOCASE")});
        out.append({Tok::Space, QStringLiteral(" ")});
        out += t.mid(pos);
        t = out;
    }
}


bool isPunct(const Token &t, const char *text) { return t.kind == Tok::Punct && t.text == QLatin1String(text); }
bool isName(const Token &t) { return t.kind == Tok::Ident || t.kind == Tok::Bracket; }

// The end of an expression that starts at "from": the first "," or unmatched ")" at its level, or
// one of the stop words; t.size() when none.
int expressionEnd(const QList<Token> &t, int from, const QList<const char *> &stopWords)
{
    // Returns the index of the ending token itself, not past it, so the caller can test what ended
    // the expression. Stop words count only at depth 0: the Where of a subquery in parentheses is
    // passed over.
    int depth = 0;
    for (int i = from; i < t.size(); ++i) {
        if (isPunct(t[i], "(")) {
            ++depth;
        } else if (isPunct(t[i], ")")) {
            if (depth == 0)
                return i;
            --depth;
        } else if (depth == 0) {
            if (isPunct(t[i], ","))
                return i;
            for (const char *w : stopWords)
                if (isWord(t[i], w))
                    return i;
        }
    }
    return int(t.size());
}

// Replaces t[from, end) by JetStore((expression), kind, 'column'); returns the new end.
int wrapStored(QList<Token> &t, int from, int end, ColumnKind kind, const QString &column)
{
    // Text columns and columns of unknown kind take the value as written, and an empty range has
    // nothing to wrap; "end" is still right in these cases.
    if (kind == ColumnKind::Unknown || kind == ColumnKind::Text || from >= end)
        return end;
    QList<Token> wrapped{{Tok::Ident, QStringLiteral("JetStore")}, {Tok::Punct, QStringLiteral("(")},
                         {Tok::Punct, QStringLiteral("(")}};
    wrapped += t.mid(from, end - from);
    wrapped += QList<Token>{{Tok::Punct, QStringLiteral(")")},
                            {Tok::Punct, QStringLiteral(",")},
                            {Tok::Number, QString::number(int(kind))},
                            {Tok::Punct, QStringLiteral(",")},
                            {Tok::Str, column},
                            {Tok::Punct, QStringLiteral(")")}};
    // Nine tokens are added, so indexes from "end" on are stale: two tokens at from = 10 become
    // eleven, and the returned end is 21.
    t = t.mid(0, from) + wrapped + t.mid(end);
    return from + int(wrapped.size());
}

// "Update T Set T.A = x, B = y Where ..." and "Insert Into T (A, B) Values (x, y)": the table
// qualifier of a SET target is dropped (the engine takes none), and every value is wrapped so the
// column receives it in its stored form.
QList<Token> applyWriteForms(QList<Token> t, ColumnLookup *lookup)
{
    const int first = nextSolid(t, 0);
    // An early return hands the statement on as it stands, leaving it to the engine to accept or
    // refuse it.
    if (first < 0)
        return t;
    if (isWord(t[first], "update")) {
        const int tableAt = nextSolid(t, first + 1);
        if (tableAt < 0 || !isName(t[tableAt]))
            return t;
        const QString table = t[tableAt].text;
        const int setAt = nextSolid(t, tableAt + 1);
        if (setAt < 0 || !isWord(t[setAt], "set"))
            return t;
        // One turn per assignment. The indexes are looked up anew each time, because remove and
        // wrapStored shift the tokens behind the place they change.
        int i = setAt + 1;
        while (i < t.size()) {
            int target = nextSolid(t, i);
            if (target < 0 || !isName(t[target]))
                break;
            const int dot = nextSolid(t, target + 1);
            if (dot >= 0 && isPunct(t[dot], ".")) {
                const int column = nextSolid(t, dot + 1);
                if (column < 0 || !isName(t[column]))
                    break;
                // After the removal "target" indexes the column name itself: T, "." and A at 6, 7
                // and 8 shrink to A at 6.
                t.remove(target, column - target); // "T." goes, the column stays
            }
            t[target].kind = Tok::Bracket; // a name even when it is a reserved word
            const QString column = t[target].text;
            const int eq = nextSolid(t, target + 1);
            if (eq < 0 || !isPunct(t[eq], "="))
                break;
            int end = expressionEnd(t, eq + 1, {"where"});
            // Without a lookup the qualifiers still go, but values stay unwrapped because no
            // column kind is known.
            if (lookup)
                end = wrapStored(t, eq + 1, end, lookup->kindOf(table, column), column);
            if (end >= t.size() || !isPunct(t[end], ","))
                break;
            i = end + 1;
        }
        return t;
    }
    if (isWord(t[first], "insert") && lookup) {
        const int into = nextSolid(t, first + 1);
        if (into < 0 || !isWord(t[into], "into"))
            return t;
        const int tableAt = nextSolid(t, into + 1);
        if (tableAt < 0 || !isName(t[tableAt]))
            return t;
        const QString table = t[tableAt].text;
        int at = nextSolid(t, tableAt + 1);
        QStringList columns;
        if (at >= 0 && isPunct(t[at], "(")) {
            for (at = nextSolid(t, at + 1); at >= 0 && !isPunct(t[at], ")"); at = nextSolid(t, at + 1))
                if (isName(t[at]))
                    columns.append(t[at].text);
            if (at < 0)
                return t;
            at = nextSolid(t, at + 1);
        } else {
            // Without a column list the values belong to the table's columns by position, so the
            // lookup has to name them in table order.
            columns = lookup->columnsOf(table);
        }
        // An "Insert Into ... Select" leaves here: it has no value list, so its expressions are
        // not wrapped.
        if (at < 0 || !isWord(t[at], "values"))
            return t;
        const int open = nextSolid(t, at + 1);
        if (open < 0 || !isPunct(t[open], "("))
            return t;
        int i = open + 1;
        // n pairs values with columns by position. The ")" that closes the list ends the loop, and
        // a value beyond the known columns is not wrapped.
        for (int n = 0; i < t.size(); ++n) {
            int end = expressionEnd(t, i, {});
            if (n < columns.size())
                end = wrapStored(t, i, end, lookup->kindOf(table, columns[n]), columns[n]);
            if (end >= t.size() || !isPunct(t[end], ","))
                break;
            i = end + 1;
        }
    }
    return t;
}

} // namespace

QDateTime ParseJetDateLiteral(const QString &inside)
{
    // Captures 1 to 3 are month, day and year, 4 to 6 year, month and day, 7 to 9 the time and 10
    // AM or PM. The year needs four digits; the time, or just its seconds, may be left out.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{1,2})[-/](\d{1,2})[-/](\d{4})|(\d{4})[-/](\d{1,2})[-/](\d{1,2}))(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(inside);
    if (!m.hasMatch())
        return {};
    int y, mo, d;
    if (!m.captured(1).isEmpty()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
    } else {
        y = m.captured(4).toInt();
        mo = m.captured(5).toInt();
        d = m.captured(6).toInt();
    }
    const QDate date(y, mo, d);
    if (!date.isValid())
        return {};
    QTime time(0, 0, 0);
    if (!m.captured(7).isEmpty()) {
        int h = m.captured(7).toInt();
        const QString ampm = m.captured(10).toUpper();
        // 1:05 PM becomes 13:05 and 12:30 AM becomes 0:30. 12:30 PM stays as it is, and so does an
        // hour above 12 that carries PM.
        if (ampm == QLatin1String("PM") && h < 12)
            h += 12;
        if (ampm == QLatin1String("AM") && h == 12)
            h = 0;
        time = QTime(h, m.captured(8).toInt(), m.captured(9).isEmpty() ? 0 : m.captured(9).toInt());
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

// Fixed width with the largest unit first, so comparing two stored texts puts them in time order.
// Fractions of a second are dropped.
QString StoredDateTime(const QDateTime &value)
{
    return value.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + value.time().toString(QStringLiteral("HH:mm:ss"));
}

QString StoredDate(const QDate &value) { return value.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

namespace {

// One statement only: a ";" may end it, nothing may follow.
QList<Token> SingleStatement(QList<Token> t)
{
    // A ";" inside a text literal is part of a Str token and does not count. Cutting the final one
    // off also leaves the end free for the LIMIT that TranslateJet may append.
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind == Tok::Punct && t[i].text == QLatin1String(";")) {
            if (nextSolid(t, i + 1) >= 0)
                throw DbError(SQLITE_MISUSE, QStringLiteral("Characters found after end of SQL statement."));
            return t.mid(0, i);
        }
    }
    return t;
}

// The engine's text of a statement's tokens, written one token at a time.
struct Translation {
    QString out;
    // The first entry is the statement's own level. punct adds one at "(" and takes it off at ")",
    // so the last entry belongs to the level being written.
    QList<QString> limits{QString()}; // a TOP's LIMIT per parenthesis level
    // Texts made by Left, Right and Format compare ignoring letter case, as Jet's do.
    QList<bool> collate{false};
    // Set by ident at the name of such a function and consumed by the "(" that follows, which
    // notes in collate what its ")" has to append.
    bool textFunction = false;

    void literal(const Token &k)
    {
        switch (k.kind) {
        case Tok::Str: out += quoteText(k.text); break;
        case Tok::DStr:
        case Tok::Bracket: out += bracketName(k.text); break;
        case Tok::Date: {
            // The literal reaches the engine as a text in the stored form: #3/4/2021# becomes
            // '2021-03-04 00:00:00', which compares directly with stored dates.
            const QDateTime d = ParseJetDateLiteral(k.text);
            if (!d.isValid())
                syntax(QStringLiteral("bad date literal #%1#").arg(k.text));
            out += quoteText(StoredDateTime(d));
            break;
        }
        default: out += k.text; break;
        }
    }

    void punct(const Token &k)
    {
        if (k.text == QLatin1String("(")) {
            limits.append(QString());
            collate.append(textFunction);
            textFunction = false;
            out += k.text;
        } else if (k.text == QLatin1String(")")) {
            bool collateAfter = false;
            // An unmatched ")" leaves the outermost entry in place. collate grows and shrinks with
            // limits, so one test serves both.
            if (limits.size() > 1) {
                // The engine wants LIMIT at the end of its SELECT, behind an ORDER BY, so it is
                // written just before the closing parenthesis: "(Select Top 1 A From U)" ends in
                // "From U LIMIT 1)".
                const QString limit = limits.takeLast();
                if (!limit.isEmpty())
                    out += QStringLiteral(" LIMIT ") + limit;
                collateAfter = collate.takeLast();
            }
            out += k.text;
            // Behind the parenthesis the collation applies to the function's result: "Left(A, 2) =
            // 'ab'" becomes "JetLeft(A, 2) COLLATE NOCASE = 'ab'".
            if (collateAfter)
                out += QStringLiteral(" COLLATE NOCASE");
        } else {
            out += k.text;
        }
    }

    // TOP n after SELECT (DISTINCT, DISTINCTROW, ALL) becomes the level's LIMIT; the index of the
    // last token taken.
    int top(const QList<Token> &t, int next)
    {
        limits.last() = t[next].text;
        int i = next;
        // The engine's LIMIT is a count of rows, so a percentage is refused rather than taken as a
        // count.
        const int after = nextSolid(t, i + 1);
        if (after >= 0 && isWord(t[after], "percent"))
            syntax(QStringLiteral("TOP n PERCENT"));
        // swallow the space after the number
        while (i + 1 < t.size() && t[i + 1].kind == Tok::Space)
            ++i;
        out += QLatin1Char(' ');
        return i;
    }

    // A word at t[i]; the index of the last token taken.
    int ident(const QList<Token> &t, int i)
    {
        const Token &k = t[i];
        // prev and next come from the token list, not from the text written, so a dropped
        // DISTINCTROW still counts as the word before TOP.
        const int prev = prevSolid(t, i - 1);
        const bool qualified = prev >= 0 && t[prev].kind == Tok::Punct && t[prev].text == QLatin1String(".");
        const int next = nextSolid(t, i + 1);
        // fnStore writes booleans as 1 and 0, so the words become those numbers. A column called
        // True stays a name when it is bracketed or qualified.
        if (!qualified && (isWord(k, "true") || isWord(k, "false"))) {
            out += isWord(k, "true") ? QStringLiteral("1") : QStringLiteral("0");
        } else if (isWord(k, "distinctrow")) {
            // Jet's DISTINCTROW only matters for joins whose tables are not all selected;
            // as every table here has a record number, rows are distinct already.
            ++i;
            while (i < t.size() && t[i].kind == Tok::Space)
                ++i;
            // Steps back onto the last token taken, because the loop in TranslateJet moves on by
            // one itself.
            --i;
        } else if (isWord(k, "top") && prev >= 0
                   && (isWord(t[prev], "select") || isWord(t[prev], "distinct") || isWord(t[prev], "distinctrow")
                       || isWord(t[prev], "all"))
                   && next >= 0 && t[next].kind == Tok::Number) {
            i = top(t, next);
        } else if (isWord(k, "delete") && next >= 0 && t[next].kind == Tok::Punct
                   && t[next].text == QLatin1String("*")) {
            out += k.text;
            i = next; // "Delete * From" deletes rows, the "*" says nothing more
        } else if (!qualified && next >= 0 && t[next].kind == Tok::Punct && t[next].text == QLatin1String("(")) {
            const QString mapped = mappedFunction(k.text);
            out += mapped.isEmpty() ? k.text : mapped;
            textFunction = mapped == QLatin1String("JetLeft") || mapped == QLatin1String("JetRight")
                || mapped == QLatin1String("JetFormat");
        } else if (qualified) {
            // "T.Check": after a table name every word is a column name, reserved or not.
            out += bracketName(k.text);
        } else {
            out += k.text;
        }
        return i;
    }
};

} // namespace

QString TranslateJet(const QString &statement, ColumnLookup *lookup)
{
    // The ";" goes first, so the later steps see one bare statement. With "&" rewritten before the
    // write forms, a joined value goes into JetStore as one finished expression.
    QList<Token> t = SingleStatement(tokenize(statement));
    t = wrapConcatenation(t);
    t = applyWriteForms(t, lookup);

    Translation w;
    w.out.reserve(statement.size() + 16);
    for (int i = 0; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.kind == Tok::Punct)
            w.punct(k);
        else if (k.kind == Tok::Ident)
            i = w.ident(t, i);
        else
            w.literal(k);
    }
    // "Select Top 5 A From T Order By A;" gets its end here, "Order By A LIMIT 5".
    if (!w.limits.first().isEmpty())
        w.out += QStringLiteral(" LIMIT ") + w.limits.first();
    return w.out;
}

// ---------------------------------------------------------------------------------------------
// Registered functions

namespace {

QString valueText(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, because b frees them on return.
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

void mismatch(sqlite3_context *ctx) { sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1); }

// Numeric reading of a value; false when it is no number.
bool numberOf(sqlite3_value *v, double &out)
{
    // Integers pass through double and are exact up to 2^53. Text is trimmed and must be a number
    // as a whole: " 12 " gives 12, while "12 kg" gives false, as do Null and blobs.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: out = double(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
        bool ok = false;
        out = valueText(v).trimmed().toDouble(&ok);
        return ok;
    }
    default: return false;
    }
}

// The stored form "yyyy-MM-dd HH:mm:ss" in its six numbers.
bool storedParts(const char *t, qsizetype size, int parts[6])
{
    // The length is tested first, since the fixed positions are then read without looking for an
    // end.
    if (size != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    static const int at[6] = {0, 5, 8, 11, 14, 17}, len[6] = {4, 2, 2, 2, 2, 2};
    for (int p = 0; p < 6; ++p) {
        int n = 0;
        for (int i = at[p]; i < at[p] + len[p]; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            n = n * 10 + (t[i] - '0');
        }
        parts[p] = n;
    }
    // Digits in the right places are not enough: month 13 or hour 24 fails here. When the result
    // is false, parts may be partly filled and must not be used.
    return QDate::isValid(parts[0], parts[1], parts[2]) && QTime::isValid(parts[3], parts[4], parts[5]);
}

bool storedParts(sqlite3_value *v, int parts[6])
{
    return sqlite3_value_type(v) == SQLITE_TEXT
           && storedParts(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v), parts);
}

QDateTime dateOf(sqlite3_value *v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return {};
    int p[6];
    // The exact stored form is built straight from its numbers; other texts may still be a Jet
    // date such as 3/4/2021. An invalid QDateTime tells the caller that the value is no date.
    if (storedParts(v, p))
        return QDateTime(QDate(p[0], p[1], p[2]), QTime(p[3], p[4], p[5]));
    const QString s = valueText(v);
    QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = ParseJetDateLiteral(s);
    return d;
}

void fnIIf(sqlite3_context *ctx, int, sqlite3_value **a)
{
    // A Null condition, or one that is no number, picks the third argument. The engine has worked
    // out both values before the call, so the one not picked is evaluated as well.
    double c = 0;
    const bool truth = sqlite3_value_type(a[0]) != SQLITE_NULL && numberOf(a[0], c) && c != 0;
    sqlite3_result_value(ctx, truth ? a[1] : a[2]);
}

void fnIsNull(sqlite3_context *ctx, int, sqlite3_value **a)
{
    sqlite3_result_int(ctx, sqlite3_value_type(a[0]) == SQLITE_NULL ? 1 : 0);
}

void fnFormat(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc > 1 && sqlite3_value_bytes(a[1]) == 8
        && sqlite3_strnicmp(reinterpret_cast<const char *>(sqlite3_value_text(a[1])), "Standard", 8) == 0) {
        double d;
        if (!numberOf(a[0], d)) {
            mismatch(ctx);
            return;
        }
        if (std::isnan(d) || std::isinf(d)) {
            resultText(ctx, FormatStandard(d));
            return;
        }
        char out[560];
        // The result of FormatStandardInto serves as the byte count, and what it writes has to fit
        // in out. The engine copies the text before the buffer goes away.
        sqlite3_result_text(ctx, out, FormatStandardInto(d, out), SQLITE_TRANSIENT);
        return;
    }
    const QString fmt = argc > 1 ? valueText(a[1]) : QString();
    // A number other than 0 reads as True, so -1 and 1 agree. Text that is no number is returned
    // as it is.
    if (fmt.compare(QLatin1String("True/False"), Qt::CaseInsensitive) == 0) {
        double d;
        if (!numberOf(a[0], d)) {
            resultText(ctx, valueText(a[0]));
            return;
        }
        resultText(ctx, d != 0 ? QStringLiteral("True") : QStringLiteral("False"));
        return;
    }
    // The lists' date columns: the stored form's date part as it stands, without the time-zone
    // work of a QDateTime (thousands of rows per list).
    int parts[6];
    // Copies the first ten bytes: "2021-03-04 13:05:00" gives "2021-03-04". The format must match
    // in letter case, as MM is the month and mm the minute.
    if (fmt == QLatin1String("yyyy-MM-dd") && storedParts(a[0], parts)) {
        sqlite3_result_text(ctx, reinterpret_cast<const char *>(sqlite3_value_text(a[0])), 10, SQLITE_TRANSIENT);
        return;
    }
    const QDateTime d = dateOf(a[0]);
    if (d.isValid() && !fmt.isEmpty()) {
        resultText(ctx, d.toString(fmt));
        return;
    }
    double num;
    // Fifteen digits hide the tail of binary fractions: 0.1 + 0.2 gives 0.3. Numeric text is kept
    // out, so "007" keeps its spelling.
    if (sqlite3_value_type(a[0]) != SQLITE_TEXT && numberOf(a[0], num)) {
        resultText(ctx, QString::number(num, 'g', 15));
        return;
    }
    resultText(ctx, valueText(a[0]));
}

void fnYear(sqlite3_context *ctx, int, sqlite3_value **a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    int p[6];
    if (storedParts(a[0], p)) {
        sqlite3_result_int(ctx, p[0]);
        return;
    }
    const QDateTime d = dateOf(a[0]);
    if (!d.isValid()) {
        mismatch(ctx);
        return;
    }
    sqlite3_result_int(ctx, d.date().year());
}

void fnInt(sqlite3_context *ctx, int, sqlite3_value **a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    // Returned as it is, since the way through double would round whole numbers beyond 2^53.
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(a[0])); return;
    default: break;
    }
    double d;
    if (!numberOf(a[0], d)) {
        mismatch(ctx);
        return;
    }
    // Rounds towards minus infinity, as Int does: -2.5 gives -3 and 2.7 gives 2.
    sqlite3_result_double(ctx, std::floor(d));
}

void leftRight(sqlite3_context *ctx, sqlite3_value **a, bool left)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    double n;
    // A Null count is no number and fails here too. A fraction is cut off, so 2.9 takes two
    // characters, and a count beyond the length gives the whole text.
    if (!numberOf(a[1], n) || n < 0) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
        return;
    }
    const QString s = valueText(a[0]);
    resultText(ctx, left ? s.left(int(n)) : s.right(int(n)));
}

void fnLeft(sqlite3_context *ctx, int, sqlite3_value **a) { leftRight(ctx, a, true); }
void fnRight(sqlite3_context *ctx, int, sqlite3_value **a) { leftRight(ctx, a, false); }

void fnNow(sqlite3_context *ctx, int, sqlite3_value **) { resultText(ctx, StoredDateTime(platform::now())); }

QVariant variantOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return qlonglong(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT: return valueText(v);
    case SQLITE_BLOB:
        return QByteArray(reinterpret_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return {};
    }
}

// JetStore(value, kind, column): the value in the stored form of a column of that kind.
void fnStore(sqlite3_context *ctx, int, sqlite3_value **a)
{
    const auto store = *static_cast<const StoreValue *>(sqlite3_user_data(ctx));
    QVariant stored;
    try {
        stored = store(variantOf(a[0]), ColumnKind(sqlite3_value_int(a[1])));
    } catch (const AppError &e) {
        // An exception must not pass through the engine's C code, so it becomes the statement's
        // error. The column name that wrapStored added is there for this message.
        const QByteArray msg = QStringLiteral("%1 (column %2)").arg(e.info().Description, valueText(a[2])).toUtf8();
        sqlite3_result_error(ctx, msg.constData(), msg.size());
        return;
    }
    // The type of the QVariant picks the storage class. Whole numbers have to come as LongLong,
    // because a type not listed is stored through its text.
    switch (stored.typeId()) {
    case QMetaType::UnknownType: sqlite3_result_null(ctx); break;
    case QMetaType::Bool: sqlite3_result_int(ctx, stored.toBool() ? 1 : 0); break;
    case QMetaType::LongLong: sqlite3_result_int64(ctx, stored.toLongLong()); break;
    case QMetaType::Float:
    case QMetaType::Double: sqlite3_result_double(ctx, stored.toDouble()); break;
    case QMetaType::QDateTime: resultText(ctx, StoredDateTime(stored.toDateTime())); break;
    case QMetaType::QByteArray: {
        const QByteArray b = stored.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    default: resultText(ctx, stored.toString()); break;
    }
}

// One code point of UTF-8 at s[i]; i moves past it.
char32_t codePointAt(const unsigned char *s, int n, int &i)
{
    const unsigned char c = s[i++];
    if (c < 0x80)
        return c;
    // The lead byte tells how many continuation bytes follow, and the mask keeps its payload bits.
    // For E4 B8 AD, more is 2 and cp goes from 4 to 0x138 to 0x4E2D.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> more);
    // A broken sequence ends at the first byte that does not continue it. i has already moved past
    // one byte, so a caller's loop advances even then.
    while (more-- > 0 && i < n && (s[i] & 0xC0) == 0x80)
        cp = (cp << 6) | (s[i++] & 0x3F);
    return cp;
}

char32_t folded(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    // Han characters have no letter case (most names here are Chinese).
    if (cp >= 0x4E00 && cp <= 0x9FFF)
        return cp;
    return QChar::toCaseFolded(cp);
}

// One code point of UTF-8 at s[i], folded to one letter case; i moves past it.
char32_t foldedAt(const unsigned char *s, int n, int &i) { return folded(codePointAt(s, n, i)); }

int compareFolded(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    // Equal bytes fold alike: skip the common start, backed up to a byte that starts a character
    // in both texts (every byte that is not a continuation byte does, even in broken UTF-8).
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    const int common = std::min(na, nb);
    int k = 0;
    // Eight bytes at a time while they match, through memcpy because the texts need not be
    // aligned. The byte loop below finds the exact place.
    for (quint64 x, y; k + 8 <= common; k += 8) {
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        if (x != y)
            break;
    }
    while (k < common && a[k] == b[k])
        ++k;
    // é (C3 A9) and è (C3 A8) share C3, so k stops at 1 and goes back to 0; decoding from 1 would
    // start inside a character.
    while (k > 0 && ((k < na && continuation(a[k])) || (k < nb && continuation(b[k]))))
        --k;
    // i and j advance separately, because characters that fold alike may differ in length: the
    // Kelvin sign takes three bytes and folds to k.
    int i = k, j = k;
    while (i < na && j < nb) {
        // Most texts are ASCII: compare those bytes without decoding.
        if (a[i] < 0x80 && b[j] < 0x80) {
            unsigned char x = a[i], y = b[j];
            if (x >= 'A' && x <= 'Z')
                x += 32;
            if (y >= 'A' && y <= 'Z')
                y += 32;
            if (x != y)
                return x < y ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        // Equal code points fold alike: only differing ones are folded.
        const char32_t x = codePointAt(a, na, i), y = codePointAt(b, nb, j);
        if (x == y)
            continue;
        const char32_t fx = folded(x), fy = folded(y);
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    // When one text has run out the longer one is greater; two that end together are equal.
    return i < na ? 1 : j < nb ? -1 : 0;
}

int collateFolded(void *, int na, const void *a, int nb, const void *b)
{
    // The engine sorts by this order and builds an index under NOCASE with it, so a change here
    // would leave such an existing index out of order.
    return compareFolded(static_cast<const unsigned char *>(a), na, static_cast<const unsigned char *>(b), nb);
}

// A Like pattern as folded code points; Any1 and AnyN stand for "_" and "%".
constexpr char32_t Any1 = 0xFFFFFFFE, AnyN = 0xFFFFFFFF;

std::u32string compilePattern(const unsigned char *s, int n, char32_t escape)
{
    std::u32string p;
    bool escaped = false;
    for (int i = 0; i < n;) {
        const int at = i;
        char32_t c = foldedAt(s, n, i);
        // An escaped character goes in as itself: with escape "!", the pattern "a!%b%" becomes a,
        // %, b, AnyN. This test stands first, so a doubled escape gives the escape character.
        if (escaped) {
            escaped = false;
        } else if (escape && c == escape) {
            escaped = true;
            continue;
        } else if (s[at] == '%') {
            // AnyN and Any1 lie above the values codePointAt can produce, so no character of a
            // text equals them.
            c = AnyN;
        } else if (s[at] == '_') {
            c = Any1;
        }
        p.push_back(c);
    }
    return p;
}

// Wildcard match with one backtrack point per "%": linear for the patterns lists use.
bool matchCompiled(const std::u32string &p, const std::u32string &t)
{
    std::size_t pi = 0, ti = 0, star = std::u32string::npos, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == Any1 || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p[pi] == AnyN) {
            star = pi++;
            mark = ti;
        } else if (star != std::u32string::npos) {
            // On a mismatch the last "%" takes one more character and the rest is tried again:
            // "%ab" on "aab" fails at the second a, restarts with mark = 1 and matches. Earlier
            // "%" need no retry, as their first match leaves the most text.
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == AnyN)
        ++pi;
    return pi == p.size();
}

void freePattern(void *p) { delete static_cast<std::u32string *>(p); }

// like(pattern, text [, escape]): the engine's LIKE with every letter folded.
void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **a)
{
    // a[0] is the pattern and a[1] the text: the engine calls like(Y, X) for "X LIKE Y".
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL
        || (argc > 2 && sqlite3_value_type(a[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc > 2) {
        const auto *e = sqlite3_value_text(a[2]);
        const int ne = sqlite3_value_bytes(a[2]);
        int i = 0;
        escape = ne > 0 ? foldedAt(e, ne, i) : 0;
        // Decoding one character has to use up all the bytes, so an empty escape or a second
        // character is an error.
        if (ne == 0 || i != ne) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    // The pattern is compiled once per statement where the engine keeps it.
    std::u32string local;
    const std::u32string *pattern = static_cast<std::u32string *>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        local = compilePattern(sqlite3_value_text(a[0]), sqlite3_value_bytes(a[0]), escape);
        pattern = &local;
        // The engine may delete the copy it is given at once, even during this call, so the match
        // below uses local and not the pointer handed over.
        sqlite3_set_auxdata(ctx, 0, new std::u32string(local), freePattern);
    }
    thread_local std::u32string text;
    const auto *s = sqlite3_value_text(a[1]);
    const int n = sqlite3_value_bytes(a[1]);
    text.clear();
    for (int i = 0; i < n;)
        text.push_back(foldedAt(s, n, i));
    sqlite3_result_int(ctx, matchCompiled(*pattern, text) ? 1 : 0);
}

} // namespace

void RegisterJetFunctions(sqlite3 *h, StoreValue store)
{
    // The engine has one storage rule; the function keeps it for every connection.
    static StoreValue storeValue = nullptr;
    // JetStore is given the address of this variable, so it must outlive the connections. A later
    // call with another rule changes it for earlier connections too.
    storeValue = store;
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "JetIIf", 3, det, nullptr, fnIIf, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "JetIsNull", 1, det, nullptr, fnIsNull, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "JetFormat", 2, det, nullptr, fnFormat, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "JetFormat", 1, det, nullptr, fnFormat, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "JetYear", 1, det, nullptr, fnYear, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "JetInt", 1, det, nullptr, fnInt, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "JetLeft", 2, det, nullptr, fnLeft, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "JetRight", 2, det, nullptr, fnRight, nullptr, nullptr, nullptr);
    // Registered without the deterministic flag, as the clock moves between calls.
    sqlite3_create_function_v2(h, "JetNow", 0, SQLITE_UTF8, nullptr, fnNow, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "JetStore", 3, det, &storeValue, fnStore, nullptr, nullptr, nullptr);
    // Jet ignores letter case for every letter; the engine's own NOCASE and LIKE fold only A-Z.
    sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, collateFolded, nullptr);
    // The engine runs its LIKE operator through the function of this name, with the third argument
    // when ESCAPE is given.
    sqlite3_create_function_v2(h, "like", 2, det, nullptr, fnLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "like", 3, det, nullptr, fnLike, nullptr, nullptr, nullptr);
}

bool StoredDateTimeParts(const char *text, qsizetype size, int parts[6]) { return storedParts(text, size, parts); }

QDateTime ParseStoredDateTime(const char *text, qsizetype size)
{
    int p[6];
    // Only the exact stored form is taken; unlike dateOf, no other spelling is tried.
    if (!storedParts(text, size, p))
        return {};
    return QDateTime(QDate(p[0], p[1], p[2]), QTime(p[3], p[4], p[5]));
}

} // namespace db
