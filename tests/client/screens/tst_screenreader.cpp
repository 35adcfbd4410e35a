// Every screen as a screen reader meets it: each control that acts says what it is and what
// it does, each list line says what it shows, what a colour tells is said in words too, an
// alert is announced as one, and the report's numbers can be read, not only seen.
#include "ScreenWalk.h"

#include "Login.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/skins/ComoboxSkin.h"
#include "toolkit/FormRow.h"
#include "util/PlaceholderLineEdit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

namespace {
bool hasLetter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// A widget as a failure names it: its class and name, and those of its parent.
QString describe(QWidget *widget)
{
    auto one = [](QWidget *w) {
        return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()),
            w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName());
    };
    return one(widget)
        + (widget->parentWidget() ? QStringLiteral(" in ") + one(widget->parentWidget()) : QString());
}

// What a blind user could not use on what is shown: controls without a spoken name, or
// spoken as something they are not, and list lines that say nothing.
QStringList silentControls(QWidget *window)
{
    QStringList faults;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        // A list's or a chart's viewport is spoken for by the view around it.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
            area && area->viewport() == widget)
            continue;
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(widget);
        if (!spoken) {
            faults << describe(widget) + QStringLiteral(": no accessible interface");
            continue;
        }
        const QString name = spoken->text(QAccessible::Name);
        // The mark drawn after a required row's label is for the eye: said, it means nothing.
        if (name.trimmed().endsWith(u'*'))
            faults << describe(widget) + QStringLiteral(": named with the drawn required mark: ") + name;
        if (qobject_cast<QAbstractButton *>(widget)) {
            if (!hasLetter(name))
                faults << describe(widget) + QStringLiteral(": a button without a name");
            const QAccessible::Role role = spoken->role();
            if (role != QAccessible::PushButton && role != QAccessible::CheckBox
                && role != QAccessible::RadioButton && role != QAccessible::ButtonMenu
                && role != QAccessible::ButtonDropDown)
                faults << describe(widget) + QStringLiteral(": a button spoken as role %1").arg(role);
        } else if ((qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
                       || qobject_cast<QTextEdit *>(widget))
            && widget->focusPolicy() != Qt::NoFocus) {
            // A field is named by its own name or by the label it is the buddy of.
            if (!hasLetter(name))
                faults << describe(widget) + QStringLiteral(": a field without a name");
        } else if (auto *list = qobject_cast<QAbstractItemView *>(widget)) {
            QAccessibleTableInterface *table = spoken->tableInterface();
            if (!table || !list->model())
                continue;
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                QAccessibleInterface *line = table->cellAt(row, 0);
                if (!line || !hasLetter(line->text(QAccessible::Name)))
                    faults << describe(widget) + QStringLiteral(": line %1 says nothing").arg(row);
                // A line drawn in a colour of its own says in words what the colour means.
                const QModelIndex index = list->model()->index(row, 0);
                if (index.data(Qt::ForegroundRole).isValid()
                    && (!line || !hasLetter(line->text(QAccessible::Description))))
                    faults << describe(widget) + QStringLiteral(": line %1 told by colour alone").arg(row);
            }
        } else if ((widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractScrollArea *>(widget)
            && !qobject_cast<View *>(widget) && !qobject_cast<PopUp *>(widget)) {
            // Anything else the keyboard stops at is something a user acts on.
            if (!hasLetter(name))
                faults << describe(widget) + QStringLiteral(": a control without a name");
        }
    }
    return faults;
}
} // namespace

class ScreenReaderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenWalk> f;
    VelquorModel *model() const { return VelquorModel::getInstance(); }

private Q_SLOTS:
    void init();
    void cleanup();
    void everyControlSaysWhatItIs_data();
    void everyControlSaysWhatItIs();
    void anAlertIsSpokenAsOne();
    void aPickListSaysItsRowAndItsChoice();
    void theSignInAnswerIsSpokenAsAnAlert();
    void aRefusedFieldIsSpokenAsAnAlertAndSaysWhy_data();
    void aRefusedFieldIsSpokenAsAnAlertAndSaysWhy();
    void anEmptySignInFieldSaysItsPromptOnce_data();
    void anEmptySignInFieldSaysItsPromptOnce();
    void aRequiredFieldIsSaidToBeRequired_data();
    void aRequiredFieldIsSaidToBeRequired();
};

namespace {
FormRow *rowOf(QWidget *field)
{
    for (QWidget *w = field; w; w = w->parentWidget()) {
        if (auto *row = qobject_cast<FormRow *>(w))
            return row;
    }
    return nullptr;
}
} // namespace

void ScreenReaderTest::init()
{
    f = std::make_unique<ScreenWalk>();
}

void ScreenReaderTest::cleanup()
{
    f.reset();
}

void ScreenReaderTest::everyControlSaysWhatItIs_data()
{
    QTest::addColumn<QString>("what");
    for (const QString &what : ScreenWalk::stops())
        QTest::newRow(qPrintable(what)) << what;
}

void ScreenReaderTest::everyControlSaysWhatItIs()
{
    QFETCH(QString, what);
    QVERIFY(f->open(what));
    const QStringList faults = silentControls(f->app->window());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
}

void ScreenReaderTest::anAlertIsSpokenAsOne()
{
    // (Whether it is announced on opening cannot be seen here: with no assistive technology
    // attached, Qt hands accessibility events to nobody.)
    const QString message = QStringLiteral("No data found !");
    MobileAlert::openAlertBox(message);
    AlertPopUp *alert = MobileAlert::alertPopUp();
    QVERIFY(alert->isOpen());
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(alert);
    QCOMPARE(spoken->role(), QAccessible::AlertMessage);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Velquor"));
    QCOMPARE(spoken->text(QAccessible::Description), message);
    // The next alert says its own message.
    alert->closePopUp();
    MobileAlert::openAlertBox(QStringLiteral("Record updated sucessfully !"));
    QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("Record updated sucessfully !"));
}

void ScreenReaderTest::aPickListSaysItsRowAndItsChoice()
{
    QVERIFY(f->open(QStringLiteral("add callback")));
    auto *combo = f->find<MobileComboBox>(QStringLiteral("companyName"));
    QVERIFY(combo);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(combo->inputBox());
    QCOMPARE(spoken->role(), QAccessible::ComboBox);
    // Named as every field of a form is, by its row's label.
    QLabel *rowLabel = nullptr;
    for (QLabel *label : f->active()->findChildren<QLabel *>()) {
        if (label->buddy() == combo)
            rowLabel = label;
    }
    QVERIFY(rowLabel);
    QVERIFY(rowLabel->text().startsWith(QStringLiteral("Company")));
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Company"));
    QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("Required"));
    QCOMPARE(spoken->text(QAccessible::Value), QString());
    // Its text inside is drawing only, not a second field to stop at.
    QCOMPARE(spoken->childCount(), 0);
    combo->setSelectedItem(model()->allGroupCompnies()->at(0).get());
    QCOMPARE(spoken->text(QAccessible::Value), QStringLiteral("Fjord Fish"));
}

void ScreenReaderTest::theSignInAnswerIsSpokenAsAnAlert()
{
    // The answer to a sign-in, a registration or a recovery request shows under the sign-in
    // card, away from the field a blind user is on: it must come to them as an alert does.
    // (That it is announced as it is set cannot be seen offscreen; what the screen reader
    // reads once told can.)
    QVERIFY(f->open(QStringLiteral("login")));
    auto *line = f->find<QLabel>(QStringLiteral("message"));
    QVERIFY(line);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(line);
    Login::message() = QString();
    QCOMPARE(spoken->role(), QAccessible::StaticText);
    QCOMPARE(spoken->text(QAccessible::Name), QString());
    const QString refused = QStringLiteral("Invalid User ID and Password !");
    Login::message() = refused;
    QCOMPARE(line->text(), refused);
    QCOMPARE(spoken->role(), QAccessible::AlertMessage);
    QCOMPARE(spoken->text(QAccessible::Name), refused);
    // Tried again, the last answer goes while the next is awaited, so that the same refusal
    // comes as a new message, not as a line that stayed as it was.
    f->find<PlaceholderLineEdit>(QStringLiteral("userName"))->setText(QStringLiteral("bo"));
    f->find<PlaceholderLineEdit>(QStringLiteral("password"))->setText(QStringLiteral("wrong"));
    const qsizetype sent = RecordingCommand::events().size();
    QTest::mouseClick(f->find<QAbstractButton>(QStringLiteral("login")), Qt::LeftButton);
    QCOMPARE(RecordingCommand::events().size(), sent + 1);
    QCOMPARE(RecordingCommand::events().last().type(), VelquorEvent::LOGIN_EVENT);
    QCOMPARE(line->text(), QString());
    QCOMPARE(spoken->role(), QAccessible::StaticText);
    Login::message() = refused;
    Login::isBusyVisible() = false;
    QCOMPARE(spoken->role(), QAccessible::AlertMessage);
    QCOMPARE(spoken->text(QAccessible::Name), refused);
    const QString created = QStringLiteral("Your account is created. Its details are mailed to you.");
    Login::message() = created;
    QCOMPARE(spoken->text(QAccessible::Name), created);
    Login::message() = QString();
    QCOMPARE(spoken->role(), QAccessible::StaticText);
}

void ScreenReaderTest::aRefusedFieldIsSpokenAsAnAlertAndSaysWhy_data()
{
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("reason");
    QTest::newRow("sign-in") << "login"
                             << "userName"
                             << "login"
                             << "Please enter your user ID.";
    QTest::newRow("registration") << "registration"
                                  << "groupName"
                                  << "createAccountBtn"
                                  << "Please enter the group name.";
    QTest::newRow("recovery") << "account information"
                              << "emailID"
                              << "sendInfoBtn"
                              << "Please enter the e-mail address of your account.";
}

void ScreenReaderTest::aRefusedFieldIsSpokenAsAnAlertAndSaysWhy()
{
    QFETCH(QString, stop);
    QFETCH(QString, field);
    QFETCH(QString, button);
    QFETCH(QString, reason);
    QVERIFY(f->open(stop));
    QWidget *shown = f->active();
    // The recovery pop-up stands over the sign-in screen.
    for (auto *popUp : f->app->window()->findChildren<ResetAccountInfo *>()) {
        if (popUp->isOpen())
            shown = popUp;
    }
    auto *entry = shown->findChild<QWidget *>(field);
    QVERIFY(entry);
    FormRow *row = rowOf(entry);
    QVERIFY(row);
    auto *error = row->findChild<QLabel *>(QStringLiteral("errorLabel"));
    QVERIFY(error);
    QTest::mouseClick(shown->findChild<QAbstractButton *>(button), Qt::LeftButton);
    QCOMPARE(row->errorText(), reason);
    QAccessibleInterface *said = QAccessible::queryAccessibleInterface(error);
    QCOMPARE(said->role(), QAccessible::AlertMessage);
    QCOMPARE(said->text(QAccessible::Name), reason);
    // Back on the field, the user hears why it was refused.
    QVERIFY(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Description).contains(reason));
}

void ScreenReaderTest::anEmptySignInFieldSaysItsPromptOnce_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    QTest::newRow("user ID") << "userName" << Login::userIdPlaceholder() << "bo"
                             << "bo";
    QTest::newRow("password") << "password" << Login::passwordPlaceholder() << "pw"
                              << "**";
}

void ScreenReaderTest::anEmptySignInFieldSaysItsPromptOnce()
{
    QFETCH(QString, field);
    QFETCH(QString, prompt);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QVERIFY(f->open(QStringLiteral("login")));
    auto *entry = f->find<PlaceholderLineEdit>(field);
    QVERIFY(entry);
    entry->setFocus();
    entry->clear();
    entry->clearFocus(); // the prompt comes back, drawn as the field's text
    QVERIFY(entry->isPlaceholderShown());
    QCOMPARE(entry->text(), prompt);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(entry);
    QCOMPARE(spoken->role(), QAccessible::EditableText);
    QCOMPARE(spoken->text(QAccessible::Name), prompt);
    QCOMPARE(spoken->text(QAccessible::Value), QString());
    QAccessibleTextInterface *text = spoken->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 0);
    QCOMPARE(text->text(0, 100), QString());
    QCOMPARE(spoken->state().passwordEdit, field == u"password");
    // What is typed is the value; a masked entry is never read out.
    entry->setFocus();
    QTest::keyClicks(entry, typed);
    QCOMPARE(spoken->text(QAccessible::Name), prompt);
    QCOMPARE(spoken->text(QAccessible::Value), value);
    QCOMPARE(text->characterCount(), int(typed.size()));
    QCOMPARE(text->text(0, 100), field == u"password" ? QString() : typed);
    QCOMPARE(text->cursorPosition(), int(typed.size()));
}

void ScreenReaderTest::aRequiredFieldIsSaidToBeRequired_data()
{
    QTest::addColumn<QString>("stop");
    QTest::newRow("registration") << "registration";
    QTest::newRow("add callback") << "add callback";
}

void ScreenReaderTest::aRequiredFieldIsSaidToBeRequired()
{
    QFETCH(QString, stop);
    QVERIFY(f->open(stop));
    int required = 0;
    int optional = 0;
    for (FormRow *row : f->active()->findChildren<FormRow *>()) {
        if (!row->isVisible() || row->label().isEmpty() || !row->field())
            continue;
        (row->isRequired() ? required : optional)++;
        auto *drawn = row->findChild<QLabel *>(QStringLiteral("rowLabel"));
        // Drawn as before, the mark after the label...
        QCOMPARE(drawn->text(), row->isRequired() ? row->label() + QStringLiteral(" *") : row->label());
        // ... said as what it means.
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(row->field());
        QCOMPARE(spoken->text(QAccessible::Name), row->label());
        QCOMPARE(
            spoken->text(QAccessible::Description).contains(QStringLiteral("Required")), row->isRequired());
        QCOMPARE(QAccessible::queryAccessibleInterface(drawn)->text(QAccessible::Name), row->label());
    }
    QVERIFY(required > 0);
    if (stop == u"add callback")
        QVERIFY(optional > 0);
}

QTEST_MAIN(ScreenReaderTest)
#include "tst_screenreader.moc"
