#pragma once
// Every text field of the program (one filter on the application): a run of digits that comes at a
// scanner's pace is remembered as scanned into its field, so the field's text rule can refuse it.
// A person's digits, pasted text and text from an input method are never remembered, nor a held
// key's repeats.
#include <QObject>
#include <QPointer>

#include "platform/scan_pace.h"

class QKeyEvent;
class QWidget;

namespace platform {

// When the key was pressed (ms): the window system's time where the key carries one (*stamped),
// the program's clock otherwise.
qint64 KeyTime(const QKeyEvent *key, bool *stamped);

// A key that types one digit and nothing else (the keypad's too).
bool IsDigitKey(const QKeyEvent *key);

class TextScanWatch : public QObject {
public:
    explicit TextScanWatch(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_field; // the field of the run
    DigitRun m_run;
};

} // namespace platform
