#include "command/ProductSaveCommand.h"

ProductSaveCommand::ProductSaveCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT})
{ }
