#include "view/MasterDataForm.h"

#include "VelquorUtility.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/TextDirection.h"
#include "toolkit/TextLabel.h"
#include "toolkit/core/Clock.h"
#include "toolkit/core/ObservableFlag.h"
#include "view/ScreenChrome.h"

#include <QLabel>
#include <QPushButton>

MasterDataForm::MasterDataForm(const QString &title, bool backIcon)
    : FormScreen(isBusyVisible(), Look::Page, &ScreenState::awaitingReply(u"MasterDataForm")),
      m_backIcon(backIcon)
{
    setTitle(title);
}

MasterDataForm::~MasterDataForm() = default;

ObservableFlag &MasterDataForm::isBusyVisible()
{
    // Static because the constructor passes the flag to the base class before the form itself
    // exists; all the forms share it.
    static ObservableFlag flag(false);
    return flag;
}

void MasterDataForm::createForm()
{
    if (m_backIcon) {
        auto *back = new QPushButton(tr("Back"));
        back->setObjectName(QStringLiteral("backButton"));
        connect(back, &QPushButton::clicked, this, [] { VelquorUtility::goBack(); });
        addNavigationControl(back);
    }
    ScreenChrome::addLogoutButton(*this);
    ScreenChrome::addBackAndHelp(*this);
    createFields();
}

QLabel *MasterDataForm::addValue(const char *name, const QString &caption)
{
    auto *value = new TextLabel; // the record as it was typed
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return addField(QString::fromLatin1(name), caption, value);
}

QLabel *MasterDataForm::addAddress(const char *name, const QString &caption)
{
    auto *value = static_cast<TextLabel *>(addValue(name, caption));
    value->setBreakAnywhere(true);
    return value;
}

void MasterDataForm::addAuditRows()
{
    createdBy = addValue("createdBy", tr("Created by"));
    modified = addValue("modified", tr("Last changed by"));
}

void MasterDataForm::addSaveAndReset()
{
    addResetButton(QStringLiteral("resetBtn"), tr("Reset"));
    addSaveButton(QStringLiteral("saveBtn"), tr("Save"));
}

std::shared_ptr<UserVO> MasterDataForm::signedIn()
{
    return VelquorModel::getInstance()->logedInUserInfo();
}

void MasterDataForm::stampChange(QObject &record)
{
    const std::shared_ptr<UserVO> user = signedIn();
    record.setProperty("modifiedBy", user ? user->userID() : 0);
    record.setProperty("modifiedOn", Clock::now());
    // setProperty with an undeclared name would add a dynamic property, so the group is written
    // only where the record's class declares it.
    if (record.metaObject()->indexOfProperty("groupID") >= 0)
        record.setProperty("groupID", user ? user->groupID() : 0);
}

void MasterDataForm::stampNew(QObject &record)
{
    // Runs first because the creation stamp is copied from the change stamp: both then hold the
    // same user and the very same time, which a second clock reading would not ensure.
    stampChange(record);
    record.setProperty("createdBy", record.property("modifiedBy"));
    record.setProperty("createdOn", record.property("modifiedOn"));
    record.setProperty("isActive", true);
}

void MasterDataForm::showAudit(const QObject &record) const
{
    auto line = [this](const QVariant &userID, const QDateTime &when) {
        const std::shared_ptr<UserVO> user = VelquorUtility::getUserByID(userID.toInt());
        return user ? tr("%1 on %2").arg(TextDirection::isolated(user->name()), dateFormater.format(when))
                    : QString();
    };
    if (const QString text = line(record.property("createdBy"), record.property("createdOn").toDateTime());
        !text.isNull())
        createdBy->setText(text);
    const QDateTime modifiedOn = record.property("modifiedOn").toDateTime();
    if (const QString text = line(record.property("modifiedBy"), modifiedOn);
        !text.isNull() && modifiedOn.isValid())
        modified->setText(text);
}
