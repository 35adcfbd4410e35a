#pragma once

#include <QList>
#include <QString>

class Database;

// A demo group to try the product with: one admin, two managers, four team members, ten
// companies, forty contacts, eight products and two hundred callbacks around today.
class DemoSeed
{
public:
    struct SignIn
    {
        QString userName;
        QString password;
        QString role;
    };

    // The demo sign-ins. Their passwords are fixed demo values, printed at start and stored
    // only as hashes; never use the demo group for real data.
    static QList<SignIn> signIns();

    // Seeds the demo group when the database holds no group yet. Returns false with *error
    // when it could not; *seeded tells whether it wrote anything.
    static bool seedIfEmpty(Database &database, bool *seeded, QString *error);
};
