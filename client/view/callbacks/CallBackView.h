#pragma once

#include "toolkit/View.h"
#include "toolkit/core/ObservableFlag.h"

#include <QPointer>

#include <memory>

class BusyDisplay;
class CallBackDetails;
class CallBackVo;
class EmployeeVo;
class QListView;

// The signed-in user's callbacks, in the server's order, each line coloured by how soon
// it is due. A tapped line opens its details beside the list; the view menu hands the
// contact's number and address to the device, records the call's outcome and shows the
// contact's earlier callbacks. Opened with a callback (from a reminder) it shows that
// callback without loading; opened without one it loads the list. The open details follow
// the contacts list, which may come after the callbacks. Handed new data while it is shown
// (a reminder opened over it), it chooses that callback as a tap on its line would, or with
// none reloads the list with nothing chosen.
class CallBackView : public View
{
    Q_OBJECT

public:
    CallBackView();
    ~CallBackView() override;

    // Raised at start and by each refresh; lowered by the load's reply or fault.
    static ObservableFlag &isBusyVisible();

    // The view-menu entries, in order; the menu shows them translated (tr()), Back and Help
    // as every screen has them (ScreenChrome).
    static constexpr const char *BACK = QT_TR_NOOP("Back");
    static constexpr const char *REFRESH = QT_TR_NOOP("Refresh");
    static constexpr const char *HISTORY = QT_TR_NOOP("History");
    static constexpr const char *HELP = QT_TR_NOOP("Help");
    static constexpr const char *FEEDBACK = QT_TR_NOOP("Feedback");
    static constexpr const char *SMS = QT_TR_NOOP("SMS");
    static constexpr const char *CALL = QT_TR_NOOP("Call");
    static constexpr const char *EMAIL = QT_TR_NOOP("E-mail");

    const std::shared_ptr<CallBackVo> &callBackVo() const { return m_callBackVo; }
    const std::shared_ptr<EmployeeVo> &empVo() const { return m_empVo; }
    bool showHistoryButton() const { return m_showHistoryButton; }
    QListView *callBackList() const { return m_callBackList; }
    CallBackDetails *callbackDetail() const;

    // The addresses the hand-overs give the device for a callback and its contact, with
    // every character an address cannot carry as it is percent-encoded.
    static QUrl smsUrl(const CallBackVo &callback, const EmployeeVo &contact);
    static QUrl callUrl(const EmployeeVo &contact);
    static QUrl emailUrl(const CallBackVo &callback, const EmployeeVo &contact);
    static QString emailSubject(const CallBackVo &callback);

public Q_SLOTS:
    void refresh();
    void handleCallBackChange(const std::shared_ptr<CallBackVo> &callback);

protected:
    void createChildren() override;

private:
    // Whether the outcome of this callback was given in the feedback form since the list loaded.
    static bool outcomeGivenHere(const CallBackVo &callback);
    void showList();
    void selectInList(const std::shared_ptr<CallBackVo> &callback);
    void showContact();
    void choose(const std::shared_ptr<CallBackVo> &callback);
    void leave(const std::function<void()> &then);
    void handOver(const QUrl &url) const;

    std::shared_ptr<CallBackVo> m_callBackVo;
    std::shared_ptr<EmployeeVo> m_empVo;
    bool m_showHistoryButton = false;
    QListView *m_callBackList = nullptr;
    BusyDisplay *m_busyDisplay = nullptr;
    // A pop-up that floats over the window; it goes with the view.
    QPointer<CallBackDetails> m_callbackDetail;
};
