#pragma once

#include <QLabel>

// A label for texts as they were written: names, addresses and notes that other users typed,
// messages that name them. It never reads its text as markup, so "<b>Ann</b> & Co" shows as
// typed and an "<img>" in a name loads nothing (a rich-text label would read the file it
// names, /dev/zero included). Like every label, it reads in its text's own direction: a
// name in Hebrew or Arabic starts at its right (see TextDirection).
class TextLabel : public QLabel
{
public:
    explicit TextLabel(QWidget *parent = nullptr);
};
