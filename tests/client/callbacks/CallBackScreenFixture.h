#pragma once

// What the callback screen tests share: the application on a signed-in user's home, with
// a contact, a company, a product and the group's details in the model, the callback
// events recorded instead of sent, and the device's hand-overs caught.

#include "ScreenFixture.h"
#include "client/callbackforms/Records.h"
#include "services/ReplyValue.h"
#include "toolkit/core/Clock.h"
#include "view/VelquorHome.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

class CaughtUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

    CaughtUrls()
    {
        for (const char *scheme : {"sms", "tel", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handle");
    }
    ~CaughtUrls() override
    {
        for (const char *scheme : {"sms", "tel", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

public Q_SLOTS:
    void handle(const QUrl &url) { urls << url; }
};

class CallBackScreenFixture : public ScreenFixture
{
public:
    // A moment in the middle of a day, so "within a day" stays on one date.
    static QDateTime now() { return QDateTime(QDate(2030, 3, 5), QTime(9, 5)); }

    CallBackScreenFixture()
    {
        Clock::setFixed(now());
        for (const QString &type : {VelquorEvent::LOAD_MY_CALLBACK_EVENT,
                 VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT, VelquorEvent::CALL_FEEDBACK_EVENT})
            VelquorController::getInstance()->addCommand<RecordingCommand>(type);
        RecordingCommand::events().clear();

        VelquorModel *model = VelquorModel::getInstance();
        user = records::user(8, QStringLiteral("Bo Li"), 6);
        user->setPhone_no(QStringLiteral("+47 1"));
        user->setEmail(QStringLiteral("bo@acme.example"));
        model->setLogedInUserInfo(user);
        model->setLoadCallBackID(8);
        ReplyValue group = ReplyValue::makeRecord();
        group.addMember(QStringLiteral("COMPANY"), ReplyValue::fromText(QStringLiteral("Acme & Søn")));
        group.addMember(QStringLiteral("GROUP_NAME"), ReplyValue::fromText(QStringLiteral("Acme")));
        group.addMember(
            QStringLiteral("WEBSITE"), ReplyValue::fromText(QStringLiteral("https://acme.example/?a=1&b=2")));
        model->setGroupDetails(group);
        model->allGroupCompnies()->append(records::company(2, QStringLiteral("Fjord Fish")));
        contact = records::contact(3, QStringLiteral("Åse Ødegård"), 2);
        contact->setPhoneNo(QStringLiteral("+47 22 33 44 55"));
        contact->setEmail(QStringLiteral("ase@fjord.example"));
        contact->setPosition(QStringLiteral("Buyer"));
        model->allGroupEmployees()->append(contact);
        product = records::product(11, QStringLiteral("Salmon?"));
        product->setDescription(QStringLiteral("Fresh & smoked\nline two"));
        product->setPricePerUnit(12.5);
        model->allGroupProducts()->append(product);
        navigator()->pushView<VelquorHome>(QVariant::fromValue(user));
        settle();
    }
    ~CallBackScreenFixture() { Clock::reset(); }

    // A callback of the contact and product above, due `minutes` from now.
    static std::shared_ptr<CallBackVo> due(int id, qint64 minutes, int contactID = 3, int productID = 11)
    {
        auto c = records::callback(id, contactID, productID, now().addSecs(minutes * 60));
        c->setDetails(QStringLiteral("asked about prices"));
        return c;
    }

    // What a label shows, as a reader who selects all of it gets it: the text itself when
    // it is shown as written, what is left of it when it was taken for markup.
    static QString shownText(QLabel *label)
    {
        label->setSelection(0, int(label->text().size()));
        return label->selectedText();
    }
    // Records whose texts look like markup; a label must show them as they were typed.
    void typeMarkupIntoTheRecords()
    {
        contact->setName(QStringLiteral("<b>Åse</b> & <i>Co</i>"));
        contact->setPosition(QStringLiteral("<u>Buyer</u>"));
        product->setProduct_name(QStringLiteral("<s>Salmon</s>"));
    }

    QList<VelquorEvent> sent(const QString &type) const
    {
        QList<VelquorEvent> out;
        for (const VelquorEvent &e : RecordingCommand::events()) {
            if (e.type() == type)
                out << e;
        }
        return out;
    }

    std::shared_ptr<UserVO> user;
    std::shared_ptr<EmployeeVo> contact;
    std::shared_ptr<ProductVo> product;
};
