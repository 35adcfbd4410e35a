/*
 * Checks VelquorModel and the observable lists it holds: starting values, change signals, what
 * views are shown, and the return to the start. The list tests use local lists, so their signal
 * counts are untouched by the shared model; the others work on the one instance, which is reset
 * before each test. Signal spies are created before the change they watch, and the expected counts
 * are running totals. The rule behind most checks is that an observer hears of a change once, and
 * hears nothing when the same value is assigned again.
 */
#include "Constants.h"
#include "model/VelquorModel.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

class ModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The reset must restore every field the tests alter, since the instance lives on from one
    // test to the next.
    void init() { VelquorModel::getInstance()->resetToInitialState(); }

    void oneInstanceOnly();
    void startsWithItsInitialValues();
    void recordListNotifiesEveryChange();
    void stringListNotifiesEveryChange();
    void listsShowRecordsToViews();
    void fieldsNotifyOnlyWhenAssignedSomethingElse();
    void newListObjectNotifiesThroughTheField();
    void resetBringsBackTheStartWithoutUnbinding();
};

void ModelTest::oneInstanceOnly()
{
    VelquorModel *model = VelquorModel::getInstance();
    QCOMPARE(VelquorModel::getInstance(), model);
    // A second construction must throw a logic_error. An exception of another type is not caught
    // here and would fail the test as well.
    try {
        VelquorModel second;
        QFAIL("a second model was constructed");
    } catch (const std::logic_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Multiple instance not supported"));
    }
    // The failed attempt must not replace the registered instance or disturb its contents, so the
    // same object and its three roles are still there.
    QCOMPARE(VelquorModel::getInstance(), model);
    QCOMPARE(model->roleCollection()->size(), 3);
}

void ModelTest::startsWithItsInitialValues()
{
    const VelquorModel *model = VelquorModel::getInstance();
    QCOMPARE(model->currentView(), nullptr);
    QVERIFY(!model->logedInUserInfo());
    QCOMPARE(model->loadCallBackID(), 0);
    QVERIFY(model->groupDetails().isAbsent());
    QCOMPARE(model->roleCollection()->strings(),
        QStringList({QStringLiteral("ADMIN"), QStringLiteral("MANAGER"), QStringLiteral("TEAM MEMBER")}));
    // A list field must hold an empty list from the start, not null, so that observers can bind to
    // it straight away.
    const QList<const ObservableListModel *> emptyLists = {model->allGroupUsersCollection(),
        model->homeActionCollection(), model->allCountriesList(), model->allGroupCompnies(),
        model->allGroupEmployees(), model->allGroupProducts(), model->allmyCallBacks(),
        model->employeeHistoryCallBacks(), model->allCallbacksToAssign(), model->reportCallBacks()};
    for (const ObservableListModel *list : emptyLists) {
        QVERIFY(list);
        QCOMPARE(list->count(), 0);
    }
}

void ModelTest::recordListNotifiesEveryChange()
{
    CallBackVoList list;
    // The tester listens to the list and checks on every signal that row counts and notices agree.
    // It has to exist before the first change in order to see them all.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy count(&list, &ObservableListModel::countChanged);

    auto a = std::make_shared<CallBackVo>();
    auto b = std::make_shared<CallBackVo>();
    auto c = std::make_shared<CallBackVo>();
    list.append(a);
    list.appendRecords({b, c}); // one notice for both
    // One notice for append(a) and one for the pair. In rowsInserted, arguments 1 and 2 are the
    // first and last new row: b and c land in rows 1 and 2.
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(inserted.last().at(1).toInt(), 1);
    QCOMPARE(inserted.last().at(2).toInt(), 2);
    QCOMPARE(list.records(), QList<CallBackVoList::Record>({a, b, c}));

    QVERIFY(list.removeOne(b));
    // Removing a record that is no longer there returns false and sends nothing, so the removal
    // count below stays at 1.
    QVERIFY(!list.removeOne(b));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.last().at(1).toInt(), 1);
    QCOMPARE(list.records(), QList<CallBackVoList::Record>({a, c}));

    list.clear();
    QCOMPARE(reset.count(), 1);
    QVERIFY(list.isEmpty());
    QCOMPARE(count.count(), 4); // two additions, one removal, the emptying
    // Emptying an empty list is still announced, so "empty and refill" always shows.
    list.clear();
    QCOMPARE(reset.count(), 2);
    // Replacing the contents is announced as a single reset, not as a removal followed by
    // insertions.
    list.setRecords({a});
    QCOMPARE(reset.count(), 3);
    QCOMPARE(list.at(0), a);
}

void ModelTest::stringListNotifiesEveryChange()
{
    StringListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);

    list.append(QStringLiteral("India"));
    list.append(QStringList{QStringLiteral("Chile"), QStringLiteral("Peru")});
    // Inserting at 0 pushes the earlier entries back: India moves from row 0 to row 1, which the
    // read through data() confirms. The two countries appended together count as one notice, so
    // there are three in all.
    list.insert(0, QStringLiteral("Aruba"));
    QCOMPARE(inserted.count(), 3);
    QCOMPARE(list.strings(),
        QStringList({QStringLiteral("Aruba"), QStringLiteral("India"), QStringLiteral("Chile"),
            QStringLiteral("Peru")}));
    QCOMPARE(list.data(list.index(1)).toString(), QStringLiteral("India"));
    list.removeAt(0);
    QCOMPARE(removed.count(), 1);
    list.clear();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(list.rowCount(), 0);
}

void ModelTest::listsShowRecordsToViews()
{
    ProductVoList products;
    auto tea = std::make_shared<ProductVo>();
    tea->setProduct_name(QStringLiteral("Tea"));
    products.append(tea);
    products.append(nullptr); // an empty entry shows as nothing
    QCOMPARE(products.data(products.index(0)).toString(), QStringLiteral("Tea"));
    // RecordRole hands a view the record object itself, while the default role gives the text to
    // display.
    QCOMPARE(products.data(products.index(0), ObservableListModel::RecordRole).value<QObject *>(), tea.get());
    QVERIFY(!products.data(products.index(1)).isValid());

    HomeActionList actions;
    // HomeAction is a plain value and not a QObject, so its RecordRole carries a HomeAction where
    // the product list carries a pointer.
    actions.append(std::make_shared<HomeAction>(
        HomeAction{QStringLiteral("My Callbacks"), QStringLiteral("m"), QStringLiteral("phone")}));
    QCOMPARE(actions.data(actions.index(0)).toString(), QStringLiteral("My Callbacks"));
    QCOMPARE(actions.data(actions.index(0), ObservableListModel::RecordRole).value<HomeAction>().icon,
        QStringLiteral("phone"));
}

void ModelTest::fieldsNotifyOnlyWhenAssignedSomethingElse()
{
    VelquorModel *model = VelquorModel::getInstance();
    QSignalSpy idSpy(model, &VelquorModel::loadCallBackIDChanged);
    QSignalSpy userSpy(model, &VelquorModel::logedInUserInfoChanged);
    QSignalSpy groupSpy(model, &VelquorModel::groupDetailsChanged);

    // The second call assigns the value already held and must stay silent, so the spy ends at 1.
    // The user and the group follow the same pattern.
    model->setLoadCallBackID(8);
    model->setLoadCallBackID(8);
    QCOMPARE(idSpy.count(), 1);

    auto user = std::make_shared<UserVO>();
    model->setLogedInUserInfo(user);
    model->setLogedInUserInfo(user);
    QCOMPARE(userSpy.count(), 1);
    // Signing out, from a user to null, is a change of its own.
    model->setLogedInUserInfo(nullptr);
    QCOMPARE(userSpy.count(), 2);

    ReplyValue group = ReplyValue::makeRecord();
    group.addMember(QStringLiteral("COMPANY"), ReplyValue::fromText(QStringLiteral("Acme")));
    model->setGroupDetails(group);
    model->setGroupDetails(group);
    QCOMPARE(groupSpy.count(), 1);
    QCOMPARE(model->groupDetails()[u"COMPANY"].text(), QStringLiteral("Acme"));
    // Asking for a key the group does not have gives an absent value, not an error.
    QVERIFY(model->groupDetails()[u"WEBSITE"].isAbsent());
}

void ModelTest::newListObjectNotifiesThroughTheField()
{
    VelquorModel *model = VelquorModel::getInstance();
    QSignalSpy fieldSpy(model, &VelquorModel::allCallbacksToAssignChanged);
    // QPointer turns null when the list is destroyed, so it can tell below whether the old list is
    // still alive.
    QPointer<CallBackVoList> old = model->allCallbacksToAssign();

    model->setAllCallbacksToAssign(nullptr);
    QCOMPARE(fieldSpy.count(), 1);
    QCOMPARE(model->allCallbacksToAssign(), nullptr);

    auto *fresh = new CallBackVoList;
    fresh->append(std::make_shared<CallBackVo>());
    model->setAllCallbacksToAssign(fresh);
    // Assigning the same object again is no change. The two signals are the step to null and the
    // step to the new list.
    model->setAllCallbacksToAssign(fresh);
    QCOMPARE(fieldSpy.count(), 2);
    QCOMPARE(model->allCallbacksToAssign(), fresh);
    // The model becomes the parent and so owns the list handed to it; the caller must not delete
    // it.
    QCOMPARE(fresh->parent(), model);

    // The replaced list goes once its observers have let go of it.
    QVERIFY(old);
    // No event loop runs inside a test function, so the pending deletion of the old list has to be
    // carried out by hand. Before this line the object still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);

    QSignalSpy countriesSpy(model, &VelquorModel::allCountriesListChanged);
    model->setAllCountriesList(new StringListModel({QStringLiteral("India")}));
    QCOMPARE(countriesSpy.count(), 1);
    QCOMPARE(model->allCountriesList()->at(0), QStringLiteral("India"));
}

void ModelTest::resetBringsBackTheStartWithoutUnbinding()
{
    VelquorModel *model = VelquorModel::getInstance();
    model->setLoadCallBackID(5);
    model->setLogedInUserInfo(std::make_shared<UserVO>());
    // Roles are not empty at the start, so clearing alone would not do: the reset has to put the
    // removed "ADMIN" back in first place.
    model->roleCollection()->removeAt(0);
    CallBackVoList *mine = model->allmyCallBacks();
    mine->append(std::make_shared<CallBackVo>());
    model->setAllCallbacksToAssign(nullptr);
    // Created after the append, so the one signal counted is the emptying done by the reset.
    QSignalSpy emptied(mine, &QAbstractItemModel::modelReset);

    model->resetToInitialState();
    QCOMPARE(model->loadCallBackID(), 0);
    QVERIFY(!model->logedInUserInfo());
    QCOMPARE(model->roleCollection()->strings(),
        QStringList({Constants::ADMIN_ROLE, Constants::MANAGER_ROLE, Constants::TEAM_MEMBER_ROLE}));
    // The reset empties the existing list and keeps the object, so a view bound to it goes on
    // working and sees the change.
    QCOMPARE(model->allmyCallBacks(), mine);
    QCOMPARE(emptied.count(), 1);
    QVERIFY(mine->isEmpty());
    // A field that was set to null has no object to empty, so the reset must give it a new list.
    QVERIFY(model->allCallbacksToAssign());
    QVERIFY(model->allCallbacksToAssign()->isEmpty());
}

QTEST_GUILESS_MAIN(ModelTest)
#include "tst_model.moc"
