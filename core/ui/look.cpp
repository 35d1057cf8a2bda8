#include "core/ui/look.h"

#include "platform/face.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
}
