/*
 * Drives a ViewNavigator through pushes, pops and transitions and checks which view objects exist,
 * what they hold and whether input reaches them. Small view classes record their creations, taps
 * and restored state. The stack changes within the call, but the outgoing view lives until its
 * transition ends and is then deleted through the event loop. Tests that check for its destruction
 * therefore call finishTransition or end first and flushDeletes after. A covered view is destroyed
 * too, so a pointer to it must not be used after a later push; tests fetch the active view again
 * or watch it with a QPointer.
 */
#include "toolkit/ActionBar.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/View.h"
#include "toolkit/ViewMenu.h"
#include "toolkit/ViewNavigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Counts its creations and the taps on its one button, so tests see rebuilds and input.
class CountingView : public View
{
    Q_OBJECT
public:
    // Static and inherited, so the subclasses add to the same total; init sets it back because it
    // outlives each navigator.
    static inline int creations = 0;
    // Belongs to one instance, so a rebuilt view starts at 0 again.
    int taps = 0;

protected:
    void createChildren() override
    {
        ++creations;
        // The title is taken from the data at each build, so a right title on a rebuilt view shows
        // that the data came through.
        setTitle(data().toString());
        auto *layout = new QVBoxLayout(content());
        auto *button = new QPushButton(QStringLiteral("Tap"), content());
        button->setObjectName(QStringLiteral("viewButton"));
        connect(button, &QPushButton::clicked, this, [this] { ++taps; });
        layout->addWidget(button);
    }
};

// Adds only its own meta-object, which lets tests tell which class was built. It still is a
// CountingView, so a qobject_cast to the base accepts both.
class OtherView : public CountingView
{
    Q_OBJECT
};

// Moves straight on to another screen while it is being built.
class RedirectingView : public CountingView
{
    Q_OBJECT
protected:
    void createChildren() override
    {
        // The base builds first, so this view is complete in itself before it asks for the next
        // one.
        CountingView::createChildren();
        navigator()->pushView<OtherView>(QStringLiteral("next"));
    }
};

// Keeps a mark of what was done on it while covered, as a form keeps its entries.
class KeepingView : public CountingView
{
    Q_OBJECT
public:
    QString mark;
    bool createdBeforeRestore = false;

    QVariantMap saveState() const override
    {
        // An empty map stands for nothing to keep; restoreState turns a missing mark back into an
        // empty string.
        return mark.isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("mark"), mark}};
    }
    void restoreState(const QVariantMap &state) override
    {
        // Noted at the moment of the call, because a form can put entries back only into fields
        // that are already built.
        createdBeforeRestore = isCreated();
        mark = state.value(QStringLiteral("mark")).toString();
    }
};

void flushDeletes()
{
    // Deletions asked for with deleteLater wait for the event loop, which a straight run of test
    // code does not enter. Naming the event type carries them out here, and the null receiver
    // means for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPushButton *button(View *view)
{
    // The search is recursive, which it needs to be: the button is a child of content(), not of
    // the view itself.
    return view->findChild<QPushButton *>(QStringLiteral("viewButton"));
}
} // namespace

class TestViewNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        CountingView::creations = 0;
        navigator = new ViewNavigator;
        navigator->resize(800, 480);
        navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(navigator));
    }
    void cleanup() { delete navigator; }

    void coveredViewIsDestroyedAndRebuiltWithItsData()
    {
        QSignalSpy changed(navigator, &ViewNavigator::activeViewChanged);
        navigator->pushView<CountingView>(QStringLiteral("first"));
        // A QPointer turns null when the view is destroyed, so the check below reads no dangling
        // pointer.
        QPointer<View> first = navigator->activeView();
        QCOMPARE(first->title(), QStringLiteral("first"));
        QCOMPARE(first->navigator(), navigator);

        navigator->pushView<OtherView>(QStringLiteral("second"));
        // The stack changes at once; the transition only animates.
        QCOMPARE(navigator->length(), 2);
        QVERIFY(qobject_cast<OtherView *>(navigator->activeView()));
        QCOMPARE(navigator->activeView()->data(), QVariant(QStringLiteral("second")));
        // The order matters: the outgoing view is still on show until the transition ends, and
        // only then is there a deletion to flush.
        navigator->finishTransition();
        flushDeletes();
        QVERIFY(first.isNull());
        QCOMPARE(CountingView::creations, 2);

        navigator->popView();
        navigator->finishTransition();
        QCOMPARE(navigator->length(), 1);
        View *rebuilt = navigator->activeView();
        // Compares the exact class, since a cast to CountingView would also accept an OtherView.
        QCOMPARE(rebuilt->metaObject(), &CountingView::staticMetaObject);
        QCOMPARE(rebuilt->data(), QVariant(QStringLiteral("first")));
        QCOMPARE(rebuilt->title(), QStringLiteral("first"));
        // Two pushes and one rebuild make 3. The signal count is 3 as well: a rebuilt view is
        // announced like a pushed one.
        QCOMPARE(CountingView::creations, 3);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.last().first().value<View *>(), rebuilt);
    }

    // By class name, for callers below the views: built and rebuilt like a typed push.
    void registeredViewIsPushedByItsClassName()
    {
        const QString other = QString::fromLatin1(OtherView::staticMetaObject.className());
        // Registration is static and lasts for the whole process, so this check relies on no
        // earlier test registering OtherView. A refused push must leave the stack empty.
        QVERIFY(!navigator->pushRegisteredView(other));
        QCOMPARE(navigator->length(), 0);
        ViewNavigator::registerView<OtherView>();
        // Registering the same class twice must do no harm.
        ViewNavigator::registerView<OtherView>();
        QVERIFY(ViewNavigator::isRegistered(other));
        QVERIFY(!ViewNavigator::isRegistered(QStringLiteral("NoSuchView")));

        navigator->pushView<CountingView>(QStringLiteral("first"));
        QVERIFY(navigator->pushRegisteredView(other, QStringLiteral("second")));
        QVERIFY(!navigator->pushRegisteredView(QStringLiteral("NoSuchView")));
        QCOMPARE(navigator->viewClassNames(), (QStringList{QStringLiteral("CountingView"), other}));
        QCOMPARE(navigator->activeView()->metaObject(), &OtherView::staticMetaObject);
        QCOMPARE(navigator->activeView()->title(), QStringLiteral("second"));
        navigator->pushView<CountingView>(QStringLiteral("third"));
        navigator->popView();
        QCOMPARE(navigator->activeView()->metaObject(), &OtherView::staticMetaObject);
        // First, second and third are built once and second again after the pop, which makes 4;
        // the refused pushes build nothing.
        QCOMPARE(CountingView::creations, 4);
    }

    void dataChangedByTheViewIsKeptForItsRebuild()
    {
        navigator->pushView<CountingView>(1);
        // The entry was pushed with 1. The new value has to be in it by the time the view is
        // destroyed, or the rebuild would start from the old one.
        navigator->activeView()->setData(2);
        navigator->pushView<CountingView>(3);
        navigator->popView();
        QCOMPARE(navigator->activeView()->data(), QVariant(2));
    }

    void popToFirstViewBuildsOnlyTheFirst()
    {
        navigator->pushView<CountingView>(QStringLiteral("login"));
        navigator->pushView<OtherView>(QStringLiteral("home"));
        navigator->pushView<OtherView>(QStringLiteral("list"));
        navigator->pushView<OtherView>(QStringLiteral("form"));
        QCOMPARE(navigator->viewClassNames(),
            QStringList({"CountingView", "OtherView", "OtherView", "OtherView"}));
        // Counting starts again after the four pushes, so what follows is the cost of the way back
        // alone.
        CountingView::creations = 0;
        QSignalSpy changed(navigator, &ViewNavigator::activeViewChanged);

        navigator->popToFirstView();
        QCOMPARE(navigator->length(), 1);
        // Popping one by one would build list, home and login and announce three views; going
        // straight back builds and announces login only.
        QCOMPARE(CountingView::creations, 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(navigator->activeView()->title(), QStringLiteral("login"));
        navigator->finishTransition();
        flushDeletes();
        // Only login is left: the form was deleted with the flush, and the views between were not
        // brought back.
        QCOMPARE(navigator->findChildren<View *>().size(), 1);
    }

    void viewNavigatingWhileBuiltIsFinishedFirst()
    {
        navigator->pushView<CountingView>();
        navigator->pushView<RedirectingView>();
        // The push made inside createChildren is held back, so when the outer push returns the
        // redirecting view is the active one. The inner push follows from the event loop, hence
        // the waiting check next.
        QVERIFY(qobject_cast<RedirectingView *>(navigator->activeView()));
        QTRY_VERIFY(qobject_cast<OtherView *>(navigator->activeView()));
        // The redirecting view keeps its place in the stack, so a pop from OtherView would lead
        // back to it.
        QCOMPARE(navigator->viewClassNames(), QStringList({"CountingView", "RedirectingView", "OtherView"}));
        QCOMPARE(navigator->activeView()->data(), QVariant(QStringLiteral("next")));
    }

    void keptStateComesBackOnlyToAViewThatWasCovered()
    {
        // Looks the view up at each use, because every cover and return replaces the object. It
        // gives null when another class is on top.
        auto keeping = [this] { return qobject_cast<KeepingView *>(navigator->activeView()); };
        navigator->pushView<KeepingView>(QStringLiteral("first"));
        keeping()->mark = QStringLiteral("at sign-in");
        navigator->pushView<KeepingView>(QStringLiteral("form"));
        keeping()->mark = QStringLiteral("typed");
        navigator->pushView<OtherView>(QStringLiteral("over"));

        navigator->popView();
        QCOMPARE(keeping()->mark, QStringLiteral("typed"));
        QVERIFY(keeping()->createdBeforeRestore);
        // Covers the form a second time: what it kept must be saved from the rebuilt view, not
        // just used up by the first restore.
        navigator->pushView<OtherView>(QStringLiteral("over again"));
        navigator->popView();
        QCOMPARE(keeping()->mark, QStringLiteral("typed")); // the rebuilt view gave it again

        // Popped, the view's entry and what it kept are gone; a new one starts from its data.
        navigator->popView();
        QCOMPARE(keeping()->mark, QStringLiteral("at sign-in"));
        navigator->pushView<KeepingView>(QStringLiteral("form"));
        // Same class and same data as the popped form, yet a new entry, so nothing is restored to
        // it.
        QCOMPARE(keeping()->mark, QString());

        // Back to the first view in one step keeps nothing of anyone, the first's own included.
        keeping()->mark = QStringLiteral("typed");
        navigator->pushView<OtherView>(QStringLiteral("over"));
        // The popView above gave the first view its "at sign-in" back. This way home drops that
        // too and builds the view from its data alone.
        navigator->popToFirstView();
        QCOMPARE(navigator->length(), 1);
        QCOMPARE(keeping()->mark, QString());
        navigator->finishTransition();
        flushDeletes();
    }

    // A screen closed by what it sent (a save's reply) is found by its entry, which outlives
    // the view while a push covers it and dies with a pop.
    void anEntryIsClosedWhereverItStands()
    {
        auto keeping = [this] { return qobject_cast<KeepingView *>(navigator->activeView()); };
        navigator->pushView<CountingView>(QStringLiteral("first"));
        // The number names the place in the stack, not the view object, so it can be held while
        // views come and go.
        const quint64 first = navigator->activeEntry();
        navigator->pushView<KeepingView>(QStringLiteral("form"));
        const quint64 form = navigator->activeEntry();
        keeping()->mark = QStringLiteral("typed");
        navigator->pushView<OtherView>(QStringLiteral("over"));
        QVERIFY(navigator->activeEntry() != form);

        // Covered: removed under the top view, which stays as it is.
        View *over = navigator->activeView();
        // Takes the middle one of three entries away. The top view must be the same object
        // afterwards, not a rebuilt one.
        QVERIFY(navigator->closeEntry(form));
        QCOMPARE(navigator->activeView(), over);
        QCOMPARE(navigator->viewClassNames(), QStringList({"CountingView", "OtherView"}));
        // A second close of the same entry finds nothing and says so by returning false.
        QVERIFY(!navigator->closeEntry(form));
        // With the form gone from between, one pop leads straight to the first view.
        navigator->popView();
        QCOMPARE(navigator->activeView()->data(), QVariant(QStringLiteral("first")));

        // Covered and rebuilt, the entry is still the same one; on top, closing it pops it.
        navigator->pushView<KeepingView>(QStringLiteral("form"));
        const quint64 again = navigator->activeEntry();
        // Numbers are not reused here even for the same class and data, so an old number cannot
        // close a newer form.
        QVERIFY(again != form);
        navigator->pushView<OtherView>(QStringLiteral("over"));
        navigator->popView();
        QCOMPARE(navigator->activeEntry(), again);
        // On top now, so the close has to bring back the view beneath: the length goes from 2 to
        // 1.
        QVERIFY(navigator->closeEntry(again));
        QCOMPARE(navigator->length(), 1);

        // The first view is never closed, and an entry popped earlier names nothing.
        QVERIFY(!navigator->closeEntry(first));
        QVERIFY(!navigator->closeEntry(again));
        QVERIFY(!navigator->closeEntry(0));
        QCOMPARE(navigator->length(), 1);
        navigator->finishTransition();
        flushDeletes();
    }

    void popOnTheFirstViewKeepsIt()
    {
        navigator->pushView<CountingView>();
        View *only = navigator->activeView();
        navigator->popView();
        navigator->popToFirstView();
        QCOMPARE(navigator->length(), 1);
        // Compares the pointers: the view must be left alone, not destroyed and built anew from
        // its entry.
        QCOMPARE(navigator->activeView(), only);
        QCOMPARE(CountingView::creations, 1);
    }

    void popsAndPlainPushesUseTheDefaultTransition()
    {
        SlideViewTransition slide;
        QSignalSpy defaultStarted(navigator->defaultTransition(), &ViewTransition::started);
        QSignalSpy slideStarted(&slide, &ViewTransition::started);
        navigator->pushView<CountingView>(); // first view: nothing to animate
        QCOMPARE(defaultStarted.count(), 0);

        // The transition is given for this one push; the next push without one goes back to the
        // default.
        navigator->pushView<CountingView>({}, &slide);
        QCOMPARE(slideStarted.count(), 1);
        QCOMPARE(defaultStarted.count(), 0);
        navigator->pushView<CountingView>();
        QCOMPARE(defaultStarted.count(), 1);
        navigator->popView();
        QCOMPARE(defaultStarted.count(), 2);
        // The view leaving here came in with slide, yet the default plays: a push's transition is
        // not remembered for the way back.
        navigator->popToFirstView();
        QCOMPARE(defaultStarted.count(), 3);
        QCOMPARE(slideStarted.count(), 1);
        // The spy is made while the last slide is still running. If that had already finished, no
        // signal would come and the wait would time out.
        QVERIFY(QSignalSpy(navigator->defaultTransition(), &ViewTransition::finished).wait(2000));
        QVERIFY(!navigator->isTransitionPlaying());
    }

    void slideStartsFromTheOppositeEdge_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("pop");
        QTest::addColumn<QPoint>("incomingStart");
        QTest::addColumn<QPoint>("outgoingEnd");
        const QPoint still(0, 0);
        QTest::newRow("down push") << int(SlideViewTransition::Down) << int(SlideViewTransition::Push)
                                   << false << QPoint(0, -480) << QPoint(0, 480);
        // A pop turns the same setting round: the view that left downwards comes back from below,
        // and the other leaves upwards.
        QTest::newRow("down push, popped") << int(SlideViewTransition::Down) << int(SlideViewTransition::Push)
                                           << true << QPoint(0, 480) << QPoint(0, -480);
        QTest::newRow("left push") << int(SlideViewTransition::Left) << int(SlideViewTransition::Push)
                                   << false << QPoint(800, 0) << QPoint(-800, 0);
        // Cover moves only the incoming view, Uncover only the outgoing one; the one that stays is
        // at (0, 0) throughout.
        QTest::newRow("right cover") << int(SlideViewTransition::Right) << int(SlideViewTransition::Cover)
                                     << false << QPoint(-800, 0) << still;
        QTest::newRow("up uncover") << int(SlideViewTransition::Up) << int(SlideViewTransition::Uncover)
                                    << false << still << QPoint(0, -480);
        // Popping a cover takes the top view back to the left, where it came from, off the one
        // that was lying under it.
        QTest::newRow("right cover, popped uncovers")
            << int(SlideViewTransition::Right) << int(SlideViewTransition::Cover) << true << still
            << QPoint(-800, 0);
    }
    void slideStartsFromTheOppositeEdge()
    {
        QFETCH(int, direction);
        QFETCH(int, mode);
        QFETCH(bool, pop);
        QFETCH(QPoint, incomingStart);
        QFETCH(QPoint, outgoingEnd);
        SlideViewTransition slide;
        slide.setDirection(SlideViewTransition::Direction(direction));
        slide.setMode(SlideViewTransition::Mode(mode));
        // Long enough that the slide has not finished by itself when the starting positions are
        // read.
        slide.setDuration(60000);

        navigator->pushView<CountingView>();
        // A pop needs a second view. The default transition of that push is finished first, so
        // that only slide is measured.
        if (pop) {
            navigator->pushView<CountingView>();
            navigator->finishTransition();
        }
        QPointer<View> outgoing = navigator->activeView();
        if (pop)
            navigator->popView(&slide);
        else
            navigator->pushView<CountingView>({}, &slide);
        View *incoming = navigator->activeView();
        QVERIFY(slide.isPlaying());
        QCOMPARE(incoming->pos(), incomingStart);
        QCOMPARE(outgoing->pos(), QPoint(0, 0));
        // The outgoing view has left the stack but must stay visible as long as it is being
        // animated.
        QVERIFY(outgoing->isVisible());

        slide.end();
        QCOMPARE(incoming->pos(), QPoint(0, 0));
        QCOMPARE(incoming->size(), navigator->size());
        // Read before flushDeletes: the hidden view still exists at its end position until its
        // deferred deletion runs.
        QCOMPARE(outgoing->pos(), outgoingEnd);
        QVERIFY(!outgoing->isVisible());
        flushDeletes();
        QVERIFY(outgoing.isNull());
    }

    void inputIsSuspendedOnlyWhileATransitionPlays()
    {
        SlideViewTransition slide;
        slide.setDuration(60000);
        // OutBounce reaches its end value several times before it is over, so a view arriving in
        // place is no sign that the play has finished.
        slide.setEasingCurve(QEasingCurve::OutBounce);
        navigator->pushView<CountingView>();
        navigator->pushView<CountingView>({}, &slide);
        auto *view = static_cast<CountingView *>(navigator->activeView());
        slide.end(); // the view now rests in place: taps land on the button
        QTest::mouseClick(button(view), Qt::LeftButton);
        QCOMPARE(view->taps, 1);

        navigator->pushView<CountingView>({}, &slide);
        view = static_cast<CountingView *>(navigator->activeView());
        QVERIFY(navigator->isInputSuspended());
        // Both ways of pressing the button are tried, a click and the space bar with the button
        // focused, so blocking the mouse alone would fail here.
        QTest::mouseClick(button(view), Qt::LeftButton);
        button(view)->setFocus();
        QTest::keyClick(button(view), Qt::Key_Space);
        QCOMPARE(view->taps, 0);

        QSignalSpy finished(&slide, &ViewTransition::finished);
        slide.setDuration(50); // a later play of the same object finishes on its own
        navigator->pushView<CountingView>({}, &slide);
        view = static_cast<CountingView *>(navigator->activeView());
        // The wait needs a signal that comes after it starts, so one sent while the push cuts the
        // long slide short would not satisfy it.
        QVERIFY(finished.wait(2000));
        QVERIFY(!navigator->isInputSuspended());
        QTest::mouseClick(button(view), Qt::LeftButton);
        QCOMPARE(view->taps, 1);
    }

    void aTransitionThatEndsEarlyLeavesNoViewBlocked_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("next push") << "push";
        QTest::newRow("pop") << "pop";
        QTest::newRow("transition deleted") << "delete";
        QTest::newRow("resize") << "resize";
    }
    void aTransitionThatEndsEarlyLeavesNoViewBlocked()
    {
        QFETCH(QString, how);
        // On the heap, so that one row can destroy it in the middle of its play.
        auto *slide = new SlideViewTransition;
        slide->setDuration(60000);
        navigator->pushView<CountingView>();
        navigator->pushView<CountingView>({}, slide);
        QVERIFY(navigator->isInputSuspended());
        if (how == "push") {
            // Lives only in this block, so the navigator must be done with it once the push
            // returns; with a duration of 0 it has nothing left to play.
            SlideViewTransition instant;
            instant.setDuration(0);
            navigator->pushView<CountingView>({}, &instant);
        } else if (how == "pop") {
            // A pop without an argument plays the default transition, so that is the one to
            // shorten; the navigator is new for each row, so nothing needs setting back.
            navigator->defaultTransition()->setDuration(0);
            navigator->popView();
        } else if (how == "delete") {
            delete slide;
            // Makes the common delete further down do nothing in this row.
            slide = nullptr;
        } else {
            navigator->resize(640, 400);
        }
        delete slide;
        QVERIFY(!navigator->isInputSuspended());
        QVERIFY(!navigator->isTransitionPlaying());
        auto *view = static_cast<CountingView *>(navigator->activeView());
        // After the resize row this means 640x400 at (0, 0): ending the slide early must also fit
        // the view to the new size.
        QCOMPARE(view->geometry(), navigator->rect());
        QTest::mouseClick(button(view), Qt::LeftButton);
        QCOMPARE(view->taps, 1);
        flushDeletes();
        // However the play ended, the outgoing view must have been handed over for deletion as
        // well.
        QCOMPARE(navigator->findChildren<View *>().size(), 1);
    }

    void oneTransitionSharedByTwoStacks()
    {
        SlideViewTransition shared;
        shared.setDuration(60000);
        // Declared after the transition and so destroyed before it, which keeps the transition
        // valid for as long as this stack may refer to it.
        ViewNavigator other;
        other.resize(400, 300);
        other.pushView<CountingView>();
        navigator->pushView<CountingView>();
        navigator->pushView<CountingView>({}, &shared);
        QVERIFY(navigator->isInputSuspended());
        other.pushView<CountingView>({}, &shared); // takes the transition over
        // One transition object plays for one stack at a time, so the first stack must end its
        // part and release its input when the second takes over.
        QVERIFY(!navigator->isInputSuspended());
        QVERIFY(!navigator->isTransitionPlaying());
        QVERIFY(other.isInputSuspended());
        shared.end();
        QVERIFY(!other.isInputSuspended());
    }

    void transitionWithoutSuspensionLetsInputThrough()
    {
        SlideViewTransition slide;
        slide.setDuration(60000);
        slide.setSuspendBackgroundProcessing(false);
        navigator->pushView<CountingView>();
        navigator->pushView<CountingView>({}, &slide);
        QVERIFY(!navigator->isInputSuspended());
        auto *view = static_cast<CountingView *>(navigator->activeView());
        view->move(0, 0); // bring the button under the pointer mid-slide
        QTest::mouseClick(button(view), Qt::LeftButton);
        QCOMPARE(view->taps, 1);
    }

    void titleSitsInTheMiddleOfTheBar()
    {
        navigator->pushView<CountingView>(QStringLiteral("Home"));
        View *view = navigator->activeView();
        auto *title = view->findChild<QLabel *>(QStringLiteral("titleLabel"));
        auto *logout = new QPushButton(QStringLiteral("A wide action on one side only"));
        view->addActionControl(logout);
        // The bar places its controls when the event loop runs, so the geometry is read only after
        // this.
        QTRY_VERIFY(logout->isVisible());
        QWidget *bar = title->parentWidget();
        // The area inside the label's margins, in the bar's coordinates. The margins make up for
        // controls on one side only, so the label's own middle may be off centre.
        const QRect text = title->contentsRect().translated(title->pos());
        // One pixel is allowed for rounding when a width is odd.
        QVERIFY(qAbs(text.center().x() - bar->rect().center().x()) <= 1);
        // A title too long to be centred uses all the room there is.
        qobject_cast<ActionBar *>(bar)->setTitle(
            QStringLiteral("A title long enough to need all the room ").repeated(4));
        // Margins would only cost the long title some of its room, so centring is given up and
        // they are all 0.
        QCOMPARE(title->contentsMargins(), QMargins());
    }

    void aTitleTooLongForTheBarEndsInAnEllipsis_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("words") << QStringLiteral("Employee Management of the Northern Region Sales Office");
        // Has no space to break at, so the cut must work inside a word too.
        QTest::newRow("no spaces") << QStringLiteral("W").repeated(70);
        QTest::newRow("right to left")
            << QStringLiteral("\u05E0\u05D9\u05D4\u05D5\u05DC \u05E2\u05D5\u05D1\u05D3\u05D9\u05DD ")
                   .repeated(6);
    }

    void aTitleTooLongForTheBarEndsInAnEllipsis()
    {
        QFETCH(QString, title);
        navigator->resize(412, 480);
        navigator->pushView<CountingView>(title);
        View *view = navigator->activeView();
        view->addActionControl(new QPushButton(QStringLiteral("Logout")));
        auto *label = view->findChild<QLabel *>(QStringLiteral("titleLabel"));
        QTRY_VERIFY(label->isVisible());
        // What shows fits the room and begins as the title does; the whole title is still the
        // view's, and what a screen reader says.
        QTRY_VERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        // Drops the ellipsis and any space left before it; "Employee Man…" would be compared as
        // "Employee Man". Characters are compared in stored order, so the right-to-left row works
        // the same way.
        QVERIFY(title.startsWith(label->text().chopped(1).trimmed()));
        QCOMPARE(view->title(), title);
        // The shortened text is for the eye only: the label must still give the full title as its
        // accessible name.
        QCOMPARE(label->accessibleName(), title);
        // Room enough again: the whole title.
        navigator->resize(1600, 480);
        QTRY_COMPARE(label->text(), title);
    }

    void barControlsNeverOverlap_data()
    {
        // Whether the controls go under the title: 1 yes, 0 no, -1 as they fit.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("wrapped");
        QTest::newRow("tablet") << 1280 << 0;
        QTest::newRow("phone on its side") << 915 << 0;
        QTest::newRow("small phone on its side") << 640 << -1;
        QTest::newRow("phone upright") << 360 << 1;
    }

    void barControlsNeverOverlap()
    {
        QFETCH(int, width);
        QFETCH(int, wrapped);
        navigator->resize(width, 640);
        navigator->pushView<CountingView>(QStringLiteral("Employee Management"));
        View *view = navigator->activeView();
        // A list screen's bar: its logo, a search field, two icon buttons, logout and the menu.
        auto *logo = new QLabel(QStringLiteral("V"));
        logo->setFixedSize(40, 40);
        view->addNavigationControl(logo);
        auto *search = new QLineEdit;
        // A width the layout may not go below, which is what forces the controls onto a row of
        // their own on a narrow screen.
        search->setMinimumWidth(220);
        QList<QWidget *> controls{logo, search};
        view->addActionControl(search);
        for (const char *text : {"Find", "Add", "Logout"}) {
            auto *button = new QPushButton(QString::fromLatin1(text));
            view->addActionControl(button);
            controls << button;
        }
        // The menu button shows only when the menu has an item; an empty handler is enough because
        // the item is not triggered here.
        view->viewMenu()->addItem(QStringLiteral("Help"), {});
        controls << view->findChild<QToolButton *>(QStringLiteral("viewMenuButton"));
        auto *bar = view->actionBar();
        // At 640 wide the outcome depends on the font and style, so that row skips this check and
        // is held only to the rules below.
        if (wrapped >= 0)
            QTRY_COMPARE(bar->isWrapped(), wrapped == 1);
        // A wrapped bar is taller, and the content has to move down with it instead of lying
        // underneath.
        QTRY_VERIFY(view->content()->y() >= bar->geometry().bottom());
        QList<QRect> places;
        for (QWidget *control : std::as_const(controls)) {
            QTRY_VERIFY(control->isVisible());
            // Mapped to the bar because a control may sit in a container inside it, where its own
            // position would not compare with the others.
            const QRect at(control->mapTo(bar, QPoint(0, 0)), control->size());
            QVERIFY2(bar->rect().contains(at), control->metaObject()->className());
            QVERIFY2(
                control->width() >= control->minimumSizeHint().width(), control->metaObject()->className());
            // Compares with the controls already placed, so each pair is checked once.
            for (const QRect &other : std::as_const(places))
                QVERIFY2(!at.intersects(other), control->metaObject()->className());
            places << at;
        }
        // The title keeps room for a few letters at least.
        QTRY_VERIFY(view->findChild<QLabel *>(QStringLiteral("titleLabel"))->width() >= 80);
    }

    void actionBarShowsTitleControlsAndMenu()
    {
        navigator->pushView<CountingView>(QStringLiteral("Home"));
        View *view = navigator->activeView();
        auto *title = view->findChild<QLabel *>(QStringLiteral("titleLabel"));
        QCOMPARE(title->text(), QStringLiteral("Home"));
        auto *back = new QPushButton(QStringLiteral("Back"));
        view->addNavigationControl(back);
        view->addActionControl(new QPushButton(QStringLiteral("Logout")));
        QTRY_VERIFY(back->isVisible());
        QVERIFY(back->x() < title->x());

        auto *menuButton = view->findChild<QToolButton *>(QStringLiteral("viewMenuButton"));
        // Hidden as long as the menu is empty; the first item must bring the button up at once.
        QVERIFY(!menuButton->isVisible());
        QStringList ran;
        view->viewMenu()->addItem(QStringLiteral("Help"), [&] { ran << "Help"; });
        view->viewMenu()->addItem(QStringLiteral("About"), [&] { ran << "About"; });
        QVERIFY(menuButton->isVisible());
        QCOMPARE(view->viewMenu()->labels(), QStringList({"Help", "About"}));
        QTest::mouseClick(menuButton, Qt::LeftButton);
        // The click has to return with the menu still open. A menu running its own event loop
        // inside the click would hold the test until it closed.
        QTRY_VERIFY(view->viewMenu()->isVisible());
        // Runs the second item, About, as a user's choice would; the next lines reach items by
        // label, where an unknown label runs nothing and gives false.
        view->viewMenu()->actions().at(1)->trigger();
        QVERIFY(view->viewMenu()->trigger(QStringLiteral("Help")));
        QVERIFY(!view->viewMenu()->trigger(QStringLiteral("Missing")));
        // The order is that of the triggering, not of the menu, and each handler ran exactly once.
        QCOMPARE(ran, QStringList({"About", "Help"}));
    }

private:
    // A new top-level widget for each test and row, deleted by cleanup with the views it still
    // holds.
    ViewNavigator *navigator = nullptr;
};

QTEST_MAIN(TestViewNavigator)
#include "tst_viewnavigator.moc"
