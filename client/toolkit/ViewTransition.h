#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

class QAbstractAnimation;
class QWidget;

// How the view stack animates a change of its top view. The stack itself changes at
// once; a transition only moves the two views on screen. Subclasses say how they move
// (createAnimation); this class runs the animation, can cut it short (end) and reports
// when it is over (finished).
class ViewTransition : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int duration READ duration WRITE setDuration)
    Q_PROPERTY(QEasingCurve easingCurve READ easingCurve WRITE setEasingCurve)
    Q_PROPERTY(bool suspendBackgroundProcessing READ suspendBackgroundProcessing WRITE
            setSuspendBackgroundProcessing)

public:
    // Whether the change adds a view (push) or returns to one below (pop); a transition
    // may play backwards for pops.
    enum Navigation { Push, Pop };
    Q_ENUM(Navigation)

    explicit ViewTransition(QObject *parent = nullptr);
    ~ViewTransition() override;

    // Length of the animation in milliseconds; 0 or less shows the new view at once.
    int duration() const { return m_duration; }
    void setDuration(int msecs) { m_duration = msecs; }

    QEasingCurve easingCurve() const { return m_easingCurve; }
    void setEasingCurve(const QEasingCurve &curve) { m_easingCurve = curve; }

    // When true the stack ignores input to its views while the transition plays.
    bool suspendBackgroundProcessing() const { return m_suspendBackgroundProcessing; }
    void setSuspendBackgroundProcessing(bool suspend) { m_suspendBackgroundProcessing = suspend; }

    bool isPlaying() const { return m_playing; }

    // Moves `from` out of and `to` into `host` (both are children of host, either may be
    // null). Ends a play still running first. Emits started() and, when done, finished().
    void play(QWidget *host, QWidget *from, QWidget *to, Navigation navigation);

    // Jumps to the end of a running play at once (emits finished()); harmless otherwise.
    void end();

Q_SIGNALS:
    void started();
    void finished();

protected:
    // The animation that moves the widgets; this class owns, runs and deletes it. May
    // return nullptr when there is nothing to animate.
    virtual QAbstractAnimation *createAnimation(
        QWidget *host, QWidget *from, QWidget *to, Navigation navigation)
        = 0;

private:
    void complete();

    int m_duration = 300;
    QEasingCurve m_easingCurve = QEasingCurve::OutCubic;
    bool m_suspendBackgroundProcessing = true;
    bool m_playing = false;
    QPointer<QAbstractAnimation> m_animation;
};
