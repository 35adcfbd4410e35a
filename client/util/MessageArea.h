#pragma once

#include <QScrollArea>

class QLabel;

// The wrapped, centred message of a pop-up that keeps its size: a text longer than the room
// scrolls rather than being cut off.
class MessageArea : public QScrollArea
{
    Q_OBJECT

public:
    // `areaName` and `textName` are the object names of the area and of its label.
    MessageArea(const QString &areaName, const QString &textName, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }

private:
    QLabel *m_label;
};
