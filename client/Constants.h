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
    static inline const QString ADMIN_ROLE = u"ADMIN"_qs;
    static inline const QString MANAGER_ROLE = u"MANAGER"_qs;
    static inline const QString TEAM_MEMBER_ROLE = u"TEAM MEMBER"_qs;

    // Actions (call outcomes), in their declared order
    static inline const QString ACTION_IN_PROCESS = u"Agreement In Process"_qs;
    static inline const QString ACTION_CALL_RESCHEDULE = u"Call Rescheduled"_qs;
    static inline const QString ACTION_NO_ANSWER = u"No Answer"_qs;
    static inline const QString ACTION_NOT_INTRESTED = u"Not Interested"_qs;
    static inline const QString ACTION_REQUEST_CALL_BACK = u"Request Callback"_qs;
    static inline const QString ACTION_REQUEST_DND = u"Request DND"_qs;
    static inline const QString ACTION_REQUEST_MEETING = u"Request Meeting"_qs;
    static inline const QString ACTION_REQUEST_MORE_INFO = u"Requested More Info"_qs;
    static inline const QString ACTION_SENT_EMAIL = u"Sent E-Mail"_qs;
    static inline const QString ACTION_SENT_SMS = u"Sent SMS"_qs;
    static inline const QString ACTION_SIGNED_AGREEMENT = u"Signed Agreement"_qs;
    static inline const QString ACTION_BUSY = u"Target Busy"_qs;
    // Never chosen by a user: the report rows of callbacks without an action.
    static inline const QString ACTION_CALL_ESCAPED = u"Deadline Escaped"_qs;
    static inline const QString ACTION_CALL_SCHEDULED = u"Call Scheduled"_qs;

    // The data of the add-callback view when it is opened from the home screen.
    static inline const QString NEW_CALL_BACK = u"NEW_CALL_BACK"_qs;

    // Industries, in their declared order (not alphabetical)
    static inline const QString INDUSTRY_ACCOUNTING = u"Accounting/Finance"_qs;
    static inline const QString INDUSTRY_AGRICULTURE = u"Agriculture/Dairy"_qs;
    static inline const QString INDUSTRY_ADVERTISE = u"Advertising/PR/MR/Events"_qs;
    static inline const QString INDUSTRY_ARCHITECTURE = u"Architecture/Interior Designing"_qs;
    static inline const QString INDUSTRY_BANKING = u"Banking/Financial Services/Broking"_qs;
    static inline const QString INDUSTRY_BPO = u"BPO/ITES"_qs;
    static inline const QString INDUSTRY_CHEMICAL = u"Chemicals/PetroChemical/Plastic/Rubber"_qs;
    static inline const QString INDUSTRY_CONSTRUCATION = u"Construction/Engineering"_qs;
    static inline const QString INDUSTRY_DEFENCE = u"Defence/Government"_qs;
    static inline const QString INDUSTRY_EDUCATION = u"Education/Teaching/Training"_qs;
    static inline const QString INDUSTRY_ELECTRICALS = u"Electricals/Electronics"_qs;
    static inline const QString INDUSTRY_EXPORT = u"Export/Import"_qs;
    static inline const QString INDUSTRY_FASHION = u"Fashion / Modeling"_qs;
    static inline const QString INDUSTRY_HOTEL = u"Hotels/Restaurants/Airlines/Travel"_qs;
    static inline const QString INDUSTRY_HR = u"HR / Administration / IR"_qs;
    static inline const QString INDUSTRY_IT = u"IT-Software/Software Services"_qs;
    static inline const QString INDUSTRY_MEDICAL = u"Medical/Healthcare/Hospital"_qs;
    static inline const QString INDUSTRY_OIL = u"Oil and Gas/Power/Infrastructure/Energy"_qs;
    static inline const QString INDUSTRY_REAL = u"Real Estate/Property"_qs;

    // The action pick list: the twelve actions a user may choose, "Agreement In
    // Process" first and "Target Busy" last. Created once, never changed.
    static StringListModel *actionArr();
    // The industry pick list: the nineteen industries in their declared order.
    static StringListModel *categoryArr();

    Constants() = delete;
};
