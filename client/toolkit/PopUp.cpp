#include "toolkit/PopUp.h"

#include "toolkit/UserInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTouchEvent>

PopUp::PopUp(QWidget *parent) : QFrame(parent), m_home(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("popUp", true);
    QWidget::hide();
    if (parent) {
        // The creator owns the pop-up even while it floats in another widget.
        connect(parent, &QObject::destroyed, this, [this, parent] {
            if (parentWidget() != parent)
                delete this;
        });
    }
}

PopUp::~PopUp()
{
    // Gone while open: the focus changes of our own teardown must not reach us.
    disconnect(qApp, &QApplication::focusChanged, this, &PopUp::onFocusChanged);
    if (m_open)
        qApp->removeEventFilter(this);
    delete m_scrim;
}

void PopUp::open(QWidget *owner, bool modal)
{
    show(owner, modal, Placement::AsIs);
}

void PopUp::openCentered(QWidget *over, bool modal)
{
    show(over, modal, Placement::Centered);
}

void PopUp::openAt(QWidget *owner, const QPoint &globalPos, bool modal)
{
    m_globalPos = globalPos;
    show(owner, modal, Placement::AtPoint);
}

void PopUp::show(QWidget *owner, bool modal, Placement placement)
{
    if (!owner)
        return;
    QWidget *window = owner->window();
    if (m_open && (parentWidget() != window || modal != m_modal))
        closePopUp();

    const bool wasOpen = m_open;
    m_owner = owner;
    m_placement = placement;
    m_modal = modal;
    if (!wasOpen) {
        const QPoint keep = pos();
        setParent(window);
        move(keep);
        if (modal) {
            m_scrim = new QWidget(window);
            m_scrim->setObjectName(QStringLiteral("popUpScrim"));
            m_scrim->setAttribute(Qt::WA_StyledBackground);
            m_scrim->setGeometry(window->rect());
            m_scrim->show();
        }
        m_focusBefore = QApplication::focusWidget();
        window->installEventFilter(this);
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &PopUp::onFocusChanged);
        m_open = true;
    }
    // A pop-up nobody sized before its first opening follows its content from then on.
    if (!m_sizeDecided) {
        m_sizeDecided = true;
        m_autoSized = !testAttribute(Qt::WA_Resized);
    }
    if (m_autoSized)
        fitToContent();
    QWidget::show();
    if (m_scrim)
        m_scrim->raise();
    raise();
    raiseKeptAbove(window);
    place();
    if (!wasOpen) {
        setFocus(Qt::PopupFocusReason);
        Q_EMIT opened();
    }
}

void PopUp::raiseKeptAbove(QWidget *window) const
{
    if (m_keepsAbove)
        return;
    for (PopUp *other : window->findChildren<PopUp *>(Qt::FindDirectChildrenOnly)) {
        if (other == this || !other->isOpen() || !other->keepsAbove())
            continue;
        if (other->m_scrim)
            other->m_scrim->raise();
        other->raise();
    }
}

void PopUp::closePopUp(bool commit, const QVariant &data)
{
    if (!m_open)
        return;
    m_open = false;
    const bool hadFocus = contains(QApplication::focusWidget());
    disconnect(qApp, &QApplication::focusChanged, this, &PopUp::onFocusChanged);
    qApp->removeEventFilter(this);
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    if (m_scrim) {
        // Later, not now: the tap on the scrim that dismissed us is still being delivered.
        m_scrim->hide();
        m_scrim->deleteLater();
        m_scrim = nullptr;
    }
    QWidget::hide();
    if (m_home && parentWidget() != m_home)
        setParent(m_home);
    if (hadFocus && m_focusBefore && m_focusBefore->isVisible() && !contains(m_focusBefore))
        m_focusBefore->setFocus(Qt::PopupFocusReason);
    m_focusBefore = nullptr;
    Q_EMIT closed(commit, data);
}

void PopUp::place()
{
    QWidget *window = host();
    if (!window)
        return;
    fitWithinHost();
    switch (m_placement) {
    case Placement::AsIs:
        moveWithinHost(pos());
        break;
    case Placement::Centered: {
        // Once the control it was centred over has gone (the screen under an alert left), the
        // window is what it stays in the middle of, and within, as the window turns.
        const QWidget *over = m_owner ? m_owner.data() : window;
        const QPoint topLeft = m_owner ? m_owner->mapTo(window, QPoint(0, 0)) : QPoint(0, 0);
        moveWithinHost(topLeft + QPoint((over->width() - width()) / 2, (over->height() - height()) / 2));
        break;
    }
    case Placement::AtPoint:
        moveWithinHost(window->mapFromGlobal(m_globalPos));
        break;
    }
}

void PopUp::fitToContent()
{
    m_fitting = true;
    adjustSize();
    // A child widget's size hint leaves out the lines its wrapping texts need at the width
    // it got: the height follows that width.
    if (layout() && layout()->hasHeightForWidth())
        resize(width(), qMax(height(), layout()->totalHeightForWidth(width())));
    m_fitting = false;
    m_fittedSize = size();
    m_wantedSize = size();
    // Content wider than the window (a long unbroken word, text that asks for a wide line)
    // still gets a pop-up no larger than the window.
    fitWithinHost();
    m_fittedSize = size();
}

void PopUp::fitWithinHost()
{
    const QWidget *window = host();
    if (!window || !m_wantedSize.isValid())
        return;
    // A window smaller than the pop-up (a phone held upright) gets a pop-up as large as it is,
    // not one whose buttons are past its edge; a larger one later gets the whole size back.
    // A fixed or minimum size gives way too: no part of a pop-up is worth being off screen.
    const QSize room = window->size();
    if (minimumWidth() > room.width() || minimumHeight() > room.height())
        setMinimumSize(minimumSize().boundedTo(room));
    QSize fitting = m_wantedSize.boundedTo(room);
    // Narrowed content that wraps (a message) takes the lines it now needs.
    if (m_autoSized && fitting.width() < m_wantedSize.width() && hasHeightForWidth())
        fitting.setHeight(qMin(qMax(heightForWidth(fitting.width()), fitting.height()), room.height()));
    if (fitting == size())
        return;
    m_fitting = true;
    resize(fitting);
    m_fitting = false;
}

void PopUp::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_fitting)
        return;
    m_wantedSize = event->size();
    // Sized by hand after all: keep that size from now on.
    if (m_sizeDecided && event->size() != m_fittedSize)
        m_autoSized = false;
}

void PopUp::moveWithinHost(QPoint topLeft)
{
    if (const QWidget *window = host()) {
        topLeft.setX(qMax(0, qMin(topLeft.x(), window->width() - width())));
        topLeft.setY(qMax(0, qMin(topLeft.y(), window->height() - height())));
    }
    move(topLeft);
}

void PopUp::focusLost()
{
    if (m_closeOnFocusLoss)
        closePopUp();
}

bool PopUp::contains(const QObject *object) const
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == this)
            return true;
    }
    return false;
}

void PopUp::onFocusChanged(QWidget *, QWidget *now)
{
    if (m_open && now && !contains(now))
        focusLost();
}

QWidget *PopUp::inputTarget(QWidget *receiver, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // A touch goes to the nearest widget that takes touch events, often the window
        // itself; where the finger is decides whether it is on the pop-up.
        const auto *touch = static_cast<const QTouchEvent *>(event);
        if (touch->points().isEmpty())
            break;
        const QPoint at = receiver->mapFromGlobal(touch->points().first().globalPosition().toPoint());
        if (QWidget *under = receiver->childAt(at))
            return under;
        break;
    }
    default:
        break;
    }
    return receiver;
}

bool PopUp::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_open)
        return false;
    if (watched == host() && event->type() == QEvent::Resize) {
        if (m_scrim)
            m_scrim->setGeometry(host()->rect());
        place();
        // The window tells of its new size before its layouts have moved the controls: a
        // pop-up placed by one of them (a pick list under its box, a callout at its anchor)
        // is placed again once they have.
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<PopUp>(this)] {
                if (self && self->isOpen())
                    self->place();
            },
            Qt::QueuedConnection);
        return false;
    }
    // A pop-up centred over a screen that is still sliding in (an alert raised as a form is
    // popped, say) goes along with it, and so ends over its middle rather than at an edge.
    if (watched == m_owner && m_placement == Placement::Centered
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        place();
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    QWidget *widget = inputTarget(static_cast<QWidget *>(watched), event);
    if (contains(widget))
        return false;
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin;
    QPointer<PopUp> self(this);
    if (press)
        focusLost();
    // A modal pop-up keeps input from the rest of its window, however it is delivered;
    // other open pop-ups (an alert raised meanwhile) stay usable.
    if (self && m_modal && UserInput::isInput(event->type())) {
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (auto *other = qobject_cast<PopUp *>(w); other && other->isOpen())
                return false;
        }
        return widget->window() == host();
    }
    return false;
}

void PopUp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closePopUp();
        return;
    }
    QFrame::keyPressEvent(event);
}

void PopUp::closeEvent(QCloseEvent *event)
{
    // A plain close() of the widget ends the pop-up like a dismissal.
    event->ignore();
    closePopUp();
}
