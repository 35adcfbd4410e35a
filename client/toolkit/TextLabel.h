#pragma once

#include <QLabel>

class QTextLayout;

// A label for texts as they were written: names, addresses and notes that other users typed,
// messages that name them. It never reads its text as markup, so "<b>Ann</b> & Co" shows as
// typed and an "<img>" in a name loads nothing (a rich-text label would read the file it
// names, /dev/zero included). Like every label, it reads in its text's own direction: a
// name in Hebrew or Arabic starts at its right (see TextDirection).
class TextLabel : public QLabel
{
public:
    explicit TextLabel(QWidget *parent = nullptr);

    // For texts without blanks to wrap at, an e-mail address above all: a word too long for
    // the label's width goes on over the next lines instead of being cut off at its edge.
    // Words that fit still wrap at their blanks. Such a label is read, not selected.
    void setBreakAnywhere(bool on);
    bool breakAnywhere() const { return m_breakAnywhere; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays the text out in lines no wider than `width`; the size the lines take.
    QSizeF layOut(QTextLayout &layout, qreal width) const;
    int frameWidth() const;
    int frameHeight() const;

    bool m_breakAnywhere = false;
};
