/*
 * Maps an outcome text to a colour and a hatch flag, and turns that pair into a brush. The table
 * is the one place where an outcome gets its look: styleOf() reads it and brushOf() builds on
 * styleOf(), so a wedge and its swatch cannot differ.
 */
#include "view/reporting/OutcomePalette.h"

#include "Constants.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {
const QColor orange(0xE6, 0x9F, 0x00);
const QColor skyBlue(0x56, 0xB4, 0xE9);
const QColor bluishGreen(0x00, 0x9E, 0x73);
const QColor yellow(0xF0, 0xE4, 0x42);
const QColor blue(0x00, 0x72, 0xB2);
const QColor vermillion(0xD5, 0x5E, 0x00);
const QColor reddishPurple(0xCC, 0x79, 0xA7);
const QColor grey(0x99, 0x99, 0x99);
// Differs from the grey above, which belongs to scheduled calls.
const QColor unknown(0xC8, 0xCE, 0xD6);

const QHash<QString, OutcomePalette::Style> &styles()
{
    // Built on the first call and then kept. As a namespace-level global it could be filled before
    // the Constants texts defined in another file were initialised.
    static const QHash<QString, OutcomePalette::Style> table = {
        {Constants::ACTION_SIGNED_AGREEMENT, {bluishGreen, false}},
        {Constants::ACTION_IN_PROCESS, {bluishGreen, true}},
        {Constants::ACTION_REQUEST_MEETING, {blue, false}},
        {Constants::ACTION_SENT_SMS, {blue, true}},
        {Constants::ACTION_REQUEST_MORE_INFO, {skyBlue, false}},
        {Constants::ACTION_SENT_EMAIL, {skyBlue, true}},
        {Constants::ACTION_REQUEST_CALL_BACK, {yellow, false}},
        {Constants::ACTION_CALL_RESCHEDULE, {yellow, true}},
        {Constants::ACTION_NO_ANSWER, {orange, false}},
        {Constants::ACTION_BUSY, {orange, true}},
        {Constants::ACTION_NOT_INTRESTED, {vermillion, false}},
        {Constants::ACTION_REQUEST_DND, {vermillion, true}},
        {Constants::ACTION_CALL_ESCAPED, {reddishPurple, false}},
        {Constants::ACTION_CALL_SCHEDULED, {grey, false}},
    };
    return table;
}

// Diagonal white stripes over the colour, one tile of a texture brush.
QPixmap hatchTile(const QColor &color)
{
    // With size 12 the middle stroke runs from (0, 12) to (12, 0). The outer two only touch the
    // corners (0, 0) and (12, 12), where they supply the edge of the stripe in the neighbouring
    // tile.
    constexpr int size = 12;
    QPixmap tile(size, size);
    // A new pixmap's contents are undefined until it is filled.
    tile.fill(color);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    // Slightly transparent white, so a little of the colour shows through the stripes.
    painter.setPen(QPen(QColor(255, 255, 255, 210), 3.0));
    // Three strokes so the stripes run on across tile edges.
    for (int offset : {-size, 0, size})
        painter.drawLine(offset, size, offset + size, 0);
    return tile;
}
} // namespace

OutcomePalette::Style OutcomePalette::styleOf(const QString &actionType)
{
    return styles().value(actionType, Style{unknown, false});
}

QBrush OutcomePalette::brushOf(const QString &actionType)
{
    const Style style = styleOf(actionType);
    if (!style.hatched)
        return QBrush(style.color);
    // A brush made from a pixmap repeats it as a texture over the painted area.
    return QBrush(hatchTile(style.color));
}
