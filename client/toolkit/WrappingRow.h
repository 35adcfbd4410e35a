#pragma once

#include <QLayout>
#include <QList>

// A row of controls at the right of their area that goes on over further lines, each
// right-aligned, when the area is narrower than the controls side by side: on a phone's
// narrow bar no control is pushed over another or off the screen.
class WrappingRow : public QLayout
{
    Q_OBJECT

public:
    explicit WrappingRow(QWidget *parent = nullptr);
    ~WrappingRow() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    // Every control on one line.
    QSize sizeHint() const override;
    // The widest control alone.
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the controls out in `rect` (placing them when `place`); returns the height used.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
};
