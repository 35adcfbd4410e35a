/*
 * Builds a pop-up that lists one contact's callbacks from the history list held by the model,
 * which must be filled before the pop-up is built if the title is to name the contact. Opening
 * goes through a static function that finds a window, creates the pop-up as its child and shows
 * it. The rows are painted by a delegate, so no widget exists per callback. The button and a tap
 * on the title both end in the same close call, after which the object deletes itself.
 */
#include "view/callbacks/EmployeeCallBackHistory.h"

#include "VelquorUtility.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "toolkit/ViewNavigator.h"
#include "view/BusyDisplay.h"
#include "view/callbacks/HistoryRendrer.h"
#include "vo/EmployeeVo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScroller>
#include <QVBoxLayout>

EmployeeCallBackHistory::EmployeeCallBackHistory(QWidget *parent)
    : Callout(parent),
      m_title(new QLabel(tr("Callback history"), this)),
      m_closeButton(new QPushButton(tr("Close"), this)),
      m_historyList(new QListView(this)),
      m_rendrer(new HistoryRendrer(this)),
      m_busyIndicator(new BusyDisplay(isBusyVisible(), m_historyList))
{
    setObjectName(QStringLiteral("employeeCallBackHistory"));
    setHorizontalPosition(Middle);
    setVerticalPosition(Middle);
    resize(500, 350);

    m_title->setObjectName(QStringLiteral("historyTitle"));
    m_title->setProperty("role", QStringLiteral("heading"));
    // Named after its contact: a history that answers after the user has chosen another
    // callback (of another contact) still says whose it is. The name shows as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    // The first row speaks for the whole list, since its rows belong to one contact. With no list,
    // an empty one, a null first record or a contact that is not found, the title keeps its
    // general text.
    const CallBackVoList *rows = VelquorModel::getInstance()->employeeHistoryCallBacks();
    if (rows && !rows->isEmpty() && rows->at(0)) {
        if (const auto contact = VelquorUtility::getEmployeeByID(rows->at(0)->employee_id()))
            m_title->setText(tr("Callback history of %1").arg(contact->name()));
    }
    // A QLabel has no clicked signal, so its taps are caught in eventFilter().
    m_title->installEventFilter(this);
    m_closeButton->setObjectName(QStringLiteral("closeHistoryButton"));
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closePopUp(); });

    m_historyList->setObjectName(QStringLiteral("historyList"));
    // The view does not take ownership of its delegate; the pop-up owns it as parent.
    m_historyList->setItemDelegate(m_rendrer);
    m_historyList->setModel(VelquorModel::getInstance()->employeeHistoryCallBacks());
    // Holds only while the delegate's sizeHint() gives every row the same height.
    m_historyList->setUniformItemSizes(true);
    m_historyList->setSelectionMode(QAbstractItemView::NoSelection);
    m_historyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historyList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_historyList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_historyList->setFrameShape(QFrame::NoFrame);
    m_historyList->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Lets a drag scroll the list; with scrolling per pixel it follows the finger instead of
    // jumping row by row.
    QScroller::grabGesture(m_historyList->viewport(), QScroller::LeftMouseButtonGesture);

    auto *header = new QHBoxLayout;
    header->addWidget(m_title, 1);
    header->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addWidget(m_historyList, 1);

    // A closed history is never opened again.
    connect(this, &PopUp::closed, this, &QObject::deleteLater);
}

EmployeeCallBackHistory::~EmployeeCallBackHistory() = default;

ObservableFlag &EmployeeCallBackHistory::isBusyVisible()
{
    return ScreenState::busy(u"EmployeeCallBackHistory", true);
}

EmployeeCallBackHistory *EmployeeCallBackHistory::openOver(QWidget *application)
{
    if (!application) {
        // Without a view stack there is no window to centre over, and the caller gets null.
        if (ViewNavigator *stack = VelquorModel::getInstance()->currentView())
            application = stack->window();
    }
    if (!application)
        return nullptr;
    auto *history = new EmployeeCallBackHistory(application);
    history->openOn(application, false);
    return history;
}

bool EmployeeCallBackHistory::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release, and consumes it; everything else goes on to the base class.
    if (watched == m_title && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        closePopUp();
        return true;
    }
    return Callout::eventFilter(watched, event);
}
