// Every screen as a screen reader meets it: each control that acts says what it is and what
// it does, each list line says what it shows, what a colour tells is said in words too, an
// alert is announced as one, and the report's numbers can be read, not only seen.
#include "ScreenWalk.h"

#include "components/mobile/MobileComboBox.h"
#include "components/mobile/skins/ComoboxSkin.h"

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
};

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
    QCOMPARE(spoken->text(QAccessible::Name), rowLabel->text());
    QCOMPARE(spoken->text(QAccessible::Value), QString());
    // Its text inside is drawing only, not a second field to stop at.
    QCOMPARE(spoken->childCount(), 0);
    combo->setSelectedItem(model()->allGroupCompnies()->at(0).get());
    QCOMPARE(spoken->text(QAccessible::Value), QStringLiteral("Fjord Fish"));
}

QTEST_MAIN(ScreenReaderTest)
#include "tst_screenreader.moc"
