#include "view/ManagementList.h"

#include "model/ObservableListModel.h"
#include "toolkit/TextLabel.h"
#include "util/VelquorConfirmationCallout.h"
#include "view/ManagementCallout.h"
#include "view/ManagementFilterModel.h"
#include "view/ManagementRowDelegate.h"
#include "view/ScreenChrome.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScroller>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>

ManagementList::ManagementList(Kind kind) : m_kind(std::move(kind))
{
    // Read from the member, since the parameter has been moved from by now.
    setTitle(m_kind.title);
}

ManagementList::~ManagementList() = default;

void ManagementList::createChildren()
{
    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("navigationIcon"));
    logo->setPixmap(QIcon(QStringLiteral(":/Velquor/icons/logo.svg")).pixmap(40, 40));
    addNavigationControl(logo);

    m_searchCriteria = new QLineEdit;
    m_searchCriteria->setObjectName(QStringLiteral("searchCriteria"));
    m_searchCriteria->setPlaceholderText(tr("Search"));
    // No label beside it: the prompt names the field, to a screen reader too.
    m_searchCriteria->setAccessibleName(m_searchCriteria->placeholderText());
    m_searchCriteria->setClearButtonEnabled(true);
    // The field's clear button shows only an icon: its action's text is what a screen reader says.
    if (auto *clear = m_searchCriteria->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(tr("Clear search"));
    m_searchCriteria->setMinimumWidth(220);
    connect(m_searchCriteria, &QLineEdit::returnPressed, this, &ManagementList::searchHandler);
    addActionControl(m_searchCriteria);

    auto iconButton = [](const char *name, const QString &image, const QString &label) {
        return ManagementCallout::iconButton(name, image, label, 36);
    };
    QToolButton *search
        = iconButton("searchIcon", QStringLiteral(":/Velquor/icons/searchIcon.svg"), tr("Search"));
    connect(search, &QToolButton::clicked, this, &ManagementList::searchHandler);
    addActionControl(search);
    if (m_kind.addIcon) {
        QToolButton *add = iconButton("addIcon", QStringLiteral(":/Velquor/icons/addIcon.svg"), tr("Add"));
        connect(add, &QToolButton::clicked, this, [this] { pushAddForm(); });
        addActionControl(add);
    }
    ScreenChrome::addLogoutButton(*this);

    viewMenu()->addItem(tr("View"), [this] { showViewForm(); });
    viewMenu()->addItem(tr("Edit"), [this] { showEditForm(); });
    viewMenu()->addItem(tr("Delete"), [this] { askDelete(); });
    ScreenChrome::addBack(*this);
    viewMenu()->addItem(tr("Add"), [this] { pushAddForm(); });
    ScreenChrome::addHelp(*this);

    m_shown = new ManagementFilterModel(this);
    m_shown->setSourceModel(modelList());

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("managementList"));
    if (hasSecondLine()) {
        const auto second = [this](const QObject &record) { return secondLine(record); };
        m_list->setItemDelegate(new ManagementRowDelegate(second, m_list));
        // What the row shows under the label, a screen reader reads out too.
        m_shown->setDescription(second);
    } else {
        m_list->setItemDelegate(new ManagementRowDelegate({}, m_list));
    }
    m_list->setModel(m_shown);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Equal rows: a hundred thousand records need no measuring.
    m_list->setUniformItemSizes(true);
    // The list takes the touches itself, so a held finger is seen as such.
    m_list->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    m_list->viewport()->installEventFilter(this);
    // And its keys: Enter or the context-menu key on the current row opens what a long press does.
    m_list->installEventFilter(this);
    QScroller::grabGesture(m_list->viewport(), QScroller::TouchGesture);

    auto *empty = new TextLabel; // it quotes the search as typed
    empty->setObjectName(QStringLiteral("emptyLabel"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setProperty("role", QStringLiteral("fieldLabel"));
    auto showEmptiness = [this, empty] {
        const bool none = m_shown->rowCount() == 0;
        empty->setText(m_search.isEmpty() ? tr("There are no records yet.")
                                          : tr("No record matches \"%1\".").arg(m_search.text()));
        empty->setVisible(none);
    };
    connect(m_shown, &QAbstractItemModel::modelReset, empty, showEmptiness);
    connect(m_shown, &QAbstractItemModel::layoutChanged, empty, showEmptiness);
    connect(m_shown, &QAbstractItemModel::rowsInserted, empty, showEmptiness);
    connect(m_shown, &QAbstractItemModel::rowsRemoved, empty, showEmptiness);

    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(32, 20, 32, 20);
    layout->setSpacing(12);
    layout->addWidget(empty);
    layout->addWidget(m_list, 1);

    m_callOut = new VelquorConfirmationCallout(this);
    connect(m_callOut, &PopUp::closed, this, [this] {
        // Only the answer to this question counts, and only once.
        const std::shared_ptr<QObject> record = std::exchange(m_asked, nullptr);
        if (record && m_callOut->isConsent())
            retire(record);
    });

    m_managementCallout = createCallout();
    m_managementCallout->setCloseOnFocusLoss(m_kind.calloutClosesOnFocusLoss);
    connect(m_managementCallout, &ManagementCallout::viewRequested, this,
        [this](const std::shared_ptr<QObject> &record) { pushViewForm(record); });
    connect(m_managementCallout, &ManagementCallout::editRequested, this,
        [this](const std::shared_ptr<QObject> &record) { pushEditForm(record); });
    connect(m_managementCallout, &ManagementCallout::deleteConfirmed, this,
        [this](const std::shared_ptr<QObject> &record) { retire(record); });

    searchHandler();
    showEmptiness();
}

namespace {
// Enter, or the context-menu key (as a key, or as the context-menu request it becomes).
bool isRecordActionsKey(const QEvent *event)
{
    if (event->type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier
        && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Menu);
}
} // namespace

// The record of the selected row, or null before the list is built and while nothing is selected.
std::shared_ptr<QObject> ManagementList::selectedRecord() const
{
    if (!m_list || !m_list->selectionModel())
        return {};
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return {};
    // The view counts filtered rows, so the index must be mapped first: with source rows 0 and 1
    // hidden, row 0 of the view is row 2 of the model list.
    return recordAt(m_shown->mapToSource(selected.first()).row());
}

// Freezes the field's text and the kind's case rule in m_search. Typing or clearing the field
// changes nothing until Enter or the search icon runs this again, while rows that arrive in
// between are tested against the frozen search.
void ManagementList::searchHandler()
{
    m_search = ManagementSearch(m_searchCriteria->text(), m_kind.searchCase);
    if (m_search.isEmpty())
        m_shown->setTest({});
    else
        m_shown->setTest([this](int sourceRow) { return passes(sourceRow, m_search); });
}

void ManagementList::showViewForm()
{
    if (const std::shared_ptr<QObject> record = selectedRecord())
        pushViewForm(record);
}

void ManagementList::showEditForm()
{
    if (const std::shared_ptr<QObject> record = selectedRecord())
        pushEditForm(record);
}

void ManagementList::askDelete()
{
    const std::shared_ptr<QObject> record = selectedRecord();
    if (!record)
        return;
    // Held apart from the selection, which may move while the question is open; the answer is for
    // this record.
    m_asked = record;
    // With the company question and the name "Abacus Ltd" this reads "Are you sure want to delete
    // Company -Abacus Ltd ?".
    m_callOut->setMessage(m_kind.menuQuestion + menuQuestionName(*record) + QStringLiteral(" ?"));
    m_callOut->openOn(this, false);
}

void ManagementList::startLongPress(const QPoint &at)
{
    // A new press puts away the callout of an earlier one, even one that does not close on focus
    // loss.
    m_managementCallout->closePopUp();
    // Keeps it to one timer at a time; otherwise the old one would tick on with no pointer left to
    // stop it.
    stopLongPress();
    m_pressedAt = at;
    // A repeating timer of which only the first tick counts.
    m_timer = new QTimer(this);
    m_timer->setInterval(m_kind.longPressMs);
    connect(m_timer, &QTimer::timeout, this, &ManagementList::onTimerComplete);
    m_timer->start();
}

// Does nothing when no press is being timed, so every path may call it freely.
void ManagementList::stopLongPress()
{
    if (m_timer) {
        m_timer->disconnect(this);
        m_timer->stop();
        // Deleted later because onTimerComplete() gets here from the timer's own signal, and a
        // sender must not be destroyed while it is emitting.
        m_timer->deleteLater();
        // A null m_timer also means that no press is being timed, which the mouse move case relies
        // on.
        m_timer = nullptr;
    }
}

void ManagementList::onTimerComplete()
{
    stopLongPress();
    openRecordActions();
}

void ManagementList::openRecordActions()
{
    m_managementCallout->setHorizontalPosition(Callout::Middle);
    m_managementCallout->setVerticalPosition(Callout::Start);
    // The callout works on the selected record, not on the row under the finger.
    const std::shared_ptr<QObject> record = selectedRecord();
    if (!record)
        return;
    m_managementCallout->setCurrentRecord(record);
    m_managementCallout->openOn(m_list, false);
}

void ManagementList::openRecordActionsOn(const QModelIndex &row)
{
    if (!row.isValid())
        return;
    m_list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    m_managementCallout->closePopUp();
    openRecordActions();
}

bool ManagementList::eventFilter(QObject *watched, QEvent *event)
{
    if (m_list && watched == m_list && isRecordActionsKey(event)) {
        // The row the keyboard stands on, which moving with the arrows selects; one reached
        // by Tab alone is current but not selected yet.
        openRecordActionsOn(m_list->currentIndex());
        event->accept();
        return true;
    }
    if (!m_list || watched != m_list->viewport())
        return View::eventFilter(watched, event);
    const int slack = QApplication::startDragDistance();
    switch (event->type()) {
    case QEvent::ContextMenu: {
        // A right click asks for the actions of the row under the pointer, as holding it
        // does; one below the last row asks for nothing.
        const auto *request = static_cast<const QContextMenuEvent *>(event);
        openRecordActionsOn(m_list->indexAt(request->pos()));
        event->accept();
        return true;
    }
    case QEvent::TouchBegin: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            break;
        const QPoint at = touch->points().first().position().toPoint();
        // The touch is the list's own, so it selects the row under it as a press would.
        const QModelIndex row = m_list->indexAt(at);
        if (row.isValid())
            m_list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        startLongPress(at);
        event->accept();
        return true;
    }
    case QEvent::TouchUpdate: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        // A finger that travels is scrolling, not holding.
        if (!touch->points().isEmpty()
            && (touch->points().first().position().toPoint() - m_pressedAt).manhattanLength() > slack)
            stopLongPress();
        event->accept();
        return true;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        stopLongPress();
        event->accept();
        return true;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            startLongPress(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_timer && (mouse->position().toPoint() - m_pressedAt).manhattanLength() > slack)
            stopLongPress();
        break;
    }
    case QEvent::MouseButtonRelease:
        stopLongPress();
        break;
    default:
        break;
    }
    return View::eventFilter(watched, event);
}
