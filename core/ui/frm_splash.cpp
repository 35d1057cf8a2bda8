/*
 * Draws two frameless windows that share a painted blue gradient, a centring helper and the habit
 * of closing on a key or click. FrmSplash fills its labels once in the constructor, while
 * FrmTipSplash takes its text through setTip and is put on screen by showNow. They differ in
 * lifetime: FrmSplash survives being closed, FrmTipSplash deletes itself.
 */
#include "core/ui/frm_splash.h"

#include "core/help.h"
#include "core/texts.h"
#include "core/ui/look.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr Qt::WindowFlags SplashFlags = Qt::SplashScreen | Qt::FramelessWindowHint;

// Needs the final size, so the constructors call it last. A 400 by 200 window on a free area of
// 1920 by 1080 at the origin goes to 760, 440. Without a screen it stays where it is.
void CentreOnScreen(QWidget *w)
{
    if (QScreen *s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

// Call only from a paintEvent, since it opens a QPainter on the widget itself.
void PaintPicture(QWidget *w)
{
    QPainter p(w);
    QLinearGradient g(0, 0, w->width(), w->height());
    g.setColorAt(0, QColor(0, 65, 132));
    g.setColorAt(1, QColor(40, 120, 190));
    p.fillRect(w->rect(), g);
}

QFont HeiBold()
{
    QFont f(QStringLiteral("黑体"));
    f.setPointSizeF(21.75);
    f.setBold(true);
    return f;
}

} // namespace

FrmSplash::FrmSplash(QWidget *parent) : QWidget(parent, SplashFlags)
{
    setFixedSize(Twips(7230), Twips(4455));
    setFocusPolicy(Qt::StrongFocus);
    m_company = new QLabel(GetText(2), this);
    m_product = new QLabel(GetText(1), this);
    m_version = new QLabel(GetText(3603) + QStringLiteral(": ") + ProgramVersion(), this);
    m_init = new QLabel(GetText(5169), this);
    // The transparent background lets the painted gradient show through behind the text.
    for (QLabel *l : {m_company, m_product, m_version, m_init})
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_company->setFont(HeiBold());
    m_product->setFont(HeiBold());
    m_product->setAlignment(Qt::AlignCenter);
    m_version->setAlignment(Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Twips(300), Twips(300), Twips(300), Twips(200));
    layout->addWidget(m_company);
    layout->addStretch(1);
    layout->addWidget(m_product);
    layout->addWidget(m_version);
    layout->addStretch(2);
    layout->addWidget(m_init);
    CentreOnScreen(this);
}

QString FrmSplash::initText() const { return m_init->text(); }
void FrmSplash::keyPressEvent(QKeyEvent *) { close(); }
void FrmSplash::mousePressEvent(QMouseEvent *) { close(); }
void FrmSplash::paintEvent(QPaintEvent *) { PaintPicture(this); }

FrmTipSplash::FrmTipSplash(QWidget *parent) : QWidget(parent, SplashFlags)
{
    // Any close, including one by key or click, deletes the object: create it with new, and do not
    // rely on a plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips(6570), Twips(1275));
    setFocusPolicy(Qt::StrongFocus);
    m_tip = new QLabel(this);
    m_tip->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tip);
    CentreOnScreen(this);
}

void FrmTipSplash::setTip(const QString &text) { m_tip->setText(text); }
QString FrmTipSplash::tip() const { return m_tip->text(); }

void FrmTipSplash::showNow()
{
    show();
    // show() leaves the first painting to the event loop, which long work would hold up; repaint()
    // draws at once. Call setTip before this, as a later text waits for the next painting.
    repaint();
}

void FrmTipSplash::keyPressEvent(QKeyEvent *) { close(); }
void FrmTipSplash::mousePressEvent(QMouseEvent *) { close(); }
void FrmTipSplash::paintEvent(QPaintEvent *) { PaintPicture(this); }
