#pragma once

#include "command/VelquorCommand.h"

#include <memory>

class ProductVo;

// Sends a new product; on success reloads the products and closes the form.
class ProductSaveCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    std::shared_ptr<ProductVo> m_record; // the record sent, kept for the command's lifetime
};
