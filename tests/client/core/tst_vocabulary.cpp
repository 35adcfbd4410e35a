/*
 * Pins the wording of the shared constants by comparing them with literals written out here. The
 * two pick lists are checked as whole lists, so an added, dropped, moved or respelled entry fails,
 * while roles and other single texts are checked one by one. The tests share no state and can run
 * in any order.
 */
#include "Constants.h"
#include "model/StringListModel.h"

#include <QTest>

class VocabularyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actionPickListHoldsTheTwelveChoosableActions();
    void industryPickListKeepsTheDeclaredOrder();
    void textsAreExact();
};

void VocabularyTest::actionPickListHoldsTheTwelveChoosableActions()
{
    const QStringList expected = {QStringLiteral("Agreement In Process"), QStringLiteral("Call Rescheduled"),
        QStringLiteral("No Answer"), QStringLiteral("Not Interested"), QStringLiteral("Request Callback"),
        QStringLiteral("Request DND"), QStringLiteral("Request Meeting"),
        QStringLiteral("Requested More Info"), QStringLiteral("Sent E-Mail"), QStringLiteral("Sent SMS"),
        QStringLiteral("Signed Agreement"), QStringLiteral("Target Busy")};
    QCOMPARE(Constants::actionArr()->strings(), expected);
    // Both texts exist as constants but must stay out of the list offered for choosing. Their
    // absence is checked through the constants, and the literals below then fix what those
    // constants say.
    QVERIFY(!Constants::actionArr()->contains(Constants::ACTION_CALL_ESCAPED));
    QVERIFY(!Constants::actionArr()->contains(Constants::ACTION_CALL_SCHEDULED));
    QCOMPARE(Constants::ACTION_CALL_ESCAPED, QStringLiteral("Deadline Escaped"));
    QCOMPARE(Constants::ACTION_CALL_SCHEDULED, QStringLiteral("Call Scheduled"));
    // This compares what the two calls return, not the strings inside, so building an equal list
    // anew on each call would fail.
    QCOMPARE(Constants::actionArr(), Constants::actionArr()); // created once
}

void VocabularyTest::industryPickListKeepsTheDeclaredOrder()
{
    // The order is not alphabetical: "Agriculture/Dairy" stands before "Advertising/PR/MR/Events",
    // so sorting the list would break this test.
    const QStringList expected = {QStringLiteral("Accounting/Finance"), QStringLiteral("Agriculture/Dairy"),
        QStringLiteral("Advertising/PR/MR/Events"), QStringLiteral("Architecture/Interior Designing"),
        QStringLiteral("Banking/Financial Services/Broking"), QStringLiteral("BPO/ITES"),
        QStringLiteral("Chemicals/PetroChemical/Plastic/Rubber"), QStringLiteral("Construction/Engineering"),
        QStringLiteral("Defence/Government"), QStringLiteral("Education/Teaching/Training"),
        QStringLiteral("Electricals/Electronics"), QStringLiteral("Export/Import"),
        QStringLiteral("Fashion / Modeling"), QStringLiteral("Hotels/Restaurants/Airlines/Travel"),
        QStringLiteral("HR / Administration / IR"), QStringLiteral("IT-Software/Software Services"),
        QStringLiteral("Medical/Healthcare/Hospital"),
        QStringLiteral("Oil and Gas/Power/Infrastructure/Energy"), QStringLiteral("Real Estate/Property")};
    QCOMPARE(Constants::categoryArr()->strings(), expected);
}

void VocabularyTest::textsAreExact()
{
    QCOMPARE(Constants::ADMIN_ROLE, QStringLiteral("ADMIN"));
    QCOMPARE(Constants::MANAGER_ROLE, QStringLiteral("MANAGER"));
    // The role is written with a space, whereas NEW_CALL_BACK below has underscores.
    QCOMPARE(Constants::TEAM_MEMBER_ROLE, QStringLiteral("TEAM MEMBER"));
    QCOMPARE(Constants::NEW_CALL_BACK, QStringLiteral("NEW_CALL_BACK"));
    // Comparisons are letter for letter: another letter case matches no action.
    QVERIFY(!Constants::actionArr()->contains(QStringLiteral("target busy")));
    // The same words in the right case are found, so the miss above is due to case alone.
    QVERIFY(Constants::actionArr()->contains(QStringLiteral("Target Busy")));
}

QTEST_GUILESS_MAIN(VocabularyTest)
#include "tst_vocabulary.moc"
