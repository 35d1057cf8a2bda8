#include "core/pinyin.h"

#include "core/code_page.h"

#include <QStringList>
#include <array>

namespace {

// Row end codes (slot 1 = row 87 … slot 72 = row 16), then per row its readings from the last
// cell backwards.
const char *const BuiltIn[] = {
#include "resources/pinyin/pinyin_table.inc"
};
constexpr int Slots = 72;
constexpr int Cells = 94;
static_assert(std::size(BuiltIn) == Slots + 1);

struct Table {
    std::array<qint16, Slots + 1> endCodes{}; // slot 0 stays 0
    // Only a reading's first letter is ever used; kept as that letter, 0 for an empty entry.
    std::array<std::array<char16_t, Cells + 1>, Slots + 1> initials{};
};

Table &table()
{
    static Table t;
    return t;
}

constexpr char16_t Oe = u'噁';

} // namespace

void LoadPinyinTable()
{
    Table &t = table();
    const QStringList ends = QString::fromLatin1(BuiltIn[0]).split(QLatin1Char(','));
    for (int k = 1; k <= Slots; ++k)
        t.endCodes[k] = qint16(ends.value(k - 1).toInt());
    for (int k = 1; k <= Slots; ++k) {
        const QStringList readings = QString::fromLatin1(BuiltIn[k]).split(QLatin1Char(','));
        for (int p = 1; p <= Cells; ++p) {
            const QString r = readings.value(p - 1);
            t.initials[k][p] = r.isEmpty() ? 0 : r.at(0).unicode();
        }
    }
}

namespace {
// Characters the code page lacks (a surrogate half among them) come back as they are.
QChar initialOf(QChar first)
{
    const Table &t = table();
    const qint16 c = AnsiCode(first);
    // The first slot (from row 87 down) whose end code is below c; its predecessor holds c.
    int k = 1;
    while (k <= Slots && t.endCodes[k] >= c)
        ++k;
    const int candidate = k - 1;
    const int n = int(t.endCodes[candidate]) - c;
    char16_t result = 0;
    if (n < 0 || n > Cells - 1)
        result = first.unicode();
    else if (candidate != 0)
        result = t.initials[candidate][n + 1];
    if (result == Oe)
        return QLatin1Char('E');
    if (result == 0 || AnsiCode(QChar(result)) < 0)
        return QLatin1Char('Z');
    return QChar(result).toUpper();
}
} // namespace

QString GetPinyinInitial(const QString &ch)
{
    if (ch.isEmpty())
        return {};
    if (ch.at(0).isHighSurrogate() && ch.size() > 1 && ch.at(1).isLowSurrogate())
        return ch.left(2);
    return QString(initialOf(ch.at(0)));
}

QString GetPinyinCode(const QString &text)
{
    QString code(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        code[i] = initialOf(text.at(i));
    return code;
}
