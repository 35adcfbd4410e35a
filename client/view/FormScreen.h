#pragma once

#include "toolkit/View.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>

class BusyDisplay;
class Form;
class FormRow;
class ObservableFlag;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ScrollPage;
class Validator;
class VelquorEvent;

// The skeleton every form screen stands on: a card in the middle of a scrolling page with
// an optional heading and intro, the rows of a Form (each a field under a name, with its
// label and validator), the save / reset / cancel row, the busy display that follows the
// screen's class-level busy flag, and the tab order of the rows.
//
// A form edits a working copy of its record, never the model's own: the record's
// Q_PROPERTYs go into the fields whose names they carry (showRecord), and the entries go
// back into a record (takeEntries) that the save command sends. The model changes only when
// the server has accepted the save.
//
// A subclass adds its rows and buttons in createForm(), and implements save(): validate(),
// then dispatch its event. docs/toolkit.md shows a whole form.
//
// A form that a push covers (a reminder opened over it) keeps what the user entered with
// its place on the view stack, not in its record: every named input widget whose value
// differs from the one the form was built with. Rebuilt, the form puts those values back
// into the same widgets, so the user finds it as they left it; the record changes only
// at a save, as before.
class FormScreen : public View
{
    Q_OBJECT

public:
    // Page: labelled rows on a card as wide as the screen allows (up to 900 pixels), the
    // buttons at the row's right and the busy display at its left; the look of every record
    // form. Compact: a short card of 600 pixels in the upper third, rows without labels,
    // buttons sharing the row and the busy display under it; the sign-in card.
    enum class Look { Page, Compact };

    // `busy` is the screen's class-level busy flag, which its busy display follows. A form
    // that waits for its reply without a busy display names the flag it waits on as
    // `awaiting`.
    explicit FormScreen(ObservableFlag &busy, Look look = Look::Page, ObservableFlag *awaiting = nullptr);
    ~FormScreen() override;

    // The field of the row added under `name`; nullptr for none.
    QWidget *field(const QString &name) const;
    template <class W> W *field(const QString &name) const { return qobject_cast<W *>(field(name)); }

    Form *form() const { return m_form; }
    QFrame *card() const { return m_card; }
    BusyDisplay *busyDisplay() const { return m_busy; }

    // Runs every row's validator in form order, all of them so that every refused entry is
    // marked at once; true when all pass.
    bool validate() const;

    // Record and entries, matched by name: each row's field is written from, and read into,
    // the record property of the row's property name. Values go through the field's user
    // property (a line edit's text...); properties without a row are left as they are.
    void showRecord(const QObject &record);
    void takeEntries(QObject &record) const;
    template <class Gadget> void showRecord(const Gadget &record)
    {
        show(Gadget::staticMetaObject, &record, false);
    }
    template <class Gadget> void takeEntries(Gadget &record) const
    {
        take(Gadget::staticMetaObject, &record, false);
    }

    // A new record of the same class with every writable property of `record` copied: what
    // a form edits while the model keeps the original.
    template <class Record> static std::shared_ptr<Record> workingCopy(const Record &record)
    {
        auto copy = std::make_shared<Record>();
        copyProperties(record, *copy);
        return copy;
    }
    static void copyProperties(const QObject &from, QObject &to);
    // The record an edit form was opened with (its data) into `opened`, and a fresh working
    // copy of it to show, edit and send; nullptr, `opened` left as it was, without one.
    template <class Record> std::shared_ptr<Record> copyOfOpened(std::shared_ptr<Record> &opened) const
    {
        auto record = data().template value<std::shared_ptr<Record>>();
        if (!record)
            return nullptr;
        opened = std::move(record);
        return workingCopy(*opened);
    }

    // The entries that differ from the built form, by field name (see above), and their
    // return into a form built again. The busy and awaiting flags are left as they are: put
    // back entries are no save.
    QVariantMap saveState() const override;
    void restoreState(const QVariantMap &state) override;

public Q_SLOTS:
    // The save button and Enter in a field: save(), unless a save awaits its reply (the busy
    // flag or the awaiting flag is raised).
    void submit();
    // Checks the entries, then dispatches the screen's event.
    virtual void save() = 0;
    // The reset button: the shown record again, or empty fields when none was shown.
    virtual void reset();
    // The cancel button: back to the screen below, nothing sent.
    virtual void cancel();

protected:
    // Adds the screen's rows, buttons and texts; the skeleton is put together around them
    // once it returns.
    virtual void createForm() = 0;

    void setHeading(const QString &text);
    void setIntro(const QString &text);

    // Appends a row: `field`, given the object name `name`, under `label` (empty: no label),
    // checked by `check` (owned by the screen; nullptr: not checked, not required) and bound
    // to the record property `property` (nullptr: the property called `name`). A validator
    // without a source checks the field's user property; a required one marks the row.
    template <class W>
    W *addField(const QString &name, const QString &label, W *field, Validator *check = nullptr,
        const char *property = nullptr)
    {
        addRowFor(name, label, field, check, property);
        return field;
    }

    // The buttons of the button row, reset / cancel / save from left to right. A text gives
    // the button; `name` is its object name.
    QPushButton *addSaveButton(const QString &name, const QString &text);
    QPushButton *addResetButton(const QString &name, const QString &text);
    QPushButton *addCancelButton(const QString &name, const QString &text);

    // Dispatches the form's save event. A form with an awaiting flag raises it first, and the
    // save command's reply or fault lowers it: until then the save button sends nothing, so a
    // double tap cannot store the record twice, or close the form and then the screen below.
    void send(const VelquorEvent &event);

    // A widget of the card under the button row (a message line...).
    void addBelowButtons(QWidget *widget);

    // Below Form::narrowWidth of page (a phone held upright) the labels go above their fields,
    // the margins shrink and the buttons may be narrower than their usual size, so that every
    // field and button stays on the screen.
    bool isNarrow() const { return m_narrow; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape leaves by the cancel button where the form has one (else as View does); Enter
    // on a focused button presses it; Ctrl+Enter saves from any field.
    void keyPressEvent(QKeyEvent *event) override;

    // Runs once restoreState() has put kept entries back (`names`: the object names of their
    // widgets). Values are written as a form fills its fields, not as picks: what a form does
    // on a pick (a list that follows it, a row it shows) it does again here.
    virtual void entriesRestored(const QStringList &names);

private:
    struct Row
    {
        FormRow *row;
        Validator *check;
        QByteArray property;
    };

    void createChildren() final;
    void addRowFor(
        const QString &name, const QString &label, QWidget *field, Validator *check, const char *property);
    QPushButton *button(QPointer<QPushButton> &slot, const QString &name, const QString &text);
    void show(const QMetaObject &meta, const void *record, bool isObject);
    void take(const QMetaObject &meta, void *record, bool isObject) const;
    void assemble();
    void setNarrow(bool narrow);
    void keepFocusInSight();
    // Enter in the one-line field `field`.
    void enterIn(QWidget *field);

    ObservableFlag &m_busyFlag;
    ObservableFlag *m_awaiting;
    Look m_look;
    ScrollPage *m_scroll = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QFrame *m_card = nullptr;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    Form *m_form = nullptr;
    BusyDisplay *m_busy = nullptr;
    QWidget *m_busyHolder = nullptr;
    QString m_heading;
    QString m_intro;
    QList<Row> m_rows;
    QList<QWidget *> m_below;
    QPointer<QPushButton> m_save;
    QPointer<QPushButton> m_reset;
    QPointer<QPushButton> m_cancel;
    // The values the last record gave the rows, which reset brings back; none while no
    // record was shown.
    std::optional<QVariantList> m_shown;
    // Every named entry's value once the form was built, what the kept entries differ from.
    QVariantMap m_built;
    bool m_narrow = false;
    // Narrower pages than this show their date spinners compact.
    static constexpr int compactDatesWidth = 860;
};
