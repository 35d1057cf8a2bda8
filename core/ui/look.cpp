#include "core/ui/look.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// WenQuanYi Micro Hei lists signs such as "℃" but draws them blank: Latin letters, digits and signs
// come from DejaVu Sans, which has no Chinese, so Chinese still comes from the CJK font after it.
const QString LatinFamily = QStringLiteral("DejaVu Sans");
} // namespace

QFont SongFont(double points, bool bold)
{
    QFont f;
    f.setFamilies({LatinFamily, QStringLiteral("宋体")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void InstallProgramLook(QApplication &app)
{
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("WenQuanYi Micro Hei")});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("WenQuanYi Zen Hei")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("DejaVu Sans")});
    QFont font;
    font.setFamilies({LatinFamily, QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(9);
    app.setFont(font);

    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}
