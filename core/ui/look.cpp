#include "core/ui/look.h"

#include "platform/face.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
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

    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}
