#include "VelquorUtility.h"
#include "model/VelquorModel.h"
#include "services/ClientSettings.h"

#include <QDesktopServices>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {
ReplyValue group(const QList<std::pair<QString, QString>> &keys)
{
    ReplyValue g = ReplyValue::makeRecord();
    for (const auto &[key, text] : keys)
        g.addMember(key, ReplyValue::fromText(text));
    return g;
}

const QString tail
    = u"You can visit our websitewww.orbit.example and check out on the wide spectrum we offer.  By "
      u"ordering online, you can not only get to shop at your convenience but also avail a special "
      u"discount."_qs;
const QString intro
    = u"My name is Asha and i reperesent Orbit Ltd. We hope that you will be well and doing great at your end.\n "_qs;
const QString signOff = u"Asha\nPhone : 555-1\nEmail : asha@example.org\nWebsite : www.orbit.example\n"_qs;
} // namespace

class MessagesTest : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void openUrl(const QUrl &url) { m_opened.append(url); }

private Q_SLOTS:
    void initTestCase();
    void init();

    void texts_data();
    void texts();
    void signature();
    void missingValuesAreWrittenAsNothing();
    void documentationPageIsHandedOver();

private:
    QList<QUrl> m_opened;
    QTemporaryDir m_dir;
};

void MessagesTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void MessagesTest::init()
{
    VelquorModel *model = VelquorModel::getInstance();
    model->resetToInitialState();
    auto me = std::make_shared<UserVO>();
    me->setName(u"Asha"_qs);
    me->setPhone_no(u"555-1"_qs);
    me->setEmail(u"asha@example.org"_qs);
    model->setLogedInUserInfo(me);
    model->setGroupDetails(group({{u"COMPANY"_qs, u"Orbit Ltd"_qs}, {u"GROUP_NAME"_qs, u"Orbit Sales"_qs},
        {u"WEBSITE"_qs, u"www.orbit.example"_qs}}));

    auto raj = std::make_shared<EmployeeVo>();
    raj->setEmployeeID(31);
    raj->setName(u"Raj"_qs);
    model->allGroupEmployees()->append(raj);
}

void MessagesTest::texts_data()
{
    QTest::addColumn<bool>("withContact");
    QTest::addColumn<double>("price"); // not-a-number: no product in the list
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("sms");

    const double noProduct = std::nan("");
    QTest::newRow("contact and product") << true << 12.5
                                         << u"Dear Raj ,\n"_qs + intro
            + u"Here we bring you a - Tea at a special price of 12.5. The product details are as follows-\n Green"_qs
            + tail
                                         << u"Dear Raj ,\nHere we bring you a - Tea at a special price of "
                                            u"12.5. The product details are as follows-\n "
                                            u"Green\n"_qs
            + signOff;
    QTest::newRow("whole price") << false << 100.0
                                 << u"Dear Customer ,\n"_qs + intro
            + u"Here we bring you a - Tea at a special price of 100. The product details are as follows-\n Green"_qs
            + tail
                                 << u"Dear Customer ,\nHere we bring you a - Tea at a special price of 100. "
                                    u"The product details are as "
                                    u"follows-\n Green\n"_qs
            + signOff;
    QTest::newRow("contact, no product")
        << true << noProduct << u"Dear Raj ,\n"_qs + intro + tail << u"Dear Raj ,\n\n"_qs + signOff;
    QTest::newRow("neither") << false << noProduct << u"Dear Customer ,\n"_qs + intro + tail
                             << u"Dear Customer ,\n\n"_qs + signOff;
}

void MessagesTest::texts()
{
    QFETCH(bool, withContact);
    QFETCH(double, price);
    QFETCH(QString, email);
    QFETCH(QString, sms);

    CallBackVo callback;
    callback.setEmployee_id(withContact ? 31 : 99);
    if (!std::isnan(price)) {
        auto tea = std::make_shared<ProductVo>();
        tea->setProductID(41);
        tea->setProduct_name(u"Tea"_qs);
        tea->setPricePerUnit(price);
        tea->setDescription(u"Green"_qs);
        VelquorModel::getInstance()->allGroupProducts()->append(tea);
        callback.setProduct_id(41);
    }
    QCOMPARE(VelquorUtility::getEmailBody(callback), email);
    QCOMPARE(VelquorUtility::getSMSMessage(callback), sms);
}

void MessagesTest::signature()
{
    QCOMPARE(VelquorUtility::getEmailSignature(),
        u"Thanks and Regards\nAsha\nOrbit Ltd|Orbit Sales\nPhone : "
        u"555-1\nEmail : asha@example.org\nWebsite : www.orbit.example\n"_qs);
}

void MessagesTest::missingValuesAreWrittenAsNothing()
{
    VelquorModel *model = VelquorModel::getInstance();
    model->setGroupDetails({}); // not loaded yet
    model->setLogedInUserInfo(nullptr);
    QCOMPARE(
        VelquorUtility::getEmailSignature(), u"Thanks and Regards\n\n|\nPhone : \nEmail : \nWebsite : \n"_qs);

    auto unpriced = std::make_shared<ProductVo>(); // no price, no description
    unpriced->setProductID(41);
    unpriced->setProduct_name(u"Tea"_qs);
    model->allGroupProducts()->append(unpriced);
    CallBackVo callback;
    callback.setProduct_id(41);
    QCOMPARE(VelquorUtility::getSMSMessage(callback),
        u"Dear Customer ,\nHere we bring you a - Tea at a special price of . The product details are as "
        u"follows-\n \n\nPhone : \nEmail : \nWebsite : \n"_qs);
}

void MessagesTest::documentationPageIsHandedOver()
{
    const QString ini = m_dir.filePath(u"velquor.ini"_qs);
    {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(u"documentation/url"_qs, u"https://docs.example/velquor/help"_qs);
    }
    ClientSettings::setPath(ini);
    QDesktopServices::setUrlHandler(u"https"_qs, this, "openUrl");
    VelquorUtility::showVelquorDocumentation();
    QDesktopServices::unsetUrlHandler(u"https"_qs);
    ClientSettings::setPath({});
    QCOMPARE(m_opened, QList<QUrl>({QUrl(u"https://docs.example/velquor/help"_qs)}));
}

QTEST_MAIN(MessagesTest)
#include "tst_messages.moc"
