#pragma once

// What a finger cannot hit reliably: every visible button, picker and slider under a widget
// smaller than the theme's target size, named with its size.

#include "components/mobile/MobileComboBox.h"
#include "toolkit/Theme.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

namespace TapTargets {

inline QStringList tooSmall(const QWidget *root)
{
    QStringList small;
    QList<QWidget *> targets;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        targets << button;
    for (MobileComboBox *combo : root->findChildren<MobileComboBox *>())
        targets << combo;
    // Scroll bars only show where a list or form is; a finger scrolls the area itself.
    for (QAbstractSlider *slider : root->findChildren<QAbstractSlider *>()) {
        if (!qobject_cast<QScrollBar *>(slider))
            targets << slider;
    }
    for (QWidget *target : targets) {
        if (target->isVisible()
            && (target->width() < Theme::minimumTargetSize || target->height() < Theme::minimumTargetSize))
            small << QStringLiteral("%1 (%2) %3 x %4")
                         .arg(target->objectName(), target->metaObject()->className())
                         .arg(target->width())
                         .arg(target->height());
    }
    return small;
}

} // namespace TapTargets
