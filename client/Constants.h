#pragma once

#include <QString>

class StringListModel;

// The fixed texts that carry meaning between the client, the server and the user:
// roles, call outcomes (actions), industries and one marker. The server stores and
// returns them as they are; every comparison against them is exact, letter case
// included.
class Constants
{
public:
    // Roles
    static inline const QString ADMIN_ROLE = QStringLiteral("ADMIN");
    static inline const QString MANAGER_ROLE = QStringLiteral("MANAGER");
    static inline const QString TEAM_MEMBER_ROLE = QStringLiteral("TEAM MEMBER");

    // Actions (call outcomes), in their declared order
    static inline const QString ACTION_IN_PROCESS = QStringLiteral("Agreement In Process");
    static inline const QString ACTION_CALL_RESCHEDULE = QStringLiteral("Call Rescheduled");
    static inline const QString ACTION_NO_ANSWER = QStringLiteral("No Answer");
    static inline const QString ACTION_NOT_INTRESTED = QStringLiteral("Not Interested");
    static inline const QString ACTION_REQUEST_CALL_BACK = QStringLiteral("Request Callback");
    static inline const QString ACTION_REQUEST_DND = QStringLiteral("Request DND");
    static inline const QString ACTION_REQUEST_MEETING = QStringLiteral("Request Meeting");
    static inline const QString ACTION_REQUEST_MORE_INFO = QStringLiteral("Requested More Info");
    static inline const QString ACTION_SENT_EMAIL = QStringLiteral("Sent E-Mail");
    static inline const QString ACTION_SENT_SMS = QStringLiteral("Sent SMS");
    static inline const QString ACTION_SIGNED_AGREEMENT = QStringLiteral("Signed Agreement");
    static inline const QString ACTION_BUSY = QStringLiteral("Target Busy");
    // Never chosen by a user: the report rows of callbacks without an action.
    static inline const QString ACTION_CALL_ESCAPED = QStringLiteral("Deadline Escaped");
    static inline const QString ACTION_CALL_SCHEDULED = QStringLiteral("Call Scheduled");

    // The data of the add-callback view when it is opened from the home screen.
    static inline const QString NEW_CALL_BACK = QStringLiteral("NEW_CALL_BACK");

    // Industries, in their declared order (not alphabetical)
    static inline const QString INDUSTRY_ACCOUNTING = QStringLiteral("Accounting/Finance");
    static inline const QString INDUSTRY_AGRICULTURE = QStringLiteral("Agriculture/Dairy");
    static inline const QString INDUSTRY_ADVERTISE = QStringLiteral("Advertising/PR/MR/Events");
    static inline const QString INDUSTRY_ARCHITECTURE = QStringLiteral("Architecture/Interior Designing");
    static inline const QString INDUSTRY_BANKING = QStringLiteral("Banking/Financial Services/Broking");
    static inline const QString INDUSTRY_BPO = QStringLiteral("BPO/ITES");
    static inline const QString INDUSTRY_CHEMICAL = QStringLiteral("Chemicals/PetroChemical/Plastic/Rubber");
    static inline const QString INDUSTRY_CONSTRUCATION = QStringLiteral("Construction/Engineering");
    static inline const QString INDUSTRY_DEFENCE = QStringLiteral("Defence/Government");
    static inline const QString INDUSTRY_EDUCATION = QStringLiteral("Education/Teaching/Training");
    static inline const QString INDUSTRY_ELECTRICALS = QStringLiteral("Electricals/Electronics");
    static inline const QString INDUSTRY_EXPORT = QStringLiteral("Export/Import");
    static inline const QString INDUSTRY_FASHION = QStringLiteral("Fashion / Modeling");
    static inline const QString INDUSTRY_HOTEL = QStringLiteral("Hotels/Restaurants/Airlines/Travel");
    static inline const QString INDUSTRY_HR = QStringLiteral("HR / Administration / IR");
    static inline const QString INDUSTRY_IT = QStringLiteral("IT-Software/Software Services");
    static inline const QString INDUSTRY_MEDICAL = QStringLiteral("Medical/Healthcare/Hospital");
    static inline const QString INDUSTRY_OIL = QStringLiteral("Oil and Gas/Power/Infrastructure/Energy");
    static inline const QString INDUSTRY_REAL = QStringLiteral("Real Estate/Property");

    // The action pick list: the twelve actions a user may choose, "Agreement In
    // Process" first and "Target Busy" last. Created once, never changed.
    static StringListModel *actionArr();
    // The industry pick list: the nineteen industries in their declared order.
    static StringListModel *categoryArr();

    Constants() = delete;
};
