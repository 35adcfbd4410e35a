#pragma once

class QApplication;
class QString;

// The one look of the program: the Fusion style with the touch style sheet
// (resources/touch.qss: large targets, readable type, one set of colours). Screens
// take it as they are; they style only what is their own.
class Theme
{
public:
    static void apply(QApplication &application);
    // The touch style sheet's text.
    static QString styleSheet();

    Theme() = delete;
};
