// The forms with a keyboard (a tablet in its keyboard case, a desktop): Tab goes through the
// controls in the order they are seen, each once; the control with the focus is marked; Enter
// in a one-line field goes on to the next and in the last one saves; Escape goes back where
// the screen has a way back, on the forms and on the list screens; on a record list, Enter or
// the context-menu key opens the actions of the current row, as a long press does.
#include "ScreenFixture.h"
#include "client/callbackforms/Records.h"

#include "Constants.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "components/mobile/skins/ComoboxSkin.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/ActionBar.h"
#include "toolkit/FormRow.h"
#include "toolkit/PopUp.h"
#include "toolkit/core/Clock.h"
#include "util/VelquorConfirmationCallout.h"
#include "view/CompanySuperAccount.h"
#include "view/FormScreen.h"
#include "view/ManagementCallout.h"
#include "view/ManagementList.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/CallBackView.h"
#include "view/company/AddCompany.h"
#include "view/company/CompanyManagement.h"
#include "view/company/ViewCompany.h"
#include "view/reporting/Reporting.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Fixed point in time, 5 March 2030 at 09:05. init hands it to Clock and the call outcome's
// callback is dated from it, so the result does not depend on the day the test runs.
const QDateTime now(QDate(2030, 3, 5), QTime(9, 5));

// A control as the user sees it: a form row's field (a pick list or a date spinner with its
// parts), or a button.
QWidget *unitOf(QWidget *widget)
{
    // The climb starts at the widget itself, so a plain field and a part deep inside a compound
    // one both end at the field whose direct parent is the form row.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *row = qobject_cast<FormRow *>(w->parentWidget()); row && row->field() == w)
            return w;
    }
    // No form row above it, as with a button: the widget stands for itself. A null widget skips
    // the loop and comes back as null.
    return widget;
}

bool takesTab(const QWidget *w, const QWidget *in)
{
    // TabFocus is tested as a bit, so StrongFocus passes and ClickFocus does not. A widget with a
    // focus proxy hands the focus on, so the proxy is the one to count and counting both would
    // double the control.
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(in) && w->isEnabled() && !w->focusProxy();
}

// Above or, on the same line, to the left of.
bool before(const QRect &a, const QRect &b)
{
    // The 4 pixels let neighbours overlap a little and still count as two lines. With a.bottom()
    // at 49, a b that starts at 46 is below a (49 < 50), while one that starts at 45 shares its
    // line (49 < 49 fails).
    if (a.bottom() < b.top() + 4)
        return true;
    if (b.bottom() < a.top() + 4)
        return false;
    // Neither is clearly above the other, so they share a line and the left edge decides. Equal
    // left edges give false both ways, and seenOrder then keeps the order in which it found them.
    return a.left() < b.left();
}
} // namespace

// Qt Test runs init and cleanup around each data row, so each row gets a fresh fixture in f. A
// test then calls open with a form's name and works on f->active(), with seenOrder giving the
// controls by their position on the screen.
class KeyboardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenFixture> f;

    void open(const QString &form)
    {
        // Puts the named screen on top of the navigator. Sign-in is what the fixture already
        // shows, so nothing is pushed for it. A name that no branch knows also pushes nothing and
        // raises no error, so a new form needs its branch here as well as its data row.
        ViewNavigator *stack = f->navigator();
        if (form == u"sign-in")
            ;
        else if (form == u"registration")
            stack->pushView<CompanySuperAccount>();
        else if (form == u"callback")
            stack->pushView<AddCallBack>(QVariant::fromValue(Constants::NEW_CALL_BACK));
        else if (form == u"call outcome") {
            // The feedback form gets its callback as the view's data, wrapped in a QVariant as a
            // shared pointer.
            auto callback = std::make_shared<CallBackVo>();
            callback->setCallBackID(8);
            callback->setEmployee_id(3);
            callback->setProduct_id(11);
            // 600 seconds after the fixed time, which is 09:15 on the same day and so still ahead
            // by the test's clock.
            callback->setCallbackdate(now.addSecs(600));
            stack->pushView<CallBackFeedback>(QVariant::fromValue(callback));
        } else if (form == u"record list") {
            stack->pushView<CompanyManagement>();
        } else if (form == u"my callbacks") {
            stack->pushView<CallBackView>();
        } else if (form == u"assign list") {
            stack->pushView<AssignCallBack>();
        } else if (form == u"reporting") {
            stack->pushView<Reporting>();
        } else if (form == u"record") {
            stack->pushView<AddCompany>();
        } else if (form == u"record shown") {
            auto company = std::make_shared<CompanyVo>();
            company->setCompanyID(10);
            company->setCompanyName(QStringLiteral("Acme"));
            stack->pushView<ViewCompany>(QVariant::fromValue(company));
        }
        // Callers read the active view, its geometry and its focus as soon as open returns, so the
        // change of screen and the events it queued are dealt with first.
        f->settle();
        QCoreApplication::processEvents();
    }

    // The controls of the screen in the order they are seen.
    QList<QWidget *> seenOrder() const
    {
        // Builds the expected Tab order from positions alone, without asking the focus chain, so
        // that the walk in tabFollowsWhatIsSeen has something independent to be compared with.
        View *view = f->active();
        QList<QWidget *> units;
        QHash<QWidget *, QRect> at;
        for (QWidget *w : view->findChildren<QWidget *>()) {
            if (!takesTab(w, view))
                continue;
            QWidget *unit = unitOf(w);
            // Several parts of one field lead to the same unit, which is listed once, when its
            // first part is met.
            if (units.contains(unit))
                continue;
            units << unit;
            // Units have different parents, so their corners are mapped to the view. Only then can
            // "before" compare them.
            at.insert(unit, QRect(unit->mapTo(view, QPoint(0, 0)), unit->size()));
        }
        // An insertion sort: "before" orders lines, not a strict ordering of every pair.
        QList<QWidget *> sorted;
        // Sharing a line does not carry over from pair to pair. Rows 10 to 49, 45 to 84 and 80 to
        // 119 are each level with the next, yet the first is above the third. std::sort needs an
        // ordering without such cases.
        for (QWidget *unit : units) {
            qsizetype i = 0;
            // Stops in front of the first sorted unit that this one precedes. A unit that precedes
            // none goes to the end.
            while (i < sorted.size() && !before(at[unit], at[sorted[i]]))
                ++i;
            sorted.insert(i, unit);
        }
        return sorted;
    }

    // Turns an order into one string, so a failed comparison prints both orders in readable form.
    // A widget without an object name appears under its class name.
    static QString names(const QList<QWidget *> &widgets)
    {
        QStringList out;
        for (QWidget *w : widgets)
            out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                              : w->objectName());
        return out.join(u", ");
    }

    // Rows shared by two tests, with the form's name as both label and value. It stands outside
    // the private slots, so Qt Test does not take it for a test.
    static void forms()
    {
        QTest::addColumn<QString>("form");
        for (const char *form :
            {"sign-in", "registration", "callback", "call outcome", "record", "record shown"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }

private Q_SLOTS:
    void init()
    {
        // The clock is fixed before the fixture exists, so screens built with it already see the
        // test's time.
        Clock::setFixed(now);
        f = std::make_unique<ScreenFixture>();
        // These flags are reached through the classes, not through a view, so they outlive the
        // fixture. A row that ended in the middle of a save could otherwise leave the next one
        // with a busy screen.
        AddCallBack::isBusyVisible() = false;
        CallBackFeedback::isBusyVisible() = false;
        CallBackView::isBusyVisible() = false;
        AssignCallBack::isBusyVisible() = false;
        Reporting::isBusyVisible() = false;
        ScreenState::awaitingReply(u"MasterDataForm") = false;
        ScreenState::awaitingReply(u"CallBackFeedback") = false;
        // seenOrder works from geometry, so the window's size is part of the test: another size
        // could lay the controls out on other lines.
        f->app->window()->resize(1280, 800);
        // The order of the two companies matters: in the record list one Down from Acme has to
        // reach Bravo, and the pick list test counts on Bravo too.
        VelquorModel::getInstance()->allGroupCompnies()->setRecords(
            {records::company(10, QStringLiteral("Acme")), records::company(11, QStringLiteral("Bravo"))});
        // One object serves as the signed-in user and as the only entry in the list of users.
        auto manager = std::make_shared<UserVO>();
        manager->setUserID(7);
        manager->setName(QStringLiteral("Maria"));
        manager->setRole(QStringLiteral("MANAGER"));
        manager->setIsActive(true);
        VelquorModel::getInstance()->setLogedInUserInfo(manager);
        VelquorModel::getInstance()->allGroupUsersCollection()->setRecords({manager});
    }
    void cleanup()
    {
        // The screens go first, while the clock is still fixed; only then does real time return.
        f.reset();
        Clock::reset();
    }

    void tabFollowsWhatIsSeen_data()
    {
        forms();
        // Added here only, so theFocusIsMarked, which uses the shared rows alone, does not run on
        // the list.
        QTest::newRow("record list") << u"record list"_qs;
    }
    void tabFollowsWhatIsSeen()
    {
        QFETCH(QString, form);
        open(form);
        const QList<QWidget *> expected = seenOrder();
        // With a single unit the walk would match whatever Tab did, so at least two are required.
        QVERIFY(expected.size() >= 2);
        QWidget *first = expected.first();
        first->setFocus(Qt::TabFocusReason);
        if (!first->hasFocus()) // a compound control: its first part
            first->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(QApplication::focusWidget());
        QList<QWidget *> walked{unitOf(QApplication::focusWidget())};
        // Goes once round the focus chain. If A has two parts, Tab gives A, B, C, A: the second
        // part of A is skipped, and the return to A ends the walk with A, B, C. The limit of 200
        // presses turns a chain that never comes back into a failed comparison instead of a hang.
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *unit = unitOf(QApplication::focusWidget());
            if (unit == walked.last())
                continue;
            if (unit == walked.first())
                break;
            walked << unit;
        }
        QCOMPARE(names(walked), names(expected));
    }

    // The focused control looks different from the same control without the focus.
    void theFocusIsMarked_data() { forms(); }
    void theFocusIsMarked()
    {
        QFETCH(QString, form);
        open(form);
        for (QWidget *unit : seenOrder()) {
            QWidget *target = unit;
            // The unit may be a frame that does not take the focus itself. Its first part that
            // does is focused instead, while the pictures still show the whole unit, so a mark
            // drawn on the frame counts.
            if (!takesTab(target, f->active())) {
                for (QWidget *part : unit->findChildren<QWidget *>()) {
                    if (takesTab(part, f->active())) {
                        target = part;
                        break;
                    }
                }
            }
            // The focus may still be on the control of the previous round or on the one the form
            // opened with, and the first picture has to show this one without it.
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            QCoreApplication::processEvents();
            const QImage without = unit->grab().toImage();
            // The reason matters: onlyTheKeyboardMarksTheFocus shows that a control focused by a
            // click is not flagged as focused by keyboard.
            target->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(target->hasFocus());
            const QImage with = unit->grab().toImage();
            QVERIFY2(with != without, qPrintable(names({unit})));
        }
    }

    void enterGoesOnAndTheLastSaves_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field"); // where Enter is pressed
        QTest::addColumn<QString>("next"); // where the focus goes; empty: the form saves
        QTest::addColumn<QString>("marked"); // a required field the save marks as refused
        QTest::newRow("sign-in, user ID") << u"sign-in"_qs << u"userName"_qs << u"password"_qs << QString();
        // The user ID is left empty, so the save is refused and marks it. That mark is the proof
        // that Enter tried to save.
        QTest::newRow("sign-in, password") << u"sign-in"_qs << u"password"_qs << QString() << u"userName"_qs;
        QTest::newRow("record, first field")
            << u"record"_qs << u"companyName"_qs << u"compAddress"_qs << QString();
        // Here the last one-line field is not the last control: Enter moves on to the category and
        // does not save.
        QTest::newRow("record, last one-line field")
            << u"record"_qs << u"website"_qs << u"category"_qs << QString();
        QTest::newRow("registration, last field")
            << u"registration"_qs << u"website"_qs << QString() << u"groupName"_qs;
    }
    void enterGoesOnAndTheLastSaves()
    {
        QFETCH(QString, form);
        QFETCH(QString, field);
        QFETCH(QString, next);
        QFETCH(QString, marked);
        open(form);
        QWidget *entry = f->find(field);
        QVERIFY2(entry, qPrintable(field));
        entry->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(entry->hasFocus());
        QTest::keyClick(entry, Qt::Key_Return);
        if (!next.isEmpty()) {
            // The focus may sit on an inner part of the next field, while the object name belongs
            // to the field, hence unitOf. That no widget is marked invalid shows that Enter did
            // not try to save on the way.
            QCOMPARE(unitOf(QApplication::focusWidget())->objectName(), next);
            for (QWidget *w : f->active()->findChildren<QWidget *>())
                QVERIFY2(!w->property("invalid").toBool(), qPrintable(w->objectName()));
        } else {
            QVERIFY(f->find(marked)->property("invalid").toBool());
        }
    }

    // A text area keeps Enter for its line breaks; Ctrl+Enter saves from any field.
    void ctrlEnterSavesFromATextArea()
    {
        open(u"callback"_qs);
        auto *details = f->find<QPlainTextEdit>(u"details"_qs);
        details->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(details, u"one"_qs);
        QTest::keyClick(details, Qt::Key_Return);
        QTest::keyClicks(details, u"two"_qs);
        QCOMPARE(details->toPlainText(), u"one\ntwo"_qs);
        // Plain Enter only broke the line: a save of this incomplete form would have left a
        // message.
        QVERIFY(f->find<QLabel>(u"message"_qs)->text().isEmpty());
        QTest::keyClick(details, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(details->toPlainText(), u"one\ntwo"_qs);
        // Saved: the form says what is missing.
        QVERIFY(!f->find<QLabel>(u"message"_qs)->text().isEmpty()
            || f->find(u"companyName"_qs)->property("invalid").toBool());
    }

    void escapeGoesBack_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("inAField"); // or nothing focused yet: the screen just opened
        QTest::addColumn<bool>("back");
        // Each pass adds eight rows, four forms and four lists, so there are sixteen. The suffix
        // keeps the row names of the two passes apart.
        for (bool inAField : {true, false}) {
            const QString from = inAField ? u", in a field"_qs : u", as opened"_qs;
            QTest::newRow(qPrintable(u"sign-in: nowhere to go"_qs + from))
                << u"sign-in"_qs << inAField << false;
            QTest::newRow(qPrintable(u"registration: its cancel button"_qs + from))
                << u"registration"_qs << inAField << true;
            QTest::newRow(qPrintable(u"record: the menu's Back"_qs + from))
                << u"record"_qs << inAField << true;
            QTest::newRow(qPrintable(u"call outcome: its back button"_qs + from))
                << u"call outcome"_qs << inAField << true;
            for (const char *list : {"record list", "my callbacks", "assign list", "reporting"})
                QTest::newRow(qPrintable(QString::fromLatin1(list) + u": the menu's Back"_qs + from))
                    << QString::fromLatin1(list) << inAField << true;
        }
    }
    void escapeGoesBack()
    {
        QFETCH(QString, form);
        QFETCH(bool, inAField);
        QFETCH(bool, back);
        open(form);
        // Kept to tell whether the active view has changed. After Escape the pointer is only
        // compared, never followed, because the view may be gone by then.
        View *screen = f->active();
        if (inAField) {
            const QList<QWidget *> controls = seenOrder();
            // A control from the middle of the screen, such as the third of five, so that neither
            // the first nor the last field is a special case.
            controls.at(controls.size() / 2)->setFocus(Qt::TabFocusReason);
        }
        // As opened, the screen itself has the focus (no field: a touch screen's keyboard
        // would cover half of it).
        QVERIFY(inAField ? screen->isAncestorOf(QApplication::focusWidget())
                         : QApplication::focusWidget() == screen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        f->settle();
        QCoreApplication::processEvents();
        QCOMPARE(f->active() != screen, back);
    }

    void recordActionsByKeyboard_data()
    {
        QTest::addColumn<int>("key"); // 0: the context-menu request the key may come as
        QTest::addColumn<int>("down"); // rows moved down from the first before the key
        QTest::addColumn<QString>("company"); // the record the actions are for
        QTest::newRow("enter, on the row Tab came to") << int(Qt::Key_Return) << 0 << u"Acme"_qs;
        QTest::newRow("enter, on a row moved to") << int(Qt::Key_Return) << 1 << u"Bravo"_qs;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 1 << u"Bravo"_qs;
        QTest::newRow("context-menu key") << int(Qt::Key_Menu) << 1 << u"Bravo"_qs;
        QTest::newRow("context-menu request") << 0 << 1 << u"Bravo"_qs;
    }
    void recordActionsByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, down);
        QFETCH(QString, company);
        open(u"record list"_qs);
        auto *screen = qobject_cast<ManagementList *>(f->active());
        QVERIFY(screen);
        QListView *list = screen->list();
        // Nothing is clicked: focus by Tab alone has to make the first row current, since the row
        // without any Down expects Acme.
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        for (int i = 0; i < down; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ManagementCallout *actions = screen->managementCallout();
        QVERIFY(!actions->isOpen()); // moving is no request
        if (key) {
            QTest::keyClick(list, Qt::Key(key));
        } else {
            // Some platforms deliver the key as a context-menu event instead of a key press. The
            // event is built with the keyboard as its reason and the current row's centre as its
            // place.
            const QPoint at = list->visualRect(list->currentIndex()).center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, at, list->mapToGlobal(at));
            QCoreApplication::sendEvent(list, &request);
        }
        QTRY_VERIFY(actions->isOpen());
        const auto *record = qobject_cast<const CompanyVo *>(actions->currentRecord().get());
        QVERIFY(record);
        QCOMPARE(record->companyName(), company);
        // The actions themselves by keyboard: Tab to View, Space.
        auto *view = actions->findChild<QWidget *>(u"viewIcon"_qs);
        // At most five Tabs. If View is not reached by then, the comparison below fails and the
        // loop does not run on.
        for (int i = 0; i < 5 && QApplication::focusWidget() != view; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_Space);
        f->settle();
        auto *shown = qobject_cast<ViewCompany *>(f->active());
        QVERIFY(shown);
        QCOMPARE(shown->data().value<std::shared_ptr<CompanyVo>>()->companyName(), company);
    }

    void aPickListByKeyboard_data()
    {
        QTest::addColumn<int>("key"); // what opens the list
        QTest::addColumn<bool>("pick"); // moved to Bravo, then Enter; or Escape
        QTest::addColumn<QString>("typed"); // how it moves: typed letters, or Down twice
        QTest::newRow("space, pick") << int(Qt::Key_Space) << true << QString();
        QTest::newRow("enter, pick") << int(Qt::Key_Return) << true << QString();
        QTest::newRow("F4, escape") << int(Qt::Key_F4) << false << QString();
        QTest::newRow("typed letters find, enter picks") << int(Qt::Key_Space) << true << u"br"_qs;
    }
    void aPickListByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(bool, pick);
        QFETCH(QString, typed);
        open(u"callback"_qs);
        auto *combo = f->find<MobileComboBox>(u"companyName"_qs);
        QWidget *box = combo->inputBox();
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key(key));
        PopUp *list = combo->displayComboPopup();
        QTRY_VERIFY(list->isOpen());
        // Opening the list has to move the focus into it, because the keys that follow go to
        // whatever holds the focus.
        QWidget *inList = QApplication::focusWidget();
        QVERIFY(list->isAncestorOf(inList));
        if (pick) {
            if (typed.isEmpty()) {
                QTest::keyClick(inList, Qt::Key_Down);
                QTest::keyClick(inList, Qt::Key_Down);
            } else {
                QTest::keyClicks(inList, typed);
            }
            QVERIFY(list->isOpen()); // moving is no pick
            QTest::keyClick(inList, Qt::Key_Return);
        } else {
            QTest::keyClick(inList, Qt::Key_Escape);
        }
        QTRY_VERIFY(!list->isOpen());
        // After Escape nothing has been chosen, so the label is empty even though the list was
        // open.
        QCOMPARE(combo->itemLabel(combo->selectedItem()), pick ? u"Bravo"_qs : QString());
        // The focus returns to the box that opened the list, so the next Tab goes on from there.
        QCOMPARE(QApplication::focusWidget(), box);
    }

    // A finger leaves no ring on what it tapped; the keyboard's next key brings it back.
    void onlyTheKeyboardMarksTheFocus()
    {
        open(u"record"_qs);
        auto *save = f->find<QPushButton>(u"saveBtn"_qs);
        auto *reset = f->find<QPushButton>(u"resetBtn"_qs);
        QTest::mouseClick(reset, Qt::LeftButton);
        // The click does move the focus; only the flag for keyboard focus stays off. The Tab that
        // follows sets the flag on the save button, and the reset button still has none.
        QCOMPARE(QApplication::focusWidget(), reset);
        QVERIFY(!reset->property("keyboardFocus").toBool());
        QTest::keyClick(reset, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), save);
        QVERIFY(save->property("keyboardFocus").toBool());
        QVERIFY(!reset->property("keyboardFocus").toBool());
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
