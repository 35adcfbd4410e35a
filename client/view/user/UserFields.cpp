/*
 * Builds the inputs and checks of one user, lays them out as rows of a form it is given, and moves
 * values between them and a UserVO. fill replaces what the inputs show, validate runs the checks,
 * and writeTo copies the inputs into a record; writeTo does not validate, so the caller does that
 * first. The role choices come from the model, while the manager choices are a list of this
 * object's own, rebuilt for each record shown.
 */
#include "view/user/UserFields.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"
#include "view/FieldWiring.h"

#include <QLineEdit>

namespace {
using W = FieldWiring;
} // namespace

// Members are initialised in the order the class declares them, not the order written here: the
// inputs stand before the checks there because each check is handed the input it watches. The
// newUser flag decides only whether an empty e-mail is refused and its row marked as required.
UserFields::UserFields(Form *form, bool newUser, QObject *parent)
    : QObject(parent),
      personName(W::named(new QLineEdit, "personName")),
      userName(W::named(new QLineEdit, "userName")),
      email(W::named(new QLineEdit, "email")),
      phoneNo(W::named(new QLineEdit, "phoneNo")),
      roleList(W::named(new MobileComboBox, "roleList")),
      roName(W::named(new MobileComboBox, "roName")),
      nameValid(
          W::watching(new StringValidator(this), personName, true, u"Please enter the user's name."_qs)),
      userValid(W::watching(new StringValidator(this), userName, true, u"Please enter a user name."_qs)),
      emailValid(W::watching(new EmailValidator(this), email, newUser,
          u"Please enter an e-mail address: the sign-in details are sent there."_qs)),
      phoneNoValid(W::watching(new PhoneNumberValidator(this), phoneNo, false, {})),
      roleListValid(
          W::watching(new StringValidator(this), roleList, true, u"Please choose the user's role."_qs)),
      m_managers(new UserVOList(this))
{
    VelquorModel *model = VelquorModel::getInstance();
    roleList->setDataProvider(model->roleCollection());
    // The model can announce another role collection later, so it is fetched again each time. With
    // roleList as the context, the connection ends when that combo is destroyed.
    connect(model, &VelquorModel::roleCollectionChanged, roleList,
        [this, model] { roleList->setDataProvider(model->roleCollection()); });
    roleList->setPrompt(u"Choose the role"_qs);
    offerManagers(0);
    roName->setDataProvider(m_managers);
    roName->setLabelField(u"name"_qs);
    roName->setPrompt(u"Nobody"_qs);

    form->addRow(u"Name"_qs, personName)->setRequired(true);
    form->addRow(u"User name"_qs, userName)->setRequired(true);
    form->addRow(u"E-mail"_qs, email)->setRequired(newUser);
    form->addRow(u"Phone"_qs, phoneNo);
    form->addRow(u"Role"_qs, roleList)->setRequired(true);
    form->addRow(u"Reports to"_qs, roName);
}

// Filters a local copy, so the list the utility returned stays whole. An id of 0 excludes nobody:
// from users 3, 7 and 9, offerManagers(7) leaves 3 and 9, and offerManagers(0) leaves all three.
void UserFields::offerManagers(int except)
{
    QList<std::shared_ptr<UserVO>> managers = VelquorUtility::getAllManagers();
    managers.removeIf(
        [except](const std::shared_ptr<UserVO> &user) { return except && user->userID() == except; });
    m_managers->setRecords(managers);
}

bool UserFields::validate() const
{
    return Validator::validateAll({nameValid, userValid, emailValid, phoneNoValid, roleListValid});
}

void UserFields::clear()
{
    for (QLineEdit *edit : {personName, userName, email, phoneNo})
        edit->clear();
    roleList->setSelectedItem(QVariant());
    roName->setSelectedItem(QVariant());
}

void UserFields::fill(const UserVO &record)
{
    // Done before the manager is picked below, because it replaces the records that roName offers.
    offerManagers(record.userID());
    personName->setText(record.name());
    email->setText(record.email());
    phoneNo->setText(record.phone_no());
    userName->setText(record.userName());
    // A null role becomes an invalid QVariant, which clears the pick; writeTo turns that back into
    // a null string.
    roleList->setSelectedItem(record.role().isNull() ? QVariant() : QVariant(record.role()));
    const std::shared_ptr<UserVO> manager
        = record.reportManger() != 0 ? VelquorUtility::getUserByID(record.reportManger()) : nullptr;
    if (manager)
        roName->setSelectedItem(manager.get());
    else
        roName->setSelectedItem(QVariant());
}

void UserFields::writeTo(UserVO &record) const
{
    record.setName(personName->text());
    record.setUserName(userName->text());
    record.setEmail(email->text());
    record.setPhone_no(phoneNo->text());
    const QVariant role = roleList->selectedItem();
    record.setRole(role.isValid() ? role.toString() : QString());
    if (const auto *manager = roName->selectedRecord<UserVO>())
        record.setReportManger(manager->userID());
}
