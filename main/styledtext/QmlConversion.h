// The conversion of older styled questionnaire documents (QUE) into QML command files, which the
// model's older-format import reads. An older document holds one part of the questionnaire per
// paragraph (section heading, question heading, text, a row of choices, a scale, a topic, a
// blank, an essay answer, a go-to, a command line, a comment), its kind shown by the marks its
// text begins or ends with (the Wingdings letters m, q and t, brackets, "Q.", "SECTION",
// "[Go to", runs of underscores, "^", ";").
//
// Three stages: the document is loaded into an off-screen rich-text control and written beside
// it as HTML in the dialect the older editor wrote (tx_ConvertQueToHTML); the HTML is read back
// as lines, cleaned, and every paragraph is classified (QSTYLE_GetCurParID) and collected into a
// pending question, which is written out as QML lines at every heading and at the end
// (QSTYLE_Cnv_Translation); the reserved questions are appended and side-by-side questions are
// split (QSTYLE_CnvHTMToQML_OutputReservedQuestions, QSTYLE_CnvHTMToQML_FormatSideBySideQuestions).
// The problems met go into one report shown at the end; the QML file is written all the same.
//
// Series are the text library's ("a|b|" holds a and b). Files are Windows-1252 with CR LF.
#pragma once

#include "textlib/StrList.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class Prompter;

// ---- Paragraph classification ------------------------------------------------------------------

// The kinds of paragraph, numbered as the style table numbers them.
enum QmlKind : int {
    QmlSectionHeading = 1,
    QmlQuestionHeading = 2,
    QmlQuestionText = 3,
    QmlChooseOne = 4,
    QmlChooseOneGoTo = 5,
    QmlChooseOneSpecify = 6,
    QmlChooseAll = 7,
    QmlChooseAllSpecify = 8,
    QmlScaleDefinition = 9,
    QmlChooseOnePerTopic = 10,
    QmlFillInBlank = 11,
    QmlFillInNumber = 12,
    QmlEssay = 13,
    QmlGoTo = 14,
    QmlCommand = 15,
    QmlComment = 16,
};

struct QmlStyle {
    QString StyleName;
    QString PrefixPatterns; // series, caret codes decoded
    QString SuffixPatterns; // series, caret codes decoded
    QString ItemSeparators; // series
    bool SingleOccurrence = false;
    QString GetType; // empty for kinds that are no answer
    int Priority = 0;
};

struct QmlPrefix {
    QString Pattern;
    int Kind = 0;
    bool Remove = true; // false for the heading digits, which stay in the text
};

struct QmlSuffix {
    QString Pattern;
    int Kind = 0;
};

// Builds the style table and the pattern lists on its first call; later calls return at once.
void QSTYLE_Init();
// The style of kind 1 to 16 (QSTYLE_Init first).
const QmlStyle& QSTYLE_Style(int kind);
const QList<QmlPrefix>& QSTYLE_PrefixList();
const QList<QmlSuffix>& QSTYLE_SuffixList();

// The kind of the paragraph line p (HTML) and its text without its marks. The last line
// classified is kept, so a line classified twice in a row is looked at once.
void QSTYLE_GetCurParID(const QString& p, QString& t, int& k);
// Refine a choose-one or choose-all match; u is the upper-cased paragraph.
void QSTYLE_GetCurParID_ChoOne(const QString& u, QString& t, int& k);
void QSTYLE_GetCurParID_ChoAll(const QString& u, QString& t, int& k);
// The 1-based index of the candidate whose kind ranks highest (the first of equal rank).
int QSTYLE_GetCurParID_GetPreced(const QList<int>& kinds);

// One choice of a row of choices: where its text begins in the row and how long it is (the marks
// between choices left out; the first piece is what stands before the first mark).
struct QmlChoicePiece {
    qsizetype start = 0;
    qsizetype length = 0;
};
// The choices of a row, cut at the choice marks (" m ", "()", "( )", "(  )", "(   )", "*"; letter
// case ignored, a tab read as a blank).
QList<QmlChoicePiece> QSTYLE_ChoicePieces(const QString& row);

// A jump written at the end of a choice's text: a go-to word ("Go to", "Goto", "Skip to",
// "Skipto", "Branch to", "Jump to"; any letter case) and the question it names, one word or
// "question" and one word, in square brackets, round brackets or braces or without, the closing
// bracket optional, only tags, blanks and full stops after it. Without the square bracket the
// question's word must hold a digit unless "question" names it, so running text such as "I go
// to church" is no jump while "Yes [Go to Income]", "Yes (skip to 12)" and "Yes go to Q5" are.
struct QmlJump {
    qsizetype start = 0; // where the jump begins in the text (its opening bracket)
    QString target; // the words naming the question, as written (HTML)
};
std::optional<QmlJump> QSTYLE_JumpAtEnd(const QString& text);

// ---- Question conversion -------------------------------------------------------------------------

// The question being collected; every field empty when cleared.
struct QmlQuestion {
    QString Heading;
    QString Lines[2]; // series: before the answer line, after it
    QString GetType;
    QString Scale;
    QString Choices;
    QString FmtSize;
    QString FmtBreak;
    QString FmtSpecify;
    QString FmtTopic;
    QString FmtChoice;
    // The number of items in Choices while the question is being collected (kept as they are
    // added, so a question of many go-to choices is not counted again for each).
    int ChoiceCount = 0;

    // Appends the item to Choices.
    void addChoice(const QString& item)
    {
        Choices += item;
        Choices += u'|';
        ++ChoiceCount;
    }
    void clear() { *this = QmlQuestion(); }
};

// The problems of one conversion.
struct QmlProblemReport {
    QString ReportText;
    QString Paragraph; // the paragraph being converted
    QString Extent; // the lines of the current question so far
    // Whether the report-full warning has been given; it belongs to this conversion only.
    bool FullWarningGiven = false;
};

// What one conversion carries from question to question.
struct QmlWriterState {
    QSet<QString> UsedHeadings; // written headings, upper-cased
    int UntitledCount = 0;
    bool FormatCommands = true;
    bool AnswersAsText = true;
};

// Adds one problem to the report (dropped, after one warning, once the report is full).
void QSTYLE_Cnv_Error(const QString& title, const QString& advice, QmlProblemReport& report);
// Writes the pending question as QML lines and clears it.
void QSTYLE_Cnv_Translation(StrList& lines, QmlQuestion& question, QmlWriterState& state, QmlProblemReport& report);
// Choice texts numbered as values ("1. Yes") unless they already are their positions.
void QSTYLE_Cnv_ChoiceTxtToVal(QmlQuestion& question);
void QSTYLE_CnvChoOneGtoToQML(const QString& p, QmlQuestion& question);
void QSTYLE_CnvFillBlankToQML(const QString& p, QmlQuestion& question);
// Appends the lines of one go-to instruction to the series.
void QSTYLE_CnvGtoToQML(const QString& t, QString& target);
bool SurScp_ValidQstHdg(const QString& heading);
QString QSTYLE_StripHeadingPunctuation(const QString& heading);
// x in double quotes, in a form String_Unquote gives back.
QString QSTYLE_Quote(const QString& text);

// ---- Reserved and side-by-side questions -------------------------------------------------------

void QSTYLE_CnvHTMToQML_OutputReservedQuestions(StrList& lines);
void QSTYLE_CnvHTMToQML_FormatSideBySideQuestions(StrList& lines);

// ---- The conversion ------------------------------------------------------------------------------

void QSTYLE_StripUnneededFontTags(StrList& lines, bool normalise);
void QSTYLE_StripFormattingAfterQMLCommands(StrList& lines);
void QSTYLE_CnvHTMToQML_StripHTM(QString& line);

// The store-as-text choice of an older questionnaire: its QUW file's "StoreAsText", else the
// setting "Store Choices In The Database As Text".
bool StoreAnswersAsText(const QString& quwPath);
// The entries of a QUW file by "^HEADING" key; no value when a key comes twice or the file
// cannot be read.
std::optional<QHash<QString, QString>> WebPropertiesFromQUW(const QString& quwPath);

// Stages 2 and 3 on HTML already in memory, as lines (the fuzz target's entry): the QML lines
// and the problem report of the conversion.
struct QmlConversionResult {
    StrList lines;
    QmlProblemReport report;
};
QmlConversionResult QSTYLE_ConvertHtmlLines(StrList html, const QString& qmlPath);

// Stages 2 and 3 from the HTML file: `lines` must arrive empty; `ok` is true when no problem was
// reported. qmlPath only locates the QUW file. The report, when there is one, is shown through
// `prompts`.
void QSTYLE_CnvHTMToQML(Prompter& prompts, const QString& htmPath, StrList& lines, bool& ok, const QString& qmlPath);

// Stage 1: the QUE document saved as HTML in the older editor's dialect; true when saved. What
// the opening of the document tells the user goes to `prompts`.
bool tx_ConvertQueToHTML(Prompter& prompts, const QString& quePath, const QString& htmPath);

// The whole conversion; true when the QML file was written (the HTM file stays beside the QUE).
bool QSTYLE_CnvQUEToQML(Prompter& prompts, const QString& quePath, const QString& qmlPath);

class RichText;
// The control's paragraphs as the older editor wrote them in HTML: the head lines "<HTML>",
// "<HEAD><TITLE></TITLE></HEAD>" and "<BODY BGCOLOR=#FFFFFF>", then one
// paragraph a line ending in "<P>" (a line break inside a paragraph as "<BR>"), character runs
// in "<FONT SIZE=n COLOR=#RRGGBB>" (sizes 1 to 7, 4 the document's normal size) with "<B>",
// "<I>" and "<U>", and "</BODY></HTML>" after the last paragraph.
StrList tx_OlderDialectHtml(RichText& tx);
