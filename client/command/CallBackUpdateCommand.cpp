#include "command/CallBackUpdateCommand.h"

// Any other reply: the form stays open with its entries, and nothing is said.
CallBackUpdateCommand::CallBackUpdateCommand() : RecordSave({.savedReply = UPDATED}) { }
