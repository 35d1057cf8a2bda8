#include "core/ui/look.h"

#include "platform/face.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Qt's Chinese translations lack the file type names the file dialog shows.
class FileTypeTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> names{{"Folder", QStringLiteral("文件夹")},
                                                      {"File", QStringLiteral("文件")},
                                                      {"Drive", QStringLiteral("驱动器")},
                                                      {"%1 File", QStringLiteral("%1 文件")}};
        return names.value(sourceText);
    }
};
} // namespace

void UseChineseSystemLocale()
{
    // Dates only: numbers and messages keep the system's setting.
    qputenv("LC_TIME", QByteArrayLiteral("zh_CN.UTF-8"));
}

QFont SongFont(double points, bool bold)
{
    QFont f(platform::SongFamily());
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void InstallProgramLook(QApplication &app)
{
    QFont::insertSubstitutions(QStringLiteral("宋体"), {platform::SongFamily()});
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {platform::SongFamily()});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("WenQuanYi Zen Hei")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
    app.setFont(SongFont(9));

    // Calendars and the standard dialogs speak Chinese; the values the program formats itself name
    // their own forms and do not follow the locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    app.installTranslator(new FileTypeTranslator(&app));
}
