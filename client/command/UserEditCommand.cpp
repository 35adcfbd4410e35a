#include "command/UserEditCommand.h"

UserEditCommand::UserEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_USERS_DATA_EVENT,
        .savedAlert = u"Record updated sucessfully !"_qs,
        .refusalAlert = true,
        .faultAlert = CONNECTION_FAILED_STOP})
{ }
