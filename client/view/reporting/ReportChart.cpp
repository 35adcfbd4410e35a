#include "view/reporting/ReportChart.h"

#include "view/reporting/OutcomePalette.h"
#include "view/reporting/ReportVo.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsSimpleTextItem>
#include <QIcon>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// A wedge this share of the ring or more carries its name beside it; smaller ones are
// named in the legend only, where names cannot collide.
constexpr double labelledShare = 0.05;

const QColor ink(0x1d, 0x27, 0x33);
const QColor muted(0x9a, 0xa7, 0xb4);

QFont pixelFont(int pixelSize, bool bold = false)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
} // namespace

ReportChart::ReportChart(QWidget *parent)
    : QWidget(parent),
      m_stack(new QStackedLayout(this)),
      m_view(new QChartView),
      m_chart(new QChart),
      m_series(new QPieSeries(m_chart)),
      m_totalText(new QGraphicsSimpleTextItem(m_chart)),
      m_totalCaption(new QGraphicsSimpleTextItem(m_chart)),
      m_emptyState(new QWidget),
      m_emptyTitle(new QLabel),
      m_emptyDetail(new QLabel)
{
    setObjectName(u"reportChart"_qs);
    m_view->setObjectName(u"callChart"_qs);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(u"background: transparent;"_qs);
    m_view->setChart(m_chart);

    m_chart->setBackgroundVisible(false);
    m_chart->setMargins({8, 8, 8, 8});
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_series->setHoleSize(0.52);
    m_series->setPieSize(0.78);
    m_chart->addSeries(m_series);

    QLegend *legend = m_chart->legend();
    legend->setVisible(true);
    legend->setAlignment(Qt::AlignRight);
    legend->setFont(pixelFont(17));
    legend->setLabelColor(ink);
    legend->setMarkerShape(QLegend::MarkerShapeRectangle);
    legend->setShowToolTips(true);

    m_totalText->setFont(pixelFont(44, true));
    m_totalText->setBrush(ink);
    m_totalCaption->setFont(pixelFont(17));
    m_totalCaption->setBrush(QColor(0x4a, 0x58, 0x68));
    connect(m_chart, &QChart::plotAreaChanged, this, &ReportChart::placeTotal);

    auto *icon = new QLabel;
    icon->setPixmap(QIcon(u":/Velquor/icons/reportImage.svg"_qs).pixmap(72, 72, QIcon::Disabled));
    icon->setAlignment(Qt::AlignCenter);
    m_emptyState->setObjectName(u"emptyState"_qs);
    m_emptyTitle->setObjectName(u"emptyTitle"_qs);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    m_emptyTitle->setStyleSheet(u"font-size: 28px; font-weight: 600; color: #1d2733;"_qs);
    m_emptyDetail->setObjectName(u"emptyDetail"_qs);
    m_emptyDetail->setAlignment(Qt::AlignCenter);
    m_emptyDetail->setWordWrap(true);
    m_emptyDetail->setStyleSheet(u"font-size: 19px; color: #4a5868;"_qs);
    auto *column = new QVBoxLayout(m_emptyState);
    column->setContentsMargins(48, 24, 48, 24);
    column->setSpacing(14);
    column->addStretch(1);
    column->addWidget(icon);
    column->addWidget(m_emptyTitle);
    column->addWidget(m_emptyDetail);
    column->addStretch(1);

    m_stack->addWidget(m_emptyState);
    m_stack->addWidget(m_view);
    m_view->installEventFilter(this);
    redraw();
}

ReportChart::~ReportChart() = default;

void ReportChart::setRows(ReportVoList *rows)
{
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    m_rows = rows;
    if (rows) {
        // Every way the list can change: emptied, filled, a row replaced.
        connect(rows, &QAbstractItemModel::modelReset, this, &ReportChart::redraw);
        connect(rows, &QAbstractItemModel::layoutChanged, this, &ReportChart::redraw);
        connect(rows, &QAbstractItemModel::rowsInserted, this, &ReportChart::redraw);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, &ReportChart::redraw);
        connect(rows, &QAbstractItemModel::dataChanged, this, &ReportChart::redraw);
    }
    redraw();
}

void ReportChart::setLegendAlignment(Qt::Alignment alignment)
{
    m_chart->legend()->setAlignment(alignment);
}

void ReportChart::redraw()
{
    m_series->clear();
    m_total = 0;
    if (m_rows) {
        for (const auto &row : *m_rows) {
            if (!row)
                continue;
            auto *slice = new QPieSlice(row->actionType, qMax(0, row->noOfActionType));
            slice->setBrush(OutcomePalette::brushOf(row->actionType));
            // A white seam between wedges keeps neighbours apart even where colours are close.
            slice->setPen(QPen(Qt::white, 2));
            slice->setLabelFont(pixelFont(16));
            slice->setLabelColor(ink);
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelArmLengthFactor(0.12);
            m_series->append(slice);
            m_total += qMax(0, row->noOfActionType);
        }
    }
    for (QPieSlice *slice : m_series->slices())
        slice->setLabelVisible(m_total > 0 && slice->value() / m_total >= labelledShare);
    labelLegend();

    if (!m_rows || m_rows->isEmpty()) {
        m_state = State::NoReport;
        m_emptyTitle->setText(u"No report yet"_qs);
        m_emptyDetail->setText(u"Choose whose calls to count and the period, then tap Show report."_qs);
    } else if (m_total == 0) {
        m_state = State::NoCalls;
        m_emptyTitle->setText(u"No calls in this period"_qs);
        m_emptyDetail->setText(u"No callback was due in the chosen period. Try a longer period or "
                               u"another person."_qs);
    } else {
        m_state = State::Chart;
    }
    m_stack->setCurrentWidget(m_state == State::Chart ? static_cast<QWidget *>(m_view) : m_emptyState);
    m_totalText->setText(QString::number(m_total));
    m_totalCaption->setText(m_total == 1 ? u"call"_qs : u"calls"_qs);
    placeTotal();
    Q_EMIT redrawn();
}

void ReportChart::labelLegend()
{
    const QList<QPieSlice *> slices = m_series->slices();
    int widest = 1;
    for (QPieSlice *slice : slices)
        widest = qMax(widest, int(QString::number(int(slice->value())).size()));
    for (QLegendMarker *marker : m_chart->legend()->markers(m_series)) {
        auto *pieMarker = qobject_cast<QPieLegendMarker *>(marker);
        QPieSlice *slice = pieMarker ? pieMarker->slice() : nullptr;
        if (!slice)
            continue;
        const int count = int(slice->value());
        // Counts first, padded with figure spaces (as wide as a digit) so they line up.
        const QString number = QString::number(count);
        marker->setLabel(
            QString(widest - number.size(), QChar(0x2007)) + number + u"   "_qs + slice->label());
        // An outcome that counts nothing keeps its place in the legend, greyed.
        marker->setLabelBrush(count > 0 ? ink : muted);
    }
}

void ReportChart::placeTotal()
{
    const QRectF area = m_chart->plotArea();
    const QPointF centre = area.center();
    const QRectF number = m_totalText->boundingRect();
    const QRectF caption = m_totalCaption->boundingRect();
    const qreal height = number.height() + caption.height() - 6;
    m_totalText->setPos(centre.x() - number.width() / 2, centre.y() - height / 2);
    m_totalCaption->setPos(centre.x() - caption.width() / 2, centre.y() - height / 2 + number.height() - 6);
}

bool ReportChart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        placeTotal();
    return QWidget::eventFilter(watched, event);
}
