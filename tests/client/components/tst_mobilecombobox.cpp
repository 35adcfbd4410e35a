/*
 * Drives a MobileComboBox and its pop-up list with mouse, touch, focus and key events, then
 * compares the box's text, the chosen item, the marked row and the announced event. init() builds
 * a window with a container, the box under test, a second field to take the focus and a list of
 * three strings; cleanup() deletes it all, so no test sees another's choice. Picks go through
 * pick() and clickRow(), which tap the input box and a list row as a user would, while
 * setSelectedItem() stands for a choice the form makes. The container records the combo events
 * that reach it, which shows whether an event bubbled.
 */
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "components/mobile/events/MobileComboEvent.h"
#include "components/mobile/skins/ComoboxSkin.h"
#include "model/RecordListModel.h"
#include "model/StringListModel.h"
#include "toolkit/StringValidator.h"
#include "vo/CompanyVo.h"

#include <QGraphicsOpacityEffect>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

using CompanyVoList = RecordListModel<CompanyVo>;

namespace {
// A form area that records every combo event reaching it.
class Container : public QWidget
{
public:
    // Event names in order of arrival. Tests compare the whole list, so an event arriving twice
    // fails as surely as one that never comes.
    QStringList seen;

protected:
    // Only listens: the event still goes on to QWidget, so the container behaves like a plain
    // widget.
    bool event(QEvent *event) override
    {
        // The cast below is valid only behind this check of the event's type.
        if (event->type() == MobileComboEvent::eventKind())
            seen << static_cast<MobileComboEvent *>(event)->eventType();
        return QWidget::event(event);
    }
};

// Makes a record with only its name set; the other fields keep their defaults.
std::shared_ptr<CompanyVo> company(const QString &name)
{
    auto record = std::make_shared<CompanyVo>();
    record->setCompanyName(name);
    return record;
}
} // namespace

// Qt Test runs init() and cleanup() around every test function and around every data row, so a row
// may change the box freely without affecting the next one.
class TestMobileComboBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Owns everything below through Qt parenthood. The pointer members are valid only between
        // init() and cleanup().
        window = new QWidget;
        window->resize(800, 480);
        container = new Container;
        container->setParent(window);
        // The container fills the window from its corner, so a position in one is the same
        // position in the other.
        container->setGeometry(0, 0, 800, 480);
        combo = new MobileComboBox(container);
        // The box ends at y = 50 + 48 = 98, the top edge expected of a list that hangs below it.
        combo->setGeometry(100, 50, 300, 48);
        other = new QLineEdit(container);
        other->setGeometry(500, 50, 200, 48);
        outcomes = new StringListModel({"Call Rescheduled", "No Answer", "Request Meeting"}, window);
        combo->setDataProvider(outcomes);
        window->show();
        // Clicks and focus changes need a window that is on screen. If this check fails, Qt Test
        // skips the test function.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // Takes the container, box, second field and outcomes along. Models that a test keeps on its
    // stack are gone before this runs, so there the box outlives its list.
    void cleanup() { delete window; }

    // The expected rectangle follows from the box: left 100 and width 300 are its own, top is 50 +
    // 48 = 98, and the height is 200.
    void listHangsBelowTheBoxAtItsWidth()
    {
        QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
        MobileComboPopUp *popUp = combo->displayComboPopup();
        QVERIFY(popUp->isOpen());
        QVERIFY(!popUp->isModal());
        QCOMPARE(popUp->mobileComboRef(), combo);
        QCOMPARE(popUp->geometry(), QRect(100, 98, 300, 200));
        QCOMPARE(popUp->displayList()->model(), outcomes); // the same list, not a copy
        // Appended to the test's own model while the list is open. The three strings become four
        // rows in the view because both use one model.
        outcomes->append(QStringLiteral("Not Interested"));
        QCOMPARE(popUp->displayList()->model()->rowCount(), 4);
        // A second tap while open opens it again, in place.
        QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
        QVERIFY(popUp->isOpen());
        QCOMPARE(popUp->geometry(), QRect(100, 98, 300, 200));
    }

    // Near a form's bottom the list opens above its box rather than over it.
    void listKeepsItsBoxInSight_data()
    {
        // Each row gives the window's height, the top of the 48 high box and the rectangle
        // expected of the 200 high list.
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("boxTop");
        QTest::addColumn<QRect>("list");
        QTest::newRow("room below") << 480 << 50 << QRect(100, 98, 300, 200);
        // The exact limit: the box ends at 232 + 48 = 280 and 280 + 200 = 480, the window's
        // height, so the list still opens below.
        QTest::newRow("just room below") << 480 << 232 << QRect(100, 280, 300, 200);
        // The box ends at 448, which leaves 32 below it. The list moves above instead, from 400 -
        // 200 = 200 down to the box's top.
        QTest::newRow("no room below") << 480 << 400 << QRect(100, 200, 300, 200);
        // 180 above the box and 172 below it: the list keeps within the window.
        QTest::newRow("room on neither side") << 400 << 180 << QRect(100, 200, 300, 200);
    }
    void listKeepsItsBoxInSight()
    {
        QFETCH(int, windowHeight);
        QFETCH(int, boxTop);
        QFETCH(QRect, list);
        // The box is placed before the tap, since the tests expect the list's place to follow from
        // where the box is when it opens.
        window->resize(800, windowHeight);
        combo->move(100, boxTop);
        QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
        MobileComboPopUp *popUp = combo->displayComboPopup();
        QVERIFY(popUp->isOpen());
        // Polled, because a resize can come through from the window system later than the call
        // that asked for it.
        QTRY_COMPARE(popUp->geometry(), list);
    }

    // The list keeps its height of 200 without any rows, and losing the focus does not close it
    // while there is no choice to confirm.
    void emptyListOpensAndStaysOpenOnFocusLoss()
    {
        StringListModel empty;
        combo->setDataProvider(&empty);
        combo->displayDropDown();
        MobileComboPopUp *popUp = combo->displayComboPopup();
        QCOMPARE(popUp->height(), 200);
        QCOMPARE(popUp->displayList()->model()->rowCount(), 0);
        other->setFocus();
        // The focus has already moved in the line before; the click adds a tap elsewhere, and
        // neither may close the list.
        QTest::mouseClick(other, Qt::LeftButton);
        QVERIFY(popUp->isOpen()); // nothing selected: it waits for a pick
    }

    // Fixes the order of a pick: the event goes out while the list is open and the box still has
    // its old text, then the box changes, then the list closes.
    void pickIsAnnouncedBeforeTheBoxChangesAndTheListCloses()
    {
        MobileComboBox contacts(container);
        QStringList order;
        // -1 is a real value here, meaning no earlier choice, so -2 marks a handler that never
        // ran.
        int oldIndex = -2;
        int newIndex = -2;
        // A failing check in this handler returns from the handler only; the test runs on but is
        // marked as failed.
        connect(combo, &MobileComboBox::mobileComboChangeEvent, this, [&](MobileComboEvent *event) {
            QVERIFY(event->bubbles());
            QVERIFY(!event->cancelable());
            QCOMPARE(event->eventType(), MobileComboEvent::MobileComboChangeEvent);
            oldIndex = event->oldIndex;
            newIndex = event->newIndex;
            // The state is written down at the moment of the event. Reading it after the pick
            // would show only the final text and a closed list.
            order << QStringLiteral("listener: %1, open %2, box '%3'")
                         .arg(event->selectedItem.toString())
                         .arg(combo->displayComboPopup()->isOpen())
                         .arg(combo->inputBox()->text());
            // A dependent picker is refilled before the list closes.
            contacts.setDataProvider(new StringListModel({event->selectedItem.toString()}, &contacts));
        });
        // Reads the second box's list, which the handler above has filled by then; this works only
        // because the event comes before the closing.
        connect(combo->displayComboPopup(), &PopUp::closed, this, [&] {
            order << QStringLiteral("closed, box '%1', contacts %2")
                         .arg(combo->inputBox()->text())
                         .arg(contacts.dataProvider()->rowCount());
        });

        pick(2);
        // For the first pick of row 2 the box is still empty in the first entry and filled in the
        // second, and the second box already has its one row.
        QCOMPARE(order,
            QStringList(
                {"listener: Request Meeting, open 1, box ''", "closed, box 'Request Meeting', contacts 1"}));
        QCOMPARE(container->seen, QStringList({"mobileComboChangeEvent"})); // it bubbled
        // Nothing was chosen before the first pick, so the old index is -1. The next pick must
        // report this one's row, 2, as its old index.
        QCOMPARE(oldIndex, -1);
        QCOMPARE(newIndex, 2);
        QCOMPARE(combo->selectedItem(), QVariant(QStringLiteral("Request Meeting")));
        QVERIFY(!combo->displayComboPopup()->isVisible());

        pick(0);
        QCOMPARE(oldIndex, 2);
        QCOMPARE(newIndex, 0);
        QCOMPARE(combo->inputBox()->text(), QStringLiteral("Call Rescheduled"));
    }

    void aFingerPicksLikeAMouse()
    {
        // On a touch device the window takes the touch; where the finger is decides.
        window->setAttribute(Qt::WA_AcceptTouchEvents);
        // A mouse pick first, so the touch pick has an old index to report: the event must say 1
        // to 2.
        pick(1);
        int oldIndex = -2;
        int newIndex = -2;
        connect(combo, &MobileComboBox::mobileComboChangeEvent, this, [&](MobileComboEvent *event) {
            oldIndex = event->oldIndex;
            newIndex = event->newIndex;
        });
        touch(combo->inputBox());
        QVERIFY(combo->displayComboPopup()->isOpen());
        QListView *list = combo->displayComboPopup()->displayList();
        // visualRect() gives the row's place in the viewport's coordinates, which is why the
        // viewport is the target and not the list.
        touch(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
        QCOMPARE(oldIndex, 1);
        QCOMPARE(newIndex, 2);
        QVERIFY(!combo->displayComboPopup()->isOpen());
        QCOMPARE(combo->inputBox()->text(), QStringLiteral("Request Meeting"));
    }

    // A tap on the row picked before is no new pick: no event goes out and the list stays open.
    // Losing the focus then closes it and confirms the choice.
    void tappingTheChosenItemWaitsForFocusToLeave()
    {
        pick(1);
        // Set up after the first pick, so it counts only what the second tap causes.
        QSignalSpy picks(combo, &MobileComboBox::mobileComboChangeEvent);
        combo->displayDropDown();
        QListView *list = combo->displayComboPopup()->displayList();
        QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), 1); // the list marks the choice
        clickRow(1);
        QCOMPARE(picks.count(), 0);
        QVERIFY(combo->displayComboPopup()->isOpen());
        // With the text emptied here, the last check shows that closing writes the choice's label
        // back, not merely that the text was left alone.
        combo->inputBox()->setText(QString()); // whatever the box showed meanwhile
        other->setFocus();
        QVERIFY(!combo->displayComboPopup()->isOpen());
        QCOMPARE(combo->inputBox()->text(), QStringLiteral("No Answer"));
    }

    void aChoiceTheFormMadeIsPickedByATap()
    {
        // Shown and marked, but not picked in the list: a tap on it is the user's pick, the
        // first one only.
        combo->setSelectedItem(combo->itemAt(1));
        // Created after the form's choice, so the count covers the taps alone.
        QSignalSpy picks(combo, &MobileComboBox::mobileComboChangeEvent);
        combo->displayDropDown();
        QCOMPARE(
            combo->displayComboPopup()->displayList()->selectionModel()->selectedRows().value(0).row(), 1);
        clickRow(1);
        QCOMPARE(picks.count(), 1);
        QVERIFY(!combo->displayComboPopup()->isOpen());
        combo->displayDropDown();
        clickRow(1);
        // The first tap made this row a pick of the user's, so the second tap announces nothing
        // and leaves the list open.
        QCOMPARE(picks.count(), 1);
        QVERIFY(combo->displayComboPopup()->isOpen());
    }

    // An empty QVariant clears the choice: the text goes, no row is marked, and the row picked
    // earlier no longer counts as picked.
    void listFollowsAChoiceTheFormMade()
    {
        pick(1);
        combo->setSelectedItem(QVariant()); // the form resets the field
        QCOMPARE(combo->inputBox()->text(), QString());
        combo->displayDropDown();
        QVERIFY(combo->displayComboPopup()->displayList()->selectionModel()->selectedRows().isEmpty());
        other->setFocus();
        QVERIFY(combo->displayComboPopup()->isOpen()); // no choice to confirm
        // The spy starts after the reset. Row 1 was picked before it, yet this tap must count once
        // more.
        QSignalSpy picks(combo, &MobileComboBox::mobileComboChangeEvent);
        clickRow(1); // the earlier choice can be picked again
        QCOMPARE(picks.count(), 1);
        QCOMPARE(combo->inputBox()->text(), QStringLiteral("No Answer"));
    }

    void boxShowsTheLabelOfTheChoice_data()
    {
        // The choice column holds a word that the test turns into an item: a string, a record of
        // the list, a record outside it, or none.
        QTest::addColumn<QString>("labelField");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("shown");
        QTest::newRow("string without label field") << ""
                                                    << "string"
                                                    << "Asia";
        QTest::newRow("record by its field") << "companyName"
                                             << "record"
                                             << "Orvendal Ltd";
        // A record without a label field leaves the box empty, while a label field that yields no
        // text, as in the next two cases, shows the record's class name.
        QTest::newRow("record without label field") << ""
                                                    << "record"
                                                    << "";
        QTest::newRow("record lacking the field") << "industry"
                                                  << "record"
                                                  << "CompanyVo";
        QTest::newRow("record whose field holds nothing") << "companyName"
                                                          << "unnamed"
                                                          << "CompanyVo";
        // The choice need not be in the list: its label is read from the record itself.
        QTest::newRow("record not in the list") << "companyName"
                                                << "stranger"
                                                << "Somewhere Else";
        QTest::newRow("none") << "companyName"
                              << "none"
                              << "";
    }
    void boxShowsTheLabelOfTheChoice()
    {
        QFETCH(QString, labelField);
        QFETCH(QString, choice);
        CompanyVoList companies;
        companies.append(company(QStringLiteral("Orvendal Ltd")));
        // The second record has no name; the "unnamed" case chooses it.
        companies.append(std::make_shared<CompanyVo>());
        // The box is handed a bare pointer, which shares no ownership, so this local keeps the
        // record alive for the whole test.
        const auto stranger = company(QStringLiteral("Somewhere Else"));
        combo->setDataProvider(&companies);
        combo->setLabelField(labelField);
        // Gives the box an earlier choice, so the cases that expect an empty text test a change
        // and not the state the box started in.
        combo->setSelectedItem(QStringLiteral("placeholder"));
        if (choice == "string")
            combo->setSelectedItem(QStringLiteral("Asia"));
        else if (choice == "record")
            combo->setSelectedItem(companies.at(0).get());
        else if (choice == "unnamed")
            combo->setSelectedItem(companies.at(1).get());
        else if (choice == "stranger")
            combo->setSelectedItem(stranger.get());
        else
            combo->setSelectedItem(QVariant());
        QTEST(combo->inputBox()->text(), "shown");
        // Compares pointers: the box must hand back the very record of the list, not an equal one.
        if (choice == "record")
            QCOMPARE(combo->selectedRecord<CompanyVo>(), companies.at(0).get());
    }

    void recordsArePickedAsRecords()
    {
        CompanyVoList companies;
        companies.append(company(QStringLiteral("Orvendal Ltd")));
        companies.append(company(QStringLiteral("Brightwater")));
        combo->setDataProvider(&companies);
        pick(1);
        QCOMPARE(combo->selectedRecord<CompanyVo>(), companies.at(1).get());
        // The record is chosen even though the box shows nothing, so an empty text does not mean
        // an empty choice.
        QCOMPARE(combo->inputBox()->text(), QString()); // no label field: an empty box
        // Setting the label field after the pick relabels the current choice at once, without
        // another pick.
        combo->setLabelField(QStringLiteral("companyName"));
        QCOMPARE(combo->inputBox()->text(), QStringLiteral("Brightwater"));
        QCOMPARE(combo->displayComboPopup()->displayList()->visualRect(companies.index(0)).isValid(), true);
    }

    // validate() marks the box itself through its "invalid" property. The pick takes the mark away
    // without another call of validate(), and clearing the choice makes the next validation fail
    // again.
    void validatorMarksTheBoxUntilAPick()
    {
        CompanyVoList companies;
        companies.append(company(QStringLiteral("Orvendal Ltd")));
        combo->setDataProvider(&companies);
        StringValidator required;
        // The validator is given the box as its source and no property name.
        required.setSource(combo);
        QVERIFY(!required.validate());
        QVERIFY(combo->property("invalid").toBool());
        pick(0);
        QVERIFY(!combo->property("invalid").toBool());
        combo->setSelectedItem(QVariant());
        QVERIFY(!required.validate());
    }

    void replacedListShowsAtTheNextOpening()
    {
        // Leaves a choice from the old list behind, to show that its row 0 is not marked in the
        // new one.
        pick(0);
        StringListModel roles({"ADMIN", "MANAGER", "TEAM MEMBER"});
        combo->setDataProvider(&roles);
        combo->displayDropDown();
        QListView *list = combo->displayComboPopup()->displayList();
        QCOMPARE(list->model(), &roles);
        QVERIFY(list->selectionModel()->selectedRows().isEmpty());
        clickRow(2);
        QCOMPARE(combo->selectedItem(), QVariant(QStringLiteral("TEAM MEMBER")));
    }

    void aListLoadedAgainWhileOpen_data()
    {
        QTest::addColumn<QString>("reload");
        // One value serves for three checks: the box's text, the chosen record's name and the
        // label of the marked row.
        QTest::addColumn<QString>("shown"); // the box, and the choice's name; empty: none
        // The list holds a Brightwater again afterwards, but as another object. The choice goes by
        // the record and not by its name, so it is dropped.
        QTest::newRow("the choice comes back as a new record") << "new records"
                                                               << "";
        // Brightwater moves from row 1 to row 2, and the mark has to move with it; a remembered
        // row number would name Orvendal Ltd.
        QTest::newRow("a record added above the choice") << "insert above"
                                                         << "Brightwater";
        QTest::newRow("another record removed") << "remove other"
                                                << "Brightwater";
        QTest::newRow("the list emptied") << "clear"
                                          << "";
    }
    // A company list loaded again (after a save elsewhere, a sign-in's late load) while the
    // user has its list open: what is marked and what the box says still name one record, and
    // a tap picks the record under the finger.
    void aListLoadedAgainWhileOpen()
    {
        QFETCH(QString, reload);
        QFETCH(QString, shown);
        CompanyVoList companies;
        companies.setRecords({company(QStringLiteral("Orvendal Ltd")), company(QStringLiteral("Brightwater")),
            company(QStringLiteral("Caldera"))});
        combo->setDataProvider(&companies);
        combo->setLabelField(QStringLiteral("companyName"));
        combo->setSelectedItem(combo->itemAt(1));
        // Opened before the reload, since the test is about a list that changes while it is on
        // show.
        combo->displayDropDown();
        QListView *list = combo->displayComboPopup()->displayList();

        // The choice is row 1 of three. The insertion shifts it to row 2, removing row 2 leaves it
        // at row 1, and the other two reloads take it out of the list.
        if (reload == QLatin1String("new records"))
            companies.setRecords(
                {company(QStringLiteral("Orvendal Ltd")), company(QStringLiteral("Brightwater"))});
        else if (reload == QLatin1String("insert above"))
            companies.insert(0, company(QStringLiteral("Aster")));
        else if (reload == QLatin1String("remove other"))
            companies.removeAt(2);
        else
            companies.clear();

        QCOMPARE(combo->inputBox()->text(), shown);
        const auto *chosen = combo->selectedRecord<CompanyVo>();
        QCOMPARE(chosen ? chosen->companyName() : QString(), shown);
        const QModelIndexList marked = list->selectionModel()->selectedRows();
        // Turns the marked row back into a label through the current list, so a mark left on the
        // wrong row shows up as a wrong name.
        QCOMPARE(marked.isEmpty() ? QString() : combo->itemLabel(combo->itemAt(marked.first().row())), shown);
        other->setFocus();
        // Losing the focus closes the list only when there is a choice to confirm; with an empty
        // expected name it stays open.
        QCOMPARE(combo->displayComboPopup()->isOpen(), shown.isEmpty());
        QCOMPARE(combo->inputBox()->text(), shown);
        // An emptied list has no row 0, and clickRow() would fail on its invalid rectangle.
        if (companies.rowCount() == 0)
            return;
        QSignalSpy picks(combo, &MobileComboBox::mobileComboChangeEvent);
        // Needed where the choice survived, because the focus change has closed the list there.
        combo->displayDropDown();
        // Row 0 is not the current choice in these cases: it is Aster after the insertion and
        // Orvendal Ltd otherwise. The tap therefore counts as a new pick.
        clickRow(0);
        QCOMPARE(picks.count(), 1);
        QCOMPARE(combo->selectedRecord<CompanyVo>(), companies.at(0).get());
        QCOMPARE(combo->inputBox()->text(), companies.at(0)->companyName());
    }

    void typedTextChangesNothing()
    {
        pick(1);
        QLineEdit *display = combo->inputBox()->textDisplay();
        // The keys go to the box as a user's would; the line after next sets the field's text
        // directly. Neither way may change the choice.
        QTest::keyClicks(combo->inputBox(), QStringLiteral("Req"));
        QCOMPARE(display->text(), QStringLiteral("No Answer"));
        display->setText(QStringLiteral("Req"));
        QCOMPARE(combo->selectedItem(), QVariant(QStringLiteral("No Answer")));
        combo->displayDropDown();
        // All three strings are still there: the text in the box does not filter the list.
        QCOMPARE(combo->displayComboPopup()->displayList()->model()->rowCount(), 3);
        // The on-screen keyboard is refused whenever the box would raise it, even after a
        // change of the field's settings turned input-method text back on.
        combo->displayComboPopup()->closePopUp();
        display->setReadOnly(false);
        combo->inputBox()->setAttribute(Qt::WA_InputMethodEnabled, true);
        QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
        // The click has to switch the attribute off again, since the lines before it switched it
        // on.
        QVERIFY(!combo->inputBox()->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!combo->inputBox()->inputMethodQuery(Qt::ImEnabled).toBool());
        QVERIFY(!QGuiApplication::inputMethod()->isVisible());
    }

    void arrowTapAnnouncesItselfAndOpensTheList()
    {
        QSignalSpy arrow(combo->inputBox(), &ComoboxSkin::listDisplayEvent);
        QLabel *image = combo->inputBox()->arrowImage();
        // The click is sent to the box at the arrow's place, not to the image, so the box has to
        // work out what was hit.
        QTest::mouseClick(combo->inputBox(), Qt::LeftButton, {}, image->geometry().center());
        QCOMPARE(arrow.count(), 1);
        QVERIFY(combo->displayComboPopup()->isOpen());
        QVERIFY(container->seen.isEmpty()); // it does not bubble
    }

    // A state's name joins two facts: enabled or not, and the suffix "WithPrompt" when a prompt is
    // set and nothing is chosen.
    void skinStates_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("state");
        QTest::newRow("normal") << true << ""
                                << ""
                                << "normal";
        QTest::newRow("prompt in the empty box") << true << "Select outcome"
                                                 << ""
                                                 << "normalWithPrompt";
        QTest::newRow("prompt gives way to a choice") << true << "Select outcome"
                                                      << "No Answer"
                                                      << "normal";
        QTest::newRow("disabled") << false << ""
                                  << "No Answer"
                                  << "disabled";
        QTest::newRow("disabled with prompt") << false << "Select outcome"
                                              << ""
                                              << "disabledWithPrompt";
    }
    void skinStates()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, prompt);
        QFETCH(QString, choice);
        QFETCH(QString, state);
        combo->setPrompt(prompt);
        // An empty choice column means that nothing is chosen, which differs from choosing an
        // empty string.
        if (!choice.isEmpty())
            combo->setSelectedItem(choice);
        combo->setEnabled(enabled);
        ComoboxSkin *skin = combo->inputBox();
        QCOMPARE(skin->currentState(), state);
        const bool withPrompt = state.endsWith(QStringLiteral("WithPrompt"));
        // The prompt's label exists only while the prompt shows; otherwise promptDisplay() is
        // null, so its text is read only behind the check below.
        QCOMPARE(skin->promptDisplay() != nullptr, withPrompt);
        if (withPrompt) {
            QCOMPARE(skin->promptDisplay()->text(), prompt);
            // Drawn above the text: later among the box's children.
            const QObjectList children = skin->children();
            QVERIFY(children.indexOf(skin->promptDisplay()) > children.indexOf(skin->textDisplay()));
        }
        // The cast gives null when there is no effect, which is what an enabled box must have.
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(skin->graphicsEffect());
        QCOMPARE(effect != nullptr, !enabled);
        if (effect)
            QCOMPARE(effect->opacity(), 0.5);
        // Checks behaviour as well as looks: a tap on a disabled box must not open the list.
        if (!enabled) {
            QTest::mouseClick(skin, Qt::LeftButton);
            QVERIFY(!combo->displayComboPopup()->isOpen());
        }
    }

    void borderAndPaddingStyles()
    {
        ComoboxSkin *skin = combo->inputBox();
        // Set before the checks, because promptDisplay() is null without a prompt.
        combo->setPrompt(QStringLiteral("Pick one"));
        skin->setStyle(QStringLiteral("borderColor"), QColor(Qt::red));
        // A visible border takes one pixel on each side: a 300x48 skin leaves 298x46 at 1,1 for
        // the text and the prompt.
        const QRect inset = skin->rect().adjusted(1, 1, -1, -1);
        QCOMPARE(skin->textDisplay()->geometry(), inset);
        QCOMPARE(skin->promptDisplay()->geometry(), inset);
        // By default the text stops short of the drop arrow.
        QVERIFY(skin->textDisplay()->textMargins().right() >= skin->arrowImage()->width());
        // Halfway down the left edge, column 0 belongs to the border alone, so its colour shows
        // whether the border is drawn.
        QCOMPARE(skin->grab().toImage().pixelColor(0, skin->height() / 2), QColor(Qt::red));

        // The border's style takes effect at once, so the geometry is compared directly; the
        // padding further down is polled for.
        skin->setStyle(QStringLiteral("borderVisible"), false);
        QCOMPARE(skin->textDisplay()->geometry(), skin->rect());
        QCOMPARE(skin->promptDisplay()->geometry(), skin->rect());
        QVERIFY(skin->grab().toImage().pixelColor(0, skin->height() / 2) != QColor(Qt::red));

        skin->setStyle(QStringLiteral("paddingLeft"), 20);
        QVERIFY(skin->textDisplay()->textMargins().left() != 20); // applied in the next pass
        QTRY_COMPARE(skin->textDisplay()->textMargins().left(), 20);
        QCOMPARE(skin->promptDisplay()->contentsMargins().left(), 20);
    }

private:
    // Taps with a finger at a point of the target. A null point, the default, stands for its
    // centre, and (0, 0) counts as null.
    void touch(QWidget *target, QPoint at = {})
    {
        if (at.isNull())
            at = target->rect().center();
        // The touch is sent to the window, so the point is converted from the target's coordinates
        // to the window's.
        const QPoint inWindow = target->mapTo(window, at);
        // The temporary object sends its touch at the end of its statement, so press and release
        // arrive as two separate events.
        QTest::touchEvent(window, touchScreen).press(0, inWindow);
        QTest::touchEvent(window, touchScreen).release(0, inWindow);
    }
    // Taps the middle of a row. The list must be open and laid out, or the rectangle is invalid; a
    // failed check then leaves this helper only, and the calling test goes on.
    void clickRow(int row)
    {
        QListView *list = combo->displayComboPopup()->displayList();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QVERIFY(rect.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Picks as a user does: tap the box, tap the row. It requires the list to close, so it does
    // not suit a row already picked, whose tap leaves the list open.
    void pick(int row)
    {
        QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
        QVERIFY(combo->displayComboPopup()->isOpen());
        clickRow(row);
        QVERIFY(!combo->displayComboPopup()->isOpen());
    }

    // One device made with the test object and shared by its tests, unlike the widgets below,
    // which init() makes anew.
    QPointingDevice *touchScreen = QTest::createTouchDevice();
    QWidget *window = nullptr;
    Container *container = nullptr;
    MobileComboBox *combo = nullptr;
    QLineEdit *other = nullptr;
    StringListModel *outcomes = nullptr;
};

QTEST_MAIN(TestMobileComboBox)
#include "tst_mobilecombobox.moc"
