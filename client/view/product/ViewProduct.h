#pragma once

#include "toolkit/DateFormatter.h"
#include "toolkit/View.h"

#include <memory>

class ProductVo;
class QLabel;
class QPlainTextEdit;

// One product, read only: its name, description, comments, whether it is open for sale,
// its price, and who created and last changed it.
class ViewProduct : public View
{
    Q_OBJECT

public:
    ViewProduct();

    // Builds the form outside a view stack (inside a callout); once.
    void embed();

    // The product the view was pushed with; none without one.
    std::shared_ptr<ProductVo> product() const;

    QLabel *productName = nullptr;
    QPlainTextEdit *description = nullptr;
    QPlainTextEdit *comments = nullptr;
    QLabel *isOpenForSale = nullptr;
    QLabel *pricePerUnit = nullptr;
    QLabel *createdBy = nullptr;
    QLabel *modified = nullptr;
    DateFormatter dateFormater{QStringLiteral("d MMM yyyy, H:mm")};

protected:
    void createChildren() override;

private:
    void loadUserDetailsHandler();
    bool m_built = false;
    bool m_embedded = false;
};
