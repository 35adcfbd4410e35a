#pragma once

#include <QBasicTimer>
#include <QWidget>

class ObservableFlag;

// A spinning activity indicator. It spins while it is shown; bound to a flag it is
// shown exactly while the flag is true.
class BusyIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit BusyIndicator(QWidget *parent = nullptr);

    // Follows `flag` from now on: visible while it is true, hidden while false. The flag
    // must outlive the indicator or be unbound first (class-level flags do).
    void bindTo(ObservableFlag &flag);
    void unbind();

    bool isSpinning() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QBasicTimer m_timer;
    QMetaObject::Connection m_binding;
    int m_step = 0;
};
