/*
 * Sets up the shared save reading for user edits: success reloads the group's users and is
 * confirmed by an alert once the form has closed.
 */
#include "command/UserEditCommand.h"

#include "model/ScreenState.h"

#include <QCoreApplication>

UserEditCommand::UserEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_USERS_DATA_EVENT,
        .savedAlert = QCoreApplication::translate("UserEditCommand", "Record updated sucessfully !"),
        .refusalAlert = true,
        .faultAlert = CONNECTION_FAILED_STOP,
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }
