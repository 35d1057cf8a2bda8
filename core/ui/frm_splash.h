#pragma once
// The splash window of start-up and the please-wait window shown around long work. Both close
// early on any key or a click on their picture; the work goes on.
#include <QWidget>

class QLabel;

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget *parent = nullptr);
    QString initText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_company;
    QLabel *m_product;
    QLabel *m_version;
    QLabel *m_init;
};

class FrmTipSplash : public QWidget {
    Q_OBJECT
public:
    explicit FrmTipSplash(QWidget *parent = nullptr);
    void setTip(const QString &text);
    QString tip() const;
    // Shown without being modal and repainted at once.
    void showNow();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_tip;
};
