/*
 * Turns one change of views into a parallel group of position animations, each covering the host's
 * width or height. The travel step is worked out once: the incoming view starts one step before
 * the origin and the outgoing one ends one step past it, so under Push they move edge to edge. The
 * mode decides which of the two moves and which lies on top.
 */
#include "toolkit/SlideViewTransition.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

namespace {
SlideViewTransition::Direction opposite(SlideViewTransition::Direction direction)
{
    switch (direction) {
    case SlideViewTransition::Left:
        return SlideViewTransition::Right;
    case SlideViewTransition::Right:
        return SlideViewTransition::Left;
    case SlideViewTransition::Up:
        return SlideViewTransition::Down;
    case SlideViewTransition::Down:
        break;
    }
    return SlideViewTransition::Up;
}

// One step of travel in `direction`, the size of the host.
QPoint travel(SlideViewTransition::Direction direction, const QSize &size)
{
    switch (direction) {
    case SlideViewTransition::Left:
        return {-size.width(), 0};
    case SlideViewTransition::Right:
        return {size.width(), 0};
    case SlideViewTransition::Up:
        return {0, -size.height()};
    case SlideViewTransition::Down:
        break;
    }
    return {0, size.height()};
}
} // namespace

SlideViewTransition::SlideViewTransition(QObject *parent) : ViewTransition(parent) { }

QAbstractAnimation *SlideViewTransition::createAnimation(
    QWidget *host, QWidget *from, QWidget *to, Navigation navigation)
{
    Direction direction = m_direction;
    Mode mode = m_mode;
    if (navigation == Pop) {
        direction = opposite(direction);
        // Push mirrors by direction alone. Cover and Uncover also swap, so a view that came in
        // over another leaves from on top of it.
        if (mode != Push)
            mode = mode == Cover ? Uncover : Cover;
    }
    // With a 400 by 800 host, Left gives (-400, 0): under Push the incoming view runs from (400,
    // 0) to the origin while the outgoing one runs from the origin to (-400, 0).
    const QPoint step = travel(direction, host->size());

    auto *group = new QParallelAnimationGroup;
    auto slide = [&](QWidget *widget, QPoint start, QPoint end) {
        widget->resize(host->size());
        widget->move(start);
        widget->show();
        auto *animation = new QPropertyAnimation(widget, "pos", group);
        animation->setStartValue(start);
        animation->setEndValue(end);
        animation->setDuration(duration());
        animation->setEasingCurve(easingCurve());
        group->addAnimation(animation);
    };

    if (to) {
        if (mode == Uncover) {
            to->resize(host->size());
            to->move(0, 0);
            to->show();
            to->lower();
        } else {
            slide(to, -step, {0, 0});
            to->raise();
        }
    }
    if (from && mode != Cover) {
        slide(from, {0, 0}, step);
        if (mode == Uncover)
            from->raise();
    }
    // Nothing moves under Cover without an incoming view or Uncover without an outgoing one; the
    // caller then gets null instead of an empty group.
    if (group->animationCount() == 0) {
        delete group;
        return nullptr;
    }
    return group;
}
