#pragma once

#include "toolkit/PopUp.h"

// A pop-up that sits next to a control and points at it with an arrow. It closes when
// it loses the focus (see PopUp::closeOnFocusLoss).
//
// Placement relative to the anchor, per axis: Before (left of / above it), Start (edges
// aligned at its start), Middle (centred on it), End (edges aligned at its end), After
// (right of / below it), or Auto: below the anchor when it fits, otherwise above,
// otherwise beside it; centred along the other axis.
class Callout : public PopUp
{
    Q_OBJECT
    Q_PROPERTY(Position horizontalPosition READ horizontalPosition WRITE setHorizontalPosition)
    Q_PROPERTY(Position verticalPosition READ verticalPosition WRITE setVerticalPosition)

public:
    enum Position { Auto, Before, Start, Middle, End, After };
    Q_ENUM(Position)
    enum ArrowDirection { NoArrow, ArrowUp, ArrowDown, ArrowLeft, ArrowRight };
    Q_ENUM(ArrowDirection)

    explicit Callout(QWidget *parent = nullptr);

    // Opens the callout next to `anchor` (its owner).
    void openOn(QWidget *anchor, bool modal = false);

    Position horizontalPosition() const { return m_horizontal; }
    void setHorizontalPosition(Position position) { m_horizontal = position; }
    Position verticalPosition() const { return m_vertical; }
    void setVerticalPosition(Position position) { m_vertical = position; }

    // Where the arrow of the open callout points (toward its anchor).
    ArrowDirection arrowDirection() const { return m_arrow; }
    // The arrow's tip, in the callout's coordinates.
    QPoint arrowTip() const { return m_tip; }

    static constexpr int arrowSize = 14;

protected:
    void place() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setArrow(ArrowDirection arrow);

    Position m_horizontal = Auto;
    Position m_vertical = Auto;
    ArrowDirection m_arrow = NoArrow;
    QPoint m_tip;
};
