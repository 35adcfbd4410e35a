#pragma once

#include "model/VelquorModel.h"

#include <QPointer>
#include <QWidget>

class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QPieSeries;
class QStackedLayout;

// The report as a ring of outcome wedges with the number of calls in its middle and a
// legend that names each outcome with its count. It follows a list of report rows and is
// drawn anew whenever the list changes: one wedge per row, in row order, named by the
// row's actionType and sized by its noOfActionType, in the outcome's fixed colour.
// Without rows it asks for a report; with rows that count nothing it says so in words
// instead of drawing an empty ring.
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

    // Where the legend sits: at the right of the ring, or under it when the room is tall.
    void setLegendAlignment(Qt::Alignment alignment);

Q_SIGNALS:
    void redrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void labelLegend();
    void placeTotal();

    QPointer<ReportVoList> m_rows;
    QStackedLayout *m_stack;
    QChartView *m_view;
    QChart *m_chart;
    QPieSeries *m_series;
    QGraphicsSimpleTextItem *m_totalText;
    QGraphicsSimpleTextItem *m_totalCaption;
    QWidget *m_emptyState;
    QLabel *m_emptyTitle;
    QLabel *m_emptyDetail;
    State m_state = State::NoReport;
    int m_total = 0;
};
