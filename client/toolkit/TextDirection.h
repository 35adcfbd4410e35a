#pragma once

#include <QString>
#include <QStringView>
#include <Qt>

// Texts typed by users come in every script: a line or a label whose text reads from right
// to left (Arabic, Hebrew) starts at the right of its room and is laid out right to left,
// so that a Hebrew name followed by a Latin company reads in the order it was written,
// while the screen around it keeps its own left-to-right layout.
class TextDirection
{
public:
    // The direction a text reads in: that of its first letter (as the Unicode rules decide a
    // paragraph's direction); left to right for a text without letters.
    static Qt::LayoutDirection of(QStringView text);
    // The QPainter::drawText flags for a line of `text` at its reading start: the start of
    // the room on the side where the text begins, and the text's own direction. `flags` adds
    // a vertical alignment and text flags (Qt::TextSingleLine, Qt::TextWordWrap).
    static int lineFlags(QStringView text, int flags = Qt::AlignVCenter);
    // A name to be written into a sentence ("%1 is registred for do not disturb !"): one that
    // holds right-to-left letters is set apart (Unicode's first-strong isolate), so that it
    // neither turns the sentence's direction nor draws the words beside it into its own; any
    // other text comes back as it is.
    static QString isolated(const QString &name);

    TextDirection() = delete;
};
