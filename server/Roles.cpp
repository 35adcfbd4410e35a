/*
 * Supplies the call outcomes from a list built on first use, and tests for follow-ups by exact,
 * case-sensitive comparison.
 */
#include "Roles.h"

const QStringList &Roles::actions()
{
    static const QStringList list{
        QStringLiteral("Agreement In Process"),
        QStringLiteral("Call Rescheduled"),
        QStringLiteral("No Answer"),
        QStringLiteral("Not Interested"),
        QStringLiteral("Request Callback"),
        QStringLiteral("Request DND"),
        QStringLiteral("Request Meeting"),
        QStringLiteral("Requested More Info"),
        QStringLiteral("Sent E-Mail"),
        QStringLiteral("Sent SMS"),
        QStringLiteral("Signed Agreement"),
        QStringLiteral("Target Busy"),
    };
    return list;
}

bool Roles::asksForFollowUp(const QString &action)
{
    // These texts repeat entries of actions(); if one is respelled there, it must change here too,
    // or it stops matching.
    return action == QLatin1String("Call Rescheduled") || action == QLatin1String("Request Callback");
}
