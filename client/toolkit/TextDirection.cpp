#include "toolkit/TextDirection.h"

#include <algorithm>

Qt::LayoutDirection TextDirection::of(QStringView text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

int TextDirection::lineFlags(QStringView text, int flags)
{
    // A leading alignment that is not absolute follows the direction the text is drawn in.
    const int direction = of(text) == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    return (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignLeading | direction;
}

QString TextDirection::isolated(const QString &name)
{
    const bool rightToLeft = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            return false;
        }
    });
    if (!rightToLeft)
        return name;
    return QChar(0x2068) + name + QChar(0x2069); // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE
}
