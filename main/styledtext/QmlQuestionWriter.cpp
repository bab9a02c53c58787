// The pending question of an older document written as QML lines, and the converters of the
// paragraph kinds that need more than a split.
#include "styledtext/QmlConversion.h"

#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "textlib/Lst_Parse.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"

namespace {

const QString kQuote = QStringLiteral("\"");
// Largest number of choices, scale items, topics or blanks taken without a problem; the test is
// "<=", so 90 passes and 91 is reported. The messages below spell the number out, so change them
// together with it.
constexpr int kItemLimit = 90;
// Counted in characters and compared before an entry is added, so the finished report can run past
// it by one whole entry and the closing warning.
constexpr int kReportLimit = 25000;
const QString kCrLf = QStringLiteral("\r\n");

// The text added at the end of the series' last item, in place (the empty series gets it as its
// one item); true when that made a new item.
bool appendToLastItem(QString& series, const QString& text)
{
    if (series.isEmpty() || !series.endsWith(u'|')) {
        Ser_Append(series, text);
        return true;
    }
    // The text goes in front of the closing bar, which keeps the series well formed: "a|b|" with "
    // x" becomes "a|b x|". The number of items stays the same, hence false.
    series.insert(series.size() - 1, text);
    return false;
}

// The next of the headings Untitled1, Untitled2 ... of the conversion.
QString numbered(QmlWriterState& state)
{
    // One counter serves both questions without a heading and questions whose heading was already
    // used, so the numbers run on across the two cases.
    ++state.UntitledCount;
    return QLatin1String("Untitled") + QString::number(state.UntitledCount);
}

} // namespace

// ---- Problem report ------------------------------------------------------------------------------

void QSTYLE_Cnv_Error(const QString& title, const QString& advice, QmlProblemReport& report)
{
    guarded(QStringLiteral("QSTYLE_Cnv_Error"), [&] {
        // Once the text is longer than the limit, further problems leave no trace but the single
        // warning. The flag lives in the report, so a new conversion with a new report can warn
        // again.
        if (report.ReportText.size() <= kReportLimit) {
            QString& r = report.ReportText;
            r += QLatin1String("*** Problem: ") + title + kCrLf + kCrLf;
            if (!String_TrimCR(report.Paragraph).isEmpty())
                r += QLatin1String("Encountered at following paragraph:") + kCrLf + report.Paragraph + kCrLf + kCrLf;
            r += QLatin1String("Extent of question processed so far:") + kCrLf + report.Extent + kCrLf + kCrLf;
            r += QLatin1String("How to fix the problem:") + kCrLf + advice + kCrLf + kCrLf + kCrLf;
        } else if (!report.FullWarningGiven) {
            report.ReportText += QLatin1String(
                "WARNING:  There were additional errors that could not be reported for reasons of space.  TIP: Try "
                "copying the questionnaire a question at a time into a new questionnaire window, making sure each "
                "question works before you add another.");
            report.FullWarningGiven = true;
        }
    });
}

// Quotes text that will be read as HTML; plain text would be changed by the character references
// put in here. Text without two adjoining apostrophes is passed on as it is.
QString QSTYLE_Quote(const QString& text)
{
    // String_Unquote reads two apostrophes as a double quote; in HTML an apostrophe may be
    // written as its character reference, so a run of them keeps its meaning and comes back.
    if (!text.contains(QLatin1String("''")))
        return CoreStringUtil::Quote(text);
    QString safe;
    // Each replaced apostrophe grows from one character to five, so 8 spare characters cover one
    // pair; a longer run just makes the string grow.
    safe.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // Both neighbours are looked up in the original text, not in the result, so every
        // apostrophe of a run is replaced, the first and last included: "a''b" becomes
        // "a&#39;&#39;b", while the one in "it's" stays when it stands alone.
        const bool inRun
            = ch == u'\'' && ((i > 0 && text.at(i - 1) == u'\'') || (i + 1 < text.size() && text.at(i + 1) == u'\''));
        if (inRun)
            safe += QLatin1String("&#39;");
        else
            safe += ch;
    }
    return CoreStringUtil::Quote(safe);
}

// Tells whether a heading can be written unchanged: "Q1" passes, "Q.1" fails on the full stop. An
// empty heading passes, because the loop has nothing to look at, so callers must test for
// emptiness themselves.
bool SurScp_ValidQstHdg(const QString& heading)
{
    return guarded(QStringLiteral("SurScp_ValidQstHdg"), true, [&] {
        static const QString bad = QStringLiteral("\r\n\t -_.:;\"()[]/");
        for (const QChar ch : String_TrimCR(heading)) {
            if (bad.contains(ch))
                return false;
        }
        return true;
    });
}

// Marks are removed, not replaced, so "Q 1-a" becomes "Q1a". Different headings can therefore end
// up equal, and one made of marks alone ends up empty; QSTYLE_Cnv_Translation deals with both
// after calling this.
QString QSTYLE_StripHeadingPunctuation(const QString& heading)
{
    QString h = heading;
    static const char* const parts[] = { " ", "-", "_", ":", ";", "(", ")", "[", "]", "/", ".", "\"", "\r\n", "\t" };
    for (const char* part : parts)
        h.remove(QLatin1String(part));
    return h;
}

// Works on the choices of a CHOICE question but on the scale of a DROP or DROPDOWN question, whose
// topics stay untouched. "Yes|No|" becomes "1. Yes|2. No|", and "1|2|3|" is left alone. The type
// is renamed even when the series is empty or already numbered; since the new names match neither
// test, a second call changes nothing.
void QSTYLE_Cnv_ChoiceTxtToVal(QmlQuestion& q)
{
    guarded(QStringLiteral("QSTYLE_Cnv_ChoiceTxtToVal"), [&] {
        QString* series = nullptr;
        if (q.GetType == QLatin1String("CHOICE")) {
            q.GetType = QStringLiteral("CHOICE-VALUE");
            series = &q.Choices;
        } else if (q.GetType == QLatin1String("DROP") || q.GetType == QLatin1String("DROPDOWN")) {
            q.GetType = QStringLiteral("DROP-VALUE");
            series = &q.Scale;
        }
        if (!series || series->isEmpty())
            return;
        QStringList items = series->split(u'|');
        // Splitting "a|b|" gives a third, empty piece after the closing bar, which must go or it
        // would be numbered as a choice. The series has to end in a bar, or a real item would be
        // lost here.
        items.removeLast();
        bool allNumbered = true;
        // Every item must equal its own position, leading blanks aside: "1|3|" fails at the second
        // item and becomes "1. 1|2. 3|". The blanks are cut from a copy, so the items keep theirs.
        for (int i = 0; i < items.size() && allNumbered; ++i) {
            QString item = items.at(i);
            while (item.startsWith(u' '))
                item.remove(0, 1);
            allNumbered = item == QString::number(i + 1);
        }
        if (!allNumbered) {
            for (int i = 0; i < items.size(); ++i)
                items[i] = QString::number(i + 1) + QLatin1String(". ") + items.at(i);
        }
        *series = items.join(u'|') + u'|';
    });
}

// Turns one instruction into up to three lines: the tags before the text as ^HTML, the ^GOTO
// itself, and the tags after it as ^HTML. For example "question Q5 ON 2" loses the word
// "question", is split at the first blank into "Q5" and "ON 2", and is written as "^GOTO QUESTION
// Q5 ON 2".
void QSTYLE_CnvGtoToQML(const QString& text, QString& target)
{
    const QString name = QStringLiteral("QSTYLE_CnvGtoToQML");
    Debug_AssertNotEmpty(text, name);
    guarded(name, [&] {
        QString t = QString(text).remove(QLatin1String("<BR>"));
        const QString lead = String_LHTMTags(t).trimmed();
        if (!lead.isEmpty())
            Ser_Append(target, QLatin1String("^HTML ") + QSTYLE_Quote(lead));
        // The closing tags have to be read before the text is made plain in the next step, which
        // drops them.
        const QString trail = String_RHTMTags(t).trimmed();
        t = String_FromHTM(t);
        t = String_RTrimStr(t, QStringLiteral(".]"));
        t = String_RTrimStr(t, QStringLiteral("]"));
        t = String_RTrimStr(t, QStringLiteral("."));
        t = String_TrimCR(t);
        if (t.toUpper().startsWith(QLatin1String("QUESTION")))
            t = t.mid(8).trimmed();
        QString head;
        QString rest;
        String_Decapitate(t, QStringLiteral(" "), head, rest);
        // A remainder beginning with "ON" is the condition added by QSTYLE_CnvChoOneGtoToQML and
        // must stay unquoted; other text after the first word is put in quotes.
        if (!rest.toUpper().startsWith(QLatin1String("ON")))
            t = head + u' ' + kQuote + rest + kQuote;
        Ser_Append(target, QLatin1String("^GOTO QUESTION ") + t);
        if (!trail.isEmpty())
            Ser_Append(target, QLatin1String("^HTML ") + QSTYLE_Quote(trail));
    });
}

// Spreads a row over three places: the HTML label to FmtChoice, the plain text to Choices, and the
// jump to Lines[1], which is written after the answer line. With "Yes [Go to Q5]" as the first
// choice, Choices gets "Yes [Go to question Q5]|" and Lines[1] gets "^GOTO QUESTION Q5 ON 1".
// Counting goes on from the rows collected before.
void QSTYLE_CnvChoOneGtoToQML(const QString& p, QmlQuestion& q)
{
    guarded(QStringLiteral("QSTYLE_CnvChoOneGtoToQML"), [&] {
        const QString line = String_RTrimStr(p, QStringLiteral("<BR>"));
        // Each choice of the row, then its jump when one ends it: "go to" inside a choice's text
        // is the text's own.
        for (const QmlChoicePiece& piece : line.isEmpty() ? QList<QmlChoicePiece>() : QSTYLE_ChoicePieces(line)) {
            const QString item = line.mid(piece.start, piece.length);
            const std::optional<QmlJump> jump = QSTYLE_JumpAtEnd(item);
            const QString text = String_TrimCR(jump ? item.left(jump->start) : item);
            // A piece without plain text, such as the one before the first mark, adds no choice.
            // If it holds a jump, the jump goes to the choice before it, because ChoiceCount still
            // gives that one's number.
            if (!String_FromHTM(text).isEmpty()) {
                Ser_Append(q.FmtChoice, text);
                QString choice = String_TrimCR(String_FromHTM(text));
                if (choice.startsWith(QLatin1String("m ")))
                    choice = choice.mid(2).trimmed();
                q.addChoice(choice);
            }
            if (jump) {
                QString goTo = String_TrimCR(jump->target);
                // The target gets the word "question" once, whether or not the document wrote it;
                // QSTYLE_CnvGtoToQML cuts it off again, while the text shown with the choice keeps
                // it.
                if (!goTo.contains(QLatin1String("question "), Qt::CaseInsensitive))
                    goTo = QLatin1String("question ") + goTo;
                const QString target = String_FromHTM(goTo);
                // This must follow addChoice, so that ChoiceCount is the 1-based position of the
                // choice the jump belongs to.
                QSTYLE_CnvGtoToQML(target + QLatin1String(" ON ") + QString::number(q.ChoiceCount), q.Lines[1]);
                // The count goes up only when the text became an item of its own; otherwise it
                // would run ahead of Choices and later jumps would name the wrong choice.
                if (appendToLastItem(q.Choices, QLatin1String(" [Go to ") + target + u']'))
                    ++q.ChoiceCount;
            }
        }
        Ser_Append(q.FmtBreak, QStringLiteral("<BR>"));
    });
}

// Each piece of the row is a label with the run of underscores after it. "Name: ____ Age: __",
// read as two such pieces, adds "Name:|Age:|" to Choices and the run lengths "4|2|" to FmtSize.
void QSTYLE_CnvFillBlankToQML(const QString& p, QmlQuestion& q)
{
    guarded(QStringLiteral("QSTYLE_CnvFillBlankToQML"), [&] {
        const QString line = String_RTrimStr(p, QStringLiteral("<BR>"));
        StrList pieces;
        if (!line.isEmpty())
            Lst_ParseRptChr(line, QStringLiteral("_"), 0, pieces);
        int32_t a = pieces.count();
        const int32_t n = a;
        for (int32_t i = 1; i <= n; ++i) {
            const QString& piece = pieces.at(i);
            const QString r = String_FromHTM(piece);
            if (!r.isEmpty()) {
                qsizetype e = piece.size();
                // The underscores and blanks are cut from the end of the HTML piece, not from its
                // plain form, so the label keeps its formatting tags.
                while (e > 0 && (piece.at(e - 1) == u'_' || piece.at(e - 1) == u' '))
                    --e;
                Ser_Append(q.FmtTopic, piece.left(e));
                const int underscores = CoreStringUtil::CountOf(r, QStringLiteral("_"));
                // Text without a blank after it is kept as a label in FmtTopic but yields no
                // choice and no size, so Choices and FmtSize stay in step with each other.
                if (underscores > 0) {
                    q.addChoice(String_TrimCR(String_RTrimChr(r, QStringLiteral("_"))));
                    Ser_Append(q.FmtSize, QString::number(underscores));
                }
            } else if (i == n) {
                // The closing tags after the last blank belong to the last label.
                appendToLastItem(q.FmtTopic, piece);
                // The piece of closing tags is no field of its own, so it must not count towards
                // the breaks below.
                --a;
            }
        }
        // One break entry for each field, empty for all but the last: with two pieces the text is
        // "|<BR>", so the line breaks after the second. An empty row makes a - 1 negative, and
        // qMax keeps that from being used as a length.
        Ser_Append(q.FmtBreak, QString(qMax(0, a - 1), u'|') + QLatin1String("<BR>"));
    });
}

// Writes in a fixed order: ^QUESTION, the lines before the answer, the ^FORMAT lines, ^GET, the
// lines after the answer, then a follow-up question for "specify" texts. The order of the steps
// matters, since the type, choices and scale may still change before ^GET is put together.
void QSTYLE_Cnv_Translation(StrList& lines, QmlQuestion& q, QmlWriterState& state, QmlProblemReport& report)
{
    guarded(QStringLiteral("QSTYLE_Cnv_Translation"), [&] {
        // The Fmt fields are not tested: layout alone, such as the break left by an empty row,
        // makes no question and is dropped by the clear at the end.
        if (q.Heading.isEmpty() && q.Lines[0].isEmpty() && q.Lines[1].isEmpty() && q.GetType.isEmpty()
            && q.Scale.isEmpty() && q.Choices.isEmpty())
            return;
        QString heading = q.Heading;
        bool untitled = heading.isEmpty();
        if (!untitled) {
            heading = String_TrimCR(heading);
            if (!SurScp_ValidQstHdg(heading))
                heading = QSTYLE_StripHeadingPunctuation(heading);
            if (String_LeftMatch(heading, QStringLiteral("VLMVLM")))
                heading = heading.mid(6);
            // A heading that nothing is left of is untitled as well.
            untitled = heading.isEmpty() || String_LeftMatch(heading, QStringLiteral("Untitled"));
        }
        // A question with neither heading nor answer is shown with an OK answer. Its fixed heading
        // may occur many times, since this branch comes before the test for used headings.
        if (untitled && q.GetType.isEmpty()) {
            heading = QStringLiteral("ZZZZZZOK");
            q.GetType = QStringLiteral("OK");
        } else if (untitled) {
            heading = numbered(state);
        } else if (state.UsedHeadings.contains(heading.toUpper())) {
            // The whole heading is replaced, so the name stays with the question that used it
            // first. The comparison is on upper case: "Income" and "INCOME" count as the same.
            heading = numbered(state);
        }
        state.UsedHeadings.insert(heading.toUpper());

        lines.append(QLatin1String("^QUESTION ") + heading);
        Lst_AppendSer(lines, q.Lines[0]);
        if (!q.GetType.isEmpty()) {
            // Switching the format commands off drops only these lines; FmtSpecify still produces
            // its follow-up question further down.
            if (state.FormatCommands) {
                if (!q.FmtSize.isEmpty())
                    lines.append(QLatin1String("^FORMAT SIZE ") + kQuote + q.FmtSize + kQuote);
                if (!q.FmtBreak.isEmpty())
                    lines.append(QLatin1String("^FORMAT BREAK ") + kQuote + q.FmtBreak + kQuote);
                if (!q.FmtSpecify.isEmpty())
                    lines.append(QLatin1String("^FORMAT SPECIFY ") + kQuote + q.FmtSpecify + kQuote);
                // Choice and topic labels are HTML taken from the document and may hold quotes or
                // runs of apostrophes, so they need QSTYLE_Quote rather than bare quote marks.
                if (!q.FmtChoice.isEmpty())
                    lines.append(QLatin1String("^FORMAT CHOICE ") + QSTYLE_Quote(q.FmtChoice));
                if (!q.FmtTopic.isEmpty())
                    lines.append(QLatin1String("^FORMAT TOPIC ") + QSTYLE_Quote(q.FmtTopic));
            }
            // A scale without topics is a choose-one question on the scale.
            if (q.Choices.isEmpty() && q.GetType.startsWith(QLatin1String("DROP"))) {
                // Done before the numbering below, so that the moved scale is numbered as choices:
                // "Good|Poor|" without topics, with answers not stored as text, ends as
                // CHOICE-VALUE with "1. Good|2. Poor|".
                q.GetType = q.GetType.endsWith(QLatin1String("-VALUE")) ? QStringLiteral("CHOICE-VALUE")
                                                                        : QStringLiteral("CHOICE");
                q.Choices = q.Scale;
                q.Scale.clear();
            }
            // The choices are plain text already (each made plain as it was collected): read as
            // HTML once more, a typed "<5" would be cut as a tag and "&amp;" lose its "amp;".
            if (!state.AnswersAsText
                && (q.GetType == QLatin1String("CHOICE") || q.GetType == QLatin1String("DROP")
                    || q.GetType == QLatin1String("DROPDOWN")))
                QSTYLE_Cnv_ChoiceTxtToVal(q);

            const QString forQuestion = QLatin1String("For question ") + heading;
            const auto choiceLimit = [&] {
                QSTYLE_Cnv_Error(QStringLiteral("Exceeded Choice Limit"),
                    forQuestion
                        + QLatin1String(", you have exceeded the maximum number of choices allowed (90).  You will "
                                        "have to break this question up into multiple questions, each with fewer "
                                        "than 90 choices."),
                    report);
            };
            QString answer = QLatin1String("^GET ") + q.GetType + u' ';
            const QString& type = q.GetType;
            if (type == QLatin1String("CHOICE") || type == QLatin1String("CHOICE-VALUE")
                || type == QLatin1String("MULTIPLE CHOICES")) {
                // Over the limit the list is left out, but the ^GET line is still written and the
                // problem goes into the report.
                if (Ser_Count(q.Choices) <= kItemLimit)
                    answer += Ser_CSV(q.Choices);
                else
                    choiceLimit();
            } else if (type == QLatin1String("DROP") || type == QLatin1String("DROPDOWN")
                || type == QLatin1String("DROP-VALUE")) {
                // The scale and the topics follow each other in one comma-separated list, so the
                // number of scale items is written first to show where the topics begin.
                const int scaleItems = Ser_Count(q.Scale);
                if (q.Scale.isEmpty()) {
                    // Reached only when there are topics, because a DROP question without them was
                    // turned into a choice question above.
                    QSTYLE_Cnv_Error(QStringLiteral("Missing Scale Definition"),
                        forQuestion
                            + QLatin1String(", you have not specified the scale definitions to use (e.g., Excellent, "
                                            "Good, Fair, Poor; 1, 2, 3, 4, 5).  After the question text, please "
                                            "type in your scale definitions or copy and paste them from another "
                                            "question."),
                        report);
                    // The series holds two items, the text and an empty one, which agrees with the
                    // count of 2 written before it.
                    answer += QLatin1String("2, ") + Ser_CSV(QStringLiteral("Missing Scale Definition||"))
                        + QLatin1String(", ");
                } else if (scaleItems > kItemLimit) {
                    choiceLimit();
                } else {
                    answer
                        += QString::number(scaleItems) + QLatin1String(", ") + Ser_CSV(q.Scale) + QLatin1String(", ");
                }
                if (Ser_Count(q.Choices) <= kItemLimit) {
                    answer += Ser_CSV(q.Choices);
                } else {
                    QSTYLE_Cnv_Error(QStringLiteral("Exceeded Topic Limit"),
                        forQuestion
                            + QLatin1String(", you have exceeded the maximum number of topics allowed (90).  You "
                                            "will have to break this question up into multiple questions, each "
                                            "with fewer than 90 topics."),
                        report);
                }
            } else if (type == QLatin1String("MULTITEXT")) {
                // Unlike choices and topics, the blanks are written in full even when there are
                // more than 90; the limit only adds a problem to the report.
                answer += Ser_CSV(q.Choices);
                const int blanks = Ser_Count(q.Choices);
                if (blanks > kItemLimit) {
                    QSTYLE_Cnv_Error(QStringLiteral("Exceeded Topic Limit"),
                        QLatin1String("You need to break this question into multiple questions, since a question "
                                      "can hold up to a maximum of 90 Fill In The Blank response styles at a time "
                                      "(you have ")
                            + QString::number(blanks) + QLatin1String(")."),
                        report);
                }
            } else if (type == QLatin1String("VALUE")) {
                answer += QLatin1String("-16000, 16000");
            } else if (type != QLatin1String("QUOTE") && type != QLatin1String("OK")) {
                // QUOTE and OK take nothing after the type and pass by; what arrives here is a
                // type that none of the branches handles.
                Debug_IllegalCase(type, QStringLiteral("QSTYLE_Cnv_Translation"));
            }
            lines.append(answer);
        }
        // Jumps must come after ^GET, since their "ON n" refers to the answer it takes.
        Lst_AppendSer(lines, q.Lines[1]);
        // The texts to be specified are asked for in a question of their own, one field each:
        // heading "Car" with "Other|" gives "^QUESTION CarSpecified" and "^GET MULTITEXT "Other"".
        if (!q.FmtSpecify.isEmpty()) {
            QStringList specified = q.FmtSpecify.split(u'|');
            specified.removeLast();
            lines.append(QLatin1String("^QUESTION ") + heading + QLatin1String("Specified"));
            lines.append(QLatin1String("^GET MULTITEXT ") + kQuote + specified.join(QLatin1String("\", \"")) + kQuote);
            lines.append(QString());
        }
        q.clear();
    });
    // Needed besides the clear inside, which the early return skips: layout fields left over there
    // would otherwise be written with the next question.
    q.clear();
}
