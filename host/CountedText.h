// A count in a message with the noun that agrees with it: "1 message sent", "7 messages sent".
#pragma once

#include <QString>
#include <QStringView>

// The count in digits, a blank, then `singular` when the count is 1 or -1 and `plural` for every
// other count ("0 messages", "1 message", "7 messages"). The nouns may carry the words that agree
// with them ("respondent was" / "respondents were").
QString CountedText(qint64 count, QStringView singular, QStringView plural);
