#include "DemoSeed.h"

#include "Crypto.h"
#include "Database.h"
#include "OperationError.h"
#include "Roles.h"
#include "Transaction.h"
#include "WireDate.h"

#include <algorithm>
#include <random>

QList<DemoSeed::SignIn> DemoSeed::signIns()
{
    return {
        {QStringLiteral("admin"), QStringLiteral("demo-admin-7421"), Roles::admin},
        {QStringLiteral("maria"), QStringLiteral("demo-manager-3190"), Roles::manager},
        {QStringLiteral("omar"), QStringLiteral("demo-manager-5562"), Roles::manager},
        {QStringLiteral("lena"), QStringLiteral("demo-member-1184"), Roles::teamMember},
        {QStringLiteral("tom"), QStringLiteral("demo-member-2973"), Roles::teamMember},
        {QStringLiteral("aiko"), QStringLiteral("demo-member-4408"), Roles::teamMember},
        {QStringLiteral("pedro"), QStringLiteral("demo-member-6615"), Roles::teamMember},
    };
}

bool DemoSeed::seedIfEmpty(Database &database, bool *seeded, QString *error)
{
    *seeded = false;
    try {
        if (database.run(QStringLiteral("SELECT 1 FROM company_groups")).next())
            return true;

        const QString now = WireDate::toStorage(WireDate::now());
        Transaction transaction(database);
        const qint64 group = database.insert(
            QStringLiteral(
                "INSERT INTO company_groups (group_name, company, contact_no, group_owner, primary_email, "
                "website, is_active, created_on, modified_on) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?) "
                "RETURNING id"),
            {QStringLiteral("Northwind Sales"), QStringLiteral("Northwind Trading Ltd"),
                QStringLiteral("+44 20 7946 0000"), QStringLiteral("Alex Admin"),
                QStringLiteral("admin@example.com"), QStringLiteral("https://northwind.example.com"), now,
                now});

        const QStringList names{QStringLiteral("Alex Admin"), QStringLiteral("Maria Manager"),
            QStringLiteral("Omar Okafor"), QStringLiteral("Lena Lindqvist"), QStringLiteral("Tom Baker"),
            QStringLiteral("Aiko Tanaka"), QStringLiteral("Pedro Alves")};
        QList<qint64> users;
        const QList<SignIn> logins = signIns();
        for (int i = 0; i < logins.size(); ++i) {
            // Managers report to the admin; lena and tom to maria, aiko and pedro to omar.
            const qint64 manager = i == 0 ? 0 : (i <= 2 ? users[0] : users[i <= 4 ? 1 : 2]);
            users.append(database.insert(
                QStringLiteral(
                    "INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, email, "
                    "role, phone_no, reporting_manager_id, is_active, created_on, modified_on) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?) RETURNING id"),
                {group, names[i], logins[i].userName, logins[i].userName,
                    Crypto::hashPassword(logins[i].password),
                    logins[i].userName + QStringLiteral("@example.com"), logins[i].role,
                    QStringLiteral("+44 7700 9000%1").arg(i, 2, 10, QLatin1Char('0')),
                    manager ? QVariant(manager) : Database::nullInteger(), now, now}));
        }

        struct Company
        {
            const char *name, *country, *category, *domain;
        };
        const Company companies[] = {
            {"Alpine Dairy AG", "Switzerland", "Agriculture/Dairy", "alpinedairy"},
            {"Brightline Finance", "United Kingdom", "Accounting/Finance", "brightline"},
            {"Casa Verde Hotels", "Spain", "Hotels/Restaurants/Airlines/Travel", "casaverde"},
            {"Delta Circuits", "Germany", "Electricals/Electronics", "deltacircuits"},
            {"Evergreen Schools", "Ireland", "Education/Teaching/Training", "evergreen"},
            {"Fjord Energy", "Norway", "Oil and Gas/Power/Infrastructure/Energy", "fjordenergy"},
            {"Golden Gate Software", "United States", "IT-Software/Software Services", "goldengate"},
            {"Harbour Logistics", "Netherlands", "Export/Import", "harbour"},
            {"Indigo Health", "India", "Medical/Healthcare/Hospital", "indigohealth"},
            {"Jade Properties", "Singapore", "Real Estate/Property", "jadeprop"},
        };
        QList<qint64> companyIds;
        for (const Company &c : companies) {
            companyIds.append(database.insert(
                QStringLiteral(
                    "INSERT INTO companies (group_id, company_name, address, website, registration_no, "
                    "country, primary_email, primary_phone, category, is_active, created_by, "
                    "created_on, modified_by, modified_on) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, "
                    "?, ?) RETURNING id"),
                {group, QString::fromUtf8(c.name), QStringLiteral("1 Market Street"),
                    QStringLiteral("https://www.%1.example.com").arg(QLatin1String(c.domain)),
                    QStringLiteral("REG-%1").arg(companyIds.size() + 1001), QString::fromUtf8(c.country),
                    QStringLiteral("info@%1.example.com").arg(QLatin1String(c.domain)),
                    QStringLiteral("+1 555 01%1").arg(companyIds.size(), 2, 10, QLatin1Char('0')),
                    QString::fromUtf8(c.category), users[0], now, users[0], now}));
        }

        const QStringList first{"Anna", "Ben", "Chloe", "David", "Elif", "Farid", "Grace", "Hugo", "Ines",
            "Jonas", "Kara", "Luca", "Mina", "Nils", "Olga", "Priya", "Quinn", "Rafael", "Sara", "Theo"};
        const QStringList last{"Meyer", "Rossi", "Novak"};
        const QStringList positions{
            "Purchasing Manager", "Chief Executive", "Office Manager", "Head of IT", "Operations Director"};
        QList<qint64> employees;
        for (int i = 0; i < 40; ++i) {
            const QString name = first[i % first.size()] + QLatin1Char(' ') + last[i % last.size()];
            employees.append(database.insert(
                QStringLiteral(
                    "INSERT INTO employees (group_id, company_id, name, email, phone_no, position, "
                    "is_dnd_active, is_active, created_by, created_on, modified_by, modified_on) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?) RETURNING id"),
                {group, companyIds[i % companyIds.size()], name,
                    QStringLiteral("%1.%2@customer.example.com")
                        .arg(first[i % first.size()].toLower(), last[i % last.size()].toLower()),
                    QStringLiteral("+1 555 02%1").arg(i, 2, 10, QLatin1Char('0')),
                    positions[i % positions.size()], i % 7 == 3 ? 1 : 0, users[1 + i % 2], now,
                    users[1 + i % 2], now}));
        }

        struct Product
        {
            const char *name, *description;
            double price;
        };
        const Product products[] = {
            {"Cloud CRM Seat", "a yearly seat of our customer relationship software", 240.0},
            {"Field Tablet", "a rugged tablet for sales staff on the road", 499.0},
            {"Support Plus", "priority support with a four-hour response", 120.0},
            {"Data Migration", "moving your records into the new system", 1500.0},
            {"Training Day", "a day of on-site training for up to ten people", 900.0},
            {"Analytics Pack", "sales dashboards and monthly reports", 75.5},
            {"Smart Scanner", "a barcode scanner for the warehouse", 89.9},
            {"Legacy Connector", "an interface to older ordering systems", 0.5},
        };
        QList<qint64> productIds;
        for (const Product &p : products) {
            productIds.append(database.insert(
                QStringLiteral(
                    "INSERT INTO products (group_id, product_name, description, comments, "
                    "is_open_for_sale, price_per_unit, is_active, created_by, created_on, modified_by, "
                    "modified_on) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?) RETURNING id"),
                {group, QString::fromUtf8(p.name), QString::fromUtf8(p.description), QString(),
                    productIds.size() == 7 ? 0 : 1, p.price, users[1], now, users[1], now}));
        }

        std::mt19937 random(20240305);
        const QStringList &actions = Roles::actions();
        const QDateTime today = WireDate::now();
        for (int i = 0; i < 200; ++i) {
            // From two weeks ago to two weeks ahead, during office hours.
            const int dayOffset = int(random() % 29) - 14;
            const QDateTime due(today.date().addDays(dayOffset),
                QTime(8 + int(random() % 10), int(random() % 4) * 15), Qt::UTC);
            const bool past = due < today;
            const bool withOutcome = past && random() % 4 != 0;
            const qint64 assignee = random() % 8 == 0 ? 0 : users[1 + int(random() % 6)];
            const QString action = withOutcome ? actions[int(random() % actions.size())] : QString();
            // Planned three days ahead, but never later than now: nothing is created in the future.
            const QString stamp = WireDate::toStorage(std::min(due.addDays(-3), today));
            database.insert(
                QStringLiteral(
                    "INSERT INTO callbacks (group_id, employee_id, product_id, callback_date, potential, "
                    "action, details, comments, assigned_to, assigned_on, caller_id, is_active, "
                    "created_by, created_on, modified_by, modified_on) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?) RETURNING id"),
                {group, employees[int(random() % employees.size())],
                    productIds[int(random() % productIds.size())], WireDate::toStorage(due),
                    withOutcome ? int(random() % 6) : 0,
                    withOutcome ? QVariant(action) : Database::nullText(),
                    QStringLiteral("Follow up on the quote sent last week."),
                    withOutcome ? QVariant(QStringLiteral("Spoke to the contact.")) : Database::nullText(),
                    assignee ? QVariant(assignee) : Database::nullInteger(),
                    assignee ? QVariant(stamp) : Database::nullText(),
                    withOutcome && assignee ? QVariant(assignee) : Database::nullInteger(), users[1], stamp,
                    users[1], stamp});
        }
        transaction.commit();
        *seeded = true;
        return true;
    } catch (const OperationError &failure) {
        *error = failure.message();
        return false;
    }
}
