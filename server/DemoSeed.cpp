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

        // Each customer where it is and reachable as there: an address and numbers of its country
        // (in the ranges set aside for fiction where a country has them), so the demo reads like a
        // real group's customers rather than ten firms at one street.
        struct Company
        {
            const char *name, *country, *category, *domain, *address, *phone, *mobilePrefix;
        };
        const Company companies[] = {
            {"Alpine Dairy AG", "Switzerland", "Agriculture/Dairy", "alpinedairy",
                "Bahnhofstrasse 12, 8001 Zürich", "+41 44 555 01 10", "+41 79 555 "},
            {"Brightline Finance", "United Kingdom", "Accounting/Finance", "brightline",
                "27 Old Broad Street, London EC2N 1HQ", "+44 20 7946 0101", "+44 7700 900"},
            {"Casa Verde Hotels", "Spain", "Hotels/Restaurants/Airlines/Travel", "casaverde",
                "Calle de Alcalá 45, 28014 Madrid", "+34 915 550 102", "+34 612 555 "},
            {"Delta Circuits", "Germany", "Electricals/Electronics", "deltacircuits",
                "Industriestraße 8, 70565 Stuttgart", "+49 711 5550 103", "+49 151 5550 "},
            {"Evergreen Schools", "Ireland", "Education/Teaching/Training", "evergreen",
                "14 Harcourt Street, Dublin 2", "+353 1 555 0104", "+353 87 555 "},
            {"Fjord Energy", "Norway", "Oil and Gas/Power/Infrastructure/Energy", "fjordenergy",
                "Strandkaien 3, 5013 Bergen", "+47 55 55 01 05", "+47 412 55 "},
            {"Golden Gate Software", "United States", "IT-Software/Software Services", "goldengate",
                "500 Howard Street, San Francisco, CA 94105", "+1 415 555 0106", "+1 415 555 0"},
            {"Harbour Logistics", "Netherlands", "Export/Import", "harbour",
                "Wilhelminakade 91, 3072 AP Rotterdam", "+31 10 555 0107", "+31 6 5550 "},
            {"Indigo Health", "India", "Medical/Healthcare/Hospital", "indigohealth",
                "14 MG Road, Bengaluru 560001", "+91 80 5550 0108", "+91 98450 55"},
            {"Jade Properties", "Singapore", "Real Estate/Property", "jadeprop",
                "8 Marina View, Singapore 018960", "+65 6555 0109", "+65 8555 "},
        };
        QList<qint64> companyIds;
        for (const Company &c : companies) {
            companyIds.append(database.insert(
                QStringLiteral(
                    "INSERT INTO companies (group_id, company_name, address, website, registration_no, "
                    "country, primary_email, primary_phone, category, is_active, created_by, "
                    "created_on, modified_by, modified_on) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, "
                    "?, ?) RETURNING id"),
                {group, QString::fromUtf8(c.name), QString::fromUtf8(c.address),
                    QStringLiteral("https://www.%1.example.com").arg(QLatin1String(c.domain)),
                    QStringLiteral("REG-%1").arg(companyIds.size() + 1001), QString::fromUtf8(c.country),
                    QStringLiteral("info@%1.example.com").arg(QLatin1String(c.domain)),
                    QString::fromUtf8(c.phone), QString::fromUtf8(c.category), users[0], now, users[0],
                    now}));
        }

        const QStringList first{"Anna", "Ben", "Chloe", "David", "Elif", "Farid", "Grace", "Hugo", "Ines",
            "Jonas", "Kara", "Luca", "Mina", "Nils", "Olga", "Priya", "Quinn", "Rafael", "Sara", "Theo"};
        const QStringList last{"Meyer", "Rossi", "Novak"};
        const QStringList positions{
            "Purchasing Manager", "Chief Executive", "Office Manager", "Head of IT", "Operations Director"};
        QList<qint64> employees;
        for (int i = 0; i < 40; ++i) {
            const Company &company = companies[i % companyIds.size()];
            const QString name = first[i % first.size()] + QLatin1Char(' ') + last[i % last.size()];
            employees.append(database.insert(
                QStringLiteral(
                    "INSERT INTO employees (group_id, company_id, name, email, phone_no, position, "
                    "is_dnd_active, is_active, created_by, created_on, modified_by, modified_on) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?) RETURNING id"),
                {group, companyIds[i % companyIds.size()], name,
                    QStringLiteral("%1.%2@%3.example.com")
                        .arg(first[i % first.size()].toLower(), last[i % last.size()].toLower(),
                            QLatin1String(company.domain)),
                    QString::fromUtf8(company.mobilePrefix) + QString::number(100 + i),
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

        // What a sales team writes down: taken in turn, not drawn, so the draws below (and with
        // them who holds which call when) stay as they were.
        const QStringList details{QStringLiteral("Follow up on the quote sent last week."),
            QStringLiteral("Ask how the trial went and whether they want to extend it."),
            QStringLiteral("Renewal: their contract ends next month."),
            QStringLiteral("They asked for a price for twenty more seats."),
            QStringLiteral("Show the new version; they were interested at the trade fair."),
            QStringLiteral("Confirm the delivery date of the open order."),
            QStringLiteral("Talk through the support invoice they queried."),
            QStringLiteral("Check that the training date still suits them.")};
        const QStringList comments{QStringLiteral("Spoke to the contact."),
            QStringLiteral("Left a message with the assistant."),
            QStringLiteral("Sent the details they asked for by e-mail."),
            QStringLiteral("They will discuss it with their team first."),
            QStringLiteral("Agreed the next steps on the phone.")};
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
                    withOutcome ? QVariant(action) : Database::nullText(), details[i % details.size()],
                    withOutcome ? QVariant(comments[i % comments.size()]) : Database::nullText(),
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
