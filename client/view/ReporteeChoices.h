#pragma once

#include "model/VelquorModel.h"

#include <QObject>

class MobileComboBox;

// The users who report to the signed-in user, followed by the user, as the choices of a
// combo box (the assignee of a callback, the team member of a report). The group's users
// arrive with the loads that follow sign-in, perhaps after the screen opened, and come
// again after every user save: the choices follow each change, and a pick stays on the same
// user, found by identifier since a reloaded list holds new records.
class ReporteeChoices : public QObject
{
public:
    // Everyone, or only the users who can still take a call (the server refuses to assign
    // a callback to the others).
    enum class Offer { Everyone, ActiveOnly };

    ReporteeChoices(MobileComboBox &box, Offer offer, QObject *parent);

    UserVOList *choices() const { return m_choices; }

private:
    void refresh();

    MobileComboBox &m_box;
    Offer m_offer;
    UserVOList *m_choices;
};
