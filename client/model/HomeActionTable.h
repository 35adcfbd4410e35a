#pragma once

#include "model/HomeAction.h"
#include "model/RecordListModel.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// Every action the home screen can offer, in list order, with the roles that see it and the
// screen it opens. The sign-in command reads which actions a role gets; the home screen reads
// which screen a chosen action opens. The screen is named by its class (pushed through
// ViewNavigator::pushRegisteredView, registered in view/Screens.cpp), so this table stays
// below the screens; an action whose screen is not built yet has none and does nothing.
class HomeActionTable
{
public:
    struct Row
    {
        HomeAction action;
        QStringList roles;
        QString screen = {}; // the class name of the screen it opens; empty: none yet
        QVariant screenData = {}; // what that screen is pushed with
    };

    static const QList<Row> &rows();

    // The actions of a role, in list order; none for a text that is no role.
    static QList<HomeAction> actionsFor(const QString &role);
    // An action with its label and message in the user's language, for showing and saying;
    // the record itself keeps the English texts, by which rowOf finds its row.
    static HomeAction shown(const HomeAction &action);
    // The row of an action's label; nullptr for a label of no row.
    static const Row *rowOf(const QString &label);
    // Empties the home list and fills it with the actions of a role, in list order.
    static void fill(RecordListModel<HomeAction> &list, const QString &role);
    // Whether a role reaches a screen from home: false only for a screen that actions open
    // and none of them is the role's.
    static bool offers(const QString &role, const QString &screen);

    HomeActionTable() = delete;
};
