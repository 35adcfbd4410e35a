#include "Records.h"
#include "ScreenFixture.h"
#include "VelquorUtility.h"
#include "support/TapTargets.h"
#include "toolkit/core/Clock.h"
#include "view/BusyDisplay.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/callbacks/CallBackDisplayAssign.h"
#include "view/callbacks/EditCallBack.h"

#include <QListView>
#include <QToolButton>
#include <QtTest>

namespace {
const QDateTime now(QDate(2024, 3, 5), QTime(9, 0));

void recordAssignLoads()
{
    VelquorController::getInstance()->addCommand<RecordingCommand>(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT);
}

int loads()
{
    int count = 0;
    for (const VelquorEvent &event : RecordingCommand::events())
        count += event.type() == VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT;
    return count;
}
} // namespace

class AssignCallBackTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;
    VelquorModel *model() const { return VelquorModel::getInstance(); }
    QListView *list() const { return f->find<QListView>(QStringLiteral("callBackList")); }
    QStringList lines() const
    {
        QStringList texts;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            texts << list()->model()->index(row, 0).data().toString();
        return texts;
    }
    void open()
    {
        f->navigator()->pushView<AssignCallBack>();
        f->settle();
        QVERIFY(qobject_cast<AssignCallBack *>(f->active()));
    }
    // A new list object, as each assign load leaves in the model.
    CallBackVoList *toAssign(const QList<std::shared_ptr<CallBackVo>> &callbacks)
    {
        auto *list = new CallBackVoList;
        list->appendRecords(callbacks);
        model()->setAllCallbacksToAssign(list);
        return list;
    }

private Q_SLOTS:
    void init()
    {
        Clock::setFixed(now);
        f = std::make_unique<ScreenFixture>();
        recordAssignLoads();
        AssignCallBack::isBusyVisible() = false;
        model()->setLogedInUserInfo(records::user(2, QStringLiteral("Mona Manager")));
        model()->allGroupEmployees()->append(records::contact(20, QStringLiteral("Ann Able"), 10));
        model()->allGroupCompnies()->append(records::company(10, QStringLiteral("Acme")));
        model()->allGroupProducts()->append(records::product(30, QStringLiteral("Widget")));
    }
    void cleanup()
    {
        f.reset();
        Clock::reset();
    }

    void opensWithItsControlsAndLoads()
    {
        open();
        QCOMPARE(f->active()->title(), QStringLiteral("Assign Callback List"));
        QCOMPARE(f->active()->viewMenu()->labels(),
            QStringList({AssignCallBack::BACK, AssignCallBack::REFRESH, AssignCallBack::HELP}));
        // The refresh image, then the logout button.
        const QList<QWidget *> actions
            = f->active()->actionContent()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QStringList names;
        for (QWidget *action : actions)
            names << action->objectName();
        QCOMPARE(names, QStringList({QStringLiteral("refreshButton"), QStringLiteral("logoutButton")}));
        QVERIFY(qobject_cast<CallBackDisplayAssign *>(list()->itemDelegate()));
        QCOMPARE(loads(), 1);
        QCOMPARE(TapTargets::tooSmall(f->app->window()).join(QStringLiteral(", ")), QString());

        QTest::mouseClick(f->find<QToolButton>(QStringLiteral("refreshButton")), Qt::LeftButton);
        QCOMPARE(loads(), 2);
        f->active()->viewMenu()->actions().at(1)->trigger();
        QCOMPARE(loads(), 3);
        // Reloading never raises the busy flag: it shows only until the run's first load answers.
        QVERIFY(!AssignCallBack::isBusyVisible());
        QVERIFY(!f->find<BusyDisplay>(QStringLiteral("busyDisplay"))->isVisible());
        AssignCallBack::isBusyVisible() = true;
        QVERIFY(f->find<BusyDisplay>(QStringLiteral("busyDisplay"))->isVisible());
        AssignCallBack::isBusyVisible() = false;
    }

    void showsWhateverListTheModelHolds()
    {
        CallBackVoList *first = toAssign(
            {records::callback(1, 20, 30, now.addSecs(3600)), records::callback(2, 99, 30, now.addDays(3))});
        open();
        // In the reply's order; a contact outside the model leaves the due time alone.
        QCOMPARE(lines(),
            QStringList({QStringLiteral("Ann Able\t5 Mar 2024, 10:00"), QStringLiteral("8 Mar 2024, 9:00")}));
        QCOMPARE(list()->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
            QColor(VelquorUtility::DUE_SOON_COLOR));
        QCOMPARE(list()->model()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
            QColor(VelquorUtility::DUE_LATER_COLOR));

        // The next load replaces the list object; whoever held the old one keeps its content.
        toAssign({records::callback(3, 20, 30, now.addDays(1))});
        QCOMPARE(lines(), QStringList({QStringLiteral("Ann Able\t6 Mar 2024, 9:00")}));
        QCOMPARE(first->size(), 2);
        // A load that found nothing leaves no list, and the screen shows none.
        model()->setAllCallbacksToAssign(nullptr);
        QCOMPARE(lines(), QStringList());
    }

    void tappedLineOpensTheAssignFormAndComingBackReloads()
    {
        const auto unknownContact = records::callback(2, 99, 30, now.addDays(3));
        toAssign({records::callback(1, 20, 30, now.addDays(1)), unknownContact});
        open();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
            list()->visualRect(list()->model()->index(1, 0)).center());
        f->settle();
        auto *form = qobject_cast<EditCallBack *>(f->active());
        QVERIFY(form);
        // The very record of the list goes to the form, which works on a copy.
        QCOMPARE(form->data().value<std::shared_ptr<CallBackVo>>(), unknownContact);
        QVERIFY(form->newCallBack() != unknownContact);
        QCOMPARE(form->newCallBack()->callBackID(), 2);
        QCOMPARE(loads(), 1);

        f->navigator()->popView();
        f->settle();
        QVERIFY(qobject_cast<AssignCallBack *>(f->active()));
        QCOMPARE(loads(), 2);
    }

    // A manager working through a long list comes back from the assign form where she was,
    // on the list of the last load at once and on the reloaded one (without the callback just
    // assigned) once it is in.
    void comingBackFromTheAssignFormKeepsThePlaceInTheList()
    {
        QList<std::shared_ptr<CallBackVo>> many;
        for (int i = 1; i <= 400; ++i)
            many << records::callback(i, 20, 30, now.addSecs(60 * i));
        toAssign(many);
        open();
        auto topRow = [this] { return list()->indexAt(QPoint(1, 1)).row(); };
        list()->scrollTo(list()->model()->index(250, 0), QAbstractItemView::PositionAtTop);
        QCOMPARE(topRow(), 250);
        const QModelIndex tapped = list()->model()->index(252, 0);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(tapped).center());
        f->settle();
        QCOMPARE(qobject_cast<EditCallBack *>(f->active())->newCallBack()->callBackID(), 253);

        f->navigator()->popView();
        f->settle();
        QVERIFY(qobject_cast<AssignCallBack *>(f->active()));
        QCOMPARE(topRow(), 250);
        // The reload's reply: the callback assigned is gone.
        many.removeAt(252);
        toAssign(many);
        QCOMPARE(list()->model()->rowCount(), 399);
        QTRY_COMPARE(topRow(), 250);
        // The line after the assigned one stands where that one stood.
        QCOMPARE(model()->allCallbacksToAssign()->at(252)->callBackID(), 254);
    }
};

QTEST_MAIN(AssignCallBackTest)
#include "tst_assigncallback.moc"
