#pragma once

#include <QScrollArea>

// A screen's content that scrolls up and down, never sideways, when the screen is too short
// for it (a phone on its side, the soft keyboard up), rather than squeezing its controls
// below their size. A finger drags it. Lay out and fill page(); it is as wide as the screen.
class ScrollPage : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollPage(const QString &name, QWidget *parent = nullptr);

    QWidget *page() const { return widget(); }
};
