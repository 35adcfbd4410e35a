#pragma once

#include "model/RecordListModel.h"
#include "toolkit/View.h"
#include "toolkit/core/ObservableFlag.h"

class BusyDisplay;
class DateSpinner;
class Form;
class FormRow;
class MobileComboBox;
class QBoxLayout;
class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class ReportChart;
class ReporteeChoices;
class UserVO;
class Validator;

// How the calls of a period ended, as a chart: for the signed-in user's team, one team
// member, or the signed-in user alone. The chart shows the model's report rows, which
// outlive the screen, so coming back shows the last report until a new one arrives.
class Reporting : public View
{
    Q_OBJECT

public:
    // The values of the report choices; any other value is the signed-in user's own report.
    static inline const QString TEAM_CALL_REPORT = QStringLiteral("teamCallReport");
    static inline const QString MY_TEAM_MEMBER_REPORT = QStringLiteral("myTeamMemberReport");
    static inline const QString MY_CALL_REPORT = QStringLiteral("myCallReport");

    Reporting();
    ~Reporting() override;

    // Raised while a report is asked for; the report command lowers it.
    static ObservableFlag &isBusyVisible();

    // The value of the chosen report; empty when none is chosen.
    QString reportChoice() const;

public Q_SLOTS:
    // Asks for the report of the chosen people and period.
    void generateReport();

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The member row is in the form exactly while one team member's report is chosen.
    void showTeamMemberRow();
    // Whose calls the chosen report counts, as the chart's caption names them.
    QString choiceLabel() const;
    void showSubject();
    void followOrientation();

    QButtonGroup *reportGroup = nullptr;
    Form *form = nullptr;
    FormRow *teamMemberCombo = nullptr;
    bool isAvailable = false;
    MobileComboBox *teamMember = nullptr;
    Validator *memberValid = nullptr;
    ReporteeChoices *reporties = nullptr;
    DateSpinner *fromDate = nullptr;
    DateSpinner *toDate = nullptr;
    QPushButton *reportButton = nullptr;
    BusyDisplay *busyIndicator = nullptr;
    ReportChart *callChart = nullptr;
    // Narrow enough in landscape to leave the chart's legend room for its longest names.
    static constexpr int formCardWidth = 440;
    // Narrower than this, the chart beside the form would have no room for its legend.
    static constexpr int sideBySideWidth = 960;
    // A ring and its longest legend, under the form.
    static constexpr int stackedChartHeight = 460;
    // Stacked and at least this wide (a tablet held upright), the report choices stand in one
    // line; narrower, one under another.
    static constexpr int oneLineChoicesWidth = 760;
    QFrame *formCard = nullptr;
    QFrame *chartCard = nullptr;
    QBoxLayout *columns = nullptr;
    QBoxLayout *choiceLine = nullptr;
    QLabel *subject = nullptr;
};
