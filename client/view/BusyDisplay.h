#pragma once

#include <QFrame>

class BusyIndicator;
class ObservableFlag;

// Tells the user that a request is under way: a spinning indicator and a short text in a
// row. It is shown exactly while its screen's busy flag is true. Outside a layout it
// sits centred over its parent, above the screen's other controls.
class BusyDisplay : public QFrame
{
    Q_OBJECT

public:
    explicit BusyDisplay(ObservableFlag &flag, QWidget *parent = nullptr);

    BusyIndicator *indicator() const { return m_indicator; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void centre();

    BusyIndicator *m_indicator;
};
