#pragma once

#include "view/MasterDataForm.h"

#include <memory>

class ProductVo;
class QLabel;
class QPlainTextEdit;

// One product, read only: its name, description, comments, whether it is open for sale,
// its price, and who created and last changed it.
class ViewProduct : public MasterDataForm
{
    Q_OBJECT

public:
    ViewProduct();
    ~ViewProduct() override;

    // The product the view was opened with; none without one.
    std::shared_ptr<ProductVo> product() const;

    QLabel *productName = nullptr;
    QPlainTextEdit *description = nullptr;
    QPlainTextEdit *comments = nullptr;
    QLabel *isOpenForSale = nullptr;
    QLabel *pricePerUnit = nullptr;

public Q_SLOTS:
    void loadUserDetailsHandler();

protected:
    void createFields() override;
};
