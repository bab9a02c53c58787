// The two passes that finish the QML lines of a converted older document: the reserved questions
// appended, and the questions that hold two scales side by side split into a left and a right half.
#include "styledtext/QmlConversion.h"

#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Lst_Parse.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Pieces.h"

#include <algorithm>
#include <optional>

namespace {

// Expects a bar after the last item too: "a|b|" splits into "a", "b" and an empty piece, and that
// last piece is dropped, leaving two items. Whatever follows the final bar is never returned.
QStringList itemsOf(const QString& series)
{
    if (series.isEmpty())
        return {};
    QStringList items = series.split(u'|');
    items.removeLast();
    return items;
}

// The items in double quotes separated by ", ".
QString quotedList(const QStringList& items)
{
    // An empty list still gives one pair of quotes, because the outer quotes are added whatever
    // the join returns.
    return u'"' + items.join(QLatin1String("\", \"")) + u'"';
}

} // namespace

// Adds 29 lines at the end of `lines`: two for the block's opening and three for each of the nine
// fields. The ^HIDE-RESERVED-QUESTIONS line also matters to
// QSTYLE_CnvHTMToQML_FormatSideBySideQuestions, which takes it as the end of the question before
// it.
void QSTYLE_CnvHTMToQML_OutputReservedQuestions(StrList& lines)
{
    // clang-format off
    static const char* const reserved[][2] = {
        { "HTTP_USER_AGENT", "The code name of the browser used to complete the survey." },
        { "REMOTE_ADDR", "The remote address identified by the web server." },
        { "REMOTE_HOST", "The remote host identified by the web server." },
        { "REMOTE_NAME", "The remote name identified by the web server." },
        { "REMOTE_USER", "The remote user identified by the web server." },
        { "EMAIL_DATE_RECEIVED", "The date this survey was submitted." },
        { "EMAIL_ADDRESS_RECEIVED_FROM", "The e-mail address the survey was sent from." },
        { "TEXT_EMAIL_VALIDATION_ERRORS", "Any errors found when parsing the text e-mail response file.  You should "
          "manually verify that the answers are stored correctly.  Choices and topics need to fit on single lines "
          "(unseparated by carriage returns)." },
        { "TEXT_EMAIL_RESPONSE", "The entire response file for this record (for e-mail text responses only)." },
    };
    // clang-format on
    const QString name = QStringLiteral("QSTYLE_CnvHTMToQML_OutputReservedQuestions");
    const auto append = [&](const QString& line) { guarded(name, [&] { lines.append(line); }); };
    append(QStringLiteral("^HIDE-RESERVED-QUESTIONS"));
    append(QStringLiteral("^^reserved field names for collecting Internet information about respondent"));
    for (const auto& field : reserved) {
        append(QLatin1String("^QUESTION ") + QLatin1String(field[0]));
        append(QLatin1String(field[1]));
        append(QStringLiteral("^GET QUOTE"));
    }
}

// Rebuilds the list in one pass. A choice line with "<>" opens the left half, the question's ^GET
// line is cut down to the left choices, and the next ^QUESTION or ^HIDE-RESERVED-QUESTIONS line
// makes the right half come out just before it. Nothing after the loop writes a half still
// pending, so when the last question is a split one, the reserved questions must already be in
// `lines`.
void QSTYLE_CnvHTMToQML_FormatSideBySideQuestions(StrList& lines)
{
    guarded(QStringLiteral("QSTYLE_CnvHTMToQML_FormatSideBySideQuestions"), [&] {
        if (lines.isEmpty() || Lst_Instr(lines, QStringLiteral("|<>|")) == 0)
            return;
        // The result is collected apart and assigned to `lines` as the last step, so an exception
        // on the way leaves the caller's list as it was.
        StrList rewritten;
        QString lastQuestion;
        // Optional, because an empty `lastQuestion` is also a real state: that of the lines before
        // the first question. Without a marker no ^GET line is rewritten.
        std::optional<QString> markerQuestion;
        QString unquoted; // the choice items of the marker's question, as one series
        QStringList choiceItems;
        QString leftItems;
        QString topics;
        bool pending = false;
        const auto topicsOf = [](const QString& rest) {
            StrList words;
            Lst_ParseSpcDlmStr(rest, words, false);
            // The count kept to the words there are, so that a count beyond them (beyond the range
            // of numbers too) gives no topics rather than an undefined conversion.
            const int n = int(std::clamp(Rt::valUnbounded(rest), -2.0, double(words.count())));
            QStringList quoted;
            // Word 1 is the count and words 2 to n + 1 are the choices, so topics start at n + 2:
            // with a count of 5 the first topic is word 7. The lower bound of 1 keeps a negative
            // count from indexing before the first word.
            for (int32_t i = qMax(1, n + 2); i <= words.count(); ++i)
                quoted << CoreStringUtil::Quote(words.at(i));
            return quoted.join(QLatin1String(", "));
        };
        for (const QString& line : lines) {
            const QString trimmed = line.trimmed();
            if (line.contains(QLatin1String("<>")) && String_LeftMatch(trimmed, QStringLiteral("^FORMAT CHOICE"))) {
                // "^FORMAT CHOICE" is 14 characters long, so 15 also skips the space after it.
                // Take "Left|a|b|<>|Right|c|d|" as the unquoted series: item 0 is the left
                // heading, `leftItems` becomes "a|b|", and the remainder waits in `unquoted` for
                // the right half.
                unquoted = String_Unquote(trimmed.mid(15));
                choiceItems = itemsOf(unquoted);
                leftItems = String_LeftUpTo(String_RightFrom(unquoted, QStringLiteral("|")), QStringLiteral("<>"));
                rewritten.append(QStringLiteral("^FORMAT SIDEBYSIDE BEGIN"));
                rewritten.append(QLatin1String("^FORMAT LEFTHEADING ") + QSTYLE_Quote(choiceItems.value(0)));
                rewritten.append(QLatin1String("^FORMAT CHOICE ") + QSTYLE_Quote(leftItems));
                markerQuestion = lastQuestion;
                pending = true;
                continue;
            }
            const bool inMarkerQuestion = markerQuestion && lastQuestion == *markerQuestion;
            const bool dropdown = trimmed.startsWith(QLatin1String("^GET DROPDOWN"));
            const bool dropValue = trimmed.startsWith(QLatin1String("^GET DROP-VALUE"));
            // The ^GET line still lists the choices of both scales. It is written again with the
            // left ones alone, such as 2, "a", "b" and then the topics, while `topics` is kept so
            // that the right half asks about the same ones.
            if (inMarkerQuestion && (dropdown || dropValue)) {
                const QString rest = trimmed.mid(dropdown ? 13 : 15);
                topics = topicsOf(rest);
                rewritten.append((dropdown ? QLatin1String("^GET DROPDOWN ") : QLatin1String("^GET DROP-VALUE "))
                    + QString::number(Ser_Count(leftItems)) + QLatin1String(", ") + quotedList(itemsOf(leftItems))
                    + QLatin1String(", ") + topics);
                continue;
            }
            if (trimmed.startsWith(QLatin1String("^HIDE-RESERVED-QUESTIONS"))
                || trimmed.startsWith(QLatin1String("^QUESTION"))) {
                // `lastQuestion` still holds the split question here, so this must run before it
                // is set to the new line. Otherwise the right half would take the name of the
                // question that follows.
                if (pending) {
                    const int leftCount = Ser_Count(leftItems);
                    // Counted from 0, the left heading, the left items and the "<>" come before
                    // the right heading. In the example there are 2 left items, so the heading is
                    // item 4, "Right", and the text after "|<>|Right|" is "c|d|".
                    const QString rightHeading = choiceItems.value(leftCount + 2);
                    const QString rightItems
                        = String_RightFrom(unquoted, QLatin1String("|<>|") + rightHeading + QLatin1String("|"));
                    // The right half is a question of its own, named by the left one's line with
                    // the suffix joined on: "^QUESTION Q1" gives "^QUESTION Q1SideBySide".
                    rewritten.append(lastQuestion + QLatin1String("SideBySide"));
                    rewritten.append(QStringLiteral("^FORMAT SIDEBYSIDE END"));
                    rewritten.append(QLatin1String("^FORMAT RIGHTHEADING ") + QSTYLE_Quote(rightHeading));
                    rewritten.append(QLatin1String("^FORMAT CHOICE ") + QSTYLE_Quote(rightItems));
                    rewritten.append(QLatin1String("^GET DROPDOWN ") + QString::number(Ser_Count(rightItems))
                        + QLatin1String(", ") + quotedList(itemsOf(rightItems)) + QLatin1String(", ") + topics);
                    pending = false;
                }
                lastQuestion = line;
            }
            rewritten.append(line);
        }
        lines = rewritten;
    });
}
