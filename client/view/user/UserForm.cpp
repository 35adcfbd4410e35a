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
    connect(model, &VelquorModel::roleCollectionChanged, roleList,
        [this, model] { roleList->setDataProvider(model->roleCollection()); });
    roleList->setPrompt(u"Choose the role"_qs);
    roName = new MobileComboBox;
    offerManagers(0);
    roName->setDataProvider(m_managers);
    roName->setLabelField(u"name"_qs);
    roName->setPrompt(u"Nobody"_qs);

    addField(u"personName"_qs, u"Name"_qs, new QLineEdit,
        required(new StringValidator, u"Please enter the user's name."_qs), "name");
    addField(u"userName"_qs, u"User name"_qs, new QLineEdit,
        required(new StringValidator, u"Please enter a user name."_qs));
    addField(u"email"_qs, u"E-mail"_qs, new QLineEdit,
        m_newUser ? required(
            new EmailValidator, u"Please enter an e-mail address: the sign-in details are sent there."_qs)
                  : optional(new EmailValidator));
    addField(u"phoneNo"_qs, u"Phone"_qs, new QLineEdit, optional(new PhoneNumberValidator), "phone_no");
    // The pick lists are read and set by the form itself.
    addField(u"roleList"_qs, u"Role"_qs, roleList,
        required(new StringValidator, u"Please choose the user's role."_qs), "");
    addField(u"roName"_qs, u"Reports to"_qs, roName, nullptr, "");
    addSaveAndReset();
    load();
}

void UserForm::offerManagers(int except)
{
    QList<std::shared_ptr<UserVO>> managers = VelquorUtility::getAllManagers();
    managers.removeIf(
        [except](const std::shared_ptr<UserVO> &user) { return except && user->userID() == except; });
    m_managers->setRecords(managers);
}

void UserForm::showUser(const UserVO &record)
{
    offerManagers(record.userID());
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
