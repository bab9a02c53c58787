// The conversion of an older styled document into a QML command file: the cleaning of the HTML
// lines, the walk over the paragraphs, the problem report, the reserved and side-by-side passes
// and the store-as-text choice of the older questionnaire.
#include "styledtext/QmlConversion.h"

#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "textlib/HtmlTables.h"
#include "textlib/Lst_Edit.h"
#include "textlib/Lst_Files.h"
#include "textlib/Lst_Parse.h"
#include "textlib/Ser_Series.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"
#include "textlib/TagMarkup.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Turns the HTML lines of a questionnaire into QML commands. The lines are first cleaned as a
// whole list, then walked one paragraph at a time: each is classified, and its text, choices or
// scale collect in a single QmlQuestion. A section heading, a question heading or the end of the
// list flushes that question into the result, so the content of a paragraph belongs to the heading
// before it. Two passes over the finished command lines come last. The QUE entry point first makes
// an HTM file beside its source, reads it back and writes the QML file.
const QString kCrLf = QStringLiteral("\r\n");

// Cuts the path at its last point, so "forms/a.b.que" with "HTM" gives "forms/a.b.HTM". An empty
// path stays empty, which StoreAnswersAsText takes as "no settings file".
QString siblingWithExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + u'.' + extension);
}

// The choice-row kinds: the row split into its choices (or scale items).
void splitChoiceRow(int k, const QString& text, QmlQuestion& q)
{
    // The letter marks among the item separators have a blank on both sides (" M ", " T "). A mark
    // that touches a tag gets the missing blank here, or the split below would not see it.
    QString t = text;
    t.replace(QLatin1String("m<"), QLatin1String("m <"));
    t.replace(QLatin1String(">m"), QLatin1String("> m"));
    t.replace(QLatin1String("t<"), QLatin1String("t <"));
    t.replace(QLatin1String(">t"), QLatin1String("> t"));
    if (t.isEmpty())
        return;
    StrList items;
    StrList separators;
    Lst_ParseTokens(t, QSTYLE_Style(k).ItemSeparators, items, separators);
    int choices = 0;
    QString lastChoice;
    for (const QString& item : items) {
        // An empty item is no choice: it must not raise the count, or the break series would get
        // one entry too many.
        if (item.isEmpty())
            continue;
        ++choices;
        // Two forms of an item are kept: the plain text for the choice list, the scale and the
        // specify field, and the item with its inner tags for FmtChoice, so emphasis inside a
        // choice is not lost.
        const QString plain = String_TrimCR(String_FromHTM(item)).trimmed();
        // The item "<>" between two scales marks a side-by-side question, which the pass after
        // the questions looks for as typed.
        const QString sideBySide = QStringLiteral("<>");
        Ser_Append(q.FmtChoice,
            plain == sideBySide ? sideBySide
                                : QString(item).remove(QLatin1String("<BR>")).remove(QLatin1String("<P>")));
        if (k == QmlScaleDefinition)
            Ser_Append(q.Scale, plain);
        else
            q.addChoice(plain);
        lastChoice = plain;
    }
    // One break item for each choice of the row, the break on its last (a row of no choice gets none).
    if (k != QmlScaleDefinition && choices > 0)
        Ser_Append(q.FmtBreak, QString(choices - 1, u'|') + QLatin1String("<BR>"));
    // The underscores that made this a specify row stood at its end, so the specify field belongs
    // to the last choice.
    if ((k == QmlChooseOneSpecify || k == QmlChooseAllSpecify) && choices > 0)
        Ser_Append(q.FmtSpecify, lastChoice);
}

// A question heading paragraph: a number and a point give the number as the heading and the
// rest as the first text line.
void splitHeading(const QString& text, QmlQuestion& q)
{
    // With the leading tags set aside, "12. How old are you?" gives the heading "12" and the first
    // line "How old are you?", which gets the tags back in front. "Income" does not begin with a
    // digit, so all of it is the heading.
    QString lead = String_LHTMTags(text);
    const QString r = text.mid(lead.size());
    const QString left = r.trimmed();
    const qsizetype point = r.indexOf(u'.');
    if (!left.isEmpty() && left.at(0).isDigit() && point >= 0) {
        q.Heading = r.left(point).trimmed();
        if (point + 1 < r.size())
            lead += r.mid(point + 1).trimmed();
    } else {
        q.Heading = r.trimmed();
        // The heading becomes plain text below, so the tags after it are moved to the first line
        // rather than dropped.
        lead += String_RHTMTags(r);
    }
    q.Heading = String_FromHTM(q.Heading);
    lead.remove(QLatin1String("<BR>"));
    if (!lead.isEmpty())
        lead = XML_DeleteEmptyTags(lead);
    // Assigned, not appended: the caller has flushed the question before, and this is the first
    // text of the new one. The bar closes the item, since text after the last bar of a series is
    // no item.
    if (!lead.isEmpty())
        q.Lines[0] = String_PadCRLF(lead) + u'|';
}

// The text of a command or comment line as typed: its character references decoded, "&amp;"
// last, so "&amp;lt;" gives "&lt;".
QString typedText(QString text)
{
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// Tells the lines before the first paragraph. The body tag is compared without its closing
// bracket, so one with attributes matches too.
bool isHeadLine(const QString& line)
{
    const QString u = line.trimmed().toUpper();
    static const char* const heads[] = { "<HTML>", "<HEAD>", "<!--", "<TITLE>", "</HEAD>", "<BODY" };
    for (const char* h : heads) {
        if (u.startsWith(QLatin1String(h)))
            return true;
    }
    // A lone paragraph tag counts as head matter, but this test is exact: a paragraph tag followed
    // by text begins the questionnaire.
    return line == QLatin1String("<P>");
}

// VB's reading of a text as a Boolean: True or False in any case, or a number (0 is False).
bool booleanOf(const QString& value)
{
    const QString v = value.trimmed();
    if (Rt::textEquals(v, QStringLiteral("True")))
        return true;
    if (Rt::textEquals(v, QStringLiteral("False")))
        return false;
    // "-1" and "1" are both True here; a word such as "Yes" is neither a Boolean nor a number and
    // throws.
    if (Rt::isNumeric(v))
        return Rt::valUnbounded(v) != 0; // beyond the range of numbers is not 0 either
    throw AppError(13, QLatin1String("Type mismatch: \"") + value + QLatin1String("\" is no Boolean value."));
}

} // namespace

// ---- Cleaning --------------------------------------------------------------------------------------

void QSTYLE_CnvHTMToQML_StripHTM(QString& line)
{
    guarded(QStringLiteral("QSTYLE_CnvHTMToQML_StripHTM "), [&] {
        if (line.isEmpty())
            return;
        // The lower-case break and paragraph tags go; the upper-case ones stay, because later
        // steps look for them, such as the trimming of an underscore and break before
        // classification.
        line.remove(QLatin1String("<p>"));
        line.remove(QLatin1String("<br>"));
        line.replace(QLatin1String("&#9;"), QLatin1String("\t"));
        // "&lt;" and "&gt;" stay as they are: decoded here, a typed "age < 5" would read as the
        // start of a tag wherever the tags are stripped. Texts become plain where the tags have
        // gone (String_FromHTM); the lines that stay HTML keep them.
        line = String_RTrimStr(line, QStringLiteral("</HTML>"));
        // The end of the body is stripped after the end of the document: on a last line that holds
        // both, it stands at the end only once the other has gone.
        line = String_RTrimStr(line, QStringLiteral("</BODY>"));
    });
}

// Touches just the lines whose first character is a caret, so a tag or blank before the caret
// keeps a line out. That is why the font tags are stripped before this runs.
void QSTYLE_StripFormattingAfterQMLCommands(StrList& lines)
{
    guarded(QStringLiteral("QSTYLE_StripFormattingAfterQMLCommands"), [&] {
        for (int32_t i = 1; i <= lines.count(); ++i) {
            QString& line = lines[i];
            if (!line.startsWith(u'^'))
                continue;
            // The paragraph tag goes first, so a line that ends with a break and then a paragraph
            // tag loses both.
            line = String_RTrimStr(line, QStringLiteral("<P>"));
            line = String_RTrimStr(line, QStringLiteral("<BR>"));
        }
    });
}

// Without normalise, font tags are dropped. With it, they are read as changes of size and colour,
// and a tag is written only where the pair changes to something other than size 4 in black. Size,
// colour and the closing tag still owed are carried from line to line, so the lines must be
// handled in order.
void QSTYLE_StripUnneededFontTags(StrList& lines, bool normalise)
{
    guarded(QStringLiteral("QSTYLE_StripUnneededFontTags"), [&] {
        const QString black = QStringLiteral("#000000");
        const QString normalSize = QStringLiteral("4");
        QString size;
        QString color = black;
        QString pendingClose;
        StrList pieces;
        for (int32_t i = 1; i <= lines.count(); ++i) {
            const QString& line = lines.at(i);
            // A line with no opening font tag is passed over and leaves the carried size, colour
            // and owed closing tag as they are.
            if (line.isEmpty() || !line.contains(QLatin1String("<FONT"), Qt::CaseInsensitive))
                continue;
            XML_Parse(line, pieces);
            QString rebuilt;
            rebuilt.reserve(line.size());
            bool fontMet = false;
            for (const QString& piece : pieces) {
                const QString upper = piece.toUpper();
                // Closing tags of the source are dropped, as they no longer pair with the tags
                // that are written; pendingClose supplies the matching ones.
                if (upper == QLatin1String("</FONT>")) {
                    fontMet = true;
                    continue;
                }
                if (upper.startsWith(QLatin1String("<FONT"))) {
                    fontMet = true;
                    if (!normalise)
                        continue;
                    // A tag without a size keeps the current size, but one without a colour goes
                    // back to black. Size 4 black, then size 4 red, then size 4 black thus yields
                    // one font tag, with the colour alone, around the red text.
                    const QString s = XML_GetAtr(piece, QStringLiteral("SIZE"), size);
                    const QString c = XML_GetAtr(piece, QStringLiteral("COLOR"), black);
                    if (s == size && c == color)
                        continue;
                    // The tag open so far is closed before another opens (and cleared, so a
                    // change back to the defaults leaves no closing tag behind).
                    rebuilt += pendingClose;
                    pendingClose.clear();
                    if (!(c == black && s == normalSize)) {
                        rebuilt += QLatin1String("<FONT");
                        if (s != normalSize)
                            rebuilt += QLatin1String(" SIZE=\"") + s + u'"';
                        if (c != black)
                            rebuilt += QLatin1String(" COLOR=\"") + c + u'"';
                        rebuilt += u'>';
                        pendingClose = QStringLiteral("</FONT>");
                    }
                    size = s;
                    color = c;
                    continue;
                }
                // A font still open is closed inside the body, ahead of the body's own closing
                // tag.
                if (upper == QLatin1String("</BODY>")) {
                    rebuilt += pendingClose;
                    pendingClose.clear();
                }
                rebuilt += piece;
            }
            if (fontMet)
                lines[i] = rebuilt;
        }
    });
}

// ---- Store-as-text choice ----------------------------------------------------------------------

std::optional<QHash<QString, QString>> WebPropertiesFromQUW(const QString& quwPath)
{
    // Reads the settings file as entries: a heading line names the key, and the lines up to the
    // next heading, comment lines left out, are joined without a separator into its value.
    return guarded(QStringLiteral("WebPropertiesFromQUW"), std::optional<QHash<QString, QString>>(), [&] {
        StrList fileLines;
        const int status = Lst_Read(quwPath, fileLines);
        if (status != 0)
            throw AppError(status, QLatin1String("The file cannot be read: ") + quwPath);
        QHash<QString, QString> entries;
        QString key;
        QString value;
        const auto store = [&] {
            // A heading with no text under it leaves no entry, so a lookup treats it like a
            // missing key, and it does not count as a duplicate.
            if (value.isEmpty())
                return;
            if (entries.contains(key))
                throw AppError(457, QLatin1String("This key is already associated with an element: ") + key);
            entries.insert(key, value);
        };
        for (const QString& line : fileLines) {
            const QString upper = line.toUpper();
            if (String_LeftMatch(upper, QStringLiteral("^HEADING"))) {
                // The entry gathered so far is stored under its old key before the new heading
                // replaces it.
                store();
                QString trimmed = line;
                // The leading blanks must go first, because the key is cut by position: "^HEADING"
                // has 8 characters, so "^HEADING StoreAsText" gives "StoreAsText".
                while (trimmed.startsWith(u' '))
                    trimmed.remove(0, 1);
                key = trimmed.mid(8).trimmed();
                value.clear();
            } else if (!String_LeftMatch(upper, QStringLiteral("^COMMENT"))) {
                value += line;
            }
        }
        // No heading follows the last entry, so it is stored here.
        store();
        return std::optional<QHash<QString, QString>>(entries);
    });
}

// A settings file beside the questionnaire overrides the application setting altogether: if the
// file exists but has no StoreAsText entry, the answer is false and the setting is not asked.
bool StoreAnswersAsText(const QString& quwPath)
{
    return guarded(QStringLiteral("StoreAnswersAsText"), false, [&] {
        if (!quwPath.isEmpty() && QFileInfo(quwPath).isFile()) {
            const std::optional<QHash<QString, QString>> entries = WebPropertiesFromQUW(quwPath);
            // A file that was read gives a hash, even an empty one; no value at all means that the
            // reading failed.
            if (!entries)
                throw AppError(5, QLatin1String("The web settings could not be read from ") + quwPath);
            const auto it = entries->constFind(QStringLiteral("StoreAsText"));
            return it != entries->constEnd() && booleanOf(it.value());
        }
        return AppCon_IsYes(QStringLiteral("Store Choices In The Database As Text"));
    });
}

// ---- The walk over the paragraphs --------------------------------------------------------------------

QmlConversionResult QSTYLE_ConvertHtmlLines(StrList html, const QString& qmlPath)
{
    QmlConversionResult result;
    StrList& lines = result.lines;
    QmlProblemReport& report = result.report;
    guarded(QStringLiteral("QSTYLE_CnvHTMToQML"), [&] {
        QSTYLE_Init();
        QmlWriterState state;
        state.FormatCommands = AppCon_IsYes(QStringLiteral("Generate QML Formatting Commands"));
        state.AnswersAsText = StoreAnswersAsText(siblingWithExtension(qmlPath, QStringLiteral("QUW")));
        const bool tryAndIgnore
            = AppCon_GetStr(QStringLiteral("QML.TryAndIgnoreErrors"), QStringLiteral("1")) == QLatin1String("1");

        // The order matters: a default font tag in front of a command disappears first, so that
        // the line begins with its caret when the next step looks for it.
        QSTYLE_StripUnneededFontTags(html, true);
        QSTYLE_StripFormattingAfterQMLCommands(html);
        HTM_PropagateTagsThroughParagraphs(html);

        lines.append(QStringLiteral("^TITLE \"\""));
        int32_t first = 1;
        while (first <= html.count() && isHeadLine(html.at(first)))
            ++first;

        QmlQuestion q;
        int sectionCount = 0;
        // Index into q.Lines: 0 until the first response paragraph of a question, 1 from then on,
        // so text before the answers and text after them stay apart. Both kinds of heading set it
        // back to 0.
        int answered = 0;
        // Writes out the question gathered so far. It has to run before a heading puts anything of
        // its own into lines or q.
        const auto flush = [&] { QSTYLE_Cnv_Translation(lines, q, state, report); };
        for (int32_t i = first; i <= html.count(); ++i) {
            QString p = html.at(i);
            QSTYLE_CnvHTMToQML_StripHTM(p);
            QString t;
            int k = 0;
            QSTYLE_GetCurParID(String_RTrimStr(p, QStringLiteral("_<BR>")), t, k);
            // Kinds run from 1 to 16. Any other value is skipped before it can change the question
            // or the report.
            if (k < 1 || k > 16) {
                Debug_IllegalCase(k, QStringLiteral("QSTYLE_CnvHTMToQML"));
                continue;
            }
            const QmlStyle& style = QSTYLE_Style(k);
            if (!style.GetType.isEmpty()) {
                // The first response paragraph fixes the response type of the question; a later
                // one of another type may be reported but does not replace it. Choose One, its Go
                // To and its Specify forms share the type "CHOICE", so they mix without a report.
                if (q.GetType.isEmpty()) {
                    q.GetType = style.GetType;
                } else if (q.GetType == style.GetType) {
                    // Essay is excepted although its style is marked as single, so several answer
                    // lines may follow one another in one question.
                    if (style.SingleOccurrence && k != QmlEssay)
                        QSTYLE_Cnv_Error(QStringLiteral("Multiple Response Style Occurences When One Expected"),
                            QLatin1String("Please eliminate all but one occurence of the style ") + style.StyleName
                                + QLatin1String(", as a question with this response style can only collect one item "
                                                "of information."),
                            report);
                } else if (!tryAndIgnore) {
                    // Reached only when the setting is something other than "1", its default.
                    QSTYLE_Cnv_Error(QLatin1String("Mixed Response Styles At Style \"") + style.StyleName + u'"',
                        QStringLiteral("Please make sure the question consists of only one style of response.  While "
                                       "you can have questions consisting of Choose One and Choose One & Go To "
                                       "styles, or Scale Item To Repeat and Repeated Scale response styles, you "
                                       "cannot otherwise mix and match response styles within a question."),
                        report);
                }
                answered = 1;
            }
            // A heading is kept out of the report for now: the flush below still deals with the
            // question before it, and its problems must be shown with that question's paragraphs.
            if (k != QmlSectionHeading && k != QmlQuestionHeading) {
                report.Paragraph = p;
                report.Extent += kCrLf + p;
            }
            // Picked after the response check, so what a response paragraph adds through l already
            // goes to the second series.
            QString& l = q.Lines[answered];
            switch (k) {
            case QmlSectionHeading: {
                flush();
                report.Extent.clear();
                ++sectionCount;
                // Quotation marks are removed after decoding, because the title is written between
                // quotation marks.
                lines.append(QLatin1String("^SECTION ") + String_LetterIndex(sectionCount) + QLatin1String(", \"")
                    + String_TrimCR(String_FromHTM(t).remove(u'"')) + u'"');
                answered = 0;
                break;
            }
            case QmlQuestionHeading:
                flush();
                report.Extent.clear();
                answered = 0;
                splitHeading(t, q);
                break;
            case QmlQuestionText: {
                const QString text = String_RTrimStr(String_RTrimStr(t, QStringLiteral("<BR>")), QStringLiteral("<P>"));
                // Blank paragraphs add no item to the series.
                if (!String_TrimCR(text).isEmpty())
                    Ser_Append(l, text);
                break;
            }
            case QmlChooseOne:
            case QmlChooseOneSpecify:
            case QmlChooseAll:
            case QmlChooseAllSpecify:
            case QmlScaleDefinition:
                splitChoiceRow(k, t, q);
                break;
            case QmlChooseOneGoTo:
                // Takes the whole paragraph, not t: the classification cut t off before its last
                // jump, so the target is found only in p.
                QSTYLE_CnvChoOneGtoToQML(p, q);
                break;
            case QmlChooseOnePerTopic:
            case QmlFillInNumber:
                if (!t.isEmpty()) {
                    // Choices are stored as plain text, so the leading tags are saved in the line
                    // series before the rest is decoded.
                    const QString lead = String_LHTMTags(t);
                    if (!lead.isEmpty()) {
                        t = t.mid(lead.size());
                        Ser_Append(l, lead);
                    }
                    q.addChoice(String_TrimCR(String_FromHTM(t)));
                    // The underscores are counted in p because the classification trims them from
                    // t: "#: ____" gives the size 4.
                    if (k == QmlFillInNumber)
                        Ser_Append(q.FmtSize, QString::number(CoreStringUtil::CountOf(p, QStringLiteral("_"))));
                }
                break;
            case QmlFillInBlank:
                // Given p rather than t, since t has already lost its trailing underscores, which
                // mark the blank.
                QSTYLE_CnvFillBlankToQML(p, q);
                break;
            case QmlEssay: {
                Ser_Append(q.FmtSize, QString::number(CoreStringUtil::CountOf(p, QStringLiteral("_"))));
                // The words before the answer lines ("Any remarks? ____") are the question's text.
                const QString text = String_RTrimStr(String_RTrimStr(t, QStringLiteral("<BR>")), QStringLiteral("<P>"));
                if (!String_FromHTM(text).trimmed().isEmpty())
                    Ser_Append(q.Lines[0], text);
                break;
            }
            case QmlGoTo:
                if (!t.isEmpty())
                    QSTYLE_CnvGtoToQML(t, l);
                break;
            case QmlCommand:
                // The classified text comes without its mark, so the caret is put back.
                Ser_Append(l, u'^' + typedText(t));
                break;
            case QmlComment:
                // Both comment marks end up in one form: ";note" is written as "^^note".
                Ser_Append(l, QLatin1String("^^") + typedText(t));
                break;
            default:
                break;
            }
            // With the question before it flushed, the heading now opens the extent that is
            // reported for its own question.
            if (k == QmlSectionHeading || k == QmlQuestionHeading) {
                report.Paragraph = p;
                report.Extent = p;
            }
        }
        // No heading follows the last question, so it is flushed here, before the two passes,
        // which need the complete command lines.
        flush();
        QSTYLE_CnvHTMToQML_OutputReservedQuestions(lines);
        QSTYLE_CnvHTMToQML_FormatSideBySideQuestions(lines);
    });
    return result;
}

// Reads the HTML file, converts it and shows the problems, if there are any. On a missing or
// unreadable file it returns early with lines and ok untouched, so the caller must set ok
// beforehand.
void QSTYLE_CnvHTMToQML(Prompter& prompts, const QString& htmPath, StrList& lines, bool& ok, const QString& qmlPath)
{
    const QString name = QStringLiteral("QSTYLE_CnvHTMToQML");
    if (!QFileInfo(htmPath).isFile()) {
        Debug_ConditionFailure(name + kCrLf + QLatin1String("Missing file: ") + htmPath);
        return;
    }
    Debug_Assert(lines.isEmpty(), name);
    App_ShowWaitCursor();
    StrList html;
    const int status = Lst_Read(htmPath, html);
    if (status != 0) {
        // The wait cursor is taken back before the error dialog opens; the normal path below does
        // the same before the report is shown.
        App_RestoreCursor();
        Debug_ErrorDialog(status, Debug_UnexpectedErrorText(status), QStringLiteral("parsing the questionnaire"));
        return;
    }
    QmlConversionResult result = QSTYLE_ConvertHtmlLines(std::move(html), qmlPath);
    lines = std::move(result.lines);
    App_RestoreCursor();
    // Success means an empty report; the converted lines are handed over in either case.
    ok = result.report.ReportText.isEmpty();
    if (ok)
        return;
    QString report = result.report.ReportText;
    // Changes the shown copy alone: tabs become five blanks, and the letter marks appear as the
    // round and square boxes they stand for.
    report.replace(u'\t', QLatin1String("     "));
    report.replace(QLatin1String(" m "), QLatin1String(" ( ) "));
    report.replace(QLatin1String(" q "), QLatin1String(" [ ] "));
    prompts.editText({ QStringLiteral("Further Questionnaire Editing Required"),
        QLatin1String("The following question or questions require further editing:") + kCrLf + kCrLf + report, 3000 });
}

bool QSTYLE_CnvQUEToQML(Prompter& prompts, const QString& quePath, const QString& qmlPath)
{
    return guarded(QStringLiteral("QSTYLE_CnvQUEToQML"), false, [&] {
        QSTYLE_Init();
        // The intermediate HTM file lies beside the QUE file under the same base name.
        const QString htmPath = siblingWithExtension(quePath, QStringLiteral("HTM"));
        if (!tx_ConvertQueToHTML(prompts, quePath, htmPath))
            return false;
        StrList lines;
        bool ok = false;
        QSTYLE_CnvHTMToQML(prompts, htmPath, lines, ok, qmlPath);
        // The result tells whether the file was written, not whether the conversion was free of
        // problems: ok is not consulted, so a questionnaire that needs further editing is still
        // saved.
        return Lst_Write(qmlPath, true, lines, false, QString(), ListFormatLines) == 0;
    });
}
