#pragma once

#include <QString>

class QApplication;
class QVariant;
class QWidget;

// The one look of the program: the Fusion style, set for touch (a tap on a slider's track
// sets it there), with the toolkit's touch style sheet
// (resources/touch.qss: large targets, readable type, the toolkit's own parts),
// followed by the application's own sheet, whose rules win where both speak as specifically
// (a more specific toolkit selector is overridden only by naming it in the application's sheet),
// and the mark of the keyboard's focus (FocusMark).
class Theme
{
public:
    static void apply(QApplication &application, const QString &applicationStyleSheet = {});
    // The touch style sheet's text.
    static QString styleSheet();
    // Sets a dynamic property that style sheets select on (QPushButton[narrow="true"]) and
    // has the widget's look follow it at once: style sheets read such properties only when
    // a widget is polished.
    static void setStyleProperty(QWidget *widget, const char *name, const QVariant &value);

    // The smallest width and height of anything a finger taps (a button, an icon, a list
    // row, a menu entry), in pixels: smaller, a tap lands on the neighbour as often as not.
    static constexpr int minimumTargetSize = 44;

    Theme() = delete;
};
