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
    const QStringList expected
        = {u"Agreement In Process"_qs, u"Call Rescheduled"_qs, u"No Answer"_qs, u"Not Interested"_qs,
            u"Request Callback"_qs, u"Request DND"_qs, u"Request Meeting"_qs, u"Requested More Info"_qs,
            u"Sent E-Mail"_qs, u"Sent SMS"_qs, u"Signed Agreement"_qs, u"Target Busy"_qs};
    QCOMPARE(Constants::actionArr()->strings(), expected);
    QVERIFY(!Constants::actionArr()->contains(Constants::ACTION_CALL_ESCAPED));
    QVERIFY(!Constants::actionArr()->contains(Constants::ACTION_CALL_SCHEDULED));
    QCOMPARE(Constants::ACTION_CALL_ESCAPED, u"Deadline Escaped"_qs);
    QCOMPARE(Constants::ACTION_CALL_SCHEDULED, u"Call Scheduled"_qs);
    QCOMPARE(Constants::actionArr(), Constants::actionArr()); // created once
}

void VocabularyTest::industryPickListKeepsTheDeclaredOrder()
{
    const QStringList expected
        = {u"Accounting/Finance"_qs, u"Agriculture/Dairy"_qs, u"Advertising/PR/MR/Events"_qs,
            u"Architecture/Interior Designing"_qs, u"Banking/Financial Services/Broking"_qs, u"BPO/ITES"_qs,
            u"Chemicals/PetroChemical/Plastic/Rubber"_qs, u"Construction/Engineering"_qs,
            u"Defence/Government"_qs, u"Education/Teaching/Training"_qs, u"Electricals/Electronics"_qs,
            u"Export/Import"_qs, u"Fashion / Modeling"_qs, u"Hotels/Restaurants/Airlines/Travel"_qs,
            u"HR / Administration / IR"_qs, u"IT-Software/Software Services"_qs,
            u"Medical/Healthcare/Hospital"_qs, u"Oil and Gas/Power/Infrastructure/Energy"_qs,
            u"Real Estate/Property"_qs};
    QCOMPARE(Constants::categoryArr()->strings(), expected);
}

void VocabularyTest::textsAreExact()
{
    QCOMPARE(Constants::ADMIN_ROLE, u"ADMIN"_qs);
    QCOMPARE(Constants::MANAGER_ROLE, u"MANAGER"_qs);
    QCOMPARE(Constants::TEAM_MEMBER_ROLE, u"TEAM MEMBER"_qs);
    QCOMPARE(Constants::NEW_CALL_BACK, u"NEW_CALL_BACK"_qs);
    // Comparisons are letter for letter: another letter case matches no action.
    QVERIFY(!Constants::actionArr()->contains(u"target busy"_qs));
    QVERIFY(Constants::actionArr()->contains(u"Target Busy"_qs));
}

QTEST_GUILESS_MAIN(VocabularyTest)
#include "tst_vocabulary.moc"
