/*
 * Opens pop-ups, callouts and a busy indicator over a real exposed window and drives them with
 * mouse clicks, touches and focus changes. The button behind them adds to clicks, so a test reads
 * from that count whether a tap reached the window or was kept from it. The _data slots supply
 * rows that QFETCH and QTEST read in the slot of the same name. Pop-ups made on the stack die when
 * their test returns, before cleanup deletes the window; in the other order the window would
 * delete a stack object still parented to it.
 */
#include "toolkit/BusyIndicator.h"
#include "toolkit/Callout.h"
#include "toolkit/PopUp.h"
#include "toolkit/core/ObservableFlag.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// A window with a field, a button and a label in a column; pop-ups open over it.
class TestPopUps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // There is no layout: the fixed geometry lets expected positions be worked out by hand.
        // The button's middle is at (400, 230), and the label ends 20 pixels above the window's
        // lower edge.
        window = new QWidget;
        window->resize(800, 480);
        field = new QLineEdit(window);
        field->setGeometry(300, 20, 200, 40);
        button = new QPushButton(QStringLiteral("Behind"), window);
        button->setGeometry(300, 200, 200, 60);
        label = new QLabel(QStringLiteral("text"), window);
        label->setGeometry(300, 420, 200, 40);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        // The test object lives through the whole run, so the count has to start again for each
        // test and row.
        clicks = 0;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() { delete window; }

    void modalPopUpKeepsTapsFromTheWindow_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("clicks");
        QTest::newRow("modal") << true << 0;
        QTest::newRow("not modal") << false << 1;
    }
    void modalPopUpKeepsTapsFromTheWindow()
    {
        QFETCH(bool, modal);
        PopUp popUp;
        popUp.resize(100, 50);
        popUp.openAt(window, window->mapToGlobal(QPoint(0, 0)), modal);
        QVERIFY(popUp.isOpen());
        QCOMPARE(popUp.isModal(), modal);
        // The click is addressed to the button itself, not to whatever lies over it, so covering
        // the window is not enough to pass the modal row: the event has to be stopped.
        QTest::mouseClick(button, Qt::LeftButton);
        QTEST(clicks, "clicks");
        QVERIFY(popUp.isOpen()); // a plain pop-up ignores taps outside
        popUp.closePopUp();
        QVERIFY(!popUp.isVisible());
        // The scrim may be deleted later than the close, so this runs the event loop until it is
        // gone before clicking again.
        QTRY_VERIFY(!window->findChild<QWidget *>(QStringLiteral("popUpScrim")));
        QTest::mouseClick(button, Qt::LeftButton);
        // The second click gets through in both rows: 0 + 1 after the modal pop-up, 1 + 1 after
        // the plain one.
        QCOMPARE(clicks, modal ? 1 : 2);
    }

    void popUpOverAModalOneStaysUsable()
    {
        PopUp modal;
        modal.resize(300, 200);
        modal.openCentered(window, true);
        PopUp alert;
        auto *ok = new QPushButton(QStringLiteral("OK"), &alert);
        new QVBoxLayout(&alert);
        alert.layout()->addWidget(ok);
        connect(ok, &QPushButton::clicked, &alert, [&] { alert.closePopUp(true); });
        alert.openCentered(window);
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!alert.isOpen());
        QVERIFY(modal.isOpen());
        // Closing the alert must not lift the block of the modal pop-up that is still open beneath
        // it.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 0);
    }

    void sizeFollowsContentUntilSetByHand()
    {
        PopUp popUp;
        auto *text = new QLabel(QStringLiteral("short"), &popUp);
        new QVBoxLayout(&popUp);
        popUp.layout()->addWidget(text);
        popUp.openCentered(window);
        // Copied before closing, because the next opening measures the content again.
        const QSize first = popUp.size();
        popUp.closePopUp();
        text->setText(QStringLiteral("a much longer text than before, to need more room"));
        popUp.openCentered(window);
        QVERIFY(popUp.width() > first.width());
        // From here the size is the caller's: closing and opening again must not go back to what
        // the layout asks for.
        popUp.resize(150, 90);
        popUp.closePopUp();
        popUp.openCentered(window);
        QCOMPARE(popUp.size(), QSize(150, 90));
    }

    void placement_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QPoint>("globalPos");
        QTest::addColumn<QRect>("expected");
        // The button's middle is (400, 230); half of 300x50 taken off gives 400 - 150 = 250 and
        // 230 - 25 = 205.
        QTest::newRow("centred over a control") << "centre" << QPoint() << QRect(250, 205, 300, 50);
        QTest::newRow("at a point") << "point" << QPoint(40, 60) << QRect(40, 60, 300, 50);
        // The window is 800x480, so the furthest corner that still fits is 800 - 300 = 500 and 480
        // - 50 = 430.
        QTest::newRow("at a point past the edge, kept inside")
            << "point" << QPoint(700, 470) << QRect(500, 430, 300, 50);
    }
    void placement()
    {
        QFETCH(QString, how);
        QFETCH(QPoint, globalPos);
        PopUp popUp;
        popUp.resize(300, 50);
        if (how == "centre")
            popUp.openCentered(button);
        else
            popUp.openAt(button, window->mapToGlobal(globalPos));
        QTEST(popUp.geometry(), "expected");
        // Opened on the button but parented to its window, which is why the expected rectangles
        // are in window coordinates.
        QCOMPARE(popUp.parentWidget(), window);
        QVERIFY(popUp.isVisible());
    }

    void focusLossClosesOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("closeOnFocusLoss");
        QTest::addColumn<QString>("how");
        QTest::newRow("focus to a field") << true << "focus";
        QTest::newRow("tap on a label") << true << "tap";
        QTest::newRow("kept open: focus") << false << "focus";
        QTest::newRow("kept open: tap") << false << "tap";
    }
    void focusLossClosesOnlyWhenAsked()
    {
        QFETCH(bool, closeOnFocusLoss);
        QFETCH(QString, how);
        PopUp popUp;
        popUp.setCloseOnFocusLoss(closeOnFocusLoss);
        auto *inner = new QLineEdit(&popUp);
        new QVBoxLayout(&popUp);
        popUp.layout()->addWidget(inner);
        // Made before the opening so that a close at any later moment is counted.
        QSignalSpy closed(&popUp, &PopUp::closed);
        popUp.openCentered(window);
        // Focus and taps inside the pop-up keep it open.
        inner->setFocus();
        QTest::mouseClick(inner, Qt::LeftButton);
        QVERIFY(popUp.isOpen());

        // A QLabel takes no focus when clicked, so the tap rows close the pop-up only if the tap
        // itself is noticed; a watch on focus changes alone would miss it.
        if (how == "focus")
            field->setFocus();
        else
            QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(popUp.isOpen(), !closeOnFocusLoss);
        if (closeOnFocusLoss) {
            QCOMPARE(closed.count(), 1);
            QCOMPARE(closed.first().first().toBool(), false); // a dismissal, not a choice
        }
    }

    void tapsCountWhereTheyLand_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("finger");
        QTest::newRow("click, not modal") << false << false;
        QTest::newRow("click, modal") << true << false;
        QTest::newRow("touch, not modal") << false << true;
        QTest::newRow("touch, modal") << true << true;
    }
    void tapsCountWhereTheyLand()
    {
        QFETCH(bool, modal);
        QFETCH(bool, finger);
        // A touch goes to the nearest widget that takes touch events: here the window.
        window->setAttribute(Qt::WA_AcceptTouchEvents);
        PopUp popUp;
        popUp.setCloseOnFocusLoss(true);
        auto *inner = new QPushButton(QStringLiteral("Inside"), &popUp);
        new QVBoxLayout(&popUp);
        popUp.layout()->addWidget(inner);
        int innerClicks = 0;
        connect(inner, &QPushButton::clicked, this, [&] { ++innerClicks; });
        popUp.resize(200, 100);
        // At (20, 20) with 200x100 the pop-up ends well before the button at (300, 200), so a tap
        // on the button is truly outside it.
        popUp.openAt(window, window->mapToGlobal(QPoint(20, 20)), modal);

        tap(inner, finger);
        QCOMPARE(innerClicks, 1);
        QVERIFY(popUp.isOpen());
        // Outside: on the button, or on the scrim over it. The tap dismisses the pop-up
        // and reaches the button only when nothing is modal.
        tap(button, finger);
        QVERIFY(!popUp.isOpen());
        QCOMPARE(clicks, modal ? 0 : 1);
        // With the pop-up gone, the same tap reaches the button in every row, which shows that no
        // scrim or filter stays behind.
        tap(button, finger);
        QCOMPARE(clicks, modal ? 1 : 2);
    }

    void popUpLivesAsLongAsItsCreator()
    {
        auto *screen = new QWidget(window);
        screen->setGeometry(window->rect());
        screen->show();
        QPointer<PopUp> popUp = new PopUp(screen);
        popUp->openCentered(screen);
        QCOMPARE(popUp->parentWidget(), window); // floats in the window while open
        popUp->closePopUp();
        QCOMPARE(popUp->parentWidget(), screen);
        // Opened again so that its Qt parent is the window when the screen is deleted. Ordinary
        // child deletion would then miss it, so the pop-up has to follow its creator by other
        // means.
        popUp->openCentered(screen);
        delete screen;
        QVERIFY(popUp.isNull());
    }

    void calloutPointsAtItsAnchor_data()
    {
        QTest::addColumn<QString>("anchorName");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QPoint>("tip");
        // Callout 200x100; field at (300,20,200x40), label at (300,420,200x40).
        QTest::newRow("room below") << "field" << int(Callout::Auto) << int(Callout::Auto)
                                    << int(Callout::ArrowUp) << QPoint(400, 60);
        // The label ends at 460, leaving 20 pixels below it for a callout 100 high, so it goes
        // above and its tip lands at 420 - 1 = 419.
        QTest::newRow("no room below") << "label" << int(Callout::Auto) << int(Callout::Auto)
                                       << int(Callout::ArrowDown) << QPoint(400, 419);
        // The anchor's middle is at y = 40, so a callout 100 high centred there would start at
        // -10. It has to move down to stay in the window while its tip still points at y = 40.
        QTest::newRow("to the right") << "field" << int(Callout::After) << int(Callout::Middle)
                                      << int(Callout::ArrowLeft) << QPoint(500, 40);
        QTest::newRow("to the left") << "label" << int(Callout::Before) << int(Callout::Middle)
                                     << int(Callout::ArrowRight) << QPoint(299, 440);
        // With no arrow there is no tip to compare, so the point in this row is not read by any
        // check.
        QTest::newRow("over the anchor") << "button" << int(Callout::Middle) << int(Callout::Middle)
                                         << int(Callout::NoArrow) << QPoint(-1, -1);
    }
    void calloutPointsAtItsAnchor()
    {
        QFETCH(QString, anchorName);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(int, arrow);
        QFETCH(QPoint, tip);
        QWidget *anchor = anchorName == "field" ? static_cast<QWidget *>(field)
            : anchorName == "label"             ? static_cast<QWidget *>(label)
                                                : button;
        Callout callout;
        callout.resize(200, 100);
        callout.setHorizontalPosition(Callout::Position(horizontal));
        callout.setVerticalPosition(Callout::Position(vertical));
        callout.openOn(anchor);
        QCOMPARE(int(callout.arrowDirection()), arrow);
        if (arrow != Callout::NoArrow) {
            // The tip touches the anchor (kept off the rounded corners when the anchor is short).
            const QPoint tipInWindow = callout.mapTo(window, callout.arrowTip());
            QCOMPARE(tipInWindow, tip);
        } else {
            QCOMPARE(callout.geometry().center(), button->geometry().center());
        }
        // Holds in the shifted cases too: beside the label, centring on y = 440 would reach 490 in
        // a window 480 high.
        QVERIFY(window->rect().contains(callout.geometry()));
    }

    void calloutClosesOnFocusLoss()
    {
        Callout callout;
        auto *answer = new QPushButton(QStringLiteral("OK"), &callout);
        new QVBoxLayout(&callout);
        callout.layout()->addWidget(answer);
        callout.resize(200, 100);
        callout.openOn(field);
        // The button has no handler, so this is purely a tap inside: it moves focus but must not
        // count as leaving the callout.
        QTest::mouseClick(answer, Qt::LeftButton);
        QVERIFY(callout.isOpen());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!callout.isOpen());
        QCOMPARE(clicks, 1); // a non-modal callout lets the tap through
    }

    void busyIndicatorFollowsItsFlag()
    {
        ObservableFlag flag(true);
        auto *busy = new BusyIndicator(window);
        busy->bindTo(flag);
        // The first showing after binding may need a turn of the event loop; the later changes of
        // the flag are checked without waiting, so they must act within the assignment.
        QTRY_VERIFY(busy->isVisible());
        QVERIFY(busy->isSpinning());
        flag = false;
        QVERIFY(!busy->isVisible());
        QVERIFY(!busy->isSpinning());
        flag = true;
        QVERIFY(busy->isVisible());
        // Unbinding leaves the indicator as it stands: it stays visible although the flag turns
        // false next.
        busy->unbind();
        flag = false;
        QVERIFY(busy->isVisible());
        // Deleted while the flag lives on, so a callback still registered there would run on a
        // dead object at the next change.
        delete busy;
        flag = true; // no binding left behind
    }

private:
    // A click or a finger's touch as the device reports it: to the window, at a point, so
    // whatever lies over the target (a scrim) takes it.
    void tap(QWidget *target, bool finger)
    {
        const QPoint at = target->mapTo(window, target->rect().center());
        if (finger) {
            // The sequence is sent when the temporary is destroyed at the end of its statement, so
            // press and release go out as separate events. The shared id 0 makes them one finger.
            QTest::touchEvent(window, touchScreen).press(0, at);
            QTest::touchEvent(window, touchScreen).release(0, at);
        } else {
            // Sent to the native window instead of the widget, so Qt looks up the receiver by
            // position.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        }
    }

    // Created with the test object, after QTEST_MAIN has set up the application, and shared by all
    // the touch rows.
    QPointingDevice *touchScreen = QTest::createTouchDevice();
    // Made by init and deleted by cleanup; the field, button and label are its children and go
    // with it.
    QWidget *window = nullptr;
    QLineEdit *field = nullptr;
    QPushButton *button = nullptr;
    QLabel *label = nullptr;
    int clicks = 0;
};

QTEST_MAIN(TestPopUps)
#include "tst_popups.moc"
