/*
 * Gives a list the hand-out delegate and the callback lines, then disposes of the lines it showed
 * before.
 */
#include "view/callbacks/CallBackDisplayAssign.h"

#include "view/callbacks/CallBackLines.h"

#include <QListView>

CallBackDisplayAssign::CallBackDisplayAssign(QObject *parent) : CallBackDisplay(parent) { }

void CallBackDisplayAssign::install(QListView *list, CallBackVoList *callbacks)
{
    if (!qobject_cast<CallBackDisplayAssign *>(list->itemDelegate()))
        list->setItemDelegate(new CallBackDisplayAssign(list));
    auto *previous = qobject_cast<CallBackLines *>(list->model());
    CallBackDisplay::install(list, callbacks);
    // Lines with another parent are left to that owner.
    if (previous && previous->parent() == list)
        previous->deleteLater();
}
