#include "toolkit/TextDirection.h"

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
