#include "view/product/ViewProduct.h"

#include "VelquorUtility.h"
#include "security/vo/UserVO.h"
#include "toolkit/SoftKeyboard.h"
#include "view/ScreenChrome.h"
#include "view/product/PriceText.h"
#include "vo/ProductVo.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
QLabel *valueLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

QPlainTextEdit *readOnlyArea(const char *name)
{
    auto *area = new QPlainTextEdit;
    area->setObjectName(QString::fromLatin1(name));
    area->setReadOnly(true);
    area->setFixedHeight(80);
    SoftKeyboard::setSuppressed(area);
    return area;
}
} // namespace

ViewProduct::ViewProduct()
{
    setTitle(u"Product Details"_qs);
}

void ViewProduct::embed()
{
    m_embedded = true;
    setActionBarVisible(false);
    createChildren();
}

std::shared_ptr<ProductVo> ViewProduct::product() const
{
    return data().value<std::shared_ptr<ProductVo>>();
}

void ViewProduct::createChildren()
{
    if (m_built)
        return;
    m_built = true;
    if (!m_embedded) {
        ScreenChrome::addLogoutButton(*this);
        ScreenChrome::addBackAndHelp(*this);
    }

    productName = valueLabel("productName");
    description = readOnlyArea("description");
    comments = readOnlyArea("comments");
    isOpenForSale = valueLabel("isOpenForSale");
    pricePerUnit = valueLabel("pricePerUnit");
    createdBy = valueLabel("createdBy");
    modified = valueLabel("modified");

    auto *form = new QFormLayout(content());
    form->setContentsMargins(24, 16, 24, 16);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(u"Product name:"_qs, productName);
    form->addRow(u"Description:"_qs, description);
    form->addRow(u"Comments:"_qs, comments);
    form->addRow(u"Open for sale:"_qs, isOpenForSale);
    form->addRow(u"Price per unit:"_qs, pricePerUnit);
    form->addRow(u"Created by:"_qs, createdBy);
    form->addRow(u"Modified by:"_qs, modified);

    loadUserDetailsHandler();
}

void ViewProduct::loadUserDetailsHandler()
{
    const std::shared_ptr<ProductVo> record = product();
    if (!record)
        return;
    productName->setText(record->product_name());
    description->setPlainText(record->description());
    comments->setPlainText(record->comments());
    isOpenForSale->setText(record->isOpenForSale() ? u"Yes"_qs : u"No"_qs);
    pricePerUnit->setText(PriceText::write(record->pricePerUnit()));
    if (const auto creator = VelquorUtility::getUserByID(record->createdBy()))
        createdBy->setText(creator->name() + u" on "_qs + dateFormater.format(record->createdOn()));
    const auto modifier = VelquorUtility::getUserByID(record->modifiedBy());
    if (modifier && record->modifiedOn().isValid())
        modified->setText(modifier->name() + u" on "_qs + dateFormater.format(record->modifiedOn()));
}
