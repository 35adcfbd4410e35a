#pragma once

#include "toolkit/DateFormatter.h"
#include "view/FormScreen.h"

#include <QDateTime>

#include <memory>

class ObservableFlag;
class QLabel;
class UserVO;

// What the master-data forms add to the form skeleton: a logout button, the view menu
// (Back, Help), on some forms a back button, the stamps a save puts on a record,
// and the view forms' "who, when" lines. A form adds its rows in createFields().
class MasterDataForm : public FormScreen
{
    Q_OBJECT

public:
    ~MasterDataForm() override;

    // The master-data commands show no busy display; the flag stays down.
    static ObservableFlag &isBusyVisible();

    // A view form's last two rows, who created the record and who changed it last (see
    // addAuditRows); none on the add and edit forms.
    QLabel *createdBy = nullptr;
    QLabel *modified = nullptr;

public Q_SLOTS:
    // The view forms have no save button; the add and edit forms check and send.
    void save() override { }

protected:
    // With `backIcon`, the navigation area holds a back button that pops the form.
    explicit MasterDataForm(const QString &title, bool backIcon = false);

    void createForm() final;
    virtual void createFields() = 0;

    // A read-only row of a view form: a label named `name`.
    QLabel *addValue(const char *name, const QString &caption);
    // A read-only address (an e-mail, a website): it has no blanks to wrap at, so its lines
    // break anywhere rather than push the page past a narrow screen's edge.
    QLabel *addAddress(const char *name, const QString &caption);
    // Save and reset (saveBtn, resetBtn).
    void addSaveAndReset();

    // The signed-in user; none while signed out.
    static std::shared_ptr<UserVO> signedIn();
    // A new record: created and last changed by the signed-in user now, in the user's group
    // (for records that have one), active.
    static void stampNew(QObject &record);
    // A changed record: last changed by the signed-in user now, in the user's group (for
    // records that have one).
    static void stampChange(QObject &record);
    // A view form's rows createdBy ("Created by") and modified ("Last changed by").
    void addAuditRows();
    // Their lines "NAME on DATE": who created the record, and who changed it last when that is
    // known with its date. A line whose user is not among the group's users is left as it is.
    void showAudit(const QObject &record) const;

    DateFormatter dateFormater{QStringLiteral("d MMM yyyy, HH:mm")};

private:
    bool m_backIcon;
};
