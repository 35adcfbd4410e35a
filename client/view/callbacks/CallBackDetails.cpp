#include "view/callbacks/CallBackDetails.h"

#include "VelquorUtility.h"
#include "toolkit/SoftKeyboard.h"
#include "toolkit/TextLabel.h"
#include "utility/DeviceHandOver.h"
#include "view/callbacks/HandOverAddress.h"
#include "view/product/ProductDisplayCallout.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"
#include "vo/ProductVo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
TextLabel *valueLabel(const char *name)
{
    auto *label = new TextLabel; // names and notes as they were typed
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

QToolButton *imageButton(const char *name, const QString &icon, const QString &text)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(icon));
    button->setIconSize({40, 40});
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setAutoRaise(true);
    return button;
}
} // namespace

CallBackDetails::CallBackDetails(QWidget *parent) : Callout(parent)
{
    setObjectName(QStringLiteral("callbackDetail"));
    // It stays beside the list while the user works the menu or taps lines; the screen
    // closes it when the user leaves.
    setCloseOnFocusLoss(false);
    setHorizontalPosition(After);
    setVerticalPosition(Start);

    empname = valueLabel("empname");
    companyName = valueLabel("companyName");
    TextLabel *address = valueLabel("email");
    // An address has no blank to wrap at and is often wider than the callout.
    address->setBreakAnywhere(true);
    email = address;
    phoneNo = valueLabel("phoneNo");
    position = valueLabel("position");
    productName = valueLabel("productName");
    callBackTime = valueLabel("callBackTime");
    details = new QPlainTextEdit;
    details->setObjectName(QStringLiteral("details"));
    details->setReadOnly(true);
    details->setFixedHeight(110);
    SoftKeyboard::setSuppressed(details);

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(tr("Name:"), empname);
    fields->addRow(tr("Company:"), companyName);
    fields->addRow(tr("E-mail:"), email);
    fields->addRow(tr("Phone:"), phoneNo);
    fields->addRow(tr("Position:"), position);
    fields->addRow(tr("Product:"), productName);
    fields->addRow(tr("Due:"), callBackTime);
    fields->addRow(tr("Details:"), details);

    productButton
        = imageButton("productButton", QStringLiteral(":/Velquor/icons/productImage.svg"), tr("Product"));
    smsButton = imageButton("smsButton", QStringLiteral(":/Velquor/icons/smsImage.svg"), tr("Send SMS"));
    callButton = imageButton("callButton", QStringLiteral(":/Velquor/icons/phoneImage.svg"), tr("Call"));
    emailButton
        = imageButton("emailButton", QStringLiteral(":/Velquor/icons/emailImage.svg"), tr("Send e-mail"));
    // Plain addresses from what the callout shows; the menu's entries carry the messages.
    connect(productButton, &QToolButton::clicked, this, &CallBackDetails::openProduct);
    connect(smsButton, &QToolButton::clicked, this,
        [this] { DeviceHandOver::open(HandOverAddress::sms(phoneNo->text())); });
    connect(callButton, &QToolButton::clicked, this,
        [this] { DeviceHandOver::open(HandOverAddress::tel(phoneNo->text())); });
    connect(emailButton, &QToolButton::clicked, this,
        [this] { DeviceHandOver::open(HandOverAddress::mailto(email->text())); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QToolButton *button : {productButton, smsButton, callButton, emailButton})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setFixedWidth(preferredWidth);
}

void CallBackDetails::place()
{
    // As wide as the window when that is narrower (a phone held upright), so the hand-over
    // buttons stay on the screen; its own width again once the window has room.
    if (const QWidget *window = host()) {
        const int width = qMin(preferredWidth, window->width());
        if (width != this->width()) {
            setFixedWidth(width);
            fitToContent();
        }
    }
    Callout::place();
}

QString CallBackDetails::dueText(const QDateTime &due)
{
    if (!due.isValid())
        return {};
    const QDateTime local = due.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(d.day())
        .arg(d.month())
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour())
        .arg(t.minute());
}

void CallBackDetails::showCallBack(const CallBackVo &callback, const EmployeeVo *contact)
{
    // The contact fields of a callback whose contact is unknown keep what they showed, which
    // is another contact's number and address: nothing is handed over from them. A contact
    // without a number or an address offers no button that would hand over nothing.
    const bool hasPhone = contact && !contact->phoneNo().trimmed().isEmpty();
    smsButton->setEnabled(hasPhone);
    callButton->setEnabled(hasPhone);
    emailButton->setEnabled(contact && !contact->email().trimmed().isEmpty());
    if (contact) {
        empname->setText(contact->name());
        email->setText(contact->email());
        phoneNo->setText(contact->phoneNo());
        position->setText(contact->position());
        if (const auto company = VelquorUtility::getCompanyByID(contact->company_id()))
            companyName->setText(company->companyName());
    }
    if (const auto product = VelquorUtility::getProductByID(callback.product_id())) {
        productName->setText(product->product_name());
        product_id = product->productID();
    } else {
        // No product of this callback to show, not the one shown before.
        productName->setText(tr("None"));
        product_id = -1;
    }
    callBackTime->setText(dueText(callback.callbackdate()));
    details->setPlainText(callback.details());
    // Opened before it was filled: a long name or address takes more lines than the empty
    // rows did, and the callout grows to show them rather than squeeze them into one.
    if (isOpen()) {
        fitToContent();
        place();
    }
}

void CallBackDetails::openProduct()
{
    // The product callout looks its product up once, at its first opening, so another
    // product needs a callout of its own.
    if (!productDetails || productDetails->productID() != product_id) {
        delete productDetails;
        productDetails = new ProductDisplayCallout(this);
        productDetails->setProductID(product_id);
    }
    productDetails->openOn(productName);
}
