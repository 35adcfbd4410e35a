// The reference of the start-up benchmark: the least a Qt Widgets program does before its
// first paint, an application showing an empty main window. It links Qt Widgets and nothing
// else, as such a program would, so the libraries the client needs count against the client.
// Its window is the client's (a landscape tablet's screen), so both fill and hand over as many
// pixels.
#include "util/FirstPaintProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    new FirstPaintProbe("QMainWindow", &app);
    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
