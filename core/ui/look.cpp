#include "core/ui/look.h"

#include "platform/face.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>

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
// The rows of an editable combo box's list are only as high as the face's line, so the glyphs of
// one row touch the next; this stands in front of the combo's own delegate and gives each row the
// height of the non-editable combos' rows.
class ComboRowDelegate : public QAbstractItemDelegate {
public:
    ComboRowDelegate(QAbstractItemDelegate *inner, QObject *parent) : QAbstractItemDelegate(parent), m_inner(inner) {}
    QAbstractItemDelegate *inner() const { return m_inner; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (m_inner)
            m_inner->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = m_inner ? m_inner->sizeHint(option, index) : QSize();
        size.setHeight(std::max(size.height(), RowHeight(option.fontMetrics)));
        return size;
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        return m_inner && m_inner->editorEvent(event, model, option, index);
    }
    static int RowHeight(const QFontMetrics &metrics) { return metrics.height() + 8; }

private:
    QPointer<QAbstractItemDelegate> m_inner;
};

// Puts the row delegate in front of every combo box's list before the list first opens (when the
// combo is shown), and again before it opens should the combo have changed its delegate since.
class ComboRows : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *combo = qobject_cast<QComboBox *>(watched);
            if (!combo && watched->parent())
                combo = qobject_cast<QComboBox *>(watched->parent()); // the list's pop-up frame
            if (combo)
                cover(combo);
        }
        return false;
    }

private:
    static void cover(QComboBox *combo)
    {
        QAbstractItemView *view = combo->view();
        QAbstractItemDelegate *current = view->itemDelegate();
        if (!current || dynamic_cast<ComboRowDelegate *>(current))
            return;
        view->setItemDelegate(new ComboRowDelegate(current, view));
    }
};

// A line edit given a text while the user is elsewhere shows the text's start, not its end, so a
// long name in a narrow field reads from its first character. Date and number boxes keep their own.
class FieldStarts : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            auto *edit = qobject_cast<QLineEdit *>(watched);
            if (edit && !qobject_cast<QAbstractSpinBox *>(edit->parent()) && !edit->property("startsShown").toBool()) {
                edit->setProperty("startsShown", true);
                // A cell editor opens with its value selected for the next key or scan to replace:
                // moving the caret would let a scan land in front of the value.
                if (!edit->hasSelectedText())
                    edit->setCursorPosition(0);
                connect(edit, &QLineEdit::textChanged, edit, [edit] {
                    if (!edit->hasFocus())
                        edit->setCursorPosition(0);
                });
            }
        }
        return false;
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
    app.installEventFilter(new ComboRows(&app));
    app.installEventFilter(new FieldStarts(&app));
}
