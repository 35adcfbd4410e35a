// The callback forms at the sizes of the devices the team carries: every field, the date
// spinner's buttons and the save button lie within the screen's width, so nothing needs a
// sideways scroll (a form taller than the screen scrolls up and down), and the spinner
// still answers a tap.
#include "CallBackScreenFixture.h"

#include "Constants.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "model/ScreenState.h"
#include "support/ComboPicking.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/EditCallBack.h"

#include <QListView>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

class CallBackFormsFitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CallBackScreenFixture> f;

    void open(const QString &form)
    {
        ViewNavigator *stack = f->navigator();
        if (form == u"AddCallBack")
            stack->pushView<AddCallBack>(QVariant::fromValue(Constants::NEW_CALL_BACK));
        else if (form == u"EditCallBack")
            stack->pushView<EditCallBack>(QVariant::fromValue(CallBackScreenFixture::due(7, 60)));
        else if (form == u"CallBackFeedback")
            stack->pushView<CallBackFeedback>(QVariant::fromValue(CallBackScreenFixture::due(8, 60)));
        f->settle();
        QCOMPARE(QString::fromLatin1(f->active()->metaObject()->className()), form);
        if (form == u"CallBackFeedback") {
            // The date row is only in the form once an outcome asks for another call.
            // Picked in its open list; how a tap picks is the combo's own test.
            auto *outcome = f->find<MobileComboBox>(u"actionComb"_qs);
            QTest::mouseClick(outcome->inputBox(), Qt::LeftButton);
            QListView *list = outcome->displayComboPopup()->displayList();
            QTRY_VERIFY(list->isVisible());
            list->selectionModel()->select(
                list->model()->index(
                    int(ComboPicking::labelsOf(outcome).indexOf(Constants::ACTION_REQUEST_CALL_BACK)), 0),
                QItemSelectionModel::ClearAndSelect);
            QTRY_VERIFY(f->find(u"callBackDate"_qs)->isVisible());
        }
    }

    // Within each of its parents up to the screen, which holds it across its whole width:
    // neither cut off by a parent nor pushed past the screen's right edge.
    bool across(QWidget *widget) const
    {
        QWidget *screen = f->active();
        for (QWidget *w = widget; w != screen; w = w->parentWidget()) {
            // The scrolling page may be taller than its viewport, never wider.
            const QRect inside = qobject_cast<QScrollArea *>(w->parentWidget()->parentWidget())
                ? QRect(0, w->y(), w->parentWidget()->width(), w->height())
                : w->parentWidget()->rect();
            if (!inside.contains(w->geometry()))
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<CallBackScreenFixture>();
        AddCallBack::isBusyVisible() = false;
        CallBackFeedback::isBusyVisible() = false;
        ScreenState::awaitingReply(u"EditCallBack") = false;
        ScreenState::awaitingReply(u"CallBackFeedback") = false;
    }
    void cleanup() { f.reset(); }

    void formFitsTheScreenAndItsDateAnswers_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("compact");
        const QList<std::tuple<const char *, QString, QString>> forms{
            {"add", u"AddCallBack"_qs, u"saveBtn"_qs},
            {"assign", u"EditCallBack"_qs, u"saveBtn"_qs},
            {"feedback", u"CallBackFeedback"_qs, u"svBtn"_qs},
        };
        // A phone or a tablet held upright puts the time under the date; a tablet on its side
        // keeps them on one line.
        const QList<std::tuple<const char *, QSize, bool>> sizes{
            {"phone upright", QSize(360, 640), true},
            {"tall phone upright", QSize(412, 915), true},
            {"tablet upright", QSize(800, 1280), true},
            {"tablet", QSize(1280, 800), false},
        };
        for (const auto &[formRow, form, save] : forms) {
            for (const auto &[sizeRow, size, compact] : sizes)
                QTest::addRow("%s, %s", formRow, sizeRow) << form << save << size << compact;
        }
    }
    void formFitsTheScreenAndItsDateAnswers()
    {
        QFETCH(QString, form);
        QFETCH(QString, save);
        QFETCH(QSize, window);
        QFETCH(bool, compact);
        f->app->window()->resize(window);
        open(form);
        QTRY_COMPARE(f->active()->width(), window.width());
        auto *spinner = f->find<DateSpinner>(u"callBackDate"_qs);
        QTRY_COMPARE(spinner->isCompact(), compact);

        for (FormRow *row : f->active()->findChild<Form *>()->rows()) {
            if (row->isVisible())
                QTRY_VERIFY2(across(row->field()), qPrintable(row->field()->objectName()));
        }
        QList<QWidget *> buttons{f->find(save)};
        for (QToolButton *button : spinner->findChildren<QToolButton *>()) {
            if (button->isVisible())
                buttons << button;
        }
        for (QWidget *button : buttons) {
            const QString name = button->objectName();
            QTRY_VERIFY2(across(button), qPrintable(name));
            // Still a finger's width and height; a button with words keeps them whole.
            QVERIFY2(button->width() >= 40 && button->height() >= 40, qPrintable(name));
            if (name.endsWith(u"Up") || name.endsWith(u"Down"))
                continue;
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(name));
        }
        if (compact) // the time's columns under the date's
            QVERIFY(f->find(u"hourUp"_qs)->mapTo(spinner, QPoint()).y()
                >= f->find(u"dayDown"_qs)->mapTo(spinner, QPoint(0, f->find(u"dayDown"_qs)->height())).y());

        // The tap lands on the button where the form, scrolled to it, shows it.
        spinner->setSelectedDate(CallBackScreenFixture::now().addDays(1));
        QWidget *yearUp = f->find(u"yearUp"_qs);
        f->active()->findChild<QScrollArea *>()->ensureWidgetVisible(yearUp);
        const QPoint centre = yearUp->mapTo(f->active(), yearUp->rect().center());
        QTRY_COMPARE(f->active()->childAt(centre), yearUp);
        QTest::mouseClick(f->active()->childAt(centre), Qt::LeftButton);
        QCOMPARE(spinner->selectedDate().date().year(), CallBackScreenFixture::now().date().year() + 1);
    }
};

QTEST_MAIN(CallBackFormsFitTest)
#include "tst_callbackformsfit.moc"
