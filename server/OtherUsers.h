#pragma once

#include <QFileDevice>

// Files with passwords or a group's records in them are never open to other users of the
// machine, whatever the umask. Owner and group keep what the umask gives them, so an
// operator's tools running in the service's group still read them.
namespace OtherUsers {

constexpr QFileDevice::Permissions permissions{
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther};

inline bool shutOut(QFileDevice &file)
{
    return file.setPermissions(file.permissions() & ~permissions);
}

} // namespace OtherUsers
