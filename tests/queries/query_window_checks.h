#pragma once
// What the query window tests share: answering the category pop-up menu and reading the newest
// exported report.
#include "core/ui/frm_pop_menu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringDecoder>

// The category menu answers with the item of that caption, or closes without a pick ("").
inline void pickCategory(const QString &caption)
{
    SetMenuRunner([caption](QMenu *menu, const QPoint &) -> QAction * {
        for (QAction *a : menu->actions())
            if (!caption.isEmpty() && a->text() == caption) {
                a->trigger();
                return a;
            }
        return nullptr;
    });
}

// The newest file of the folder, its name on the first line, then its text read from GBK; "" when
// there is none.
inline QString newestReport(const QString &folder)
{
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files, QDir::Time);
    if (files.isEmpty())
        return {};
    QFile f(dir.filePath(files.first()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder gbk("GBK");
    return files.first() + QLatin1Char('\n') + gbk(f.readAll());
}
