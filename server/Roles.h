#pragma once

#include <QString>
#include <QStringList>

// The fixed texts that carry meaning between client and server, compared exactly.
class Roles
{
public:
    static inline const QString admin = QStringLiteral("ADMIN");
    static inline const QString manager = QStringLiteral("MANAGER");
    static inline const QString teamMember = QStringLiteral("TEAM MEMBER");

    static bool isRole(const QString &text) { return text == admin || text == manager || text == teamMember; }

    // The twelve outcomes a user can record after a call.
    static const QStringList &actions();
    // The two outcomes that ask for another call.
    static bool asksForFollowUp(const QString &action);
};
