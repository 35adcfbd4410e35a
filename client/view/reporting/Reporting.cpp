#include "view/reporting/Reporting.h"

#include "components/mobile/MobileComboBox.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/DateFormatter.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/ScrollPage.h"
#include "toolkit/TextLabel.h"
#include "toolkit/Validator.h"
#include "toolkit/core/Clock.h"
#include "toolkit/core/LocalTime.h"
#include "toolkit/core/ObservableText.h"
#include "view/BusyDisplay.h"
#include "view/ReporteeChoices.h"
#include "view/ScreenChrome.h"
#include "view/reporting/ReportChart.h"
#include "view/reporting/ReportSubject.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

Reporting::Reporting()
{
    setTitle(tr("Reporting"));
}

Reporting::~Reporting() = default;

ObservableFlag &Reporting::isBusyVisible()
{
    return ScreenState::busy(u"Reporting");
}

void Reporting::createChildren()
{
    ScreenChrome::addLogoutButton(*this);
    ScreenChrome::addBackAndHelp(*this);

    const std::shared_ptr<UserVO> me = VelquorModel::getInstance()->logedInUserInfo();
    // Whose calls: three choices as large targets, in a column beside the chart and in a line
    // above it (followOrientation).
    auto *choices = new QWidget;
    choices->setObjectName(QStringLiteral("reportChoices"));
    choiceLine = new QBoxLayout(QBoxLayout::TopToBottom, choices);
    choiceLine->setContentsMargins(0, 0, 0, 0);
    reportGroup = new QButtonGroup(this);
    reportGroup->setObjectName(QStringLiteral("reportGroup"));
    for (const auto &[value, label] :
        {std::pair{MY_CALL_REPORT, tr("My own calls")}, std::pair{TEAM_CALL_REPORT, tr("My team")},
            std::pair{MY_TEAM_MEMBER_REPORT, tr("One team member")}}) {
        auto *choice = new QRadioButton(label);
        choice->setObjectName(value);
        choice->setProperty("value", value);
        reportGroup->addButton(choice);
        choiceLine->addWidget(choice);
    }

    teamMember = new MobileComboBox;
    teamMember->setObjectName(QStringLiteral("teamMember"));
    teamMember->setLabelField(QStringLiteral("name"));
    // Short enough for the picker beside the chart; the row's label says whom it picks.
    teamMember->setPrompt(tr("Pick a member"));
    reporties = new ReporteeChoices(*teamMember, ReporteeChoices::Offer::Everyone, this);
    // A member's report without a member sends nothing; the row says why.
    memberValid = new Validator(this);
    memberValid->setRequiredFieldError(tr("Please choose the team member."));
    memberValid->setSource(teamMember);

    fromDate = new DateSpinner;
    fromDate->setObjectName(QStringLiteral("fromDate"));
    toDate = new DateSpinner;
    toDate->setObjectName(QStringLiteral("toDate"));
    // The period runs over whole days; it opens on this month, so the calls still to come
    // this month show beside those already made.
    const QDate today = Clock::now().date();
    for (DateSpinner *spinner : {fromDate, toDate}) {
        spinner->setDisplayMode(DateSpinner::Date);
        spinner->setAllowNoDate(false);
    }
    // A month's first or last day may start after a midnight that a clock change skips: the
    // period still runs from the first day to the last, not from or to today.
    fromDate->setSelectedDate(LocalTime::at(QDate(today.year(), today.month(), 1), QTime(0, 0)));
    toDate->setSelectedDate(
        LocalTime::at(QDate(today.year(), today.month(), today.daysInMonth()), QTime(0, 0)));

    form = new Form;
    form->layout()->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("Report on"), choices);
    teamMemberCombo = form->addRow(tr("Team member"), teamMember);
    teamMemberCombo->setObjectName(QStringLiteral("teamMemberCombo"));
    isAvailable = true;
    form->addRow(tr("From"), fromDate);
    form->addRow(tr("To"), toDate);
    // The label column is kept narrow to leave the chart its room: a longer label goes on
    // two lines rather than lose its start.
    for (QLabel *label : form->findChildren<QLabel *>(QStringLiteral("rowLabel")))
        label->setWordWrap(true);

    reportButton = new QPushButton(tr("Show report"));
    reportButton->setObjectName(QStringLiteral("reportButton"));
    reportButton->setProperty("primary", true);
    connect(reportButton, &QPushButton::clicked, this, &Reporting::generateReport);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(reportButton);

    formCard = new QFrame;
    formCard->setObjectName(QStringLiteral("reportForm"));
    formCard->setProperty("role", QStringLiteral("card"));
    auto *formColumn = new QVBoxLayout(formCard);
    formColumn->setContentsMargins(20, 20, 24, 20);
    formColumn->setSpacing(12);
    formColumn->addWidget(form, 1);
    formColumn->addLayout(buttons);

    callChart = new ReportChart;
    callChart->setRows(VelquorModel::getInstance()->reportCallBacks());
    // The caption follows the rows' state (a caption for no rows is hidden) and its own text,
    // which changes after the rows.
    connect(callChart, &ReportChart::redrawn, this, &Reporting::showSubject);
    connect(&ReportSubject::shown(), &ObservableText::valueChanged, this, &Reporting::showSubject);
    chartCard = new QFrame;
    chartCard->setObjectName(QStringLiteral("chartCard"));
    chartCard->setProperty("role", QStringLiteral("card"));
    // Over the chart it waits for, where it leaves the form's button its whole width.
    busyIndicator = new BusyDisplay(isBusyVisible(), chartCard);
    busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    auto *chartHeading = new QLabel(tr("How the calls ended"));
    chartHeading->setProperty("role", QStringLiteral("heading"));
    subject = new TextLabel; // names the member whose calls are counted
    subject->setObjectName(QStringLiteral("reportSubject"));
    subject->setProperty("role", QStringLiteral("fieldLabel"));
    subject->hide();
    auto *chartColumn = new QVBoxLayout(chartCard);
    chartColumn->setContentsMargins(24, 18, 12, 12);
    chartColumn->setSpacing(2);
    chartColumn->addWidget(chartHeading);
    chartColumn->addWidget(subject);
    chartColumn->addWidget(callChart, 1);

    // A screen too short for the cards (a phone on its side) scrolls them, rather than
    // squeezing the choices and date spinners over one another.
    auto *scroll = new ScrollPage(QStringLiteral("reportScroll"), content());
    auto *contentLayout = new QVBoxLayout(content());
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(scroll);
    columns = new QBoxLayout(QBoxLayout::LeftToRight, scroll->page());
    columns->setContentsMargins(24, 20, 24, 20);
    columns->setSpacing(20);
    columns->addWidget(formCard, 0);
    columns->addWidget(chartCard, 1);

    connect(reportGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool checked) {
        if (checked)
            showTeamMemberRow();
    });
    // The caption of rows that a screen before this one asked for.
    showSubject();
    // A manager opens on the team; someone to whom nobody reports, on their own calls.
    const bool hasTeam = me && reporties->choices()->size() > 1;
    findChild<QRadioButton *>(hasTeam ? TEAM_CALL_REPORT : MY_CALL_REPORT)->setChecked(true);
    showTeamMemberRow();
    // A screen built anew after a turn of the device already has its size.
    followOrientation();
}

QString Reporting::reportChoice() const
{
    QAbstractButton *checked = reportGroup ? reportGroup->checkedButton() : nullptr;
    return checked ? checked->property("value").toString() : QString();
}

void Reporting::showTeamMemberRow()
{
    if (reportChoice() == MY_TEAM_MEMBER_REPORT) {
        form->putBack(teamMemberCombo);
        isAvailable = true;
    } else if (isAvailable) {
        form->takeRow(teamMemberCombo);
        isAvailable = false;
    }
}

void Reporting::generateReport()
{
    const std::shared_ptr<UserVO> me = VelquorModel::getInstance()->logedInUserInfo();
    if (!me)
        return;
    VelquorEvent event(VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
    const QString choice = reportChoice();
    if (choice == TEAM_CALL_REPORT) {
        event.roID = me->userID();
    } else if (choice == MY_TEAM_MEMBER_REPORT) {
        const auto *member = teamMember->selectedRecord<UserVO>();
        if (!member) {
            memberValid->validate();
            return;
        }
        event.user_ID = member->userID();
    } else {
        event.user_ID = me->userID();
    }
    // As chosen: an end before the start goes as it is.
    event.reportStartDate = fromDate->selectedDate();
    event.reportEndDate = toDate->selectedDate();
    // The end day's midnight asks for that whole day. Where a clock change skips the midnight
    // the spinner holds the day's first moment after the gap, which would end the period
    // there: that day ends at its last second instead.
    if (event.reportEndDate.time() != QTime(0, 0))
        event.reportEndDate = LocalTime::at(event.reportEndDate.date(), QTime(23, 59, 59));
    const DateFormatter day(QStringLiteral("d MMM yyyy"));
    const QString start = day.format(event.reportStartDate);
    const QString end = day.format(event.reportEndDate);
    ReportSubject::await(choiceLabel() + QStringLiteral(" \u00b7 ")
            + (start == end ? start : start + QStringLiteral(" \u2013 ") + end),
        VelquorModel::getInstance()->reportCallBacks());
    isBusyVisible() = true;
    event.dispatch();
}

QString Reporting::choiceLabel() const
{
    const QString choice = reportChoice();
    if (choice == MY_TEAM_MEMBER_REPORT) {
        const auto *member = teamMember->selectedRecord<UserVO>();
        return member ? member->name() : QString();
    }
    QAbstractButton *checked = reportGroup->checkedButton();
    return checked && choice == TEAM_CALL_REPORT ? checked->text() : tr("My own calls");
}

void Reporting::showSubject()
{
    const QString shown = ReportSubject::shown().value();
    subject->setText(shown);
    subject->setVisible(!shown.isEmpty() && callChart->state() != ReportChart::State::NoReport);
}

void Reporting::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    followOrientation();
}

void Reporting::followOrientation()
{
    if (!columns)
        return;
    // Side by side in landscape; in portrait, or on a screen too narrow for both, the chart goes
    // under the form, across the screen, and keeps the height a ring and its legend need.
    const bool stacked = height() > width() || width() < sideBySideWidth;
    columns->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    const bool narrow = width() < Form::narrowWidth;
    // Stacked, the form takes height from the chart, whose legend needs all of it: the choices
    // stand in one line where the width has room for them.
    const bool oneLine = stacked && width() >= oneLineChoicesWidth;
    choiceLine->setDirection(oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    choiceLine->setSpacing(oneLine ? 24 : 4);
    formCard->setMaximumWidth(stacked ? QWIDGETSIZE_MAX : formCardWidth);
    chartCard->setMinimumHeight(stacked ? stackedChartHeight : 0);
    form->setStacked(narrow);
    for (DateSpinner *spinner : {fromDate, toDate})
        spinner->setCompact(narrow);
    const int side = narrow ? 8 : 24;
    columns->setContentsMargins(side, 20, side, 20);
}
