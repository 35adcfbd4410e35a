#include "toolkit/ViewTransition.h"

#include <QAbstractAnimation>
#include <QWidget>

ViewTransition::ViewTransition(QObject *parent) : QObject(parent) { }

ViewTransition::~ViewTransition()
{
    // Whoever waits for the end (the stack, to lift its input block) must hear of it.
    end();
}

void ViewTransition::play(QWidget *host, QWidget *from, QWidget *to, Navigation navigation)
{
    end();
    m_playing = true;
    Q_EMIT started();
    if (m_duration > 0 && host)
        m_animation = createAnimation(host, from, to, navigation);
    if (!m_animation) {
        if (to)
            to->move(0, 0);
        complete();
        return;
    }
    connect(m_animation, &QAbstractAnimation::finished, this, &ViewTransition::complete);
    m_animation->start();
}

void ViewTransition::end()
{
    if (!m_playing)
        return;
    if (m_animation) {
        // Show the final frame, then stop without waiting for the timer.
        disconnect(m_animation, nullptr, this, nullptr);
        m_animation->setCurrentTime(m_animation->totalDuration());
        m_animation->stop();
    }
    complete();
}

void ViewTransition::complete()
{
    if (!m_playing)
        return;
    m_playing = false;
    if (m_animation)
        m_animation->deleteLater();
    m_animation = nullptr;
    Q_EMIT finished();
}
