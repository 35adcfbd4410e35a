#pragma once

#include "toolkit/Callout.h"

class CallBackVo;
class EmployeeVo;
class ProductDisplayCallout;
class QLabel;
class QPlainTextEdit;
class QToolButton;

// The details of the selected callback beside the list: the contact, the company, the
// product and the details text, with buttons that open the product and hand the shown
// phone number and address to the device.
class CallBackDetails : public Callout
{
    Q_OBJECT

public:
    explicit CallBackDetails(QWidget *parent = nullptr);

    // The due time as the callout writes it: 5-3-2013 9:5 (no leading zeros).
    static QString dueText(const QDateTime &due);

    // Fills the contact fields (left as they were for none), the product ("None" when
    // not found), the due time and the details.
    void showCallBack(const CallBackVo &callback, const EmployeeVo *contact);

    QLabel *empname = nullptr;
    QLabel *companyName = nullptr;
    QLabel *email = nullptr;
    QLabel *phoneNo = nullptr;
    QLabel *position = nullptr;
    QLabel *productName = nullptr;
    QLabel *callBackTime = nullptr;
    QPlainTextEdit *details = nullptr;
    int product_id = -1;
    ProductDisplayCallout *productDetails = nullptr;

    QToolButton *productButton = nullptr;
    QToolButton *smsButton = nullptr;
    QToolButton *callButton = nullptr;
    QToolButton *emailButton = nullptr;

protected:
    void place() override;

private:
    void openProduct();

    static constexpr int preferredWidth = 500;
};
