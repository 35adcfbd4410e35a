#include "components/mobile/MobileComboPopUp.h"

#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboItemDelegate.h"
#include "components/mobile/skins/ComoboxSkin.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QScroller>
#include <QSignalBlocker>
#include <QVBoxLayout>

MobileComboPopUp::MobileComboPopUp(QWidget *parent) : PopUp(parent), m_displayList(new QListView(this))
{
    setObjectName(QStringLiteral("mobileComboPopUp"));
    resize(400, 300);
    m_displayList->setObjectName(QStringLiteral("displayList"));
    m_displayList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_displayList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_displayList->setUniformItemSizes(true);
    m_displayList->setItemDelegate(new MobileComboItemDelegate(m_displayList));
    QScroller::grabGesture(m_displayList->viewport(), QScroller::LeftMouseButtonGesture);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_displayList);
    setFocusProxy(m_displayList);
    m_displayList->installEventFilter(this);
    // The list marks the choice the form made, but the user has not picked it yet: a tap on
    // it is that pick (a company shown by an edit form offers its contacts once tapped).
    connect(m_displayList, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (m_mobileComboRef && !m_mobileComboRef->m_choicePicked && index.isValid()
            && index == QModelIndex(m_selected))
            displayList_changeHandler(index.row(), index.row());
    });
}

void MobileComboPopUp::openFor(MobileComboBox *combo)
{
    m_mobileComboRef = combo;
    static_cast<MobileComboItemDelegate *>(m_displayList->itemDelegate())->setCombo(combo);
    resize(combo->inputBox()->width(), 200);
    open(combo, false);

    // The combo's own list, not a copy: later changes show while the list is open.
    if (m_displayList->model() != combo->dataProvider()) {
        QItemSelectionModel *previous = m_displayList->selectionModel();
        m_displayList->setModel(combo->dataProvider());
        delete previous; // the view leaves it behind; its model may be gone or replaced
        connect(m_displayList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MobileComboPopUp::selectionChanged);
    }
    // The list shows the present choice, so what it marks is what the box says.
    QModelIndex current;
    for (int i = 0; combo->selectedItem().isValid() && i < combo->dataProvider()->rowCount(); ++i) {
        if (combo->itemAt(i) == combo->selectedItem()) {
            current = combo->dataProvider()->index(i, 0);
            break;
        }
    }
    m_selected = current;
    {
        const QSignalBlocker quiet(m_displayList->selectionModel());
        if (current.isValid())
            m_displayList->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        else
            m_displayList->selectionModel()->clearSelection();
        m_displayList->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
    if (current.isValid())
        m_displayList->scrollTo(current);
    m_displayList->viewport()->update();
}

void MobileComboPopUp::place()
{
    QWidget *window = host();
    if (!window || !m_mobileComboRef)
        return PopUp::place();
    const ComoboxSkin *box = m_mobileComboRef->inputBox();
    // As wide as its box, never wider than the window.
    resize(qMin(box->width(), window->width()), height());
    // Under its box, or above it when the window has no room below: a list opened over its
    // own box hides what is being picked for.
    const QPoint boxTop = box->mapTo(window, QPoint(0, 0));
    const int below = boxTop.y() + box->height();
    const bool above = below + height() > window->height() && boxTop.y() - height() >= 0;
    moveWithinHost({boxTop.x(), above ? boxTop.y() - height() : below});
}

namespace {
bool isSearchText(const QKeyEvent &key)
{
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
} // namespace

bool MobileComboPopUp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_displayList && event->type() == QEvent::KeyPress && m_displayList->model()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int rows = m_displayList->model()->rowCount();
        const QModelIndex current = m_displayList->currentIndex();
        int row = current.isValid() ? current.row() : -1;
        switch (key->key()) {
        case Qt::Key_Down:
            row = qMin(row + 1, rows - 1);
            break;
        case Qt::Key_Up:
            row = qMax(row - 1, 0);
            break;
        case Qt::Key_Home:
            row = 0;
            break;
        case Qt::Key_End:
            row = rows - 1;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (current.isValid()) {
                // The marked row is the pick, as a tap on it is.
                if (current == QModelIndex(m_selected))
                    Q_EMIT m_displayList->clicked(current);
                else
                    m_displayList->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
            }
            return true;
        default:
            if (isSearchText(*key)) {
                // Typed letters look a row up, as the arrows move: the list's own search would
                // select the first match ("G" of "Germany" picks Gabon) and close the list.
                const QItemSelection kept = m_displayList->selectionModel()->selection();
                {
                    const QSignalBlocker quiet(m_displayList->selectionModel());
                    m_displayList->keyboardSearch(key->text());
                    m_displayList->selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect);
                }
                m_displayList->scrollTo(m_displayList->currentIndex());
                m_displayList->viewport()->update();
                return true;
            }
            return PopUp::eventFilter(watched, event);
        }
        if (row >= 0) {
            const QModelIndex to = m_displayList->model()->index(row, 0);
            m_displayList->selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
            m_displayList->scrollTo(to);
        }
        return true;
    }
    return PopUp::eventFilter(watched, event);
}

void MobileComboPopUp::selectionChanged()
{
    const QModelIndexList rows = m_displayList->selectionModel()->selectedRows();
    const QPersistentModelIndex now
        = rows.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(rows.first());
    // A persistent index follows its row when rows are added or removed above it.
    const int old = m_selected.isValid() ? m_selected.row() : -1;
    const bool picked = now.isValid() && now != m_selected;
    m_selected = now;
    if (picked)
        displayList_changeHandler(old, now.row());
}

void MobileComboPopUp::displayList_changeHandler(int oldIndex, int newIndex)
{
    if (m_mobileComboRef)
        m_mobileComboRef->picked(oldIndex, newIndex);
    userDisplayClickHandler();
}

void MobileComboPopUp::userDisplayClickHandler()
{
    const QModelIndexList rows = m_displayList->selectionModel()
        ? m_displayList->selectionModel()->selectedRows()
        : QModelIndexList();
    if (rows.isEmpty())
        return;
    if (m_mobileComboRef)
        m_mobileComboRef->inputBox()->setText(
            m_mobileComboRef->itemLabel(m_mobileComboRef->itemAt(rows.first().row())));
    closePopUp(true);
}

void MobileComboPopUp::focusLost()
{
    userDisplayClickHandler();
}
