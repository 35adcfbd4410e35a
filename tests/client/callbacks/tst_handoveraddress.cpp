// Phone numbers as users type them, handed to the dialer and to messaging as addresses that
// strict readers of tel: and sms: accept, while the number stays shown as it was typed.
#include "CallBackScreenFixture.h"

#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "utility/DeviceHandOver.h"
#include "view/callbacks/CallBackDetails.h"
#include "view/callbacks/CallBackView.h"
#include "view/callbacks/HandOverAddress.h"

#include <QLabel>
#include <QListView>
#include <QToolButton>
#include <QtTest>

// Checks the conversion of typed phone numbers on two levels. The first test calls HandOverAddress
// directly and compares the encoded tel: and sms: URLs byte for byte. The second puts the same
// kind of text into the shared model, opens the call-back screen, clicks a button and looks at
// what was handed over. In both, an empty expected address in the data rows marks text with
// nothing to dial and sends the test down its refusal branch.
class HandOverAddressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersAreHandedOverDialable_data()
    {
        // Expected values are in encoded form. The sms column leaves out the message body, which
        // the test appends itself. Both address columns must be empty together, because the test
        // branches on tel alone.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("tel"); // empty: nothing to dial
        QTest::addColumn<QByteArray>("sms");
        QTest::newRow("international, blanks") << u"+47 22 33 44 55"_qs << "tel:+4722334455"_qba
                                               << "sms:+4722334455"_qba;
        QTest::newRow("visual separators stay") << u"(030) 123-45.67"_qs << "tel:(030)123-45.67"_qba
                                                << "sms:(030)123-45.67"_qba;
        QTest::newRow("a slash and a tab go") << u"030/123\t456"_qs << "tel:030123456"_qba
                                              << "sms:030123456"_qba;
        // U+00A0 and U+2009 are not the ASCII blank, so removing only ' ' would leave them in the
        // address.
        QTest::newRow("no-break and thin spaces") << u"+47\u00a022\u200933"_qs << "tel:+472233"_qba
                                                  << "sms:+472233"_qba;
        // The extension travels as a ;ext= parameter for a call and is dropped for a message.
        QTest::newRow("ext. 12") << u"555 1234 ext. 12"_qs << "tel:5551234;ext=12"_qba
                                 << "sms:5551234"_qba;
        QTest::newRow("Ext 7, comma") << u"+1 555-1234, Ext 7"_qs << "tel:+1555-1234;ext=7"_qba
                                      << "sms:+1555-1234"_qba;
        QTest::newRow("extension:") << u"555 1234 extension: 300"_qs << "tel:5551234;ext=300"_qba
                                    << "sms:5551234"_qba;
        QTest::newRow("x12") << u"555-1234x12"_qs << "tel:555-1234;ext=12"_qba
                             << "sms:555-1234"_qba;
        QTest::newRow("written the standard way") << u"+1 555 1234;ext=9"_qs << "tel:+15551234;ext=9"_qba
                                                  << "sms:+15551234"_qba;
        // A raw # would start the URL's fragment and cut the code short, hence %23.
        QTest::newRow("a code to dial, # encoded") << u"*21#"_qs << "tel:*21%23"_qba
                                                   << "sms:*21%23"_qba;
        // Other scripts' digits are converted by value: U+0660 to U+0664 become 01234.
        QTest::newRow("Arabic-Indic digits") << u"\u0660\u0661\u0662 \u0663\u0664"_qs << "tel:01234"_qba
                                             << "sms:01234"_qba;
        QTest::newRow("blanks around") << u"  22 33  "_qs << "tel:2233"_qba
                                       << "sms:2233"_qba;
        // Letters are not mapped to keypad digits, and the leading 555 is not dialed on its own.
        QTest::newRow("letters") << u"555-CALL-NOW"_qs << QByteArray() << QByteArray();
        QTest::newRow("a remark") << u"n/a"_qs << QByteArray() << QByteArray();
        QTest::newRow("a plus alone") << u"+"_qs << QByteArray() << QByteArray();
        QTest::newRow("separators alone") << u"( - )"_qs << QByteArray() << QByteArray();
        QTest::newRow("a plus inside") << u"22+33"_qs << QByteArray() << QByteArray();
        QTest::newRow("an extension alone") << u"ext. 12"_qs << QByteArray() << QByteArray();
        QTest::newRow("blank") << u"   "_qs << QByteArray() << QByteArray();
    }
    void numbersAreHandedOverDialable()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, tel);
        QFETCH(QByteArray, sms);
        const QUrl call = HandOverAddress::tel(typed);
        const QUrl text = HandOverAddress::sms(typed, u"Hello & goodbye"_qs);
        // Refusal is signalled by a null result, and the comparison works both ways: a dialable
        // number must not give null either.
        QCOMPARE(HandOverAddress::dialable(typed).isNull(), tel.isEmpty());
        if (tel.isEmpty()) {
            // The bare scheme, which the hand-over refuses (below).
            QCOMPARE(call.toEncoded(), "tel:"_qba);
            QCOMPARE(text.toEncoded(), "sms:"_qba);
            return;
        }
        QVERIFY(call.isValid());
        QCOMPARE(call.toEncoded(), tel);
        // An unencoded & would end the body field after "Hello ".
        QCOMPARE(text.toEncoded(), sms + "?body=Hello%20%26%20goodbye");
        // Nothing a strict reader of the number would refuse: no blank, no other character.
        const QByteArray number = call.toEncoded().mid(4);
        // The letters e, x and t are allowed only for the sake of ";ext=", and % for "%23".
        for (char c : number)
            QVERIFY2(QByteArrayView("0123456789+-.()*%;=ext").contains(c), number.constData());
    }

    void numbersAreShownAsTypedAndHandedOverDialable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("handed"); // empty: nothing handed over, an alert instead
        QTest::newRow("call, extension")
            << u"555 1234 ext. 12"_qs << u"callButton"_qs << "tel:5551234;ext=12"_qba;
        QTest::newRow("SMS, extension") << u"555 1234 ext. 12"_qs << u"smsButton"_qs << "sms:5551234"_qba;
        QTest::newRow("call, nothing to dial") << u"see e-mail"_qs << u"callButton"_qs << QByteArray();
        QTest::newRow("SMS, nothing to dial") << u"see e-mail"_qs << u"smsButton"_qs << QByteArray();
    }
    void numbersAreShownAsTypedAndHandedOverDialable()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QByteArray, handed);
        CallBackScreenFixture f;
        CaughtUrls caught;
        // This flag is reached without an instance, so its value outlasts the view and is reset
        // for each row.
        CallBackView::isBusyVisible() = false;
        f.contact->setPhoneNo(typed);
        VelquorModel::getInstance()->allmyCallBacks()->append(CallBackScreenFixture::due(1, 60));
        f.navigator()->pushView<CallBackView>(QVariant());
        f.settle();
        auto *view = qobject_cast<CallBackView *>(f.active());
        QVERIFY(view);
        auto *list = f.find<QListView>(u"callBackList"_qs);
        const QModelIndex first = list->model()->index(0, 0);
        // Item views take mouse events on their viewport, and visualRect() is in viewport
        // coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        QTRY_VERIFY(view->empVo());
        CallBackDetails *details = view->callbackDetail();
        QCOMPARE(details->phoneNo->text(), typed);
        // The conversion must not be written back: the model keeps the typed text too.
        QCOMPARE(VelquorModel::getInstance()->allGroupEmployees()->at(0)->phoneNo(), typed);

        QTest::mouseClick(details->findChild<QToolButton *>(button), Qt::LeftButton);
        AlertPopUp *alert = MobileAlert::alertPopUp();
        if (handed.isEmpty()) {
            QVERIFY(caught.urls.isEmpty());
            QTRY_VERIFY(alert->isOpen());
            QCOMPARE(alert->alertMessage(), DeviceHandOver::notDialable());
            // The alert is shared between rows; left open, it would satisfy the next row's wait
            // for a new one.
            alert->closePopUp();
        } else {
            QCOMPARE(caught.urls.size(), 1);
            // Comparing only the start leaves room for a message body: for "sms:5551234" the first
            // 11 bytes count.
            QCOMPARE(caught.urls.first().toEncoded().left(handed.size()), handed);
            QVERIFY(!alert->isOpen());
        }
    }
};

// Widgets need the QApplication this macro creates. The .moc include has to follow the class,
// since Q_OBJECT is used in a .cpp file.
QTEST_MAIN(HandOverAddressTest)
#include "tst_handoveraddress.moc"
