/*
 * Fills a combo box with the reportees and refills it whenever the model's group user list is
 * reset, gains rows or loses rows, carrying the current pick over by user ID.
 */
#include "view/ReporteeChoices.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "security/vo/UserVO.h"

ReporteeChoices::ReporteeChoices(MobileComboBox &box, Offer offer, QObject *parent)
    : QObject(parent), m_box(box), m_offer(offer), m_choices(new UserVOList(this))
{
    refresh();
    m_box.setDataProvider(m_choices);
    if (UserVOList *users = VelquorModel::getInstance()->allGroupUsersCollection()) {
        connect(users, &QAbstractItemModel::modelReset, this, &ReporteeChoices::refresh);
        connect(users, &QAbstractItemModel::rowsInserted, this, &ReporteeChoices::refresh);
        connect(users, &QAbstractItemModel::rowsRemoved, this, &ReporteeChoices::refresh);
    }
}

void ReporteeChoices::refresh()
{
    // Noted before the records are replaced, because the pick is looked up again in the new list;
    // 0 stands for no pick.
    const auto *picked = m_box.selectedRecord<UserVO>();
    const int pickedID = picked ? picked->userID() : 0;
    QList<std::shared_ptr<UserVO>> users = VelquorUtility::getAllReporties();
    if (m_offer == Offer::ActiveOnly)
        users.removeIf([](const std::shared_ptr<UserVO> &user) { return !user || !user->isActive(); });
    m_choices->setRecords(std::move(users));
    if (pickedID == 0)
        return;
    QObject *again = nullptr;
    for (const auto &user : *m_choices) {
        if (user && user->userID() == pickedID) {
            again = user.get();
            break;
        }
    }
    // Still null when the picked user is no longer on offer, so the box is then handed no record.
    m_box.setSelectedItem(again);
    m_box.changeSelectedValue();
}
