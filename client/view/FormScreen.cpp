#include "view/FormScreen.h"

#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "toolkit/ActionBar.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/ScrollPage.h"
#include "toolkit/Theme.h"
#include "toolkit/Validator.h"
#include "toolkit/core/ObservableFlag.h"
#include "view/BusyDisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScroller>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {
QMetaProperty userProperty(const QWidget *field)
{
    return field->metaObject()->userProperty();
}

// `value` as a value of `type`: a double none (NaN) is no entry, and no entry is a double none.
QVariant converted(QVariant value, QMetaType type)
{
    if (value.metaType() == type)
        return value;
    if (value.metaType().id() == QMetaType::Double && std::isnan(value.toDouble()))
        return QVariant(type);
    if (type.id() == QMetaType::Double && value.toString().trimmed().isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    if (!value.convert(type))
        return QVariant(type);
    return value;
}

// A widget the user enters a value into: one with a writable user property. A compound one
// (a pick list, a date spinner) keeps its parts to itself.
bool takesEntry(const QWidget *widget)
{
    // A frame of fields whose title has no box to tick is no entry of its own.
    if (const auto *group = qobject_cast<const QGroupBox *>(widget); group && !group->isCheckable())
        return false;
    const QMetaProperty value = userProperty(widget);
    return value.isValid() && value.isReadable() && value.isWritable();
}

// Which entries are kept: not a push button's state, not what a read-only field shows, and
// never a password, which stays no longer than its field.
bool isKept(const QWidget *widget)
{
    if (widget->objectName().isEmpty())
        return false;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->isCheckable();
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly() && line->echoMode() == QLineEdit::Normal;
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    return true;
}

// The kept entries under `root` in the order they were built, each under its object name; a
// second widget of the same name is "name#2", and so on, which a rebuilt form gives the same
// widget again.
void collectEntries(QWidget *root, QHash<QString, int> &seen, QList<std::pair<QString, QWidget *>> &out)
{
    for (QObject *child : root->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        if (!takesEntry(widget)) {
            collectEntries(widget, seen, out);
            continue;
        }
        if (!isKept(widget))
            continue;
        const int occurrence = ++seen[widget->objectName()];
        out.append({occurrence == 1 ? widget->objectName()
                                    : widget->objectName() + u'#' + QString::number(occurrence),
            widget});
    }
}

QList<std::pair<QString, QWidget *>> entriesUnder(QWidget *root)
{
    QHash<QString, int> seen;
    QList<std::pair<QString, QWidget *>> entries;
    collectEntries(root, seen, entries);
    return entries;
}

// A record picked in a list (a pick list holds the model's own object) is kept by a guarded
// pointer: the model may load its list again while the form is covered, and a record that
// has gone is no pick any more, as in a live pick list.
QVariant keptValue(const QVariant &value)
{
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return QVariant::fromValue(QPointer<QObject>(value.value<QObject *>()));
    return value;
}

QVariant restoredValue(const QVariant &kept)
{
    if (kept.metaType() == QMetaType::fromType<QPointer<QObject>>()) {
        QObject *record = kept.value<QPointer<QObject>>().data();
        return record ? QVariant::fromValue(record) : QVariant();
    }
    return kept;
}
} // namespace

FormScreen::FormScreen(ObservableFlag &busy, Look look, ObservableFlag *awaiting)
    : m_busyFlag(busy), m_awaiting(awaiting), m_look(look)
{ }

FormScreen::~FormScreen() = default;

void FormScreen::createChildren()
{
    // Outside in: every widget joins its final parent as it is made. A finished subtree moved
    // into a parent has the style sheet matched against each of its widgets again.
    const bool compact = m_look == Look::Compact;
    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    // The form scrolls when the screen is too short for it, or the soft keyboard covers
    // part of it, rather than squeezing its fields.
    // The screen's own background shows through (theme.qss: ScrollPage); a sheet of its own
    // would have every widget of the form matched against a second style sheet.
    m_scroll = new ScrollPage(QStringLiteral("formScroll"), content());
    layout->addWidget(m_scroll);
    QWidget *page = m_scroll->page();
    // Nothing scrolls sideways: the page's width decides how the form is laid out.
    m_scroll->viewport()->installEventFilter(this);
    m_pageLayout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    m_pageLayout->addStretch(1);
    m_pageLayout->addLayout(row);
    // The short card sits in the upper third, nearer the eye than the middle.
    m_pageLayout->addStretch(compact ? 2 : 1);

    m_card = new QFrame(page);
    m_card->setObjectName(QStringLiteral("formCard"));
    m_card->setProperty("role", QStringLiteral("card"));
    row->addStretch(1);
    row->addWidget(m_card, 100);
    row->addStretch(1);
    m_column = new QVBoxLayout(m_card);
    m_form = new Form(m_card);
    m_column->addWidget(m_form);
    if (compact) {
        // As narrow as a phone held upright needs, no wider than a short card.
        m_card->setMaximumWidth(600);
        m_column->setSpacing(18);
        // The rows are the card's own column: no margins of their own.
        m_form->layout()->setContentsMargins(0, 0, 0, 0);
        m_form->layout()->setSpacing(18);
    } else {
        // As wide as a landscape tablet allows, narrower in portrait; the longest form (a
        // callback's) fits a landscape tablet's height without scrolling.
        m_card->setMaximumWidth(900);
        m_column->setSpacing(12);
    }
    createForm();
    assemble();
    for (const auto &[name, widget] : entriesUnder(content()))
        m_built.insert(name, userProperty(widget).read(widget));
    // Margins for a wide page first; the page's first size decides again.
    m_narrow = true;
    setNarrow(false);
}

bool FormScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Ours alone: a line edit would announce it as well (returnPressed).
            if (key->modifiers() & Qt::ControlModifier) {
                if (m_save)
                    submit();
            } else
                enterIn(static_cast<QWidget *>(watched));
            return true;
        }
    }
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        setNarrow(resize->size().width() < Form::narrowWidth);
        // Five date and time columns side by side want more than the field column of a phone
        // or of a tablet held upright: there the time goes under the date.
        const bool compactDates = resize->size().width() < compactDatesWidth;
        for (DateSpinner *spinner : m_card->findChildren<DateSpinner *>())
            spinner->setCompact(compactDates);
        // The soft keyboard coming up makes the page shorter while the user types: the field
        // with the focus stays in sight. Queued: the page's layout moves it there first.
        if (resize->size().height() < resize->oldSize().height())
            QMetaObject::invokeMethod(this, &FormScreen::keepFocusInSight, Qt::QueuedConnection);
    }
    return View::eventFilter(watched, event);
}

void FormScreen::enterIn(QWidget *field)
{
    // The last entry the user can reach saves the form, where it has a save; any other goes
    // on to the next control, as Tab does.
    QWidget *last = nullptr;
    for (const Row &row : std::as_const(m_rows)) {
        QWidget *entry = row.row->field();
        if (row.row->isInForm() && entry->isVisibleTo(this) && entry->isEnabled()
            && (entry->focusPolicy() & Qt::TabFocus || entry->focusProxy()
                || !entry->findChildren<QWidget *>().isEmpty()))
            last = entry;
    }
    if (field == last && m_save)
        submit();
    else
        focusNextChild();
}

void FormScreen::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (event->key() == Qt::Key_Escape && plain && m_cancel && m_cancel->isVisible()
        && m_cancel->isEnabled()) {
        // The form's own way back, as its button does.
        m_cancel->click();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier) && m_save) {
        // Ctrl+Enter saves from any field, a text area (whose Enter is a line break) included.
        submit();
        return;
    }
    if (enter && plain) {
        // A push button outside a dialog takes only the space bar; Enter presses it too.
        if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            button && isAncestorOf(button)) {
            button->click();
            return;
        }
    }
    View::keyPressEvent(event);
}

void FormScreen::keepFocusInSight()
{
    QWidget *focus = QApplication::focusWidget();
    if (!m_scroll || !focus || !m_scroll->widget() || !m_scroll->widget()->isAncestorOf(focus))
        return;
    // The field and the reason under it, when it was refused.
    QWidget *shown = focus;
    for (QWidget *w = focus; w && w != m_scroll->widget(); w = w->parentWidget()) {
        if (qobject_cast<FormRow *>(w))
            shown = w;
    }
    m_scroll->ensureWidgetVisible(shown, 0, 8);
}

void FormScreen::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    const bool compact = m_look == Look::Compact;
    const int side = narrow ? 8 : 24;
    m_pageLayout->setContentsMargins(side, compact ? 24 : 16, side, compact ? 24 : 16);
    if (narrow)
        m_column->setContentsMargins(16, compact ? 24 : 16, 16, compact ? 24 : 16);
    else if (compact)
        m_column->setContentsMargins(40, 32, 40, 28);
    else
        m_column->setContentsMargins(40, 22, 48, 22);
    m_form->setStacked(narrow);
    // A narrow row has no room for the busy display beside the buttons: it goes under them.
    if (m_busyHolder) {
        m_buttons->removeWidget(m_busyHolder);
        m_column->removeWidget(m_busyHolder);
        if (narrow) {
            int under = 0;
            while (under < m_column->count() && m_column->itemAt(under)->layout() != m_buttons)
                ++under;
            m_column->insertWidget(under + 1, m_busyHolder, 0, Qt::AlignHCenter);
        } else
            m_buttons->insertWidget(0, m_busyHolder);
    }
    // The buttons share the row, each as wide as the row allows (theme.qss:
    // QPushButton[narrow="true"]).
    for (int i = 0; i < m_buttons->count(); ++i) {
        QLayoutItem *item = m_buttons->itemAt(i);
        if (item->spacerItem())
            m_buttons->setStretch(i, narrow ? 0 : 1);
        auto *button = qobject_cast<QPushButton *>(item->widget());
        if (!button)
            continue;
        Theme::setStyleProperty(button, "narrow", narrow);
        m_buttons->setStretch(i, narrow || compact ? 1 : 0);
    }
}

void FormScreen::assemble()
{
    const bool compact = m_look == Look::Compact;
    // Above the form, in this order: the heading, then the introduction.
    int above = 0;
    if (!m_heading.isNull()) {
        auto *heading = new QLabel(m_heading, m_card);
        heading->setObjectName(QStringLiteral("formHeading"));
        heading->setProperty("role", QStringLiteral("heading"));
        m_column->insertWidget(above++, heading);
    }
    if (!m_intro.isNull()) {
        auto *intro = new QLabel(m_intro, m_card);
        intro->setObjectName(QStringLiteral("formIntro"));
        intro->setWordWrap(true);
        intro->setProperty("role", QStringLiteral("fieldLabel"));
        m_column->insertWidget(above, intro);
    }

    m_busy = new BusyDisplay(m_busyFlag, m_card);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(16);
    m_column->addLayout(m_buttons);
    if (!compact) {
        // In a holder of its own, so the display keeps its place in the row.
        m_busyHolder = new QWidget(m_card);
        auto *busyLayout = new QHBoxLayout(m_busyHolder);
        busyLayout->setContentsMargins(0, 0, 0, 0);
        busyLayout->addWidget(m_busy);
        m_buttons->addWidget(m_busyHolder);
        m_buttons->addStretch(1);
    }
    for (QPushButton *button : {m_reset.data(), m_cancel.data(), m_save.data()}) {
        if (button)
            m_buttons->addWidget(button, compact ? 1 : 0);
    }
    for (QWidget *widget : std::as_const(m_below))
        m_column->addWidget(widget);
    if (compact)
        m_column->addWidget(m_busy, 0, Qt::AlignHCenter);

    // Tab goes through the controls in the order they are seen: the bar's, the rows' (the
    // order the validators check them), the buttons' row from left to right, what is under it.
    QList<QWidget *> order = actionBar()->controls();
    for (const Row &row : std::as_const(m_rows))
        order << row.row->field();
    for (int i = 0; i < m_buttons->count(); ++i) {
        if (auto *button = qobject_cast<QPushButton *>(m_buttons->itemAt(i)->widget()))
            order << button;
    }
    order << m_below;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void FormScreen::setHeading(const QString &text)
{
    m_heading = text;
}

void FormScreen::setIntro(const QString &text)
{
    m_intro = text;
}

void FormScreen::addRowFor(
    const QString &name, const QString &label, QWidget *field, Validator *check, const char *property)
{
    field->setObjectName(name);
    // A keyboard's Tab leaves a text area for the next field rather than writing a tab into it.
    if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->setTabChangesFocus(true);
    else if (auto *rich = qobject_cast<QTextEdit *>(field))
        rich->setTabChangesFocus(true);
    // Enter in a one-line field goes on to the next entry, or saves in the last one.
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->installEventFilter(this);
    FormRow *row = m_form->addRow(label, field);
    if (check) {
        if (!check->source())
            check->setSource(field);
        row->setRequired(check->isRequired());
    }
    m_rows.append({row, check, property ? QByteArray(property) : name.toLatin1()});
}

QPushButton *FormScreen::button(QPointer<QPushButton> &slot, const QString &name, const QString &text)
{
    delete slot;
    slot = new QPushButton(text, m_card);
    slot->setObjectName(name);
    return slot;
}

QPushButton *FormScreen::addSaveButton(const QString &name, const QString &text)
{
    QPushButton *save = button(m_save, name, text);
    save->setProperty("primary", true);
    connect(save, &QPushButton::clicked, this, &FormScreen::submit);
    return save;
}

void FormScreen::send(const VelquorEvent &event)
{
    if (m_awaiting)
        *m_awaiting = true;
    event.dispatch();
}

void FormScreen::submit()
{
    // While a save awaits its reply its busy or awaiting flag is raised: a second tap would
    // send the record again (stored twice, or refused as a duplicate), and the second reply
    // would act on the screen below as well (another pop, another push).
    if (!m_busyFlag.value() && !(m_awaiting && m_awaiting->value()))
        save();
}

QPushButton *FormScreen::addResetButton(const QString &name, const QString &text)
{
    QPushButton *reset = button(m_reset, name, text);
    connect(reset, &QPushButton::clicked, this, &FormScreen::reset);
    return reset;
}

QPushButton *FormScreen::addCancelButton(const QString &name, const QString &text)
{
    QPushButton *cancel = button(m_cancel, name, text);
    connect(cancel, &QPushButton::clicked, this, &FormScreen::cancel);
    return cancel;
}

void FormScreen::addBelowButtons(QWidget *widget)
{
    m_below.append(widget);
}

QWidget *FormScreen::field(const QString &name) const
{
    for (const Row &row : m_rows) {
        if (row.row->field() && row.row->field()->objectName() == name)
            return row.row->field();
    }
    return nullptr;
}

bool FormScreen::validate() const
{
    QList<Validator *> checks;
    for (const Row &row : m_rows) {
        if (row.check)
            checks.append(row.check);
    }
    return Validator::validateAll(checks);
}

void FormScreen::reset()
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QWidget *field = m_rows.at(i).row->field();
        const QMetaProperty value = userProperty(field);
        value.write(field, m_shown ? m_shown->value(i) : QVariant(value.metaType()));
    }
}

void FormScreen::cancel()
{
    VelquorUtility::goBack();
}

void FormScreen::showRecord(const QObject &record)
{
    show(*record.metaObject(), &record, true);
}

void FormScreen::takeEntries(QObject &record) const
{
    take(*record.metaObject(), &record, true);
}

void FormScreen::show(const QMetaObject &meta, const void *record, bool isObject)
{
    QVariantList shown;
    for (const Row &row : std::as_const(m_rows)) {
        QWidget *field = row.row->field();
        const QMetaProperty value = userProperty(field);
        const int index = meta.indexOfProperty(row.property.constData());
        if (index >= 0) {
            const QMetaProperty source = meta.property(index);
            const QVariant read
                = isObject ? source.read(static_cast<const QObject *>(record)) : source.readOnGadget(record);
            value.write(field, converted(read, value.metaType()));
        }
        shown.append(value.read(field));
    }
    m_shown = shown;
}

void FormScreen::take(const QMetaObject &meta, void *record, bool isObject) const
{
    for (const Row &row : m_rows) {
        const int index = meta.indexOfProperty(row.property.constData());
        if (index < 0)
            continue;
        const QMetaProperty target = meta.property(index);
        if (!target.isWritable())
            continue;
        QWidget *field = row.row->field();
        const QVariant entry = converted(userProperty(field).read(field), target.metaType());
        if (isObject)
            target.write(static_cast<QObject *>(record), entry);
        else
            target.writeOnGadget(record, entry);
    }
}

QVariantMap FormScreen::saveState() const
{
    QVariantMap kept;
    for (const auto &[name, widget] : entriesUnder(content())) {
        const QVariant value = userProperty(widget).read(widget);
        const auto built = m_built.constFind(name);
        if (built == m_built.cend() || *built != value)
            kept.insert(name, keptValue(value));
    }
    return kept;
}

void FormScreen::restoreState(const QVariantMap &state)
{
    QStringList restored;
    for (const auto &[name, widget] : entriesUnder(content())) {
        const auto kept = state.constFind(name);
        if (kept == state.cend())
            continue;
        userProperty(widget).write(widget, restoredValue(*kept));
        restored.append(widget->objectName());
    }
    if (!restored.isEmpty())
        entriesRestored(restored);
}

void FormScreen::entriesRestored(const QStringList &) { }

void FormScreen::copyProperties(const QObject &from, QObject &to)
{
    const QMetaObject *source = from.metaObject();
    const QMetaObject *target = to.metaObject();
    // From the record's own properties on: objectName is the widget's business, not data.
    for (int i = QObject::staticMetaObject.propertyCount(); i < source->propertyCount(); ++i) {
        const QMetaProperty property = source->property(i);
        const int index = target->indexOfProperty(property.name());
        if (index >= 0 && property.isReadable() && target->property(index).isWritable())
            target->property(index).write(&to, property.read(&from));
    }
}
