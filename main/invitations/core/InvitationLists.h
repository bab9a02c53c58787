// The mailing list's shared rules: the columns of an invitation's own list, the invitation
// statuses with their texts and the status column's choice list, the conversion of a list in the
// older column layout, and the survey's address guessed from a questionnaire's publishing
// settings.
#pragma once

#include "textlib/VlmTable.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The status codes, kept as decimal text in the list's first column.
namespace InviteStatus {
constexpr int NotSent = 0;
constexpr int InviteSent = 1;
constexpr int FirstReminderSent = 2;
constexpr int SecondReminderSent = 3;
constexpr int ThirdReminderSent = 4;
constexpr int InvalidAddress = 50;
constexpr int BouncedBack = 51;
constexpr int SurveyComplete = 90;
} // namespace InviteStatus

// The columns of a list by role.
namespace InviteColumn {
constexpr int Status = 0;
constexpr int Id = 1;
constexpr int Email = 2;
} // namespace InviteColumn

// "Invite Status", "User Id", "Email", "First Name", "Last Name", "Phone".
const QStringList& Invite_OwnListHeaders();
// The status column's choices in the grid's list notation ("#0;Not Sent|#1;Invite Sent|...");
// "Survey Complete" (90) is offered only with the invitation's own list.
QString Invite_StatusChoices(bool ownList);
// The text of the status "Not Sent", which an edit may not choose.
extern const QLatin1String kNotSentText;

// A list of the older layout (e-mail in column 0, id in 3, status in 4) in the current one:
// status, id and e-mail in columns 0, 1 and 2, the other columns after them in their order. The
// last column is left out only when it is empty in every row, header included. Every row is
// kept; a header that is empty gets the current layout's name of its role.
VlmTable Invite_ConvertOlderList(const VlmTable& older);

// What the survey's address is guessed from.
struct SurveyAddressFacts {
    QString questionnairePath; // empty for a questionnaire never saved
    QString publishLocation;
    QString publishPrefix;
    int32_t surveyType = 0; // 1: a master-panel survey
    int32_t responseHandling = 0; // 1: the survey processor
};
// The host used when the publish location is no web address.
extern const QLatin1String kPlaceholderHost; // "http://www.example.com"
// The page: the questionnaire file's base name in lower case with blanks as "_" and ".htm"
// ("mysurvey.htm" without a file), after the publish location when it holds "." or "http" (any
// case, with a "/" between), else after the placeholder host when there is a publish prefix;
// a master-panel survey answered through the survey processor gets "?id=%Panel Id%".
QString Invite_GuessSurveyAddress(const SurveyAddressFacts& facts);
