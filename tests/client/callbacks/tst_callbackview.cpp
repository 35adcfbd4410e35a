/*
 * Drives the callback screen as a user would: a test puts records into the shared model, pushes
 * the screen with open(), taps lines, buttons or menu entries, and reads back the list, the
 * callout, the raised events and the caught addresses. Each test, and each row of a data table,
 * starts with a new fixture and a new address catcher. Much of the screen reacts through the event
 * loop, so results of a tap, a repaint or a deletion are waited for with the QTRY macros. What is
 * drawn is checked by comparing pixels, apart from the data the list model returns. The addresses
 * for other programs are read both from their raw bytes and through Qt's own URL classes.
 */
#include "CallBackScreenFixture.h"

#include "VelquorUtility.h"
#include "events/CallBackSelectionChangeEvent.h"
#include "support/TapTargets.h"
#include "toolkit/ActionBar.h"
#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "utility/DeviceHandOver.h"
#include "view/callbacks/CallBackDetails.h"
#include "view/callbacks/CallBackDisplay.h"
#include "view/callbacks/CallBackLines.h"
#include "view/callbacks/CallBackView.h"
#include "view/callbacks/HandOverAddress.h"
#include "view/product/ProductDisplayCallout.h"
#include "view/product/ViewProduct.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

namespace {
// The decoded value of one query key of a handed address, "&" and "?" in it included.
QString queryValue(const QUrl &url, const QString &key)
{
    // Splitting the encoded bytes at "&" finds just the separators, because an "&" inside a value
    // is written "%26": "subject=A%26B&body=c" gives two pairs, the first with the value "A&B". A
    // "+" stays a plus here, as percent decoding does not turn it into a blank.
    const QByteArray query = url.toEncoded().mid(url.toEncoded().indexOf('?') + 1);
    for (const QByteArray &pair : query.split('&')) {
        // The first "=" ends the key, so a further raw one would stay part of the value.
        const qsizetype eq = pair.indexOf('=');
        if (QString::fromLatin1(pair.left(eq)) == key)
            return QUrl::fromPercentEncoding(pair.mid(eq + 1));
    }
    // A missing key gives a null string, which compares equal to an empty value. Tests that care
    // whether the key is there compare the list of keys as well.
    return {};
}

// The decoded text between the scheme's colon and the first raw "?": "tel:*21%23" gives "*21#". An
// encoded "?" in an address stays part of the path, while a raw "#" would not be cut off, so
// fragments need a check of their own.
QString pathOf(const QUrl &url)
{
    QByteArray encoded = url.toEncoded();
    encoded = encoded.mid(encoded.indexOf(':') + 1);
    const qsizetype q = encoded.indexOf('?');
    return QUrl::fromPercentEncoding(q < 0 ? encoded : encoded.left(q));
}
} // namespace

// The helpers look up the screen, the list and the model anew at each call, so a test can leave
// the screen and open it again without holding a pointer to the one before.
class CallBackViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CallBackScreenFixture> f;
    // While it exists, hand-overs end up in its urls, in the order they were made, instead of
    // going to the device. A test that wants the device's own answer resets it first.
    std::unique_ptr<CaughtUrls> caught;
    VelquorModel *model() const { return VelquorModel::getInstance(); }
    // Null as soon as another screen is the active one, which is how tests tell that the user has
    // left or stayed.
    CallBackView *view() const { return qobject_cast<CallBackView *>(f->active()); }
    QListView *list() const { return f->find<QListView>(QStringLiteral("callBackList")); }

    // Without a record the screen gets an invalid QVariant and loads the callbacks itself; with
    // one it shows that callback and sends no load. Records a test needs from the start go into
    // the model before this call.
    void open(const std::shared_ptr<CallBackVo> &with = {})
    {
        f->navigator()->pushView<CallBackView>(with ? QVariant::fromValue(with) : QVariant());
        f->settle();
        QVERIFY(view());
    }
    // Whether the first line's text shows on the screen as it would be drawn afresh (the
    // frame's rounded corners lie over the line's ends).
    bool firstLineShownAsDrawn() const
    {
        // A line whose data changed without a repaint still shows its old pixels on the window,
        // while grab() paints it anew, so the two pictures differ until the list has really been
        // redrawn. The list needs at least one line, and the callers switch the busy display off
        // first so that it cannot lie over the line.
        QWidget *lines = list()->viewport();
        QWidget *window = lines->window();
        const QRect line = list()->visualRect(list()->model()->index(0, 0)).adjusted(16, 4, -16, -4);
        const QPoint at = lines->mapTo(window, line.topLeft());
        // The screen is asked for a part of the window, so the line's corner has to be in window
        // coordinates, not in those of the viewport.
        const QImage shown = window->screen()
                                 ->grabWindow(window->winId(), at.x(), at.y(), line.width(), line.height())
                                 .toImage();
        const QImage drawn = lines->grab(line).toImage();
        // QImage counts a different pixel format as a difference, and the two grabs may come in
        // different ones, so both are brought to the same format.
        return shown.convertToFormat(QImage::Format_RGB32) == drawn.convertToFormat(QImage::Format_RGB32);
    }
    // The selection that follows the click may reach the screen later, so callers wait for its
    // effect with QTRY_VERIFY or QTRY_COMPARE.
    void tapLine(int row)
    {
        const QModelIndex index = list()->model()->index(row, 0);
        // A line outside the viewport cannot be hit by the click, so it is scrolled into sight
        // first, and its rectangle is read after that.
        list()->scrollTo(index);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(index).center());
    }

private Q_SLOTS:
    // QTest calls this before each test, and before each row of a test that has a data table.
    void init()
    {
        f = std::make_unique<CallBackScreenFixture>();
        caught = std::make_unique<CaughtUrls>();
        // The flag is static and so outlives the screen and the fixture. A test that ends while
        // the busy display is on would otherwise pass that state to the next one.
        CallBackView::isBusyVisible() = false;
    }
    // Takes things down in the reverse order of init(): the catcher goes while the fixture still
    // stands.
    void cleanup()
    {
        caught.reset();
        f.reset();
    }

    // QTest runs these in the order they are declared. A slot ending in _data is no test but fills
    // the table for the one of the same name; it runs before init(), so it must not use f or
    // caught.
    void linesShowNameDueTimeAndUrgency_data();
    void linesShowNameDueTimeAndUrgency();
    void linesKeepTheServersOrder();
    void linesNameContactsThatArriveAfterTheirCallbacks();
    void aNameWithATabStaysInTheNameColumn_data();
    void aNameWithATabStaysInTheNameColumn();
    void anOpenCalloutShowsItsContactOnceTheContactsArrive_data();
    void anOpenCalloutShowsItsContactOnceTheContactsArrive();
    void linesTakeTheirNewColourAsTimePasses_data();
    void linesTakeTheirNewColourAsTimePasses();
    void linesTakeBackTheirColourWhenTheClockIsSetBack();
    void openedWithoutDataLoads();
    void openedWithACallbackShowsItWithoutLoading();
    void tappedLineFillsTheCallout();
    void textsThatLookLikeMarkupShowAsWritten();
    void calloutAndItsHandOversStayOnAPhoneScreen_data();
    void calloutAndItsHandOversStayOnAPhoneScreen();
    void aLineShowsItsWholeDueTime_data();
    void aLineShowsItsWholeDueTime();
    void aLongAddressShowsWholeInTheCallout_data();
    void aLongAddressShowsWholeInTheCallout();
    void aLongListShowsTheNotifiedCallback();
    void unknownContactAndProduct();
    void handOversCarryTheWholeMessage();
    void handOversNeedASelectedCallbackWithAContact();
    void handedAddressesKeepTheirParts_data();
    void handedAddressesKeepTheirParts();
    void calloutButtonsNeedWhatTheyHandOver_data();
    void calloutButtonsNeedWhatTheyHandOver();
    void aHandOverNothingOnTheDeviceTakesSaysSo_data();
    void aHandOverNothingOnTheDeviceTakesSaysSo();
    void menuEntriesInOrder();
    void historyOnlyWithASelection();
    void refreshKeepsTheCalloutUntilAnotherTap();
    void backAndLogoutCloseTheCallout();
    void productButtonShowsTheProductOfTheSelection();
    void aScreenLeftTakesItsLinesAndCalloutWithIt();
    void everyTapTargetIsFingerSized();
};

// The minutes count from the fixture's now(). A null colour stands for a line that sets no
// foreground of its own.
void CallBackViewTest::linesShowNameDueTimeAndUrgency_data()
{
    // Without a due time the value is not used, since the test then clears the date again.
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<bool>("hasDue");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("description");
    // An overdue call has the same colour as one due within two hours, so the description alone
    // tells them apart.
    QTest::newRow("overdue") << qint64(-30) << true << VelquorUtility::DUE_SOON_COLOR
                             << QStringLiteral("Overdue");
    QTest::newRow("in one hour") << qint64(60) << true << VelquorUtility::DUE_SOON_COLOR
                                 << QStringLiteral("Due within two hours");
    // 300 minutes lie past the two-hour limit of 120 but within the day's 1440. The text also
    // needs the fixture's now() to be early enough that five hours later is still the same date,
    // and late enough that twenty hours later is the next.
    QTest::newRow("in five hours") << qint64(300) << true << VelquorUtility::DUE_TODAY_COLOR
                                   << QStringLiteral("Due today");
    // Within a day, but on the next date.
    QTest::newRow("in twenty hours") << qint64(20 * 60) << true << VelquorUtility::DUE_TODAY_COLOR
                                     << QStringLiteral("Due tomorrow");
    // 2880 minutes, past the limit of a day.
    QTest::newRow("in two days") << qint64(2 * 24 * 60) << true << VelquorUtility::DUE_LATER_COLOR
                                 << QStringLiteral("Due later");
    // A reply without a readable due time: no guess at an urgency.
    QTest::newRow("no due time") << qint64(0) << false << QString() << QStringLiteral("No due time");
}

// Checks what the list model returns for one callback in each role a line uses: the text, the
// accessible text and description, and the colour.
void CallBackViewTest::linesShowNameDueTimeAndUrgency()
{
    QFETCH(qint64, minutes);
    QFETCH(bool, hasDue);
    QFETCH(QString, color);
    QFETCH(QString, description);
    auto callback = CallBackScreenFixture::due(1, minutes);
    if (!hasDue)
        callback->setCallbackdate(QDateTime());
    model()->allmyCallBacks()->append(callback);
    open();
    const QModelIndex line = list()->model()->index(0, 0);
    // The expected text is built with the pattern the display itself names, so this test follows a
    // change of the pattern. The literal form is held by aLineShowsItsWholeDueTime().
    const QString dueText
        = hasDue ? DateFormatter(CallBackDisplay::datePattern).format(callback->callbackdate()) : QString();
    // The tab stands between name and time even when there is no time: the line then is the name
    // followed by the tab and nothing more.
    QCOMPARE(line.data().toString(), QStringLiteral("Åse Ødegård\t") + dueText);
    QCOMPARE(line.data(Qt::AccessibleTextRole).toString(), line.data().toString());
    QCOMPARE(line.data(Qt::AccessibleDescriptionRole).toString(), description);
    const QVariant foreground = line.data(Qt::ForegroundRole);
    // A line without an urgency has to return no colour at all, so that the list's own text colour
    // applies, rather than a brush with an invalid colour.
    QCOMPARE(foreground.isValid(), !color.isNull());
    if (foreground.isValid())
        QCOMPARE(foreground.value<QBrush>().color(), QColor(color));
}

void CallBackViewTest::linesKeepTheServersOrder()
{
    // Not sorted by due time, and a contact that is not in the model shows the time alone.
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 300));
    // The third argument is the contact's id, and 77 is in no list. This call is already overdue
    // by five minutes and would come first if the lines were sorted by due time.
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(2, -5, 77));
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(3, 60));
    open();
    QAbstractItemModel *lines = list()->model();
    QCOMPARE(lines->rowCount(), 3);
    QVERIFY(lines->index(0, 0).data().toString().startsWith(QStringLiteral("Åse Ødegård\t")));
    // Without a name there is no tab either, so the line holds the time alone and not an empty
    // name column before it.
    QVERIFY(!lines->index(1, 0).data().toString().contains(u'\t'));
    QVERIFY(!lines->index(1, 0).data().toString().isEmpty());
    // Lets the list measure one line and use its height for the others, which matters with
    // thousands of callbacks.
    QVERIFY(list()->uniformItemSizes());
    // The list follows the model as it is reloaded.
    model()->allmyCallBacks()->clear();
    // The pointer taken before is still good here: clear() empties the same list in place, and the
    // lines model stays. Setting another list in the model would replace the lines model as well.
    QCOMPARE(lines->rowCount(), 0);
}

void CallBackViewTest::linesNameContactsThatArriveAfterTheirCallbacks()
{
    // Right after sign-in the callbacks may come back before the contacts they name.
    model()->allGroupEmployees()->clear();
    // The callback names a contact that the emptied contact list no longer holds.
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    // The load has come back: the busy display is gone.
    CallBackView::isBusyVisible() = false;
    // The nameless line has to be on the screen first. Otherwise the first painting could already
    // include the name, and the check at the end would prove nothing about a repaint.
    QTRY_VERIFY(firstLineShownAsDrawn());
    QVERIFY(!list()->model()->index(0, 0).data().toString().contains(u'\t'));

    model()->allGroupEmployees()->append(f->contact);
    // The text is read straight from the model, so it is right at once. The wait after it shows
    // that the list was also told of the change and painted the line again.
    QVERIFY(list()->model()->index(0, 0).data().toString().startsWith(QStringLiteral("Åse Ødegård\t")));
    QTRY_VERIFY(firstLineShownAsDrawn());
}

// Each tab or line break is drawn as one blank, also at the end: "Ann" with a trailing tab becomes
// "Ann" with a trailing blank, not a trimmed name.
void CallBackViewTest::aNameWithATabStaysInTheNameColumn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shownAs");
    QTest::newRow("a tab") << QStringLiteral("Ann\tLee") << QStringLiteral("Ann Lee");
    QTest::newRow("several tabs") << QStringLiteral("Ann\tB.\tLee") << QStringLiteral("Ann B. Lee");
    QTest::newRow("a trailing tab") << QStringLiteral("Ann\t") << QStringLiteral("Ann ");
    QTest::newRow("a line break") << QStringLiteral("Ann\nLee") << QStringLiteral("Ann Lee");
}

// Puts two lines in the list with the same due time, one of the contact with the odd name and one
// of a contact whose name is written with blanks, and expects the same pixels for both.
void CallBackViewTest::aNameWithATabStaysInTheNameColumn()
{
    // A name pasted, or written by another program, may hold a tab: the line draws it in the
    // name column, as the name written with a space would be, and the due time beside it.
    QFETCH(QString, name);
    QFETCH(QString, shownAs);
    f->contact->setName(name);
    // Its id, 4, is what ties the second callback below to this contact; the first belongs to the
    // fixture's own.
    auto plain = records::contact(4, shownAs, 2);
    model()->allGroupEmployees()->append(plain);
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(2, 60, 4));
    open();
    CallBackView::isBusyVisible() = false;
    // The line's text keeps the name as it was entered, so "Ann\tLee" gives a text with two tabs,
    // and cutting it at the first would put "Lee" into the time column. The blanks belong to the
    // drawing alone.
    QVERIFY(list()->model()->index(0, 0).data().toString().startsWith(name + u'\t'));
    const auto drawn = [this](int row) {
        return list()->viewport()->grab(list()->visualRect(list()->model()->index(row, 0))).toImage();
    };
    QTRY_VERIFY(!drawn(0).isNull());
    // Both calls are due at the same minute, so a difference can come just from the name or from
    // where the time begins.
    QCOMPARE(drawn(0), drawn(1));
}

// The two ways the contacts can arrive need different handling: an append is announced by the list
// the screen already knows, a new list by the model that holds it.
void CallBackViewTest::anOpenCalloutShowsItsContactOnceTheContactsArrive_data()
{
    QTest::addColumn<bool>("newList"); // the contacts come as a list of their own
    QTest::newRow("added to the list") << false;
    QTest::newRow("a new list") << true;
}

// The callout must fill itself while it stays open, with no second tap on the line.
void CallBackViewTest::anOpenCalloutShowsItsContactOnceTheContactsArrive()
{
    // Right after sign-in a line may be tapped before the contacts have come.
    QFETCH(bool, newList);
    model()->allGroupEmployees()->clear();
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isVisible());
    CallBackDetails *d = view()->callbackDetail();
    // With no contact to show, the fields start empty and the call button is off.
    QVERIFY(d->empname->text().isEmpty());
    QVERIFY(!d->callButton->isEnabled());
    QVERIFY(!view()->empVo());

    if (newList) {
        auto *contacts = new EmployeeVoList;
        contacts->append(f->contact);
        model()->setAllGroupEmployees(contacts);
    } else {
        model()->allGroupEmployees()->append(f->contact);
    }
    // The callout is the same object as before, since d was taken before the contacts came.
    QTRY_COMPARE(d->empname->text(), QStringLiteral("Åse Ødegård"));
    QCOMPARE(d->phoneNo->text(), QStringLiteral("+47 22 33 44 55"));
    QCOMPARE(d->companyName->text(), QStringLiteral("Fjord Fish"));
    QVERIFY(d->smsButton->isEnabled() && d->callButton->isEnabled() && d->emailButton->isEnabled());
    // Filled labels are not enough: the menu entries work with the contact the screen holds, so
    // that has to be found again too. The call below goes through the menu to prove it.
    QCOMPARE(view()->empVo(), f->contact);
    QVERIFY(view()->viewMenu()->trigger(CallBackView::CALL));
    QCOMPARE(caught->urls, QList<QUrl>{CallBackView::callUrl(*f->contact)});
    QVERIFY(d->isVisible());
}

// Each row starts 200 ms on the far side of a colour limit, so that the limit is crossed soon
// after the clock starts to run and well within the time QTRY_COMPARE waits.
void CallBackViewTest::linesTakeTheirNewColourAsTimePasses_data()
{
    QTest::addColumn<qint64>("dueIn"); // from now, in ms
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const qint64 hour = 3600 * 1000;
    // 7,200,200 ms: today's colour at first, and the soon colour once 200 ms have gone by and two
    // hours or less are left.
    QTest::newRow("two hours before")
        << 2 * hour + 200 << VelquorUtility::DUE_TODAY_COLOR << VelquorUtility::DUE_SOON_COLOR;
    QTest::newRow("a day before") << 24 * hour + 200 << VelquorUtility::DUE_LATER_COLOR
                                  << VelquorUtility::DUE_TODAY_COLOR;
}

// Starts with the clock standing still to pin the first colour, then lets it run and expects both
// the colour role and the painted line to change without any input.
void CallBackViewTest::linesTakeTheirNewColourAsTimePasses()
{
    QFETCH(qint64, dueIn);
    QFETCH(QString, before);
    QFETCH(QString, after);
    auto callback = CallBackScreenFixture::due(1, 0);
    // due() counts in whole minutes, too coarse for a point 200 ms from a limit, so the date is
    // set again in milliseconds.
    callback->setCallbackdate(CallBackScreenFixture::now().addMSecs(dueIn));
    model()->allmyCallBacks()->append(callback);
    open();
    CallBackView::isBusyVisible() = false;
    const auto colour
        = [this] { return list()->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(); };
    QCOMPARE(colour(), QColor(before));
    // The old colour must have reached the screen before the clock runs, or the picture at the end
    // could be the first one ever painted.
    QTRY_VERIFY(firstLineShownAsDrawn());

    // The clock runs on while the screen stays open, past a limit of the colours.
    const QDateTime start = CallBackScreenFixture::now();
    QElapsedTimer running;
    running.start();
    // The source gives the time of the start plus the real time since. It holds copies of both
    // values, so it does not depend on this function's locals once the function has returned.
    Clock::setSource([start, running] { return start.addMSecs(running.elapsed()); });
    QTRY_COMPARE(colour(), QColor(after));
    // The role can give the new colour while the window still shows the old one, so the picture is
    // compared as well.
    QTRY_VERIFY(firstLineShownAsDrawn());
}

// A device whose clock ran a day ahead is put right while the list is shown: a call due in an
// hour once more lies a day and an hour away, and its line is no longer drawn red.
void CallBackViewTest::linesTakeBackTheirColourWhenTheClockIsSetBack()
{
    // An hour from now() is within two hours, so the line starts in the soon colour.
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    CallBackView::isBusyVisible() = false;
    const auto colour
        = [this] { return list()->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(); };
    QCOMPARE(colour(), QColor(VelquorUtility::DUE_SOON_COLOR));
    QTRY_VERIFY(firstLineShownAsDrawn());

    Clock::setFixed(CallBackScreenFixture::now().addDays(-1));
    // The lines keep looking at the clock, red as they all are; the next look is not waited for.
    auto *watch = list()->model()->findChild<QTimer *>();
    QVERIFY(watch);
    // No colour limit lies ahead of this line any more, so a timer set just for the next limit
    // would stand still now and miss a clock that is put back.
    QVERIFY(watch->isActive());
    // timeout() is a private signal that other code cannot emit directly, but it can be invoked by
    // its name. This stands in for the interval running out.
    QVERIFY(QMetaObject::invokeMethod(watch, "timeout"));
    QTRY_VERIFY(firstLineShownAsDrawn());
    // Sixty minutes plus the day taken off the clock make 25 hours, past the limit of a day.
    QCOMPARE(colour(), QColor(VelquorUtility::DUE_LATER_COLOR));
}

// Opened with nothing to show, the screen asks for the callbacks once by itself and shows the busy
// display until the flag is cleared.
void CallBackViewTest::openedWithoutDataLoads()
{
    open();
    QCOMPARE(view()->title(), QStringLiteral("Call Details"));
    QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), 1);
    QVERIFY(CallBackView::isBusyVisible());
    // The lookup can give null until the display has been made, so it is tested for that before it
    // is asked whether it is visible.
    QTRY_VERIFY(f->find<QWidget>(QStringLiteral("busyDisplay"))
        && f->find<QWidget>(QStringLiteral("busyDisplay"))->isVisible());
    // Without a selected callback there is no contact whose history could be shown.
    QVERIFY(!view()->showHistoryButton());
    CallBackView::isBusyVisible() = false;
    // Clearing the flag is enough to hide the display; no event is raised here for it.
    QTRY_VERIFY(!f->find<QWidget>(QStringLiteral("busyDisplay"))->isVisible());
}

// The callback given to the screen is a different object from the one in the list, so the line to
// select has to be found by the callback's id.
void CallBackViewTest::openedWithACallbackShowsItWithoutLoading()
{
    const auto listed = CallBackScreenFixture::due(4, 10);
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    model()->allmyCallBacks()->append(listed);
    // What a reminder brings: a copy of the listed callback.
    open(CallBackVo::copyOf(*listed));
    QVERIFY(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).isEmpty());
    QVERIFY(view()->showHistoryButton());
    CallBackDetails *details = view()->callbackDetail();
    QVERIFY(details && details->isOpen() && details->isVisible());
    QCOMPARE(details->empname->text(), QStringLiteral("Åse Ødegård"));
    QCOMPARE(view()->callBackVo()->callBackID(), 4);
    // The second line: the callback with the id 4 was appended after another one.
    QCOMPARE(list()->currentIndex().row(), 1);
}

// A QLabel left to detect the format itself would show "<b>Åse</b>" as a bold "Åse". What is seen
// must equal the text that was set.
void CallBackViewTest::textsThatLookLikeMarkupShowAsWritten()
{
    f->typeMarkupIntoTheRecords();
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isVisible());
    CallBackDetails *d = view()->callbackDetail();
    for (QLabel *label : {d->empname, d->position, d->productName})
        QCOMPARE(CallBackScreenFixture::shownText(label), label->text());
    // Checks that the text itself still holds the markup, so the comparison above cannot pass
    // because the tags were stripped before they reached the label.
    QCOMPARE(d->empname->text(), QStringLiteral("<b>Åse</b> & <i>Co</i>"));
}

// The hardest row pairs the narrowest window with a long name, where the two columns compete for
// the width.
void CallBackViewTest::aLineShowsItsWholeDueTime_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("name");
    QTest::newRow("tablet") << QSize(1280, 800) << QStringLiteral("Åse Ødegård");
    QTest::newRow("phone upright") << QSize(360, 640) << QStringLiteral("Åse Ødegård");
    QTest::newRow("phone upright, a long name")
        << QSize(360, 640) << QStringLiteral("Maximiliane Wolkenstein-Rodenegg");
    QTest::newRow("tall phone upright") << QSize(412, 915) << QStringLiteral("Åse Ødegård");
}

// Asks CallBackDisplay for the font and the columns of the line and measures the due time against
// its column.
void CallBackViewTest::aLineShowsItsWholeDueTime()
{
    // Held upright, a phone once cut the minutes off every line ("24 Dec 2026, 8"): the due
    // time is what the line is read for, so the name gives way to it instead.
    QFETCH(QSize, window);
    QFETCH(QString, name);
    // The size is set before the screen opens, so the line is laid out for this width from the
    // start.
    f->app->window()->resize(window);
    f->contact->setName(name);
    auto callback = CallBackScreenFixture::due(1, 60);
    // A two-digit day and hour make the text as many characters long as this pattern gets: 18.
    callback->setCallbackdate(QDateTime(QDate(2026, 12, 28), QTime(17, 45)));
    model()->allmyCallBacks()->append(callback);
    open();
    const QModelIndex index = list()->model()->index(0, 0);
    const QRect line = list()->visualRect(index);
    QVERIFY(line.width() > 0 && line.width() <= window.width());
    const QFont font = CallBackDisplay::lineFont(list()->font());
    const CallBackDisplay::Columns columns = CallBackDisplay::columnsOf(line, font);
    // The due time alone, without the name and the tab that the line's display text has before it.
    const QString due = index.data(CallBackLines::DueTextRole).toString();
    QCOMPARE(due, QStringLiteral("28 Dec 2026, 17:45"));
    QVERIFY2(QFontMetrics(font).horizontalAdvance(due) <= columns.due.width(),
        qPrintable(QStringLiteral("the due time needs %1 pixels, its column has %2")
                       .arg(QFontMetrics(font).horizontalAdvance(due))
                       .arg(columns.due.width())));
    QVERIFY(line.contains(columns.due));
    // The name keeps a column of its own to the left of the time, never under it.
    QVERIFY(columns.name.width() > 0);
    // right() of a QRect is its last pixel, so columns that touch still pass: a name from 0 with a
    // width of 100 ends at 99, and the time may begin at 100.
    QVERIFY(columns.name.right() < columns.due.left());
    // From this width up the time begins 400 pixels from the left edge of the line; a narrower
    // window may move it to make room.
    if (window.width() >= 1280)
        QCOMPARE(columns.due.left() - line.left(), 20 + 380); // a tablet keeps its tab stop
}

void CallBackViewTest::calloutAndItsHandOversStayOnAPhoneScreen_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("tablet") << QSize(1280, 800);
    QTest::newRow("phone upright") << QSize(360, 640);
    QTest::newRow("tall phone upright") << QSize(412, 915);
}

// The buttons are checked one by one as well, because a callout within the window says nothing
// about where its own rows end up.
void CallBackViewTest::calloutAndItsHandOversStayOnAPhoneScreen()
{
    QFETCH(QSize, window);
    f->app->window()->resize(window);
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isVisible());
    CallBackDetails *d = view()->callbackDetail();
    const QRect shown = f->app->window()->rect();
    QTRY_VERIFY(shown.contains(d->geometry()));
    for (QToolButton *button : {d->productButton, d->smsButton, d->callButton, d->emailButton}) {
        // A button's position counts from its parent, so it is mapped to the window before it is
        // compared with the window's rectangle.
        const QRect at(button->mapTo(f->app->window(), QPoint(0, 0)), button->size());
        QVERIFY2(shown.contains(at), qPrintable(button->objectName()));
    }
    // The callout is 500 pixels wide where there is room and otherwise fills the window: 360 on
    // the smaller phone, 412 on the taller, 500 on the tablet.
    QCOMPARE(d->width(), qMin(500, window.width()));
}

// The second row shows that a wide window does not settle the matter: the callout stays at most
// 500 pixels wide there, so a very long address has to wrap too.
void CallBackViewTest::aLongAddressShowsWholeInTheCallout_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("email");
    QTest::newRow("tablet") << QSize(1280, 800) << QStringLiteral("sara.meyer@indigohealth.example.com");
    QTest::newRow("tablet, a very long one") << QSize(
        1280, 800) << QStringLiteral("maximiliane.wolkenstein-rodenegg@harbour-logistics.example.com");
    QTest::newRow("phone upright") << QSize(360, 640) << QStringLiteral("elif.rossi@evergreen.example.com");
}

void CallBackViewTest::aLongAddressShowsWholeInTheCallout()
{
    // An address has no blank to wrap at: the callout once cut it at its edge
    // ("sara.meyer@indigohealth.exampl"), so the user could not read where a mail would go.
    QFETCH(QSize, window);
    QFETCH(QString, email);
    f->app->window()->resize(window);
    f->contact->setEmail(email);
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isVisible());
    CallBackDetails *d = view()->callbackDetail();
    // The label's text is the address as it is, with no characters added to it to allow a break.
    QCOMPARE(d->email->text(), email);
    // First the label as a whole has to lie inside the callout; whether its text fits inside the
    // label is measured after that.
    QTRY_VERIFY(d->rect().contains(QRect(d->email->mapTo(d, QPoint(0, 0)), d->email->size())));
    const QFontMetrics metrics(d->email->font());
    const int room = d->email->contentsRect().width();
    // Division rounded up: 500 pixels of text in a width of 240 need (500 + 239) / 240 = 3 lines.
    // It is the least number possible, since a line may break before it is full.
    const int lines = (metrics.horizontalAdvance(email) + room - 1) / room;
    QVERIFY2(d->email->contentsRect().height() >= lines * metrics.height(),
        qPrintable(QStringLiteral("%1 pixels of text in %2 pixels on %3 lines")
                       .arg(metrics.horizontalAdvance(email))
                       .arg(room)
                       .arg(d->email->contentsRect().height() / metrics.height())));
    // The callout grows for the extra lines rather than squeeze its other rows.
    QVERIFY(d->height() >= d->layout()->totalHeightForWidth(d->width()));
    // The details field is the row that would give up height first if the callout did not grow, so
    // it has to be at its full height still.
    QCOMPARE(d->details->height(), d->details->maximumHeight());
    // The hand-over still gets the address itself.
    QTest::mouseClick(d->emailButton, Qt::LeftButton);
    // One tap makes one hand-over, and its path is the address without any trace of the wrapping.
    QCOMPARE(caught->urls.size(), 1);
    QCOMPARE(pathOf(caught->urls.first()), email);
}

// Selecting the last of 5000 lines has to work although the list has not laid out that line yet
// when the screen opens.
void CallBackViewTest::aLongListShowsTheNotifiedCallback()
{
    QList<std::shared_ptr<CallBackVo>> many;
    for (int i = 1; i <= 5000; ++i)
        many << CallBackScreenFixture::due(i, 60 + i);
    // Added in one call rather than one by one.
    model()->allmyCallBacks()->appendRecords(many);
    // The copy carries the id 5000, which is on row 4999.
    open(CallBackVo::copyOf(*many.last()));
    QCOMPARE(list()->currentIndex().row(), 4999);
    // Laid out in batches after the first paint, yet scrolled to the chosen line.
    QTRY_VERIFY(list()->viewport()->rect().intersects(list()->visualRect(list()->currentIndex())));
    // Row 4998 holds the callback with the id 4999. The comparison is one of pointers, so the
    // selection must give the model's own record and not an equal one.
    tapLine(4998);
    QTRY_COMPARE(view()->callBackVo(), many[4998]);
}

// Taps the second of two lines, so that a callout filled from the first line would show.
void CallBackViewTest::tappedLineFillsTheCallout()
{
    auto callback = CallBackScreenFixture::due(1, 60);
    // Single digits for day, month, hour and minute show that the callout pads none of them: the
    // time reads "5-3-2013 9:5", the day before the month.
    callback->setCallbackdate(QDateTime(QDate(2013, 3, 5), QTime(9, 5)));
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(2, 600));
    model()->allmyCallBacks()->append(callback);
    open();
    // The callout may not exist before the first tap, so both no callout and a hidden one are
    // right.
    QVERIFY(!view()->callbackDetail() || !view()->callbackDetail()->isVisible());
    tapLine(1);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isVisible());
    CallBackDetails *d = view()->callbackDetail();
    QCOMPARE(view()->callBackVo(), callback); // the model's own record
    QCOMPARE(d->empname->text(), QStringLiteral("Åse Ødegård"));
    QCOMPARE(d->companyName->text(), QStringLiteral("Fjord Fish"));
    QCOMPARE(d->email->text(), QStringLiteral("ase@fjord.example"));
    QCOMPARE(d->phoneNo->text(), QStringLiteral("+47 22 33 44 55"));
    QCOMPARE(d->position->text(), QStringLiteral("Buyer"));
    QCOMPARE(d->productName->text(), QStringLiteral("Salmon?"));
    // The product's id is kept beside its name.
    QCOMPARE(d->product_id, 11);
    QCOMPARE(d->callBackTime->text(), QStringLiteral("5-3-2013 9:5"));
    QCOMPARE(d->details->toPlainText(), QStringLiteral("asked about prices"));
    QVERIFY(d->details->isReadOnly());
    QVERIFY(view()->showHistoryButton());
    QCOMPARE(list()->currentIndex().row(), 1);

    // A selection of none hides the details without closing them.
    CallBackSelectionChangeEvent none(nullptr, true);
    // Raised on the list, as a selection made there would be.
    none.raise(list());
    QVERIFY(!view()->callBackVo());
    QVERIFY(!view()->showHistoryButton());
    // Open and visible are separate states: the callout stays open, so that a later selection can
    // show it again.
    QVERIFY(d->isOpen() && !d->isVisible());
}

// The second callback names the contact 77 and the product 99, which the model does not hold. The
// first tap fills the callout with a known contact, so that leftovers from it can be noticed.
void CallBackViewTest::unknownContactAndProduct()
{
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(2, 60, 77, 99));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isVisible());
    tapLine(1);
    // The callout is already visible from the first tap, so the wait is for the selected callback
    // to change.
    QTRY_COMPARE(view()->callBackVo()->callBackID(), 2);
    CallBackDetails *d = view()->callbackDetail();
    // The contact fields keep what they showed; the product says so.
    QCOMPARE(d->empname->text(), QStringLiteral("Åse Ødegård"));
    QCOMPARE(d->productName->text(), QStringLiteral("None"));
    QVERIFY(!view()->empVo());
    // trigger() being true says that the entry was there and was chosen, not that something was
    // handed over. The empty list of addresses shows that nothing was.
    for (const char *entry : {CallBackView::SMS, CallBackView::CALL, CallBackView::EMAIL})
        QVERIFY(view()->viewMenu()->trigger(CallBackView::tr(entry)));
    QVERIFY(caught->urls.isEmpty());
    // Nor do the callout's buttons hand over the number and address still shown, which are
    // another contact's; the product button shows no product rather than the one before.
    for (QToolButton *button : {d->smsButton, d->callButton, d->emailButton}) {
        // Qt ignores a click on a disabled button. The click is made all the same, so that the
        // test covers the result and not just the state.
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(caught->urls.isEmpty());
    QTest::mouseClick(d->productButton, Qt::LeftButton);
    QTRY_VERIFY(d->productDetails && d->productDetails->isOpen());
    // The product callout does open, with an empty name.
    QCOMPARE(d->productDetails->view()->productName->text(), QString());
    d->productDetails->closePopUp();
    // Without a product the subject is the company alone, without a trailing "-".
    QCOMPARE(CallBackView::emailSubject(*view()->callBackVo()), QStringLiteral("Acme & Søn"));
    // Back on a callback of a known contact, the buttons work again.
    tapLine(0);
    // The unknown contact must not leave the buttons off for good.
    QTRY_COMPARE(view()->callBackVo()->callBackID(), 1);
    QVERIFY(d->callButton->isEnabled());
    QTest::mouseClick(d->callButton, Qt::LeftButton);
    QCOMPARE(caught->urls.size(), 1);
}

// Goes through the menu first, whose SMS and e-mail carry the texts made for the callback, and
// then through the callout's buttons, which carry the number or address alone.
void CallBackViewTest::handOversCarryTheWholeMessage()
{
    const auto callback = CallBackScreenFixture::due(1, 60);
    model()->allmyCallBacks()->append(callback);
    open();
    tapLine(0);
    QTRY_VERIFY(view()->empVo());
    QVERIFY(view()->viewMenu()->trigger(CallBackView::SMS));
    QVERIFY(view()->viewMenu()->trigger(CallBackView::CALL));
    QVERIFY(view()->viewMenu()->trigger(CallBackView::EMAIL));
    QCOMPARE(caught->urls.size(), 3);

    // The addresses lie in the order of the three menu entries above.
    const QUrl sms = caught->urls[0];
    QCOMPARE(sms.scheme(), QStringLiteral("sms"));
    // The number is shown as "+47 22 33 44 55" and handed over without its blanks.
    QCOMPARE(pathOf(sms), QStringLiteral("+4722334455"));
    QCOMPARE(queryValue(sms, QStringLiteral("body")), VelquorUtility::getSMSMessage(*callback));
    // The comparison before would still hold if the message itself lost this text, so one piece
    // with an "&" and a line break is checked literally.
    QVERIFY(queryValue(sms, QStringLiteral("body")).contains(QStringLiteral("Fresh & smoked\nline two")));

    const QUrl tel = caught->urls[1];
    QCOMPARE(tel.scheme(), QStringLiteral("tel"));
    QCOMPARE(pathOf(tel), QStringLiteral("+4722334455"));

    const QUrl mail = caught->urls[2];
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(pathOf(mail), QStringLiteral("ase@fjord.example"));
    // Company and product joined by "-". The "&" and the "?" in them would split the address if
    // they were not encoded.
    QCOMPARE(queryValue(mail, QStringLiteral("subject")), QStringLiteral("Acme & Søn-Salmon?"));
    // The signature follows the body on a line of its own.
    QCOMPARE(queryValue(mail, QStringLiteral("body")),
        VelquorUtility::getEmailBody(*callback) + QStringLiteral("\n") + VelquorUtility::getEmailSignature());
    QVERIFY(
        queryValue(mail, QStringLiteral("body")).contains(QStringLiteral("https://acme.example/?a=1&b=2")));
    // Nothing an address cannot carry is left raw.
    for (const QUrl &url : caught->urls) {
        const QByteArray encoded = url.toEncoded();
        QVERIFY2(!encoded.contains(' ') && !encoded.contains('\n'), encoded.constData());
        // Letters such as "Å" have to be percent-encoded as well, so each byte of the address is
        // plain ASCII.
        for (char c : encoded)
            QVERIFY(uchar(c) < 0x80);
    }

    // The callout's own buttons hand over the shown number and address, without a message.
    caught->urls.clear();
    // The same three hand-overs from the callout. The SMS has no query, hence no empty body field
    // either.
    CallBackDetails *d = view()->callbackDetail();
    QTest::mouseClick(d->smsButton, Qt::LeftButton);
    QTest::mouseClick(d->callButton, Qt::LeftButton);
    QTest::mouseClick(d->emailButton, Qt::LeftButton);
    QCOMPARE(caught->urls.size(), 3);
    QCOMPARE(caught->urls[0].scheme(), QStringLiteral("sms"));
    QVERIFY(!caught->urls[0].hasQuery());
    QCOMPARE(pathOf(caught->urls[1]), QStringLiteral("+4722334455"));
    QCOMPARE(pathOf(caught->urls[2]), QStringLiteral("ase@fjord.example"));
}

// The screen opens with a callback in its list but none selected. The entries can be chosen, yet
// hand over nothing.
void CallBackViewTest::handOversNeedASelectedCallbackWithAContact()
{
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    for (const char *entry : {CallBackView::SMS, CallBackView::CALL, CallBackView::EMAIL})
        QVERIFY(view()->viewMenu()->trigger(CallBackView::tr(entry)));
    QVERIFY(caught->urls.isEmpty());
}

// Each row holds a finished address and the parts it must come apart into: the decoded path, the
// keys in their order, and the two texts. A key that is not listed must not be there.
void CallBackViewTest::handedAddressesKeepTheirParts_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    // Left raw, this text would end its field at the first "&", add two fields of its own and
    // start a fragment at "#".
    const QString evil = QStringLiteral("x&cc=evil@y.example&bcc=evil@y.example#z");
    // An unencoded "#" would begin a fragment and leave "*21" as the number, so it has to be
    // written "%23".
    QTest::newRow("a code to dial, # included")
        << HandOverAddress::tel(QStringLiteral("*21#")) << QStringLiteral("*21#") << QStringList()
        << QString() << QString();
    // The blank in the number goes, and the plus and the equals sign in the text stay.
    QTest::newRow("a text with fields of its own")
        << HandOverAddress::sms(QStringLiteral("+47 1"), evil + QStringLiteral("+1 = 2"))
        << QStringLiteral("+471") << QStringList{QStringLiteral("body")} << QString()
        << evil + QStringLiteral("+1 = 2");
    // Both texts hold the separators, so neither the subject nor the body may run into the next
    // field.
    QTest::newRow("a mail with fields of its own")
        << HandOverAddress::mailto(QStringLiteral("a@x.example"), evil, evil) << QStringLiteral("a@x.example")
        << QStringList{QStringLiteral("subject"), QStringLiteral("body")} << evil << evil;
    // The "?" belongs to the address here and has to stay in the path; no key may come of it.
    QTest::newRow("an address with fields of its own")
        << HandOverAddress::mailto(QStringLiteral("a@x.example?cc=evil@y.example#z"))
        << QStringLiteral("a@x.example?cc=evil@y.example#z") << QStringList() << QString() << QString();
    // One header line: a line break would start a header of its own in a mail program that
    // writes the subject as it comes; the body keeps its lines.
    QTest::newRow("line breaks in the subject")
        << HandOverAddress::mailto(QStringLiteral("a@x.example"),
               QStringLiteral("Acme\r\nBcc: evil@y.example\nZ\rY\u2028W"), QStringLiteral("one\r\ntwo\n"))
        << QStringLiteral("a@x.example") << QStringList{QStringLiteral("subject"), QStringLiteral("body")}
        << QStringLiteral("Acme Bcc: evil@y.example Z Y W") << QStringLiteral("one\r\ntwo\n");
    // The emoji is two UTF-16 units in a QString but one character, so it has to be encoded as a
    // whole. The mark U+202E, which turns the direction of the text, is kept like any other
    // character.
    QTest::newRow("right to left and beyond the basic plane")
        << HandOverAddress::mailto(QStringLiteral("\u05D0@x.example"),
               QStringLiteral("\u05E9\u05DC\u05D5\u05DD \U0001F600"), QStringLiteral("\u202Eabc \U0001F600"))
        << QStringLiteral("\u05D0@x.example")
        << QStringList{QStringLiteral("subject"), QStringLiteral("body")}
        << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \U0001F600") << QStringLiteral("\u202Eabc \U0001F600");
    // Read as a form would read them, "+" would become a blank and "%0A" a line break.
    const QString formLike = QStringLiteral("a+b=c 50% %0ABcc: evil@y.example %20 +1");
    // A "%" in the text is itself encoded, so "%0A" arrives as these three characters and not as a
    // line break.
    QTest::newRow("text that looks encoded, a plus in the address")
        << HandOverAddress::mailto(QStringLiteral("olga+sales@fjord.example"), formLike, formLike)
        << QStringLiteral("olga+sales@fjord.example")
        << QStringList{QStringLiteral("subject"), QStringLiteral("body")} << formLike << formLike;
    QTest::newRow("text that looks encoded, in an SMS")
        << HandOverAddress::sms(QStringLiteral("+47 1"), formLike) << QStringLiteral("+471")
        << QStringList{QStringLiteral("body")} << QString() << formLike;
    // The domain is read back with its "ü", as it was written, and not in the ASCII form used for
    // host names.
    QTest::newRow("a domain beyond ASCII")
        << HandOverAddress::mailto(QStringLiteral("olga@b\u00fccher.example"))
        << QStringLiteral("olga@b\u00fccher.example") << QStringList() << QString() << QString();
    // Several addresses in one contact's field are what the callout shows: they stay the
    // recipients' field, and add no subject, body or other header.
    QTest::newRow("several addresses") << HandOverAddress::mailto(
        QStringLiteral("a@x.example, b@y.example;c@z.example"), QStringLiteral("s"), QStringLiteral("b"))
                                       << QStringLiteral("a@x.example, b@y.example;c@z.example")
                                       << QStringList{QStringLiteral("subject"), QStringLiteral("body")}
                                       << QStringLiteral("s") << QStringLiteral("b");
    // A blank after the address (a phone keyboard's completion adds one) is no part of it.
    QTest::newRow("blanks around the address")
        << HandOverAddress::mailto(QStringLiteral(" ase@fjord.example \t"), QString(), QStringLiteral("b"))
        << QStringLiteral("ase@fjord.example")
        << QStringList{QStringLiteral("subject"), QStringLiteral("body")} << QString() << QStringLiteral("b");
    // Twelve UTF-16 units repeated 2000 times, 24,000 in all. Building an address sets no limit at
    // this length; whether the device can take it is decided at the hand-over.
    const QString longText = QStringLiteral("\u00c5se & \u4e2d\u6587 \U0001F41F\n").repeated(2000);
    QTest::newRow("a long message") << HandOverAddress::mailto(
        QStringLiteral("a@x.example"), QStringLiteral("s"), longText)
                                    << QStringLiteral("a@x.example")
                                    << QStringList{QStringLiteral("subject"), QStringLiteral("body")}
                                    << QStringLiteral("s") << longText;
}

// Whatever the texts hold, the other program gets exactly the fields we wrote, each whole.
void CallBackViewTest::handedAddressesKeepTheirParts()
{
    // Takes the address apart in two ways, by its raw bytes and with QUrlQuery, since the program
    // that gets it may read it in either manner.
    QFETCH(QUrl, url);
    QFETCH(QString, path);
    QFETCH(QStringList, keys);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QVERIFY(url.isValid());
    // A "#" that was left raw would move the rest of the text out of the last field and into a
    // fragment.
    QVERIFY(!url.hasFragment());
    QCOMPARE(pathOf(url), path);
    QStringList sent;
    for (const auto &[key, value] : QUrlQuery(url).queryItems())
        sent << key;
    // Comparing the whole list catches an added field such as "cc" as well as a lost one. A
    // subject that is empty still counts, because its key is sent.
    QCOMPARE(sent, keys);
    // Read back by the raw text and by Qt's own reader alike.
    QCOMPARE(url.path(QUrl::FullyDecoded), path);
    const QUrlQuery query(url);
    // A missing field reads like an empty one, so the texts are compared just where the row
    // expects the key.
    if (keys.contains(u"subject")) {
        QCOMPARE(queryValue(url, QStringLiteral("subject")), subject);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    }
    if (keys.contains(u"body")) {
        QCOMPARE(queryValue(url, QStringLiteral("body")), body);
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    }
    // Above 0x20 and below 0x80 leaves out blanks, control characters such as line breaks, and
    // bytes of letters beyond ASCII.
    for (char c : url.toEncoded())
        QVERIFY2(uchar(c) > 0x20 && uchar(c) < 0x80, url.toEncoded().constData());
}

// A phone number made of blanks counts as no number.
void CallBackViewTest::calloutButtonsNeedWhatTheyHandOver_data()
{
    QTest::addColumn<QString>("phoneNo");
    QTest::addColumn<QString>("email");
    QTest::newRow("both") << QStringLiteral("+47 1") << QStringLiteral("a@fjord.example");
    QTest::newRow("no phone") << QString() << QStringLiteral("a@fjord.example");
    QTest::newRow("blank phone") << QStringLiteral("  ") << QStringLiteral("a@fjord.example");
    QTest::newRow("no e-mail") << QStringLiteral("+47 1") << QString();
    QTest::newRow("neither") << QString() << QString();
}

// A button that would hand over an empty number or address is off, so a tap on it never
// seems to start something that cannot happen.
void CallBackViewTest::calloutButtonsNeedWhatTheyHandOver()
{
    QFETCH(QString, phoneNo);
    QFETCH(QString, email);
    f->contact->setPhoneNo(phoneNo);
    f->contact->setEmail(email);
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->empVo());
    CallBackDetails *d = view()->callbackDetail();
    // SMS and call depend on the same number, so one value serves for both buttons.
    const bool phone = !phoneNo.trimmed().isEmpty();
    QCOMPARE(d->smsButton->isEnabled(), phone);
    QCOMPARE(d->callButton->isEnabled(), phone);
    QCOMPARE(d->emailButton->isEnabled(), !email.isEmpty());
    for (QToolButton *button : {d->smsButton, d->callButton, d->emailButton})
        QTest::mouseClick(button, Qt::LeftButton);
    // The count follows from the buttons that are on: number and e-mail give 2 + 1 = 3, the e-mail
    // alone 1, neither 0.
    QCOMPARE(caught->urls.size(), (phone ? 2 : 0) + (email.isEmpty() ? 0 : 1));
    // A disabled button does nothing at all, so no alert comes up either.
    QVERIFY(!MobileAlert::alertPopUp()->isOpen());
}

// The alert names what is missing by the scheme of the address, so each row's expected text comes
// from DeviceHandOver for that scheme.
void CallBackViewTest::aHandOverNothingOnTheDeviceTakesSaysSo_data()
{
    QTest::addColumn<QString>("entry"); // a view-menu entry, or the name of a callout button
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("description"); // of the callback's product
    const QString call = DeviceHandOver::refusal(QStringLiteral("tel"));
    const QString sms = DeviceHandOver::refusal(QStringLiteral("sms"));
    const QString mail = DeviceHandOver::refusal(QStringLiteral("mailto"));
    const QString shortText = QStringLiteral("Fresh & smoked");
    QTest::newRow("menu, SMS") << CallBackView::SMS << sms << shortText;
    QTest::newRow("menu, call") << CallBackView::CALL << call << shortText;
    QTest::newRow("menu, e-mail") << CallBackView::EMAIL << mail << shortText;
    QTest::newRow("callout, SMS") << QStringLiteral("smsButton") << sms << shortText;
    QTest::newRow("callout, call") << QStringLiteral("callButton") << call << shortText;
    QTest::newRow("callout, e-mail") << QStringLiteral("emailButton") << mail << shortText;
    QTest::newRow("menu, help") << CallBackView::HELP << DeviceHandOver::refusal(QStringLiteral("https"))
                                << shortText;
    // Nine bytes a letter once encoded: beyond what a desktop's launcher takes, which is why
    // it fails there, not for want of an application.
    const QString longText = QStringLiteral("\u9bad\u9b5a").repeated(8000);
    QTest::newRow("menu, SMS, too long") << CallBackView::SMS << DeviceHandOver::tooLong() << longText;
    QTest::newRow("menu, e-mail, too long") << CallBackView::EMAIL << DeviceHandOver::tooLong() << longText;
    // The callout's mail button sends the address without a message, so the long description does
    // not count and the usual refusal is shown.
    QTest::newRow("callout, e-mail, no message") << QStringLiteral("emailButton") << mail << longText;
}

// A device without a dialer, messaging, mail application or browser (this offscreen platform
// has none): a tap that opens nothing says so instead of leaving the user waiting.
void CallBackViewTest::aHandOverNothingOnTheDeviceTakesSaysSo()
{
    QFETCH(QString, entry);
    QFETCH(QString, alert);
    QFETCH(QString, description);
    // Without the catcher the hand-over reaches the platform, which is what refuses it here.
    caught.reset();
    // The description is part of the message made for the callback, so this is what makes an
    // address too long.
    f->product->setDescription(description);
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->empVo());
    // The alert is one object reached through a static call, so the pointer taken before the tap
    // is the one that opens after it.
    AlertPopUp *shown = MobileAlert::alertPopUp();
    QVERIFY(!shown->isOpen());
    // The callout's buttons are found by their object names, which end in "Button"; the menu's
    // labels do not.
    if (entry.endsWith(u"Button"))
        QTest::mouseClick(view()->callbackDetail()->findChild<QToolButton *>(entry), Qt::LeftButton);
    else
        QVERIFY(view()->viewMenu()->trigger(entry));
    QTRY_VERIFY(shown->isOpen());
    QCOMPARE(shown->alertMessage(), alert);
    // It is closed because the next row starts by checking that no alert is open.
    shown->closePopUp();
}

// The whole list is compared, so an entry added, dropped or moved shows up here.
void CallBackViewTest::menuEntriesInOrder()
{
    open();
    QCOMPARE(view()->viewMenu()->labels(),
        (QStringList{CallBackView::BACK, CallBackView::REFRESH, CallBackView::HISTORY, CallBackView::HELP,
            CallBackView::FEEDBACK, CallBackView::SMS, CallBackView::CALL, CallBackView::EMAIL}));
    // Feedback without a selection stays here.
    QVERIFY(view()->viewMenu()->trigger(CallBackView::FEEDBACK));
    // Gives a screen pushed by mistake the time to become the active one; view() would then be
    // null.
    f->settle();
    QVERIFY(view());
}

// Chosen with no selection, the entry raises no event; chosen again after a tap, it raises one.
void CallBackViewTest::historyOnlyWithASelection()
{
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    QVERIFY(view()->viewMenu()->trigger(CallBackView::HISTORY));
    QVERIFY(f->sent(VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT).isEmpty());
    tapLine(0);
    QTRY_VERIFY(view()->callBackVo());
    QVERIFY(view()->viewMenu()->trigger(CallBackView::HISTORY));
    const auto history = f->sent(VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT);
    QCOMPARE(history.size(), 1);
    // The id of the callback's contact, not that of the callback, which is 1.
    QCOMPARE(history.first().employeeHistoryID, 3);
}

// A refresh replaces the records under an open callout, which must not change or close until
// another line is tapped.
void CallBackViewTest::refreshKeepsTheCalloutUntilAnotherTap()
{
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isVisible());
    // A tap beside it (the title bar, on the way to the menu) leaves it open.
    QTest::mouseClick(view()->actionBar(), Qt::LeftButton, {}, {view()->actionBar()->width() / 3, 10});
    QVERIFY(view()->callbackDetail()->isOpen());
    QVERIFY(view()->viewMenu()->trigger(CallBackView::REFRESH));
    // One load from opening the screen without a callback, and one from the refresh.
    QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), 2);
    QVERIFY(CallBackView::isBusyVisible());
    // The reload brings other records; the callout keeps the old texts.
    model()->allmyCallBacks()->clear();
    // The new record names an unknown contact and has another id, so a callout that followed the
    // reload would look different.
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(9, 300, 77));
    QVERIFY(view()->callbackDetail()->isVisible());
    QCOMPARE(view()->callbackDetail()->empname->text(), QStringLiteral("Åse Ødegård"));
}

// Leaves the screen in two ways, back to the home screen and out to the login, each time with the
// callout open.
void CallBackViewTest::backAndLogoutCloseTheCallout()
{
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isOpen());
    // The callout may be deleted with the screen or just closed. The guarded pointer turns null in
    // the first case, so both can be checked without touching a deleted object.
    QPointer<CallBackDetails> details = view()->callbackDetail();
    QVERIFY(view()->viewMenu()->trigger(CallBackView::BACK));
    f->settle();
    QVERIFY(qobject_cast<VelquorHome *>(f->active()));
    QVERIFY(!details || !details->isOpen());

    // The back step ended at the home screen, so the screen is opened a second time from there.
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isOpen());
    details = view()->callbackDetail();
    QTest::mouseClick(f->find<QPushButton>(QStringLiteral("logoutButton")), Qt::LeftButton);
    f->settle();
    QVERIFY(qobject_cast<Login *>(f->active()));
    QVERIFY(!details || !details->isOpen());
}

// The product shown has to be that of the line selected now, also when the product callout was
// already used for another line.
void CallBackViewTest::productButtonShowsTheProductOfTheSelection()
{
    auto other = records::product(12, QStringLiteral("Cod"));
    model()->allGroupProducts()->append(other);
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    // The same contact as in the first callback but the product 12, so the product alone differs.
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(2, 60, 3, 12));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isVisible());
    CallBackDetails *d = view()->callbackDetail();
    QTest::mouseClick(d->productButton, Qt::LeftButton);
    // The product callout is made when it is needed, so the pointer may still be null while the
    // test waits.
    QTRY_VERIFY(d->productDetails && d->productDetails->isOpen());
    QCOMPARE(d->productDetails->view()->productName->text(), QStringLiteral("Salmon?"));
    QCOMPARE(d->productDetails->view()->pricePerUnit->text(), QStringLiteral("12.5"));
    d->productDetails->closePopUp();
    tapLine(1);
    QTRY_COMPARE(d->productName->text(), QStringLiteral("Cod"));
    QTest::mouseClick(d->productButton, Qt::LeftButton);
    QTRY_VERIFY(d->productDetails && d->productDetails->isOpen());
    QCOMPARE(d->productDetails->view()->productName->text(), QStringLiteral("Cod"));
}

// Collects guarded pointers to everything a visit creates and expects each to become null. Three
// rounds show that nothing stays behind from one visit to the next.
void CallBackViewTest::aScreenLeftTakesItsLinesAndCalloutWithIt()
{
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    // Each round adds seven: lines, selection, delegate, callout and screen, and then the lines
    // and the selection made for the replaced list.
    QList<QPointer<QObject>> left;
    for (int round = 0; round < 3; ++round) {
        open();
        tapLine(0);
        QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isOpen());
        // A QListView deletes neither the model nor the selection model it is given when another
        // is set, so the screen has to see to both.
        left << QPointer<QObject>(list()->model()) << QPointer<QObject>(list()->selectionModel())
             << QPointer<QObject>(list()->itemDelegate()) << QPointer<QObject>(view()->callbackDetail())
             << QPointer<QObject>(view());
        // A reload refills the list in place and a replaced list gets new lines: the old go.
        auto *replacement = new CallBackVoList;
        replacement->append(CallBackScreenFixture::due(2, 60));
        QPointer<QObject> oldLines(list()->model());
        QPointer<QObject> oldSelection(list()->selectionModel());
        model()->setAllmyCallBacks(replacement);
        // The old lines must go while the screen is still open, not just when it is left.
        QTRY_VERIFY(!oldLines && !oldSelection);
        left << QPointer<QObject>(list()->model()) << QPointer<QObject>(list()->selectionModel());
        QVERIFY(view()->viewMenu()->trigger(CallBackView::BACK));
        f->settle();
        QVERIFY(qobject_cast<VelquorHome *>(f->active()));
    }
    // The index in the failure message tells which object stayed: 12 is round 12 / 7 = 1, counted
    // from 0, and item 12 % 7 = 5, the lines of the replaced list.
    for (int i = 0; i < left.size(); ++i)
        QTRY_VERIFY2(!left[i], qPrintable(QString::number(i)));
}

void CallBackViewTest::everyTapTargetIsFingerSized()
{
    model()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
    open();
    tapLine(0);
    QTRY_VERIFY(view()->callbackDetail() && view()->callbackDetail()->isVisible());
    // The names of the targets that are too small are joined into one text, so a failure lists
    // them all at once.
    QCOMPARE(TapTargets::tooSmall(f->app->window()).join(QStringLiteral(", ")), QString());
    QCOMPARE(TapTargets::tooSmall(view()->callbackDetail()).join(QStringLiteral(", ")), QString());
    // A line of the list is painted and is no widget of its own, so its height is measured here:
    // at least 44 pixels.
    QVERIFY(list()->visualRect(list()->model()->index(0, 0)).height() >= 44);
}

// Supplies main() with an application object. The moc output is included below because the class
// with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(CallBackViewTest)
#include "tst_callbackview.moc"
