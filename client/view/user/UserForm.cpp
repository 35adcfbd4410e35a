/*
 * Builds the input rows shared by the forms that add and edit a user, and moves values between
 * those rows and a user record. The base form carries the plain entries through showRecord and
 * takeEntries, while the role and manager pick lists are handled here by hand. createFields has to
 * run before showUser or takeUser, as it makes the lists both of them use. The offered managers
 * live in one collection that is refilled for each record shown.
 */
#include "view/user/UserForm.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"

#include <QLineEdit>

UserForm::UserForm(const QString &title, bool newUser)
    // The add form, like the view form, has a back icon; the edit form has none.
    : MasterDataForm(title, newUser), m_newUser(newUser), m_managers(new UserVOList(this))
{ }

UserForm::~UserForm() = default;

void UserForm::createFields()
{
    // Each check is made without a parent, so the form takes ownership here and deletes it along
    // with itself.
    auto required = [this](Validator *check, const QString &missing) {
        check->setParent(this);
        check->setRequiredFieldError(missing);
        return check;
    };
    auto optional = [this](Validator *check) {
        check->setParent(this);
        check->setRequired(false);
        return check;
    };
    VelquorModel *model = VelquorModel::getInstance();
    roleList = new MobileComboBox;
    roleList->setDataProvider(model->roleCollection());
    // With roleList as the context object the connection ends when the list is destroyed, so the
    // lambda cannot reach a deleted widget.
    connect(model, &VelquorModel::roleCollectionChanged, roleList,
        [this, model] { roleList->setDataProvider(model->roleCollection()); });
    roleList->setPrompt(tr("Choose the role"));
    roName = new MobileComboBox;
    // As `except`, 0 leaves nobody out; showUser refills the list once a record is known.
    offerManagers(0, 0);
    roName->setDataProvider(m_managers);
    roName->setLabelField(QStringLiteral("name"));
    roName->setPrompt(tr("Nobody"));

    // The last argument names the record's property where it differs from the row's: personName is
    // kept as name, phoneNo as phone_no.
    addField(QStringLiteral("personName"), tr("Name"), new QLineEdit,
        required(new StringValidator, tr("Please enter the user's name.")), "name");
    addField(QStringLiteral("userName"), tr("User name"), new QLineEdit,
        required(new StringValidator, tr("Please enter a user name.")));
    addField(QStringLiteral("email"), tr("E-mail"), new QLineEdit,
        m_newUser ? required(
            new EmailValidator, tr("Please enter an e-mail address: the sign-in details are sent there."))
                  : optional(new EmailValidator));
    addField(QStringLiteral("phoneNo"), tr("Phone"), new QLineEdit, optional(new PhoneNumberValidator),
        "phone_no");
    // The pick lists are read and set by the form itself.
    addField(QStringLiteral("roleList"), tr("Role"), roleList,
        required(new StringValidator, tr("Please choose the user's role.")), "");
    addField(QStringLiteral("roName"), tr("Reports to"), roName, nullptr, "");
    addSaveAndReset();
    load();
}

void UserForm::offerManagers(int except, int stored)
{
    QList<std::shared_ptr<UserVO>> managers = VelquorUtility::getAllManagers();
    // A retired manager takes no new reports (the server refuses them); the stored one stays, so
    // that the form shows it and saving keeps it.
    managers.removeIf([except, stored](const std::shared_ptr<UserVO> &user) {
        // With except 7 and stored 4, user 7 is dropped, a retired 4 stays and a retired 5 goes.
        return (except && user->userID() == except) || (!user->isActive() && user->userID() != stored);
    });
    m_managers->setRecords(managers);
}

void UserForm::showUser(const UserVO &record)
{
    // Refilled before the pick below, so that a retired manager this record names is on offer when
    // selected.
    offerManagers(record.userID(), record.reportManger());
    // A null role becomes an invalid QVariant, which takeUser turns back into a null text.
    roleList->setSelectedItem(record.role().isNull() ? QVariant() : QVariant(record.role()));
    const std::shared_ptr<UserVO> manager
        = record.reportManger() != 0 ? VelquorUtility::getUserByID(record.reportManger()) : nullptr;
    if (manager)
        roName->setSelectedItem(manager.get());
    else
        roName->setSelectedItem(QVariant());
    showRecord(record);
}

void UserForm::takeUser(UserVO &record) const
{
    takeEntries(record);
    const QVariant role = roleList->selectedItem();
    record.setRole(role.isValid() ? role.toString() : QString());
    if (const auto *manager = roName->selectedRecord<UserVO>())
        record.setReportManger(manager->userID());
}
