#include "toolkit/Theme.h"

#include "toolkit/FocusMark.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

static void initResources()
{
    // The resources live in a static library; make sure they are linked in.
    Q_INIT_RESOURCE(toolkit);
}

QString Theme::styleSheet()
{
    initResources();
    QFile file(QStringLiteral(":/toolkit/touch.qss"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

void Theme::apply(QApplication &application, const QString &applicationStyleSheet)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);
    application.setStyleSheet(styleSheet() + QLatin1Char('\n') + applicationStyleSheet);
    // One mark of the keyboard's focus for the application.
    if (!application.findChild<FocusMark *>(QString(), Qt::FindDirectChildrenOnly))
        new FocusMark(&application);
}

void Theme::setStyleProperty(QWidget *widget, const char *name, const QVariant &value)
{
    if (!widget || widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
