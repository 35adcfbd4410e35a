#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>

// Gives every widget of class `Widget` the accessible interface `Interface` (constructed from
// the widget) in place of the one Qt would make for its base class, so that a screen reader
// meets it as what it is. Call it from the widget's constructor: the factory is installed
// once, before the first such widget is asked for its interface.
template <class Widget, class Interface> void accessibleAs()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &className, QObject *object) -> QAccessibleInterface * {
            if (className == QLatin1String(Widget::staticMetaObject.className()) && object->isWidgetType())
                return new Interface(static_cast<Widget *>(object));
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
