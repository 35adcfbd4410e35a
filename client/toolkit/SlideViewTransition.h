#pragma once

#include "toolkit/ViewTransition.h"

// Slides the views across the stack. Direction is where the incoming view travels
// (Down: it enters from the top edge and moves down into place). Pops play backwards:
// the opposite direction, and Cover and Uncover swap.
class SlideViewTransition : public ViewTransition
{
    Q_OBJECT
    Q_PROPERTY(Direction direction READ direction WRITE setDirection)
    Q_PROPERTY(Mode mode READ mode WRITE setMode)

public:
    enum Direction { Left, Right, Up, Down };
    Q_ENUM(Direction)

    // Push: the incoming view pushes the outgoing one out. Cover: the incoming view
    // slides over the still outgoing one. Uncover: the outgoing view slides away and
    // reveals the incoming one beneath it.
    enum Mode { Push, Cover, Uncover };
    Q_ENUM(Mode)

    explicit SlideViewTransition(QObject *parent = nullptr);

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction) { m_direction = direction; }

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

protected:
    QAbstractAnimation *createAnimation(
        QWidget *host, QWidget *from, QWidget *to, Navigation navigation) override;

private:
    Direction m_direction = Left;
    Mode m_mode = Push;
};
