// Every text a screen shows of its own goes through the translator: titles, menu entries,
// buttons and placeholders, so a translation of the program reaches all of them; and every
// button that shows no words has a name a screen reader can say.
#include "ScreenFixture.h"

#include "ResetAccountInfo.h"
#include "model/HomeActionTable.h"
#include "security/vo/UserVO.h"
#include "toolkit/PopUp.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTranslator>
#include <QtTest>

namespace {
// Marks every text it is asked for, so an unmarked text on a screen never reached it.
class MarkingTranslator : public QTranslator
{
public:
    // Puts the mark in front of the source text, so "Login" comes back as the mark followed by
    // "Login". Context, disambiguation and plural count are ignored. An empty or null source gives
    // a null string, which Qt takes as no translation found, so a bare mark never appears.
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return sourceText && *sourceText ? mark + QString::fromUtf8(sourceText) : QString();
    }
    // A QTranslator with no file loaded reports itself empty, and installTranslator then returns
    // false and sends no LanguageChange event. This override makes it count as a loaded one.
    bool isEmpty() const override { return false; }

    // The mark is punctuation, not a letter, so hasLetter gives the same answer for a text with or
    // without it.
    static inline const QString mark = QStringLiteral("\u2039");
};

// Tells words from symbols: "OK" passes, while "+", "12" and an empty text do not.
bool hasLetter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The screen's own texts: its title, its menu, its buttons and field prompts, and, for a
// pop-up, its labels too.
QStringList ownTexts(QWidget *widget, bool withLabels)
{
    QStringList texts;
    if (auto *view = qobject_cast<View *>(widget)) {
        // Added unchecked, so a screen with an empty title fails the callers' test for the mark.
        texts << view->title();
        texts << view->viewMenu()->labels();
    }
    // The search goes through all descendants, hidden ones included. Buttons without a letter are
    // left to buttonsWithoutWordsHaveSpokenNames.
    for (auto *button : widget->findChildren<QAbstractButton *>()) {
        if (hasLetter(button->text()))
            texts << button->text();
    }
    for (auto *edit : widget->findChildren<QLineEdit *>()) {
        if (!edit->placeholderText().isEmpty())
            texts << edit->placeholderText();
    }
    if (withLabels) {
        for (auto *label : widget->findChildren<QLabel *>()) {
            if (hasLetter(label->text()))
                texts << label->text();
        }
    }
    return texts;
}
} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void screensShowOnlyTranslatedTexts_data();
    void screensShowOnlyTranslatedTexts();
    void accountInfoPopUpShowsOnlyTranslatedTexts();
    // Shares the rows, so a screen added to the list is checked by both tests.
    void buttonsWithoutWordsHaveSpokenNames_data() { screensShowOnlyTranslatedTexts_data(); }
    void buttonsWithoutWordsHaveSpokenNames();
    void homeTilesAreSaidTranslatedAndStillOpenTheirScreens();

private:
    MarkingTranslator m_translator;
    // Declared after the translator, so it is also destroyed before it.
    std::unique_ptr<ScreenFixture> f;
};

void TranslationsTest::init()
{
    // Installed before the fixture builds its widgets, because a text translated during
    // construction is looked up only then and would otherwise lack the mark.
    QCoreApplication::installTranslator(&m_translator);
    f = std::make_unique<ScreenFixture>();
    // Screens that load what they show on opening send nothing anywhere.
    for (const QString &type : VelquorEvent::types())
        VelquorController::getInstance()->addCommand<RecordingCommand>(type);
    auto me = std::make_shared<UserVO>();
    me->setUserID(1);
    me->setName(QStringLiteral("Ada"));
    me->setRole(QStringLiteral("ADMIN"));
    me->setGroupID(7);
    VelquorModel::getInstance()->setLogedInUserInfo(me);
}

void TranslationsTest::cleanup()
{
    // The screens go first: removing the translator sends a LanguageChange event, which would
    // otherwise reach widgets still alive.
    f.reset();
    QCoreApplication::removeTranslator(&m_translator);
}

void TranslationsTest::screensShowOnlyTranslatedTexts_data()
{
    QTest::addColumn<QString>("screen");
    // Each name serves both as the key for pushRegisteredView and as the class name checked
    // afterwards.
    for (const char *screen : {"Login", "CompanySuperAccount", "VelquorHome", "CallBackView",
             "AssignCallBack", "AddCallBack", "Reporting", "EmployeeManagement"})
        QTest::newRow(screen) << QString::fromLatin1(screen);
}

void TranslationsTest::screensShowOnlyTranslatedTexts()
{
    QFETCH(QString, screen);
    // The fixture already starts on the login screen, so only the others are pushed.
    if (screen != QStringLiteral("Login")) {
        QVERIFY(f->navigator()->pushRegisteredView(screen, {}));
        f->settle();
    }
    QVERIFY(f->active()->inherits(screen.toLatin1().constData()));
    const QStringList texts = ownTexts(f->active(), false);
    // With no texts the loop below would pass without checking anything.
    QVERIFY(!texts.isEmpty());
    for (const QString &text : texts)
        QVERIFY2(text.startsWith(MarkingTranslator::mark), qPrintable(text));
}

void TranslationsTest::accountInfoPopUpShowsOnlyTranslatedTexts()
{
    QTest::mouseClick(f->find(QStringLiteral("resetLoginCredentialsButton")), Qt::LeftButton);
    auto *popUp = f->app->window()->findChild<ResetAccountInfo *>();
    QVERIFY(popUp && popUp->isOpen());
    const QStringList texts = ownTexts(popUp, true);
    QVERIFY(texts.size() >= 4);
    for (const QString &text : texts)
        QVERIFY2(text.startsWith(MarkingTranslator::mark), qPrintable(text));
}

void TranslationsTest::buttonsWithoutWordsHaveSpokenNames()
{
    QFETCH(QString, screen);
    if (screen != QStringLiteral("Login")) {
        QVERIFY(f->navigator()->pushRegisteredView(screen, {}));
        f->settle();
    }
    // Searches the whole window, so buttons outside the active screen must have names too.
    for (auto *button : f->active()->window()->findChildren<QAbstractButton *>()) {
        if (hasLetter(button->text()))
            continue;
        const QString spoken = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        // Checked before the mark, so an empty or symbol-only name fails with the button's object
        // name in the message.
        QVERIFY2(hasLetter(spoken), qPrintable(button->objectName()));
        QVERIFY2(spoken.startsWith(MarkingTranslator::mark), qPrintable(spoken));
    }
}

void TranslationsTest::homeTilesAreSaidTranslatedAndStillOpenTheirScreens()
{
    const QString role = QStringLiteral("ADMIN");
    HomeActionTable::fill(*VelquorModel::getInstance()->homeActionCollection(), role);
    QVERIFY(f->navigator()->pushRegisteredView(QStringLiteral("VelquorHome"), {}));
    f->settle();
    auto *list = f->find<QListView>(QStringLiteral("homeList"));
    QVERIFY(list);
    // Labels and messages here are the untranslated source texts, in the order of the tiles; the
    // comparisons below add the mark themselves.
    const QList<HomeAction> actions = HomeActionTable::actionsFor(role);
    QCOMPARE(list->model()->rowCount(), actions.size());
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(list)->tableInterface();
    QVERIFY(table);
    for (int row = 0; row < actions.size(); ++row) {
        QAccessibleInterface *tile = table->cellAt(row, 0);
        QVERIFY(tile);
        QCOMPARE(tile->text(QAccessible::Name), MarkingTranslator::mark + actions.at(row).label);
        QCOMPARE(tile->text(QAccessible::Description), MarkingTranslator::mark + actions.at(row).message);
    }
    // A translated tile still opens the screen of its action.
    const int last = int(actions.size()) - 1;
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // itself.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(last, 0)).center());
    f->settle();
    // The row is looked up by the untranslated label, and its screen name must equal the class
    // name of the view now on top.
    QCOMPARE(f->active()->metaObject()->className(),
        HomeActionTable::rowOf(actions.at(last).label)->screen.toLatin1());
}

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
