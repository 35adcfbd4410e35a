#include "view/reporting/ReportChart.h"

#include "toolkit/FocusMark.h"
#include "view/reporting/OutcomePalette.h"
#include "view/reporting/ReportVo.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsLayout>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPainterPath>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int legendTypeSize = 30;
constexpr int labelTypeSize = 18;
const QColor ink(0x1d, 0x27, 0x33);
const QColor muted(0x9a, 0xa7, 0xb4);
// The keyboard focus ring of the touch style sheet, drawn here around a legend entry.
const QColor focusAmber(0xff, 0x8f, 0x00);
constexpr int focusRingWidth = 3;
constexpr int focusRingRadius = 6;
// Half the height of a legend line's ring, within the lines' spacing at the legend's type.
constexpr qreal legendLineHalf = 11.5;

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
      m_centreNumber(new QGraphicsSimpleTextItem(m_chart)),
      m_centreCaption(new QGraphicsSimpleTextItem(m_chart)),
      m_centreShare(new QGraphicsSimpleTextItem(m_chart)),
      m_focusRing(new QGraphicsPathItem(m_chart)),
      m_emptyState(new QWidget),
      m_emptyTitle(new QLabel),
      m_emptyDetail(new QLabel)
{
    setObjectName(QStringLiteral("reportChart"));
    m_view->setObjectName(QStringLiteral("callChart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent;"));
    // A chart view comes with a chart of its own, which it lets go of, undeleted, when given ours.
    QChart *const own = m_view->chart();
    m_view->setChart(m_chart);
    delete own;

    m_chart->setBackgroundVisible(false);
    m_chart->setMargins({8, 8, 8, 8});
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_series->setHoleSize(0.56);
    m_series->setPieSize(0.86);
    m_chart->addSeries(m_series);

    QLegend *legend = m_chart->legend();
    legend->setVisible(true);
    legend->setAlignment(Qt::AlignRight);
    // A legend swatch is half as tall as the legend's type: large type for swatches big enough
    // to show their stripes, the labels themselves set smaller.
    legend->setFont(pixelFont(legendTypeSize));
    legend->setLabelColor(ink);
    legend->setMarkerShape(QLegend::MarkerShapeRectangle);
    legend->setShowToolTips(true);

    // The ring's middle names the total, or the outcome tapped in the ring or the legend.
    m_centreNumber->setFont(pixelFont(48, true));
    m_centreNumber->setBrush(ink);
    m_centreCaption->setFont(pixelFont(19, true));
    m_centreCaption->setBrush(ink);
    m_centreShare->setFont(pixelFont(16));
    m_centreShare->setBrush(QColor(0x4a, 0x58, 0x68));
    connect(m_chart, &QChart::plotAreaChanged, this, &ReportChart::placeCentre);
    connect(m_chart, &QChart::plotAreaChanged, this, &ReportChart::placeFocusRing);
    m_focusRing->setPen(QPen(focusAmber, focusRingWidth));
    m_focusRing->setBrush(Qt::NoBrush);
    m_focusRing->setZValue(10);
    m_focusRing->hide();
    // Its legend is a row of controls a keyboard goes through like any other.
    m_view->setFocusPolicy(Qt::StrongFocus);
    connect(m_series, &QPieSeries::clicked, this, &ReportChart::select);

    auto *icon = new QLabel;
    icon->setPixmap(QIcon(QStringLiteral(":/Velquor/icons/reportImage.svg")).pixmap(72, 72, QIcon::Disabled));
    icon->setAlignment(Qt::AlignCenter);
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    m_emptyTitle->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: 600; color: #1d2733;"));
    m_emptyDetail->setObjectName(QStringLiteral("emptyDetail"));
    m_emptyDetail->setAlignment(Qt::AlignCenter);
    m_emptyDetail->setWordWrap(true);
    m_emptyDetail->setStyleSheet(QStringLiteral("font-size: 19px; color: #4a5868;"));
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

// Follows the given list without owning it; nullptr is accepted and shows the request for a
// report. The QPointer turns null if the list is destroyed, so a later redraw() does not touch a
// dead list.
void ReportChart::setRows(ReportVoList *rows)
{
    // Keeps a replaced list from redrawing this chart. It also means that setting the same list
    // twice does not connect it twice.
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

void ReportChart::redraw()
{
    m_series->clear();
    m_selected = nullptr;
    m_keyboardEntry = -1;
    m_total = 0;
    if (m_rows) {
        for (const auto &row : *m_rows) {
            if (!row)
                continue;
            auto *slice = new QPieSlice(row->actionType, qMax(0, row->noOfActionType));
            slice->setBrush(OutcomePalette::brushOf(row->actionType));
            // A white seam between wedges keeps neighbours apart even where colours are close.
            slice->setPen(QPen(Qt::white, 2));
            slice->setExplodeDistanceFactor(0.06);
            m_series->append(slice);
            m_total += qMax(0, row->noOfActionType);
        }
    }
    labelLegend();
    for (QLegendMarker *marker : m_chart->legend()->markers(m_series)) {
        if (auto *pieMarker = qobject_cast<QPieLegendMarker *>(marker))
            connect(
                marker, &QLegendMarker::clicked, this, [this, slice = pieMarker->slice()] { select(slice); });
    }

    if (!m_rows || m_rows->isEmpty()) {
        m_state = State::NoReport;
        m_emptyTitle->setText(tr("No report yet"));
        m_emptyDetail->setText(tr("Choose whose calls to count and the period, then tap Show report."));
    } else if (m_total == 0) {
        m_state = State::NoCalls;
        m_emptyTitle->setText(tr("No calls in this period"));
        m_emptyDetail->setText(tr("No callback was due in the chosen period. Try a longer period or "
                                  "another person."));
    } else {
        m_state = State::Chart;
    }
    m_stack->setCurrentWidget(m_state == State::Chart ? static_cast<QWidget *>(m_view) : m_emptyState);
    if (m_state == State::Chart && m_view->hasFocus())
        m_keyboardEntry = 0;
    showCentre();
    Q_EMIT redrawn();
}

// Rewrites the legend texts from the slices. It runs after a rebuild and again after each
// selection, because the bold entry may have changed.
void ReportChart::labelLegend()
{
    for (QLegendMarker *marker : m_chart->legend()->markers(m_series)) {
        auto *pieMarker = qobject_cast<QPieLegendMarker *>(marker);
        QPieSlice *slice = pieMarker ? pieMarker->slice() : nullptr;
        if (!slice)
            continue;
        // Slice values are doubles, but redraw() fills them from ints, so the conversion loses
        // nothing.
        const int count = int(slice->value());
        // The outcome picked out stands out in bold.
        const QString weight = slice == m_selected ? QStringLiteral("bold") : QStringLiteral("normal");
        // The label is markup, so the outcome's own text is escaped. That text is also put in
        // last: each arg() replaces the lowest numbered place left, and a "%1" inside an outcome
        // would otherwise be taken for one. It is read from the slice, as the marker's label
        // already holds markup from an earlier call.
        marker->setLabel(
            QStringLiteral("<span style=\"font-size:%1px; font-weight:%2\">%3&nbsp;&nbsp;%4</span>")
                .arg(labelTypeSize)
                .arg(weight)
                .arg(count)
                .arg(slice->label().toHtmlEscaped()));
        // An outcome that counts nothing keeps its place in the legend, greyed.
        marker->setLabelBrush(count > 0 ? ink : muted);
    }
}

// Changes the selection in one pass for both kinds of tap. Tapping A and then B puts A back and
// pulls B out; tapping B again leaves nothing selected. A null slice clears the selection.
void ReportChart::select(QPieSlice *slice)
{
    // An outcome without calls can still be tapped in the legend; doing so lets go of the current
    // selection.
    if (slice && slice->value() <= 0)
        slice = nullptr; // nothing to point at
    if (slice == m_selected)
        slice = nullptr; // a second tap lets go
    // The old slice goes back before m_selected is overwritten, as that is the only record of
    // which one was pulled out.
    if (m_selected)
        m_selected->setExploded(false);
    m_selected = slice;
    if (m_selected)
        m_selected->setExploded(true);
    labelLegend();
    showCentre();
}

void ReportChart::showCentre()
{
    if (m_selected) {
        const int count = int(m_selected->value());
        m_centreNumber->setText(QString::number(count));
        m_centreCaption->setText(m_selected->label());
        // Rounded, a share of a few calls in many would read 0% and nearly all of them 100%.
        const int percent = qRound(100.0 * count / qMax(1, m_total));
        const QString share = percent == 0 && count > 0 ? QStringLiteral("<1")
            : percent == 100 && count < m_total         ? QStringLiteral(">99")
                                                        : QString::number(percent);
        m_centreShare->setText(tr("%1% of %2").arg(share).arg(m_total));
    } else {
        m_centreNumber->setText(QString::number(m_total));
        m_centreCaption->setText(m_total == 1 ? tr("call") : tr("calls"));
        m_centreShare->setText(tr("Tap an outcome"));
    }
    // The ring and its legend are drawn, not widgets: a screen reader gets their numbers
    // from the view's name (what the middle shows) and description (the legend's lines).
    QString name = m_centreNumber->text() + u' ' + m_centreCaption->text();
    if (m_selected)
        name += QStringLiteral(", ") + m_centreShare->text();
    QStringList legend;
    for (const QPieSlice *slice : m_series->slices())
        legend << QString::number(int(slice->value())) + u' ' + slice->label();
    // The entry the keyboard is on is said first, unless it is the one picked out.
    if (m_keyboardEntry >= 0 && m_keyboardEntry < legend.size()
        && m_series->slices().at(m_keyboardEntry) != m_selected)
        name = legend.at(m_keyboardEntry) + QStringLiteral("; ") + name;
    m_view->setAccessibleName(name);
    m_view->setAccessibleDescription(legend.join(QStringLiteral(", ")));
    placeCentre();
    placeFocusRing();
}

QRectF ReportChart::entryRect(int entry) const
{
    QLegend *legend = m_chart->legend();
    // An entry just set in bold is wider than the legend has laid it out yet.
    if (QGraphicsLayout *layout = legend->layout())
        layout->activate();
    // The legend draws each entry as an item holding its swatch and its text; laid out in
    // the order of its markers, which is the slices' order, down (or across) the legend.
    QList<QGraphicsItem *> entries;
    QList<QGraphicsItem *> next = legend->childItems();
    while (!next.isEmpty()) {
        QGraphicsItem *item = next.takeFirst();
        if (qgraphicsitem_cast<QGraphicsTextItem *>(item) && item->parentItem())
            entries << item->parentItem();
        next << item->childItems();
    }
    std::sort(entries.begin(), entries.end(), [](const QGraphicsItem *a, const QGraphicsItem *b) {
        const QPointF pa = a->scenePos();
        const QPointF pb = b->scenePos();
        return pa.y() < pb.y() || (pa.y() == pb.y() && pa.x() < pb.x());
    });
    if (entry < 0 || entry >= entries.size() || entries.size() != m_series->count())
        return {};
    const QGraphicsItem *item = entries.at(entry);
    QRectF box = item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect());
    // The text's box is as tall as the legend's large type, taller than a line of the legend:
    // the ring keeps to the line, around the swatch's middle.
    for (const QGraphicsItem *part : item->childItems()) {
        if (!qgraphicsitem_cast<const QGraphicsTextItem *>(part) && part->isVisible()) {
            const qreal middle = part->sceneBoundingRect().center().y();
            box.setTop(middle - legendLineHalf);
            box.setBottom(middle + legendLineHalf);
            break;
        }
    }
    return box;
}

void ReportChart::placeFocusRing()
{
    const QRectF entry = entryRect(m_keyboardEntry);
    const bool shown
        = m_state == State::Chart && m_view->hasFocus() && FocusMark::isMarked(m_view) && !entry.isEmpty();
    m_focusRing->setVisible(shown);
    if (!shown)
        return;
    QPainterPath ring;
    ring.addRoundedRect(entry.adjusted(-4, 0, 4, 0), focusRingRadius, focusRingRadius);
    m_focusRing->setPath(m_chart->mapFromScene(ring));
}

QRect ReportChart::focusRing() const
{
    if (!m_focusRing->isVisible())
        return {};
    return m_view->mapFromScene(m_focusRing->sceneBoundingRect()).boundingRect();
}

void ReportChart::setKeyboardEntry(int entry)
{
    m_keyboardEntry = entry;
    showCentre();
}

bool ReportChart::legendKey(QKeyEvent *event)
{
    const int entries = int(m_series->slices().size());
    if (m_state != State::Chart || entries == 0)
        return false;
    const int at = qBound(0, m_keyboardEntry, entries - 1);
    const bool plain = !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab goes on through the entries, and on from the last to the next control.
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        const int next = at + (back ? -1 : 1);
        if (next < 0 || next >= entries)
            return false;
        setKeyboardEntry(next);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Left:
        if (plain)
            setKeyboardEntry(qMax(0, at - 1));
        return plain;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if (plain)
            setKeyboardEntry(qMin(entries - 1, at + 1));
        return plain;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (plain)
            setKeyboardEntry(event->key() == Qt::Key_Home ? 0 : entries - 1);
        return plain;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!plain)
            return false;
        m_keyboardEntry = at;
        select(m_series->slices().at(at));
        return true;
    default:
        return false;
    }
}

// Stacks the three lines as one block around the middle of the plot area, each centred on its own
// width. With heights of 60, 24 and 20 the block is 104 high: the lines start 52 above the centre,
// 8 below it and 32 below it.
void ReportChart::placeCentre()
{
    // The plot area is given in the chart's coordinates, which are also those of the text items as
    // its children.
    const QPointF centre = m_chart->plotArea().center();
    const QList<QGraphicsSimpleTextItem *> lines = {m_centreNumber, m_centreCaption, m_centreShare};
    qreal height = 0;
    for (QGraphicsSimpleTextItem *line : lines)
        height += line->boundingRect().height();
    qreal y = centre.y() - height / 2;
    for (QGraphicsSimpleTextItem *line : lines) {
        const QRectF box = line->boundingRect();
        line->setPos(centre.x() - box.width() / 2, y);
        y += box.height();
    }
}

bool ReportChart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        placeCentre();
        placeFocusRing();
        break;
    case QEvent::KeyPress:
        if (legendKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusIn: {
        // Come to from behind, the keyboard starts on the last entry; else on the first.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const int entries = int(m_series->slices().size());
        if (m_keyboardEntry < 0 || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            m_keyboardEntry = reason == Qt::BacktabFocusReason ? entries - 1 : 0;
        showCentre();
        break;
    }
    case QEvent::FocusOut:
        m_keyboardEntry = -1;
        showCentre();
        break;
    case QEvent::DynamicPropertyChange:
        // FocusMark rings the view's entry only while the keyboard is in use.
        placeFocusRing();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
