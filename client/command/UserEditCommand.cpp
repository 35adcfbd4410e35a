#include "command/UserEditCommand.h"

UserEditCommand::UserEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_USERS_DATA_EVENT,
        .savedAlert = QStringLiteral("Record updated sucessfully !"),
        .refusalAlert = true,
        .faultAlert = CONNECTION_FAILED_STOP})
{ }
