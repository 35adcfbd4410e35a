#include "view/MasterDataForm.h"

#include "VelquorUtility.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/core/Clock.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

MasterDataForm::MasterDataForm(const QString &title, bool backIcon) : m_title(title), m_backIcon(backIcon)
{
    setTitle(title);
}

MasterDataForm::~MasterDataForm() = default;

void MasterDataForm::createChildren()
{
    if (m_backIcon) {
        auto *back = new QPushButton(u"Back"_qs);
        back->setObjectName(u"backButton"_qs);
        connect(back, &QPushButton::clicked, this, [] { VelquorUtility::goBack(); });
        addNavigationControl(back);
    }
    auto *logout = new QPushButton(u"Logout"_qs);
    logout->setObjectName(u"logoutButton"_qs);
    connect(logout, &QPushButton::clicked, this, [] { VelquorUtility::logout(); });
    addActionControl(logout);
    viewMenu()->addItem(u"Back"_qs, [] { VelquorUtility::goBack(); });
    viewMenu()->addItem(u"Documentation"_qs, [] { VelquorUtility::showVelquorDocumentation(); });

    auto *card = new QFrame;
    card->setProperty("role", u"card"_qs);
    card->setObjectName(u"formCard"_qs);
    card->setMaximumWidth(900);
    m_card = card;
    m_form = new Form;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(40, 24, 48, 24);
    column->setSpacing(12);
    column->addWidget(m_form);

    auto *page = new QWidget;
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 100);
    row->addStretch(1);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 16, 24, 16);
    pageLayout->addLayout(row);
    pageLayout->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"formScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_qs);
    scroll->setWidget(page);
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    createFields();
}

FormRow *MasterDataForm::addField(const QString &caption, QWidget *field, bool required)
{
    FormRow *row = m_form->addRow(caption, field);
    row->setRequired(required);
    return row;
}

QLabel *MasterDataForm::addValue(const char *name, const QString &caption)
{
    auto *value = new QLabel;
    value->setObjectName(QString::fromLatin1(name));
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_form->addRow(caption, value);
    return value;
}

void MasterDataForm::addNote(const QString &text)
{
    auto *note = new QLabel(text);
    note->setObjectName(u"formNote"_qs);
    note->setWordWrap(true);
    note->setProperty("role", u"fieldLabel"_qs);
    static_cast<QVBoxLayout *>(m_card->layout())->insertWidget(0, note);
}

void MasterDataForm::addButtons(std::function<void()> save, std::function<void()> reset)
{
    auto *resetBtn = new QPushButton(u"Reset"_qs);
    resetBtn->setObjectName(u"resetBtn"_qs);
    connect(resetBtn, &QPushButton::clicked, this, [reset = std::move(reset)] { reset(); });
    auto *saveBtn = new QPushButton(u"Save"_qs);
    saveBtn->setObjectName(u"saveBtn"_qs);
    saveBtn->setProperty("primary", true);
    connect(saveBtn, &QPushButton::clicked, this, [save = std::move(save)] { save(); });
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(resetBtn);
    buttons->addWidget(saveBtn);
    static_cast<QVBoxLayout *>(m_card->layout())->addLayout(buttons);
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
    if (record.metaObject()->indexOfProperty("groupID") >= 0)
        record.setProperty("groupID", user ? user->groupID() : 0);
}

void MasterDataForm::stampNew(QObject &record)
{
    stampChange(record);
    record.setProperty("createdBy", record.property("modifiedBy"));
    record.setProperty("createdOn", record.property("modifiedOn"));
    record.setProperty("isActive", true);
}

void MasterDataForm::showAudit(const QObject &record, QLabel *created, QLabel *modified) const
{
    auto line = [this](const QVariant &userID, const QDateTime &when) {
        const std::shared_ptr<UserVO> user = VelquorUtility::getUserByID(userID.toInt());
        return user ? user->name() + u" on "_qs + dateFormater.format(when) : QString();
    };
    if (const QString text = line(record.property("createdBy"), record.property("createdOn").toDateTime());
        !text.isNull())
        created->setText(text);
    const QDateTime modifiedOn = record.property("modifiedOn").toDateTime();
    if (const QString text = line(record.property("modifiedBy"), modifiedOn);
        !text.isNull() && modifiedOn.isValid())
        modified->setText(text);
}
