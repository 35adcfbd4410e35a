#include "toolkit/Theme.h"

#include "toolkit/FocusMark.h"

#include <QApplication>
#include <QFile>
#include <QProxyStyle>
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
    // An unreadable resource yields an empty sheet, leaving only the application's rules in force.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

namespace {
// Fusion as a touch screen wants it.
class TouchStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        // A tap on a slider's track puts the handle where the finger landed, as a finger
        // expects; a desktop slider would only step one page towards it.
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

void Theme::apply(QApplication &application, const QString &applicationStyleSheet)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(new TouchStyle(fusion));
    application.setStyleSheet(styleSheet() + QLatin1Char('\n') + applicationStyleSheet);
    // One mark of the keyboard's focus for the application.
    if (!application.findChild<FocusMark *>(QString(), Qt::FindDirectChildrenOnly))
        new FocusMark(&application);
}

void Theme::setStyleProperty(QWidget *widget, const char *name, const QVariant &value)
{
    // An unchanged value returns early, which spares the widget a needless repolish.
    if (!widget || widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
