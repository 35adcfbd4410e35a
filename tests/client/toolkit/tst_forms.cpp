/*
 * Checks what the validators accept, what they say when they refuse, and how a refusal shows on
 * the field and in its form row. Tables name a kind of validator, makeValidator() builds it, and
 * its answer is compared word for word. Other tests follow the mark over time: validate() sets it,
 * later edits lift or change it, and several validators may share one field. The last test leaves
 * validation aside and moves rows out of a form and back.
 */
#include "toolkit/DateValidator.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/NumberValidator.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"
#include "toolkit/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {
// Turns the short names used in the table into configured validators. Subclasses are returned and
// later deleted through the base pointer, so Validator needs a virtual destructor. An unknown kind
// gives null, which the calling test does not check, so a new kind in the table needs a branch
// here.
std::unique_ptr<Validator> makeValidator(const QString &kind)
{
    if (kind == "required")
        return std::make_unique<Validator>();
    if (kind == "optional") {
        auto v = std::make_unique<StringValidator>();
        // The length rule stays in force for what is entered: an empty field passes, "ab" does
        // not.
        v->setRequired(false);
        v->setMinLength(3);
        return v;
    }
    if (kind == "string 3-5") {
        auto v = std::make_unique<StringValidator>();
        v->setMinLength(3);
        v->setMaxLength(5);
        return v;
    }
    if (kind == "email")
        return std::make_unique<EmailValidator>();
    if (kind == "phone")
        return std::make_unique<PhoneNumberValidator>();
    if (kind == "integer 0-100") {
        auto v = std::make_unique<NumberValidator>();
        v->setDomain(NumberValidator::Integer);
        // Both bounds belong to the range, so 0 and 100 themselves are allowed.
        v->setMinValue(0);
        v->setMaxValue(100);
        return v;
    }
    if (kind == "price") {
        auto v = std::make_unique<NumberValidator>();
        // Set without a minimum value, so a negative number gets the wording "0 or more" and not
        // "at least 0".
        v->setAllowNegative(false);
        v->setPrecision(2);
        return v;
    }
    if (kind == "date") {
        auto v = std::make_unique<DateValidator>();
        // A text field supplies a string, so the validator needs the pattern to read it. The same
        // pattern is used for dates in its messages, which makes the limit below appear as
        // 1/1/2020.
        v->setInputFormat(QStringLiteral("d/M/yyyy"));
        v->setMinDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        return v;
    }
    return nullptr;
}

// Gives the rows in the form's present order, so one comparison checks which rows are there and
// where.
QStringList labels(const Form &form)
{
    QStringList result;
    for (const FormRow *row : form.rows())
        result << row->label();
    return result;
}
} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validatorsRefuseWithTheirReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("reason"); // empty: passes

        QTest::newRow("required, empty") << "required"
                                         << ""
                                         << "This field is required.";
        // Blanks alone count as nothing entered.
        QTest::newRow("required, only blanks") << "required"
                                               << "   "
                                               << "This field is required.";
        QTest::newRow("required, given") << "required"
                                         << "x"
                                         << "";
        QTest::newRow("optional, empty") << "optional"
                                         << ""
                                         << "";
        QTest::newRow("optional, given but short") << "optional"
                                                   << "ab"
                                                   << "Enter at least 3 characters.";

        QTest::newRow("string too short") << "string 3-5"
                                          << "ab"
                                          << "Enter at least 3 characters.";
        // Blanks at the ends are left out of the count: six characters are typed but two remain,
        // below the minimum of three.
        QTest::newRow("string blanks do not count") << "string 3-5"
                                                    << "  ab  "
                                                    << "Enter at least 3 characters.";
        // Five characters are still accepted; the sixth, in the next row, is what is refused.
        QTest::newRow("string at both limits") << "string 3-5"
                                               << "abcde"
                                               << "";
        QTest::newRow("string too long") << "string 3-5"
                                         << "abcdef"
                                         << "Enter no more than 5 characters.";

        QTest::newRow("email ok") << "email"
                                  << "anna.berg+sales@mail.example.co.uk"
                                  << "";
        QTest::newRow("email without @") << "email"
                                         << "anna.example.com"
                                         << "An e-mail address needs an @ sign.";
        QTest::newRow("email with two @") << "email"
                                          << "a@b@example.com"
                                          << "An e-mail address has only one @ sign.";
        QTest::newRow("email without name") << "email"
                                            << "@example.com"
                                            << "Enter the name before the @ sign.";
        // A host name without a dot is a valid name on a local network, but it is refused here as
        // an incomplete domain.
        QTest::newRow("email without dot in domain")
            << "email"
            << "anna@localhost"
            << "Enter a domain after the @ sign, such as example.com.";
        QTest::newRow("email with a blank") << "email"
                                            << "anna berg@example.com"
                                            << "The e-mail address contains a character that is not allowed.";

        // Twelve digits remain once the plus, blanks, brackets and hyphen are set aside, within
        // the range of 7 to 15.
        QTest::newRow("phone ok") << "phone"
                                  << "+44 (20) 7946-0958"
                                  << "";
        QTest::newRow("phone with letters") << "phone"
                                            << "0800 FLOWERS"
                                            << "A phone number may contain only digits, blanks and + - ( ) .";
        // A plus is accepted at the start alone, though the message lists it among the allowed
        // characters.
        QTest::newRow("phone with + inside")
            << "phone"
            << "0044+20794609"
            << "A phone number may contain only digits, blanks and + - ( ) .";
        // Separators do not count as digits, so this number has four.
        QTest::newRow("phone too short") << "phone"
                                         << "12-34"
                                         << "Enter a phone number of 7 to 15 digits.";
        QTest::newRow("phone too long") << "phone"
                                        << "1234567890123456"
                                        << "Enter a phone number of 7 to 15 digits.";

        QTest::newRow("integer ok") << "integer 0-100"
                                    << "100"
                                    << "";
        QTest::newRow("integer with fraction") << "integer 0-100"
                                               << "4.5"
                                               << "Enter a whole number.";
        QTest::newRow("integer not a number") << "integer 0-100"
                                              << "12a"
                                              << "Enter a number.";
        QTest::newRow("integer below") << "integer 0-100"
                                       << "-1"
                                       << "Enter a number of at least 0.";
        QTest::newRow("integer above") << "integer 0-100"
                                       << "101"
                                       << "Enter a number of at most 100.";
        // Commas are accepted where they set off groups of three digits. In the next row, "12,34"
        // leaves a group of two and is not read as a number at all.
        QTest::newRow("price with separators") << "price"
                                               << "1,234.50"
                                               << "";
        QTest::newRow("price misgrouped") << "price"
                                          << "12,34"
                                          << "Enter a number.";
        QTest::newRow("price negative") << "price"
                                        << "-3"
                                        << "Enter a number of 0 or more.";
        // Too many decimals are refused, not rounded, so the user decides which amount is meant.
        QTest::newRow("price too precise") << "price"
                                           << "2.125"
                                           << "Enter at most 2 decimal places.";

        // 2024 is a leap year, so this date exists, while the 30th in the next row does not.
        QTest::newRow("date ok") << "date"
                                 << "29/2/2024"
                                 << "";
        QTest::newRow("date that does not exist") << "date"
                                                  << "30/2/2024"
                                                  << "Enter a date as d/M/yyyy.";
        QTest::newRow("date in another form") << "date"
                                              << "2024-02-29"
                                              << "Enter a date as d/M/yyyy.";
        // One day before the minimum set in makeValidator(), to test the limit at its edge.
        QTest::newRow("date before the limit") << "date"
                                               << "31/12/2019"
                                               << "Enter a date on or after 1/1/2020.";
    }
    void validatorsRefuseWithTheirReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, reason);
        auto validator = makeValidator(kind);
        QLineEdit field;
        // The text is in place before the validator is attached, so the verdict comes from the
        // validate() call below and not from an edit.
        field.setText(input);
        validator->setSource(&field);
        // Return value, message and tool tip are three ways to learn the result and have to agree.
        // An accepted input leaves both texts empty.
        QCOMPARE(validator->validate(), reason.isEmpty());
        QCOMPARE(validator->errorMessage(), reason);
        QCOMPARE(field.toolTip(), reason);
    }

    // A domain may be written in its own script, as its owners registered it; what mail
    // cannot carry, or DNS cannot know, is still refused with the reason a user can act on.
    void emailAddressesWithDomainsBeyondAscii_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("reason");
        // The two messages divide the cases: badDomain for a domain that is wrongly built, badChar
        // for characters that may not stand anywhere in the address.
        const QString badDomain = "Enter a domain after the @ sign, such as example.com.";
        const QString badChar = "The e-mail address contains a character that is not allowed.";
        QTest::newRow("umlaut") << QString::fromUtf8("olga@bücher.example") << "";
        QTest::newRow("capitals") << QString::fromUtf8("Olga@BÜCHER.Example") << "";
        QTest::newRow("cyrillic with its own top level") << QString::fromUtf8("ivan@пример.рф") << "";
        QTest::newRow("sub-domain") << QString::fromUtf8("sales@nord.bücher.example") << "";
        // The same domain as in the first row, already converted to ASCII, so both spellings must
        // pass.
        QTest::newRow("written in its xn-- form") << "olga@xn--bcher-kva.example"
                                                  << "";
        // The ideographic full stop separates labels just as an ordinary dot does, so this has the
        // two labels a domain needs.
        QTest::newRow("ideographic full stop") << QString::fromUtf8("olga@bücher。example") << "";
        QTest::newRow("blanks around") << QString::fromUtf8("  olga@bücher.example ") << "";
        QTest::newRow("no top level") << QString::fromUtf8("olga@bücher") << badDomain;
        QTest::newRow("empty label") << QString::fromUtf8("olga@bücher..example") << badDomain;
        QTest::newRow("trailing dot") << QString::fromUtf8("olga@bücher.example.") << badDomain;
        QTest::newRow("leading hyphen") << QString::fromUtf8("olga@-bücher.example") << badDomain;
        QTest::newRow("trailing hyphen") << QString::fromUtf8("olga@bücher-.example") << badDomain;
        QTest::newRow("starts with a combining mark")
            << QString::fromUtf8("olga@\u0301bücher.example") << badDomain;
        QTest::newRow("underscore") << QString::fromUtf8("olga@bü_cher.example") << badDomain;
        // Sixty letters look short enough, but the limit of 63 applies to the converted form. That
        // needs at least one character for each letter plus the four of "xn--", so at least 64.
        QTest::newRow("label too long once converted")
            << "olga@" + QString(60, QChar(0xfc)) + ".example" << badDomain;
        QTest::newRow("ascii label too long") << "olga@" + QString(64, 'a') + ".example" << badDomain;
        // DNS allows 63 characters in a label, so this is the longest that passes.
        QTest::newRow("ascii label at the limit") << "olga@" + QString(63, 'a') + ".example"
                                                  << "";
        // A blank inside the domain is reported as a forbidden character and not as a badly built
        // domain. The no-break space and the control character below are treated alike.
        QTest::newRow("blank in the domain") << QString::fromUtf8("olga@bü cher.example") << badChar;
        QTest::newRow("no-break space in the domain")
            << QString::fromUtf8("olga@bü\u00a0cher.example") << badChar;
        QTest::newRow("control in the domain") << QString::fromUtf8("olga@bü\u0085cher.example") << badChar;
        // A name before the @ beyond ASCII needs a relay that takes such mail; the account's
        // password could not reach it through most, so it stays refused.
        QTest::newRow("name beyond ascii") << QString::fromUtf8("jürgen@bücher.example") << badChar;
        // Shows which complaint comes first: the missing @ is not mentioned here, because the
        // letters are refused before it. A plain ASCII address without an @ gets the message about
        // the sign.
        QTest::newRow("letters beyond ascii without an @")
            << QString::fromUtf8("olga.bücher.example") << badChar;
        // Here the count of @ signs wins, although the domain has letters beyond ASCII.
        QTest::newRow("two @ around a domain beyond ascii")
            << QString::fromUtf8("olga@x@bücher.example") << "An e-mail address has only one @ sign.";
    }
    void emailAddressesWithDomainsBeyondAscii()
    {
        QFETCH(QString, input);
        QFETCH(QString, reason);
        EmailValidator validator;
        // check() judges a text without any field attached and returns the reason, empty when
        // there is none.
        QCOMPARE(validator.check(input), reason);
    }

    void fieldIsMarkedUntilItsValuePasses()
    {
        Form form;
        auto *email = new QLineEdit;
        FormRow *row = form.addRow(QStringLiteral("E-mail"), email);
        auto *error = row->findChild<QLabel *>(QStringLiteral("errorLabel"));
        // The error label's visibility is tested below, and no child counts as visible before its
        // window is shown.
        form.show();
        // Declared after the form, so it is destroyed first, while the field it marks still
        // exists.
        EmailValidator validator;
        validator.setSource(email);

        QTest::keyClicks(email, QStringLiteral("anna"));
        QVERIFY(!email->property("invalid").toBool()); // typing alone does not mark
        QVERIFY(!validator.validate());
        QVERIFY(email->property("invalid").toBool());
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("An e-mail address needs an @ sign."));

        // Once a field is marked, each edit is judged again without a call to validate(). The text
        // is now "anna@example", so the complaint moves from the missing sign to the domain.
        QTest::keyClicks(email, QStringLiteral("@example"));
        QCOMPARE(error->text(), QStringLiteral("Enter a domain after the @ sign, such as example.com."));
        // Completes the address, and the mark, the row's label and the tool tip all have to go
        // together.
        QTest::keyClicks(email, QStringLiteral(".com"));
        QVERIFY(!email->property("invalid").toBool());
        QVERIFY(!error->isVisible());
        QVERIFY(email->toolTip().isEmpty());
    }

    void markIsDrawnUnderTheTheme()
    {
        // The style sheet applies to the whole application, so it is taken off again at the end to
        // leave the other tests unaffected.
        qApp->setStyleSheet(Theme::styleSheet());
        QWidget window;
        auto *field = new QLineEdit(&window);
        field->setGeometry(10, 10, 300, 48);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Validator required;
        required.setSource(field);
        // Renders the field and picks one pixel near its left edge at half height, row 24 of 48,
        // where the border is drawn and no text can be in the way.
        const auto edge = [field] { return field->grab().toImage().pixelColor(1, field->height() / 2); };
        // Taken before validation, so the last comparison can show that the border returns to
        // exactly its former colour.
        const QColor before = edge();
        QVERIFY(!required.validate());
        QCOMPARE(edge(), QColor(0xc6, 0x28, 0x28));
        QTest::keyClicks(field, QStringLiteral("x"));
        QCOMPARE(edge(), before);
        qApp->setStyleSheet(QString());
    }

    void oneValidatorPassingLeavesAnothersMark()
    {
        QLineEdit field;
        StringValidator length;
        length.setMinLength(6);
        EmailValidator email;
        length.setSource(&field);
        email.setSource(&field);
        // Fails both rules: three characters instead of six, and a domain without a dot.
        field.setText(QStringLiteral("a@b"));
        QVERIFY(!Validator::validateAll({&length, &email}));
        // Exactly six characters, so the length rule passes and lifts its own mark. The field as a
        // whole must stay marked, because the other validator still refuses it.
        field.setText(QStringLiteral("anna@b")); // long enough, still no domain
        QVERIFY(!length.isMarked());
        QVERIFY(field.property("invalid").toBool());
        // The tool tip has to show the reason that still stands, not the one just settled.
        QCOMPARE(field.toolTip(), email.errorMessage());
        field.setText(QStringLiteral("anna@b.org"));
        QVERIFY(!field.property("invalid").toBool());
    }

    void validateAllMarksEveryBadField()
    {
        QLineEdit name;
        QPlainTextEdit comment;
        QSpinBox amount;
        // The range must be widened before the value is set: a spin box starts at a minimum of 0
        // and would turn -5 into 0, which passes.
        amount.setRange(-10, 10);
        amount.setValue(-5);
        StringValidator nameValid;
        nameValid.setSource(&name);
        StringValidator commentValid;
        commentValid.setSource(&comment);
        NumberValidator amountValid;
        amountValid.setAllowNegative(false);
        amountValid.setSource(&amount);

        // Checking must not stop at the first failure. The name is refused first, yet the comment
        // and the amount have to be marked in the same call, so the user sees all that is missing
        // at once.
        QVERIFY(!Validator::validateAll({&nameValid, &commentValid, &amountValid}));
        QVERIFY(name.property("invalid").toBool());
        QVERIFY(comment.property("invalid").toBool());
        QCOMPARE(amountValid.errorMessage(), QStringLiteral("Enter a number of 0 or more."));

        // Fields of different classes each notify their own validator, so correcting one lifts its
        // mark without another validateAll().
        comment.setPlainText(QStringLiteral("Called back, wants a quote"));
        QVERIFY(!comment.property("invalid").toBool());
        amount.setValue(3);
        QVERIFY(!amount.property("invalid").toBool());
        name.setText(QStringLiteral("Anna"));
        QVERIFY(Validator::validateAll({&nameValid, &commentValid, &amountValid}));
    }

    void disabledOrRemovedValidatorLiftsItsMark()
    {
        QLineEdit field;
        auto validator = std::make_unique<Validator>();
        validator->setSource(&field);
        QVERIFY(!validator->validate());
        // Switching the validator off lifts the mark at once. While it is off, validate() returns
        // true even though the field is still empty.
        validator->setEnabled(false);
        QVERIFY(!field.property("invalid").toBool());
        QVERIFY(validator->validate());
        validator->setEnabled(true);
        QVERIFY(!validator->validate());
        // Destroying the validator must clear its mark too, or the field would stay marked with
        // nothing left to lift it.
        validator.reset();
        QVERIFY(!field.property("invalid").toBool());
    }

    void rowsGoBackWhereTheyWere()
    {
        Form form;
        // Keeps the rows in their first order, so rows[1] still means "Potential" after it has
        // left the form.
        QList<FormRow *> rows;
        for (const char *name : {"Outcome", "Potential", "Comment", "Next call"})
            rows << form.addRow(QString::fromLatin1(name), new QLineEdit);
        form.show();

        form.takeRow(rows[1]);
        form.takeRow(rows[2]);
        QCOMPARE(labels(form), QStringList({"Outcome", "Next call"}));
        QVERIFY(!rows[2]->isVisible());
        QVERIFY(!rows[2]->isInForm());
        // A row taken out still knows its form, which is what allows it to be put back later. Its
        // index is -1 as long as it is out.
        QCOMPARE(rows[2]->form(), &form);
        QCOMPARE(form.indexOf(rows[2]), -1);

        // "Potential" is still out, so a stored index of 2 would place this row behind "Next
        // call". It has to go by its neighbours instead: after "Outcome" and before "Next call".
        form.putBack(rows[2]);
        QCOMPARE(labels(form), QStringList({"Outcome", "Comment", "Next call"}));
        form.putBack(rows[1]);
        form.putBack(rows[1]); // already back: nothing changes
        QCOMPARE(labels(form), QStringList({"Outcome", "Potential", "Comment", "Next call"}));
        QVERIFY(rows[1]->isVisible());
        // The order is also checked on screen, since a list in the right order does not prove that
        // the layout follows it.
        QVERIFY(rows[1]->y() < rows[2]->y());

        // A position remembered by the caller works the same way.
        const int at = form.indexOf(rows[3]);
        form.takeRow(rows[3]);
        // The remembered position is 3, just behind "Comment", and "Extra" takes the place that
        // "Next call" had.
        form.insertRow(at, new FormRow(QStringLiteral("Extra"), new QLineEdit));
        QCOMPARE(labels(form), QStringList({"Outcome", "Potential", "Comment", "Extra"}));
        // The place is now occupied by a row that was not there when this one left, and the
        // returning row goes behind it.
        form.putBack(rows[3]);
        QCOMPARE(labels(form), QStringList({"Outcome", "Potential", "Comment", "Extra", "Next call"}));

        // Deletes a row that is in the form, which must then drop it from its list. Putting back a
        // row that never left has to cope with the missing neighbour and change nothing.
        delete rows[0];
        form.putBack(rows[2]);
        QCOMPARE(labels(form), QStringList({"Potential", "Comment", "Extra", "Next call"}));
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
