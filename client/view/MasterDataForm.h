#pragma once

#include "toolkit/DateFormatter.h"
#include "toolkit/View.h"

#include <QDateTime>

#include <functional>
#include <memory>

class Form;
class FormRow;
class QLabel;
class QPushButton;
class UserVO;

// What the master-data forms share: the title, a logout button, the view menu (Back,
// Documentation), a card with one column of rows that scrolls when the screen is short,
// and, on the add and edit forms, the save and reset buttons. A form builds its rows in
// createFields().
class MasterDataForm : public View
{
    Q_OBJECT

public:
    ~MasterDataForm() override;

protected:
    // With `backIcon`, the navigation area holds a back button that pops the form.
    explicit MasterDataForm(const QString &title, bool backIcon = false);

    void createChildren() override;
    virtual void createFields() = 0;

    Form *form() const { return m_form; }
    // A row for an input; `required` marks the caption.
    FormRow *addField(const QString &caption, QWidget *field, bool required = false);
    // A read-only row of a view form: a label named `name`.
    QLabel *addValue(const char *name, const QString &caption);
    // A line of text above the rows.
    void addNote(const QString &text);
    // Save and reset under the rows (saveBtn, resetBtn).
    void addButtons(std::function<void()> save, std::function<void()> reset);

    // The signed-in user; none while signed out.
    static std::shared_ptr<UserVO> signedIn();
    // A new record: created and last changed by the signed-in user now, in the user's group
    // (for records that have one), active.
    static void stampNew(QObject &record);
    // A changed record: last changed by the signed-in user now, in the user's group (for
    // records that have one).
    static void stampChange(QObject &record);
    // The view forms' lines "NAME on DATE": who created the record, and who changed it last
    // when that is known with its date. A line whose user is not among the group's users is
    // left as it is.
    void showAudit(const QObject &record, QLabel *created, QLabel *modified) const;

    DateFormatter dateFormater{u"d MMM yyyy, HH:mm"_qs};

private:
    QString m_title;
    bool m_backIcon;
    Form *m_form = nullptr;
    QWidget *m_card = nullptr;
};
