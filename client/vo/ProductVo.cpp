/*
 * Fills an observable product record from one reply element and announces later edits to it.
 * fromReply builds the record and writes its fields directly, so nothing is emitted while it
 * loads. Later changes go through the setters, which hand the field and the new value to
 * VoField::assign and emit the field's own signal only when that reports a real change. The field
 * is stored before the signal goes out, so a slot that reads the property back sees the new value.
 */
#include "vo/ProductVo.h"

#include "vo/ReplyFieldReader.h"
#include "vo/VoField.h"

ProductVo::ProductVo(QObject *parent) : QObject(parent) { }

std::shared_ptr<ProductVo> ProductVo::fromReply(const ReplyValue &element)
{
    // Made without a parent: the shared pointer owns the record, and a QObject parent would delete
    // it a second time.
    auto vo = std::make_shared<ProductVo>();
    ReplyFieldReader in(element);
    vo->m_productID = in.integer(u"PRODUCT_ID");
    vo->m_product_name = in.text(u"PRODUCT_NAME");
    vo->m_description = in.text(u"DESCRIPTION");
    vo->m_comments = in.text(u"COMMENTS");
    vo->m_group_id = in.integer(u"GROUP_ID");
    // An element without this key gives true here, although a newly constructed record starts as
    // false.
    vo->m_isOpenForSale = in.unlessZero(u"IS_OPEN_FOR_SALE");
    vo->m_pricePerUnit = in.real(u"PRICE_PER_UNIT_KG");
    vo->m_isActive = in.activeFlag(u"IS_ACTIVE");
    vo->m_createdBy = in.integer(u"CREATED_BY");
    vo->m_createdOn = in.dateTime(u"CREATED_ON");
    vo->m_modifiedBy = in.integer(u"MODIFIED_BY");
    vo->m_modifiedOn = in.dateTime(u"MODIFIED_ON");
    return vo;
}

void ProductVo::setProductID(int value)
{
    if (VoField::assign(m_productID, value))
        Q_EMIT productIDChanged();
}

void ProductVo::setProduct_name(const QString &value)
{
    if (VoField::assign(m_product_name, value))
        Q_EMIT product_nameChanged();
}

void ProductVo::setDescription(const QString &value)
{
    if (VoField::assign(m_description, value))
        Q_EMIT descriptionChanged();
}

void ProductVo::setComments(const QString &value)
{
    if (VoField::assign(m_comments, value))
        Q_EMIT commentsChanged();
}

void ProductVo::setGroup_id(int value)
{
    if (VoField::assign(m_group_id, value))
        Q_EMIT group_idChanged();
}

void ProductVo::setIsOpenForSale(bool value)
{
    if (VoField::assign(m_isOpenForSale, value))
        Q_EMIT isOpenForSaleChanged();
}

void ProductVo::setPricePerUnit(double value)
{
    // The double overload of assign runs here: 12.5 to not-a-number emits, not-a-number to
    // not-a-number does not.
    if (VoField::assign(m_pricePerUnit, value))
        Q_EMIT pricePerUnitChanged();
}

void ProductVo::setIsActive(bool value)
{
    if (VoField::assign(m_isActive, value))
        Q_EMIT isActiveChanged();
}

void ProductVo::setCreatedBy(int value)
{
    if (VoField::assign(m_createdBy, value))
        Q_EMIT createdByChanged();
}

void ProductVo::setCreatedOn(const QDateTime &value)
{
    if (VoField::assign(m_createdOn, value))
        Q_EMIT createdOnChanged();
}

void ProductVo::setModifiedBy(int value)
{
    if (VoField::assign(m_modifiedBy, value))
        Q_EMIT modifiedByChanged();
}

void ProductVo::setModifiedOn(const QDateTime &value)
{
    if (VoField::assign(m_modifiedOn, value))
        Q_EMIT modifiedOnChanged();
}
