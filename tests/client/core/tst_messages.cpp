/*
 * Checks the texts that VelquorUtility composes for e-mails, SMS messages and signatures, and the
 * opening of the documentation page. The texts draw on the signed-in user, the group details and
 * the contact and product lists in VelquorModel, which init() fills afresh before each test; a
 * callback only carries the identifiers that lead to the contact and the product. Whole strings
 * are compared, so a changed blank, line break or punctuation mark fails a test. For the
 * documentation page, a temporary settings file supplies the address and a URL handler catches it
 * instead of a browser.
 */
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
// Builds a record of text members, the shape in which the model keeps the group details. Keys are
// looked up by name, so their order here does not matter to the texts.
ReplyValue group(const QList<std::pair<QString, QString>> &keys)
{
    ReplyValue g = ReplyValue::makeRecord();
    for (const auto &[key, text] : keys)
        g.addMember(key, ReplyValue::fromText(text));
    return g;
}

// The fixed parts shared by the expected texts. The tail and the intro belong to the e-mail, the
// sign-off to the SMS; they hold the values that init() sets, so a change there must be made here
// too.
const QString tail = QStringLiteral(
    "You can visit our websitewww.orbit.example and check out on the wide spectrum we offer.  By "
    "ordering online, you can not only get to shop at your convenience but also avail a special "
    "discount.");
const QString intro = QStringLiteral("My name is Asha and i reperesent Orbit Ltd. We hope that you will be "
                                     "well and doing great at your end.\n ");
const QString signOff
    = QStringLiteral("Asha\nPhone : 555-1\nEmail : asha@example.org\nWebsite : www.orbit.example\n");
} // namespace

class MessagesTest : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // QDesktopServices finds this slot by its name, given as a string in
    // documentationPageIsHandedOver(). A new name or another parameter type would compile and only
    // fail when the test runs.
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
    // Points QStandardPaths at test locations, so a run does not touch the user's real settings or
    // data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void MessagesTest::init()
{
    VelquorModel *model = VelquorModel::getInstance();
    model->resetToInitialState();
    auto me = std::make_shared<UserVO>();
    me->setName(QStringLiteral("Asha"));
    me->setPhone_no(QStringLiteral("555-1"));
    me->setEmail(QStringLiteral("asha@example.org"));
    model->setLogedInUserInfo(me);
    model->setGroupDetails(group({{QStringLiteral("COMPANY"), QStringLiteral("Orbit Ltd")},
        {QStringLiteral("GROUP_NAME"), QStringLiteral("Orbit Sales")},
        {QStringLiteral("WEBSITE"), QStringLiteral("www.orbit.example")}}));

    // Contact 31 is the only one in the list; texts() refers to it or to an identifier that is not
    // there.
    auto raj = std::make_shared<EmployeeVo>();
    raj->setEmployeeID(31);
    raj->setName(QStringLiteral("Raj"));
    model->allGroupEmployees()->append(raj);
}

void MessagesTest::texts_data()
{
    // False gives the callback a contact identifier that no record has, and the greeting falls
    // back to "Customer".
    QTest::addColumn<bool>("withContact");
    QTest::addColumn<double>("price"); // not-a-number: no product in the list
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("sms");

    const double noProduct = std::nan("");
    QTest::newRow("contact and product")
        << true << 12.5
        << QStringLiteral("Dear Raj ,\n") + intro
            + QStringLiteral("Here we bring you a - Tea at a special price of 12.5. The product details are "
                             "as follows-\n Green")
            + tail
        << QStringLiteral("Dear Raj ,\nHere we bring you a - Tea at a special price of "
                          "12.5. The product details are as follows-\n "
                          "Green\n")
            + signOff;
    // A whole price is written without decimals: 100.0 becomes "100", where the row above keeps
    // "12.5".
    QTest::newRow("whole price")
        << false << 100.0
        << QStringLiteral("Dear Customer ,\n") + intro
            + QStringLiteral("Here we bring you a - Tea at a special price of 100. The product details are "
                             "as follows-\n Green")
            + tail
        << QStringLiteral("Dear Customer ,\nHere we bring you a - Tea at a special price of 100. "
                          "The product details are as "
                          "follows-\n Green\n")
            + signOff;
    // Without a product the offer sentence is left out. The e-mail goes straight from intro to
    // tail, while the SMS keeps an empty line between greeting and sign-off.
    QTest::newRow("contact, no product") << true << noProduct << QStringLiteral("Dear Raj ,\n") + intro + tail
                                         << QStringLiteral("Dear Raj ,\n\n") + signOff;
    QTest::newRow("neither") << false << noProduct << QStringLiteral("Dear Customer ,\n") + intro + tail
                             << QStringLiteral("Dear Customer ,\n\n") + signOff;
}

void MessagesTest::texts()
{
    QFETCH(bool, withContact);
    QFETCH(double, price);
    QFETCH(QString, email);
    QFETCH(QString, sms);

    CallBackVo callback;
    callback.setEmployee_id(withContact ? 31 : 99);
    // NaN is unequal even to itself, so the "no product" mark has to be tested with isnan() and
    // not with ==.
    if (!std::isnan(price)) {
        auto tea = std::make_shared<ProductVo>();
        tea->setProductID(41);
        tea->setProduct_name(QStringLiteral("Tea"));
        tea->setPricePerUnit(price);
        tea->setDescription(QStringLiteral("Green"));
        VelquorModel::getInstance()->allGroupProducts()->append(tea);
        callback.setProduct_id(41);
    }
    QCOMPARE(VelquorUtility::getEmailBody(callback), email);
    QCOMPARE(VelquorUtility::getSMSMessage(callback), sms);
}

void MessagesTest::signature()
{
    QCOMPARE(VelquorUtility::getEmailSignature(),
        QStringLiteral("Thanks and Regards\nAsha\nOrbit Ltd|Orbit Sales\nPhone : "
                       "555-1\nEmail : asha@example.org\nWebsite : www.orbit.example\n"));
}

void MessagesTest::missingValuesAreWrittenAsNothing()
{
    VelquorModel *model = VelquorModel::getInstance();
    // Labels and line breaks stay in the signature when their values are missing; just the values
    // vanish. The "|" between company and group name remains on its own.
    model->setGroupDetails({}); // not loaded yet
    model->setLogedInUserInfo(nullptr);
    QCOMPARE(VelquorUtility::getEmailSignature(),
        QStringLiteral("Thanks and Regards\n\n|\nPhone : \nEmail : \nWebsite : \n"));

    // A new product's price is NaN, which must be written as nothing, giving "price of ." and not
    // "nan" or "0".
    auto unpriced = std::make_shared<ProductVo>(); // no price, no description
    unpriced->setProductID(41);
    unpriced->setProduct_name(QStringLiteral("Tea"));
    model->allGroupProducts()->append(unpriced);
    CallBackVo callback;
    callback.setProduct_id(41);
    QCOMPARE(VelquorUtility::getSMSMessage(callback),
        QStringLiteral(
            "Dear Customer ,\nHere we bring you a - Tea at a special price of . The product details are as "
            "follows-\n \n\nPhone : \nEmail : \nWebsite : \n"));
}

void MessagesTest::documentationPageIsHandedOver()
{
    const QString ini = m_dir.filePath(QStringLiteral("velquor.ini"));
    {
        // The inner block ends the life of this QSettings object, which writes the file.
        // ClientSettings is pointed at the file only after that.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(
            QStringLiteral("documentation/url"), QStringLiteral("https://docs.example/velquor/help"));
    }
    ClientSettings::setPath(ini);
    // While the handler is set, https addresses go to openUrl() and no browser starts. It is
    // removed again before the check, because a failing QCOMPARE leaves the function at once and
    // would otherwise skip the clean-up.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    VelquorUtility::showVelquorDocumentation();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ClientSettings::setPath({});
    QCOMPARE(m_opened, QList<QUrl>({QUrl(QStringLiteral("https://docs.example/velquor/help"))}));
}

// QDesktopServices belongs to Qt Gui, so this test needs the application object that QTEST_MAIN
// creates, unlike a test without a GUI.
QTEST_MAIN(MessagesTest)
#include "tst_messages.moc"
