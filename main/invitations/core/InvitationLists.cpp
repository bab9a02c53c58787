/*
 * Holds the list rules that need no window: header names, status choices, conversion from the
 * older column layout and a guess at the survey's address. The functions work on their arguments
 * and keep no state between calls. The conversion takes its fallback header names from
 * Invite_OwnListHeaders, so the order of that list matters to it.
 */
#include "InvitationLists.h"

#include <QFileInfo>

namespace {

// The older layout's columns.
constexpr int32_t kOlderEmail = 0;
constexpr int32_t kOlderId = 3;
constexpr int32_t kOlderStatus = 4;

// Row 0 is tested too, so a column with a header but no data is not empty. A table without rows
// gives true.
bool columnEmpty(const VlmTable& table, int32_t column)
{
    for (int32_t row = 0; row < table.Rows(); ++row)
        if (!table.Cell(row, column).isEmpty())
            return false;
    return true;
}

} // namespace

const QLatin1String kNotSentText("Not Sent");
const QLatin1String kPlaceholderHost("http://www.example.com");

const QStringList& Invite_OwnListHeaders()
{
    static const QStringList headers { QStringLiteral("Invite Status"), QStringLiteral("User Id"),
        QStringLiteral("Email"), QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Phone") };
    return headers;
}

QString Invite_StatusChoices(bool ownList)
{
    QString list = QStringLiteral("#0;Not Sent|#1;Invite Sent|#2;First Reminder Sent|#3;Second Reminder Sent|"
                                  "#4;Third Reminder Sent|#50;Invalid E-mail Address|#51;Bounced Back");
    if (ownList)
        list += QLatin1String("|#90;Survey Complete");
    return list;
}

VlmTable Invite_ConvertOlderList(const VlmTable& older)
{
    int32_t columns = older.Columns();
    if (columns > 0 && columnEmpty(older, columns - 1))
        --columns;
    // Status, id and e-mail first, then the others in their order.
    QList<int32_t> order { kOlderStatus, kOlderId, kOlderEmail };
    // Seven older columns give the order 4, 3, 0, 1, 2, 5, 6.
    for (int32_t column = 0; column < columns; ++column)
        if (!order.contains(column))
            order.append(column);
    VlmTable converted;
    const QStringList& headers = Invite_OwnListHeaders();
    for (int32_t row = 0; row < older.Rows(); ++row) {
        for (int32_t to = 0; to < order.size(); ++to) {
            QString text = older.Cell(row, order.at(to));
            // Limited to the three role columns of the header row; other empty cells stay empty.
            if (row == 0 && text.isEmpty() && to < 3)
                text = headers.at(to);
            converted.SetCell(row, to, text);
        }
    }
    return converted;
}

QString Invite_GuessSurveyAddress(const SurveyAddressFacts& facts)
{
    QString page = QStringLiteral("mysurvey.htm");
    // "My Survey.v2.doc" gives "my_survey.v2.htm": only the last suffix is cut off.
    if (!facts.questionnairePath.isEmpty())
        page = QFileInfo(facts.questionnairePath).completeBaseName().replace(u' ', u'_').toLower()
            + QLatin1String(".htm");
    // Stays empty without a web location or a prefix; the address is then the page alone.
    QString base;
    const QString& location = facts.publishLocation;
    if (location.contains(u'.') || location.contains(QLatin1String("http"), Qt::CaseInsensitive)) {
        base = location;
        if (!base.endsWith(u'/'))
            base += u'/';
    } else if (!facts.publishPrefix.isEmpty()) {
        base = kPlaceholderHost + QLatin1String("/");
    }
    QString address = base + page;
    // InvitationMerge fills this placeholder if the list has a "Panel Id" header.
    if (facts.surveyType == 1 && facts.responseHandling == 1)
        address += QLatin1String("?id=%Panel Id%");
    return address;
}
