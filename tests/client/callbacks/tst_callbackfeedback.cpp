/*
 * Tests the form on which a user records how a callback went. Each test opens it for the same kind
 * of listed record, works it with mouse and keys, and then looks at the widgets, at the record the
 * form writes into, and at the feedback events, which the fixture records instead of sending. The
 * fixture fixes the clock at 5 March 2030, 9:05, so times can be compared exactly. Since no reply
 * ever arrives, the flag that a reply is awaited stays set after a save until a test clears it.
 * The helpers reach the form through the active view, so open() has to come first.
 */
#include "CallBackScreenFixture.h"

#include "Constants.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "components/mobile/skins/ComoboxSkin.h"
#include "model/ScreenState.h"
#include "support/TapTargets.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/StringValidator.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/CallBackView.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>

class CallBackFeedbackTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CallBackScreenFixture> f;
    // Shared with the model's list and handed to the form, so whatever the form writes is visible
    // here without fetching it again.
    std::shared_ptr<CallBackVo> listed;
    VelquorModel *model() const { return VelquorModel::getInstance(); }
    // Looked up on each call and null while another view is active, as after going back to the
    // list.
    CallBackFeedback *form() const { return qobject_cast<CallBackFeedback *>(f->active()); }

    void open()
    {
        f->navigator()->pushView<CallBackFeedback>(QVariant::fromValue(listed));
        // The form is reached as the navigator's active view, so the push has to settle before
        // form() is used.
        f->settle();
        QVERIFY(form());
    }
    // Chooses an outcome as a user would, through the combo box and its popup. The row comes from
    // the position in Constants::actionArr(), so the popup must list the outcomes in that order;
    // the last check compares the text and would catch a difference.
    void pick(const QString &outcome)
    {
        const int row = Constants::actionArr()->strings().indexOf(outcome);
        QVERIFY(row >= 0);
        QTest::mouseClick(form()->actionComb->inputBox(), Qt::LeftButton);
        QListView *list = form()->actionComb->displayComboPopup()->displayList();
        QTRY_VERIFY(list->isVisible());
        const QModelIndex index = list->model()->index(row, 0);
        // A row outside the visible part has a rectangle outside the viewport, and a click at its
        // centre would miss it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QTRY_COMPARE(form()->actionComb->selectedItem().toString(), outcome);
    }
    void comment(const QString &text)
    {
        form()->comments->setFocus();
        QTest::keyClicks(form()->comments, text);
    }
    bool dateRowShown() const
    {
        // Both parts are needed: a row taken out of the form has index -1 even though its widget
        // still exists, and a row in the form may be hidden.
        return form()->form()->indexOf(form()->callBackFormItem) >= 0
            && form()->callBackFormItem->isVisible();
    }
    QList<VelquorEvent> sent() const { return f->sent(VelquorEvent::CALL_FEEDBACK_EVENT); }

    // The slider's handle as drawn: its colour's extent on the slider.
    static QRect drawnHandle(QSlider *slider)
    {
        // Measures what is painted, not what the style reports. Each matching pixel widens the
        // rectangle, starting from an empty one. The colour must match exactly, so blended edge
        // pixels are left out, and with no match the result has width and height 0, which fails
        // the size check.
        const QImage drawn = slider->grab().toImage();
        QRect handle;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixelColor(x, y) == QColor(0x15, 0x65, 0xc0))
                    handle |= QRect(x, y, 1, 1);
            }
        }
        return handle;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<CallBackScreenFixture>();
        listed = CallBackScreenFixture::due(5, 60);
        // Replaces the date an hour ahead that due() set, so the time shown is known and differs
        // from the fixed clock.
        listed->setCallbackdate(QDateTime(QDate(2013, 3, 5), QTime(9, 5)));
        listed->setPotential(2);
        model()->allmyCallBacks()->append(listed);
        // Set to true so that showsTheCallback can see the form clear it on opening.
        CallBackFeedback::isBusyVisible() = true;
        // No reply comes in these tests: each starts with no feedback on its way.
        ScreenState::awaitingReply(u"CallBackFeedback") = false;
    }
    void cleanup() { f.reset(); }

    void showsTheCallback()
    {
        open();
        QCOMPARE(form()->title(), QStringLiteral("Call Feedback"));
        QCOMPARE(form()->callBackVo(), listed); // the list's own record
        QCOMPARE(form()->empname->text(), QStringLiteral("Åse Ødegård"));
        QCOMPARE(form()->companyName->text(), QStringLiteral("Fjord Fish"));
        QCOMPARE(form()->phoneNo->text(), QStringLiteral("+47 22 33 44 55"));
        QCOMPARE(form()->productName->text(), QStringLiteral("Salmon?"));
        // No zero padding here, unlike in the history rows: 9:05 reads 9:5.
        QCOMPARE(form()->callBackTime->text(), QStringLiteral("5-3-2013 9:5"));
        QCOMPARE(form()->details->text(), QStringLiteral("asked about prices"));
        QVERIFY(!CallBackFeedback::isBusyVisible());
        QVERIFY(!form()->isAvailable());
        QVERIFY(!dateRowShown());
    }

    void textsThatLookLikeMarkupShowAsWritten()
    {
        f->typeMarkupIntoTheRecords();
        // typeMarkupIntoTheRecords changes only the contact and the product, so the details get
        // their markup here.
        listed->setDetails(QStringLiteral("<b>asked</b> about prices"));
        open();
        // shownText reads back what is left after rendering. Were the details taken for markup,
        // "<b>asked</b> about prices" would come back as "asked about prices" and differ from
        // text().
        for (QLabel *label : {form()->empname, form()->position, form()->productName, form()->details})
            QCOMPARE(CallBackScreenFixture::shownText(label), label->text());
        // The loop alone would also pass if the tags had been stripped before the label got its
        // text.
        QCOMPARE(form()->details->text(), QStringLiteral("<b>asked</b> about prices"));
    }

    void potentialIsFingerSizedAndReadsAsANumber()
    {
        open();
        QSlider *slider = form()->potential;
        const QRect handle = drawnHandle(slider);
        QVERIFY2(handle.width() >= 44 && handle.height() >= 44,
            qPrintable(QStringLiteral("%1 x %2").arg(handle.width()).arg(handle.height())));
        QVERIFY(slider->height() >= 44);
        // The rating is shown as a number beside the slider, not by position alone.
        auto *value = form()->findChild<QLabel *>(QStringLiteral("potentialValue"));
        QVERIFY(value && value->isVisible());
        slider->setValue(3);
        QCOMPARE(value->text(), QStringLiteral("3 of 5"));
        // The same words must reach assistive technology, where the label beside the slider may
        // not be read along with it.
        QCOMPARE(slider->accessibleDescription(), QStringLiteral("3 of 5"));
        // With the date row in, every control is finger-sized.
        pick(Constants::ACTION_CALL_RESCHEDULE);
        QVERIFY(dateRowShown());
        QCOMPARE(TapTargets::tooSmall(f->app->window()).join(QStringLiteral(", ")), QString());
    }

    void aTapOnTheTrackSetsTheRatingTapped_data()
    {
        // The rows cover taps on both sides of the handle and at both ends of the track.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("tapped");
        QTest::newRow("0, tap on 3") << 0 << 3;
        QTest::newRow("0, tap on 5") << 0 << 5;
        QTest::newRow("4, tap on 1") << 4 << 1;
        QTest::newRow("5, tap on 0") << 5 << 0;
    }
    void aTapOnTheTrackSetsTheRatingTapped()
    {
        // A tap at "3" on the track once moved the handle one step towards it, to 1: on a
        // touch screen the rating is set where the finger lands.
        QFETCH(int, from);
        QFETCH(int, tapped);
        open();
        QSlider *slider = form()->potential;
        // The slider itself tells where to tap. For "0, tap on 3" it is set to 3, the centre of
        // the drawn handle is noted, it goes back to 0, and the tap at the noted point must bring
        // it to 3.
        slider->setValue(tapped);
        const QPoint at = drawnHandle(slider).center();
        slider->setValue(from);
        QTest::mouseClick(slider, Qt::LeftButton, {}, at);
        QCOMPARE(slider->value(), tapped);
    }

    void scrollingOverThePotentialLeavesIt()
    {
        // The form scrolls under the mouse wheel; a rating the wheel passed over was set
        // back to 0 on its way, and saved so.
        open();
        QSlider *slider = form()->potential;
        slider->setValue(3);
        // With the focus on the slider, the wheel cannot be ignored merely because the slider
        // lacks it.
        slider->setFocus();
        // One notch in each direction, since a change one way only would otherwise go unnoticed.
        for (const int delta : {-120, 120}) {
            QWheelEvent wheel(QPointF(slider->rect().center()),
                slider->mapToGlobal(QPointF(slider->rect().center())), QPoint(), QPoint(0, delta),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // Sent straight to the slider and handled before the call returns, so the value can be
            // checked at once.
            QApplication::sendEvent(slider, &wheel);
            QCOMPARE(slider->value(), 3);
        }
        // The keys still set it.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(slider->value(), 4);
    }

    void dateRowFollowsTheOutcome()
    {
        open();
        pick(Constants::ACTION_CALL_RESCHEDULE);
        QVERIFY(form()->isAvailable());
        QVERIFY(dateRowShown());
        // Going from one outcome that needs a date to another must keep the row, not toggle it
        // away.
        pick(Constants::ACTION_REQUEST_CALL_BACK);
        QVERIFY(dateRowShown());
        pick(Constants::ACTION_SENT_SMS);
        QVERIFY(!form()->isAvailable());
        QVERIFY(!dateRowShown());
        comment(QStringLiteral("sent the offer"));
        QTest::mouseClick(form()->svBtn, Qt::LeftButton);
        QCOMPARE(sent().size(), 1);
        // With the date row gone the event must carry no follow-up, although two earlier choices
        // had asked for one.
        QVERIFY(!sent().first().newCallbackVo);
    }

    // The fourth combination, both given, is the successful save in outcomeWithoutAnotherCall.
    void outcomeAndCommentAreRequired_data()
    {
        QTest::addColumn<bool>("withOutcome");
        QTest::addColumn<bool>("withComment");
        QTest::newRow("neither") << false << false;
        QTest::newRow("no outcome") << false << true;
        QTest::newRow("no comment") << true << false;
    }
    void outcomeAndCommentAreRequired()
    {
        QFETCH(bool, withOutcome);
        QFETCH(bool, withComment);
        open();
        if (withOutcome)
            pick(Constants::ACTION_NO_ANSWER);
        if (withComment)
            comment(QStringLiteral("x"));
        QTest::mouseClick(form()->svBtn, Qt::LeftButton);
        QVERIFY(sent().isEmpty());
        // Each field is marked on its own account: with only the comment missing, the outcome must
        // stay unmarked, and the other way round.
        QCOMPARE(form()->actionValid->isMarked(), !withOutcome);
        QCOMPARE(form()->commentValid->isMarked(), !withComment);
        QVERIFY(listed->action().isNull()); // nothing written
        QVERIFY(form()->svBtn->isEnabled());
    }

    void outcomeWithoutAnotherCall()
    {
        open();
        pick(Constants::ACTION_NO_ANSWER);
        form()->potential->setValue(4);
        comment(QStringLiteral("rang twice"));
        QTest::mouseClick(form()->svBtn, Qt::LeftButton);
        QCOMPARE(sent().size(), 1);
        const VelquorEvent e = sent().first();
        // Compares the pointers: the event carries the listed record itself, already filled in.
        QCOMPARE(e.callFeedbackVo, listed);
        QVERIFY(!e.newCallbackVo);
        QCOMPARE(listed->action(), Constants::ACTION_NO_ANSWER);
        QCOMPARE(listed->potential(), 4);
        QCOMPARE(listed->comment(), QStringLiteral("rang twice"));
        QVERIFY(form()->svBtn->isEnabled()); // no busy display
        QVERIFY(form()->message->text().isEmpty());
        // A second tap before the reply would send the outcome again: the server refuses it,
        // and its refusal would show beside the first one's success.
        QTest::mouseClick(form()->svBtn, Qt::LeftButton);
        QCOMPARE(sent().size(), 1);
        ScreenState::awaitingReply(u"CallBackFeedback") = false; // the reply came
        // The form keeps its outcome and comment after a save, so nothing has to be entered again
        // for this tap to count.
        QTest::mouseClick(form()->svBtn, Qt::LeftButton);
        QCOMPARE(sent().size(), 2);
    }

    void followUpCarriesTheConversation_data()
    {
        // The signed-in user is 8 and the manager is 6 or, for none, 0. The assignee is the id
        // expected on the follow-up.
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("manager");
        QTest::addColumn<int>("assignee");
        QTest::addColumn<int>("managerListed"); // 0: not in the users list, 1: active, -1: left
        QTest::newRow("manager: to themselves") << Constants::MANAGER_ROLE << 6 << 8 << 0;
        QTest::newRow("team member: to the manager") << Constants::TEAM_MEMBER_ROLE << 6 << 6 << 0;
        QTest::newRow("team member: to the listed manager") << Constants::TEAM_MEMBER_ROLE << 6 << 6 << 1;
        QTest::newRow("no manager: to none") << Constants::TEAM_MEMBER_ROLE << 0 << 0 << 0;
        // The server refuses a user who has left: the outcome would not be recorded at all.
        QTest::newRow("manager who has left: to none") << Constants::TEAM_MEMBER_ROLE << 6 << 0 << -1;
    }
    void followUpCarriesTheConversation()
    {
        QFETCH(QString, role);
        QFETCH(int, manager);
        QFETCH(int, assignee);
        QFETCH(int, managerListed);
        // Any value but 0 adds user 6. For -1 the last argument, -1 > 0, is false, which lists the
        // manager as no longer active; for 1 it is true.
        if (managerListed)
            VelquorModel::getInstance()->allGroupUsersCollection()->append(
                records::user(6, QStringLiteral("Mo Manager"), 0, managerListed > 0));
        // The fixture put this same object into the model as the signed-in user, so the form sees
        // the changed role and manager.
        f->user->setRole(role);
        f->user->setReportManger(manager);
        open();
        pick(Constants::ACTION_REQUEST_CALL_BACK);
        comment(QStringLiteral("call back after lunch"));
        // Three hours after the fixed clock, at 12:05, which lies in the future as the date check
        // demands.
        const QDateTime next = CallBackScreenFixture::now().addSecs(3 * 3600);
        form()->callBackDate->setSelectedDate(next);
        QTest::mouseClick(form()->svBtn, Qt::LeftButton);
        QCOMPARE(sent().size(), 1);
        const std::shared_ptr<CallBackVo> follow = sent().first().newCallbackVo;
        QVERIFY(follow);
        QCOMPARE(follow->callbackdate(), next);
        // The old details come first, then a line with the user's name and today's date, then the
        // new comment, so the conversation grows with each follow-up.
        QCOMPARE(follow->details(),
            QStringLiteral("asked about prices\nBo Li - on 5-3-2030:\ncall back after lunch"));
        QCOMPARE(follow->assignedTo(), assignee);
        // Equality holds to the millisecond only because the clock is fixed.
        QCOMPARE(follow->assignedOn(), CallBackScreenFixture::now());
        QCOMPARE(follow->createdOn(), CallBackScreenFixture::now());
        QCOMPARE(follow->modifiedOn(), CallBackScreenFixture::now());
        // The author is the signed-in user 8, even where the call is assigned to 6 or to nobody.
        QCOMPARE(follow->createdBy(), 8);
        QCOMPARE(follow->modifiedBy(), 8);
        QCOMPARE(follow->product_id(), 11);
        QCOMPARE(follow->employee_id(), 3);
        QVERIFY(follow->isActive());
        // The follow-up starts as a new record: id 5, potential 2 and the outcome just entered on
        // the listed one must not be carried over.
        QCOMPARE(follow->callBackID(), 0);
        QCOMPARE(follow->potential(), 0);
        QVERIFY(follow->action().isNull() && follow->comment().isNull() && follow->status().isNull());
    }

    void nextCallMustBeInTheFuture_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("hasDate");
        QTest::newRow("a minute ago") << qint64(-60) << true;
        // The limit is strict: a call due at this very moment is refused, while 60 seconds later,
        // tried further down, is accepted.
        QTest::newRow("exactly now") << qint64(0) << true;
        QTest::newRow("no date") << qint64(0) << false;
    }
    void nextCallMustBeInTheFuture()
    {
        QFETCH(qint64, seconds);
        QFETCH(bool, hasDate);
        listed->setDetails(QString()); // missing details count as empty
        open();
        pick(Constants::ACTION_CALL_RESCHEDULE);
        comment(QStringLiteral("later"));
        // A default QDateTime is invalid and stands for a date never chosen; it must be refused
        // with the same message.
        form()->callBackDate->setSelectedDate(
            hasDate ? CallBackScreenFixture::now().addSecs(seconds) : QDateTime());
        QTest::mouseClick(form()->svBtn, Qt::LeftButton);
        QVERIFY(sent().isEmpty());
        QCOMPARE(form()->message->text(), QStringLiteral("Callback date must be a future date"));
        QVERIFY(form()->svBtn->isEnabled());
        // Already written into the listed record, as the form does before the date check.
        QCOMPARE(listed->action(), Constants::ACTION_CALL_RESCHEDULE);
        QCOMPARE(listed->comment(), QStringLiteral("later"));

        form()->callBackDate->setSelectedDate(CallBackScreenFixture::now().addSecs(60));
        // The refused attempt sent nothing, so it must not leave the form waiting for a reply;
        // otherwise this tap would be ignored.
        QTest::mouseClick(form()->svBtn, Qt::LeftButton);
        QCOMPARE(sent().size(), 1);
        // With no earlier details the text begins with the line break that would have followed
        // them.
        QCOMPARE(sent().first().newCallbackVo->details(), QStringLiteral("\nBo Li - on 5-3-2030:\nlater"));
    }

    void opensFromTheListsFeedbackEntry()
    {
        f->navigator()->pushView<CallBackView>(QVariant::fromValue(listed));
        f->settle();
        auto *list = qobject_cast<CallBackView *>(f->active());
        QVERIFY(list);
        // Goes through the list's menu entry instead of pushing the form directly, which shows
        // that the entry passes on the very record listed.
        QVERIFY(list->viewMenu()->trigger(CallBackView::FEEDBACK));
        f->settle();
        QVERIFY(form());
        QCOMPARE(form()->callBackVo(), listed);
        // Back: the list is built anew with its callback.
        QTest::mouseClick(f->find<QPushButton>(QStringLiteral("backBtn")), Qt::LeftButton);
        f->settle();
        QVERIFY(qobject_cast<CallBackView *>(f->active()));
    }
};

QTEST_MAIN(CallBackFeedbackTest)
#include "tst_callbackfeedback.moc"
