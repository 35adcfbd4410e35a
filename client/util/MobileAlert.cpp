#include "util/MobileAlert.h"

#include "model/VelquorModel.h"
#include "toolkit/ViewNavigator.h"
#include "util/AlertPopUp.h"

#include <QApplication>
#include <QPointer>

AlertPopUp *MobileAlert::alertPopUp()
{
    // Floats in the window it is opened over and may die with it; then a new one is made.
    static QPointer<AlertPopUp> shared;
    if (!shared)
        shared = new AlertPopUp;
    return shared;
}

void MobileAlert::openAlertBox(const QString &message)
{
    AlertPopUp *alert = alertPopUp();
    if (alert->isOpen())
        return;

    QWidget *over = nullptr;
    if (ViewNavigator *stack = VelquorModel::getInstance()->currentView())
        over = stack->activeView() ? static_cast<QWidget *>(stack->activeView()) : stack;
    if (!over)
        over = QApplication::activeWindow();
    if (!over) {
        qWarning("No screen to show the alert on: %s", qPrintable(message));
        return;
    }
    alert->resize(300, 200);
    alert->setAlertMessage(message);
    alert->openCentered(over, false);
}
