/*
 * Builds the LineCheck records and empty-field texts for the entry-line checks. Members not passed
 * in, such as title and action, keep their defaults for the caller to set.
 */
#include "movements/line_check.h"

#include "core/common.h"
#include "core/texts.h"

QString EmptyFieldText(int labelTextId) { return StripTitleSpaces(GetText(labelTextId)) + GetText(5014); }

QString EmptyFieldTextUnstripped(int labelTextId) { return GetText(labelTextId) + GetText(5014); }

LineCheck StopCheck(int step, const QString &text, int focus, QList<int> emptied, platform::Icon icon)
{
    LineCheck c;
    c.step = step;
    c.text = text;
    c.focus = focus;
    c.emptied = std::move(emptied);
    c.icon = icon;
    return c;
}

// defaultButton and goOn are independent: the preselected button may be the one that stops the
// save.
LineCheck AskCheck(int step, const QString &text, int focus, platform::Icon icon, platform::Answer defaultButton,
                   platform::Answer goOn)
{
    LineCheck c = StopCheck(step, text, focus, {}, icon);
    c.question = true;
    c.defaultButton = defaultButton;
    c.goOnAnswer = goOn;
    return c;
}
