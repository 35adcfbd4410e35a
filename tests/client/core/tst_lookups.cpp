/*
 * Checks the lookups that VelquorUtility makes over the lists held by the single VelquorModel: by
 * identifier, role, company and manager. Each test fills the model through getInstance(), calls a
 * lookup and compares the result by object, by identifier or just for being empty. The tests share
 * that one model, so it is put back to its start before each of them. Several lists carry a null
 * entry on purpose, because the lookups must step over it.
 */
#include "VelquorUtility.h"
#include "model/VelquorModel.h"

#include <QTest>

namespace {
// A manager of 0, the default, matches no user built here, so such a user is not picked as
// anybody's reportee.
std::shared_ptr<UserVO> user(int id, const QString &role, int manager = 0)
{
    auto u = std::make_shared<UserVO>();
    u->setUserID(id);
    u->setRole(role);
    u->setReportManger(manager);
    return u;
}

std::shared_ptr<EmployeeVo> contact(int id, int company, bool active = true)
{
    auto e = std::make_shared<EmployeeVo>();
    e->setEmployeeID(id);
    e->setCompany_id(company);
    e->setIsActive(active);
    return e;
}

// Keeps the list's order, so a comparison checks both which users were found and in what sequence.
// Each entry is dereferenced, so a null in a lookup's result would crash here.
QList<int> userIDs(const QList<std::shared_ptr<UserVO>> &users)
{
    QList<int> ids;
    for (const auto &u : users)
        ids.append(u->userID());
    return ids;
}
} // namespace

class LookupsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before each test function. Without the reset, records appended by an
    // earlier test would still be found, and emptyListsGiveNothing would depend on running first.
    void init() { VelquorModel::getInstance()->resetToInitialState(); }

    void emptyListsGiveNothing();
    void byIdentifierFindsTheFirstMatchAndSkipsEmptyEntries();
    void managersAreExactlyTheManagerRole();
    void contactsOfACompanyKeepDeletedOnes();
    void reporteesEndWithTheSignedInUser();
};

void LookupsTest::emptyListsGiveNothing()
{
    QVERIFY(!VelquorUtility::getEmployeeByID(1));
    QVERIFY(!VelquorUtility::getProductByID(1));
    QVERIFY(!VelquorUtility::getUserByID(1));
    QVERIFY(!VelquorUtility::getCompanyByID(1));
    QVERIFY(VelquorUtility::getAllManagers().isEmpty());
    QVERIFY(VelquorUtility::getEmployeesForCompany(1).isEmpty());
    QVERIFY(VelquorUtility::getAllReporties().isEmpty()); // nobody signed in
}

void LookupsTest::byIdentifierFindsTheFirstMatchAndSkipsEmptyEntries()
{
    VelquorModel *model = VelquorModel::getInstance();
    auto first = std::make_shared<CompanyVo>();
    first->setCompanyID(7);
    auto duplicate = std::make_shared<CompanyVo>();
    duplicate->setCompanyID(7);
    model->allGroupCompnies()->appendRecords({nullptr, first, duplicate});
    // Comparing shared pointers compares the objects' addresses. Both companies have identifier 7,
    // so only this comparison tells the first from the duplicate.
    QCOMPARE(VelquorUtility::getCompanyByID(7), first);
    QVERIFY(!VelquorUtility::getCompanyByID(8));

    auto product = std::make_shared<ProductVo>();
    product->setProductID(3);
    model->allGroupProducts()->appendRecords({nullptr, product});
    QCOMPARE(VelquorUtility::getProductByID(3), product);
    // A reference of 0 means none; no stored record has it, the empty entry is skipped.
    QVERIFY(!VelquorUtility::getProductByID(0));

    // The contact is inactive, yet the lookup by identifier must still return it.
    const auto deleted = contact(5, 1, false);
    model->allGroupEmployees()->append(deleted);
    QCOMPARE(VelquorUtility::getEmployeeByID(5), deleted);

    model->allGroupUsersCollection()->appendRecords(
        {user(1, QStringLiteral("ADMIN")), user(2, QStringLiteral("MANAGER"))});
    QCOMPARE(VelquorUtility::getUserByID(2)->role(), QStringLiteral("MANAGER"));
}

void LookupsTest::managersAreExactlyTheManagerRole()
{
    // The role must match in full and in letter case: "manager" in lower case is not counted, so
    // the first three users give no managers.
    UserVOList *users = VelquorModel::getInstance()->allGroupUsersCollection();
    users->appendRecords({user(1, QStringLiteral("ADMIN")), user(2, QStringLiteral("TEAM MEMBER")),
        user(3, QStringLiteral("manager"))});
    QVERIFY(VelquorUtility::getAllManagers().isEmpty());

    users->appendRecords({user(4, QStringLiteral("MANAGER")), nullptr, user(5, QStringLiteral("MANAGER"))});
    const auto managers = VelquorUtility::getAllManagers();
    QCOMPARE(userIDs(managers), QList<int>({4, 5}));
    // The first call filled positions 0 to 2, so user 4 sits at position 3.
    QCOMPARE(managers.first(), users->at(3)); // the model's own record
    // The result is the caller's: changing it leaves the model's list alone.
    auto mine = managers;
    mine.clear();
    // Three users, then two managers and the null between them: the null counts in the size.
    QCOMPARE(users->size(), 6);
}

void LookupsTest::contactsOfACompanyKeepDeletedOnes()
{
    VelquorModel::getInstance()->allGroupEmployees()->appendRecords(
        {contact(1, 10), contact(2, 20), contact(3, 10, false), nullptr, contact(4, 10)});
    QList<int> ids;
    for (const auto &e : VelquorUtility::getEmployeesForCompany(10))
        ids.append(e->employeeID());
    QCOMPARE(ids, QList<int>({1, 3, 4}));
    QVERIFY(VelquorUtility::getEmployeesForCompany(30).isEmpty());
}

void LookupsTest::reporteesEndWithTheSignedInUser()
{
    VelquorModel *model = VelquorModel::getInstance();
    // The sign-in record and the list's entry share identifier 9 but are two objects, which lets
    // the checks below tell which one is returned.
    const auto me = user(9, QStringLiteral("MANAGER"));
    model->setLogedInUserInfo(me);
    const auto myEntry = user(9, QStringLiteral("MANAGER"));
    model->allGroupUsersCollection()->appendRecords({user(1, QStringLiteral("ADMIN")), myEntry});

    // Nobody reports to me: just my own sign-in record.
    QList<std::shared_ptr<UserVO>> reportees = VelquorUtility::getAllReporties();
    QCOMPARE(reportees.size(), 1);
    QCOMPARE(reportees.first(), me);

    model->allGroupUsersCollection()->appendRecords({user(2, QStringLiteral("TEAM MEMBER"), 9),
        user(3, QStringLiteral("TEAM MEMBER"), 1), user(4, QStringLiteral("TEAM MEMBER"), 9)});
    reportees = VelquorUtility::getAllReporties();
    // Users 2 and 4 name manager 9, while user 3 names 1 and drops out. The signed-in user is
    // added at the end, giving 2, 4, 9.
    QCOMPARE(userIDs(reportees), QList<int>({2, 4, 9}));
    QCOMPARE(reportees.last(), me);
    QVERIFY(reportees.last() != myEntry);
}

QTEST_GUILESS_MAIN(LookupsTest)
#include "tst_lookups.moc"
