#pragma once

#include "toolkit/View.h"
#include "toolkit/core/ObservableFlag.h"

class QListView;

// The callbacks the signed-in user hands out, as the server offers them and in its order.
// A tapped line opens the assign form for that callback; this screen itself changes
// nothing. Built anew whenever it comes back to the top, it reloads its list each time.
class AssignCallBack : public View
{
    Q_OBJECT

public:
    AssignCallBack();
    ~AssignCallBack() override;

    // Raised when the program starts and lowered by the reply or fault of an assign load;
    // this screen never raises it, so it shows only until the run's first load has answered.
    static ObservableFlag &isBusyVisible();

    // The view-menu entries, in order; the menu shows them translated (tr()), Back and Help
    // as every screen has them (ScreenChrome).
    static constexpr const char *BACK = QT_TR_NOOP("Back");
    static constexpr const char *REFRESH = QT_TR_NOOP("Refresh");
    static constexpr const char *HELP = QT_TR_NOOP("Help");

    QListView *callBackList() const { return m_callBackList; }

public Q_SLOTS:
    // Asks for the callbacks to assign again.
    void reload();

protected:
    void createChildren() override;
    // Where the list stood when the assign form covered it: a manager working through
    // thousands of callbacks comes back to the same place, not to the top.
    QVariantMap saveState() const override;
    void restoreState(const QVariantMap &state) override;

private:
    // Binds the list to the list object the model holds now.
    void showList();
    // Brings the remembered line to the top once the list shows it.
    void scrollToKeptLine();

    QListView *m_callBackList = nullptr;
    // The line to bring back to the top after the reload; -1: none.
    int m_keptTopRow = -1;
};
