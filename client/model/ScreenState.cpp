#include "model/ScreenState.h"

#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

#include <QHash>
#include <QString>

#include <memory>

ObservableFlag &ScreenState::busy(QStringView screenClass)
{
    static QHash<QString, std::shared_ptr<ObservableFlag>> flags;
    std::shared_ptr<ObservableFlag> &flag = flags[screenClass.toString()];
    if (!flag)
        flag = std::make_shared<ObservableFlag>(false);
    return *flag;
}

ObservableText &ScreenState::loginMessage()
{
    static ObservableText text;
    return text;
}
