/*
 * Keeps state that outlives the screens in function-local statics, each created on first use and
 * shared by all callers. Nothing here locks, so calls belong on one thread.
 */
#include "model/ScreenState.h"

#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

#include <QHash>
#include <QString>

#include <memory>

namespace {
QHash<QString, std::function<void()>> &popUps()
{
    static QHash<QString, std::function<void()>> openers;
    return openers;
}

ObservableFlag &flagOf(
    QHash<QString, std::shared_ptr<ObservableFlag>> &flags, QStringView screenClass, bool initial)
{
    // Adds an empty entry for a new name. The flag lives on the heap, so references handed out
    // survive the hash growing.
    std::shared_ptr<ObservableFlag> &flag = flags[screenClass.toString()];
    if (!flag)
        flag = std::make_shared<ObservableFlag>(initial);
    return *flag;
}
} // namespace

ObservableFlag &ScreenState::busy(QStringView screenClass, bool initial)
{
    // Separate from the hash in awaitingReply, so one class name can have both flags
    // independently.
    static QHash<QString, std::shared_ptr<ObservableFlag>> flags;
    return flagOf(flags, screenClass, initial);
}

ObservableFlag &ScreenState::awaitingReply(QStringView screenClass)
{
    static QHash<QString, std::shared_ptr<ObservableFlag>> flags;
    return flagOf(flags, screenClass, false);
}

ObservableText &ScreenState::loginMessage()
{
    static ObservableText text;
    return text;
}

QString &ScreenState::loginUserId()
{
    static QString userId;
    return userId;
}

void ScreenState::registerPopUp(QStringView popUpClass, std::function<void()> open)
{
    popUps().insert(popUpClass.toString(), std::move(open));
}

bool ScreenState::openPopUp(QStringView popUpClass)
{
    const auto found = popUps().constFind(popUpClass.toString());
    // An opener registered as an empty function counts as not registered; calling it would throw
    // std::bad_function_call.
    if (found == popUps().cend() || !*found)
        return false;
    (*found)();
    return true;
}
