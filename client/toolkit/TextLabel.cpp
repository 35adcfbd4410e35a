/*
 * Fixes the text format to plain, overriding QLabel's automatic markup detection.
 */
#include "toolkit/TextLabel.h"

TextLabel::TextLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}
