/*
 * Holds one product as a QObject whose fields can be read, written and watched by name through
 * Qt's property system. Each property ties a getter, a setter and a change signal to one private
 * field. A record starts either from the constructor, with the unset values given at the fields
 * below, or from fromReply, which fills all the fields by the reply reader's rules. Both routes
 * end in the same setters for later changes, so listeners need not know where a record came from.
 */
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <limits>
#include <memory>

// Declared only, because this header just takes the type by reference; code that passes an element
// to fromReply includes the full type itself.
class ReplyValue;

// A product that the group offers.
// Every field notifies, by its own signal, when it is set to a different value.
// Texts and date-times start as none (a null QString, an invalid QDateTime), which
// differs from the empty text.
class ProductVo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int productID READ productID WRITE setProductID NOTIFY productIDChanged)
    Q_PROPERTY(QString product_name READ product_name WRITE setProduct_name NOTIFY product_nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString comments READ comments WRITE setComments NOTIFY commentsChanged)
    Q_PROPERTY(int group_id READ group_id WRITE setGroup_id NOTIFY group_idChanged)
    Q_PROPERTY(bool isOpenForSale READ isOpenForSale WRITE setIsOpenForSale NOTIFY isOpenForSaleChanged)
    Q_PROPERTY(double pricePerUnit READ pricePerUnit WRITE setPricePerUnit NOTIFY pricePerUnitChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(int createdBy READ createdBy WRITE setCreatedBy NOTIFY createdByChanged)
    Q_PROPERTY(QDateTime createdOn READ createdOn WRITE setCreatedOn NOTIFY createdOnChanged)
    Q_PROPERTY(int modifiedBy READ modifiedBy WRITE setModifiedBy NOTIFY modifiedByChanged)
    Q_PROPERTY(QDateTime modifiedOn READ modifiedOn WRITE setModifiedOn NOTIFY modifiedOnChanged)

public:
    explicit ProductVo(QObject *parent = nullptr);

    // One record from a PRODUCT element of the group reply.
    static std::shared_ptr<ProductVo> fromReply(const ReplyValue &element);

    int productID() const { return m_productID; }
    void setProductID(int value);
    QString product_name() const { return m_product_name; }
    void setProduct_name(const QString &value);
    QString description() const { return m_description; }
    void setDescription(const QString &value);
    QString comments() const { return m_comments; }
    void setComments(const QString &value);
    int group_id() const { return m_group_id; }
    void setGroup_id(int value);
    bool isOpenForSale() const { return m_isOpenForSale; }
    void setIsOpenForSale(bool value);
    // May be not-a-number, which compares unequal even to itself: test it with std::isnan first,
    // since one such price turns a whole sum into not-a-number.
    double pricePerUnit() const { return m_pricePerUnit; }
    void setPricePerUnit(double value);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool value);
    int createdBy() const { return m_createdBy; }
    void setCreatedBy(int value);
    QDateTime createdOn() const { return m_createdOn; }
    void setCreatedOn(const QDateTime &value);
    int modifiedBy() const { return m_modifiedBy; }
    void setModifiedBy(int value);
    QDateTime modifiedOn() const { return m_modifiedOn; }
    void setModifiedOn(const QDateTime &value);

Q_SIGNALS:
    // The signals carry no value; a receiver reads the new one through the getter.
    void productIDChanged();
    void product_nameChanged();
    void descriptionChanged();
    void commentsChanged();
    void group_idChanged();
    void isOpenForSaleChanged();
    void pricePerUnitChanged();
    void isActiveChanged();
    void createdByChanged();
    void createdOnChanged();
    void modifiedByChanged();
    void modifiedOnChanged();

private:
    QString m_product_name;
    QString m_description;
    QString m_comments;
    // Marks a price that was not given, so that it stays distinct from a real price of 0.
    double m_pricePerUnit = std::numeric_limits<double>::quiet_NaN();
    QDateTime m_createdOn;
    QDateTime m_modifiedOn;
    // fromReply also stores 0 for an id that is absent or not a number, so those cases look the
    // same as an unset id.
    int m_productID = 0;
    int m_group_id = 0;
    int m_createdBy = 0;
    int m_modifiedBy = 0;
    bool m_isOpenForSale = false;
    bool m_isActive = false;
};
