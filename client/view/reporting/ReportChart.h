#pragma once

#include "model/VelquorModel.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;

class QChart;
class QChartView;
class QGraphicsPathItem;
class QGraphicsSimpleTextItem;
class QLabel;
class QPieSeries;
class QPieSlice;
class QStackedLayout;

// The report as a ring of outcome wedges with the number of calls in its middle and a
// legend that names each outcome with its count. It follows a list of report rows and is
// drawn anew whenever the list changes: one wedge per row, in row order, named by the
// row's actionType and sized by its noOfActionType, in the outcome's fixed colour.
// A tap on a wedge or a legend entry picks that outcome out. From the keyboard the chart is a
// stop whose legend entries Tab and the arrow keys go through, Enter or Space doing what a tap
// on the entry does; the entry gets the app's keyboard focus ring. Without rows it asks for a
// report; with rows that count nothing it says so in words instead of drawing an empty ring.
class ReportChart : public QWidget
{
    Q_OBJECT

public:
    enum class State { NoReport, NoCalls, Chart };
    Q_ENUM(State)

    explicit ReportChart(QWidget *parent = nullptr);
    ~ReportChart() override;

    void setRows(ReportVoList *rows);

    QChartView *chartView() const { return m_view; }
    QPieSeries *series() const { return m_series; }
    State state() const { return m_state; }
    // The sum of the rows' counts.
    int total() const { return m_total; }
    // The outcome picked out by a tap, or nullptr.
    QPieSlice *selectedSlice() const { return m_selected; }
    // The legend entry the keyboard is on (an index into the series' slices), -1 for none.
    int keyboardEntry() const { return m_keyboardEntry; }
    // Where the focus ring is drawn, in the view's coordinates; empty while none shows.
    QRect focusRing() const;

Q_SIGNALS:
    void redrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void labelLegend();
    // Picks out one outcome (exploded, named in the middle); again, or none, lets go.
    void select(QPieSlice *slice);
    void showCentre();
    void placeCentre();
    // Keys on the chart: through the legend's entries, and a tap on one of them.
    bool legendKey(QKeyEvent *event);
    void setKeyboardEntry(int entry);
    void placeFocusRing();
    QRectF entryRect(int entry) const;

    QPointer<ReportVoList> m_rows;
    QStackedLayout *m_stack;
    QChartView *m_view;
    QChart *m_chart;
    QPieSeries *m_series;
    QGraphicsSimpleTextItem *m_centreNumber;
    QGraphicsSimpleTextItem *m_centreCaption;
    QGraphicsSimpleTextItem *m_centreShare;
    QGraphicsPathItem *m_focusRing;
    QPieSlice *m_selected = nullptr;
    int m_keyboardEntry = -1;
    QWidget *m_emptyState;
    QLabel *m_emptyTitle;
    QLabel *m_emptyDetail;
    State m_state = State::NoReport;
    int m_total = 0;
};
