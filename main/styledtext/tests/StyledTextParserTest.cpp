// The styled-text parser: small styled documents, made as the designer makes them (quick-style
// items and typed text), with the questionnaire each one reads as, written as the questionnaire
// file writes its elements (the attributes the text never carries left out).
#include "matrix/tests/MatrixTestSupport.h"

#include "styledtext/StyledTextParser.h"
#include "styledtext/StyledTextReaders.h"

#include "answers/AnswerClasses.h"
#include "answers/ChoiceAnchor.h"
#include "answers/ChoiceList.h"
#include "answers/ChoiceResponse.h"
#include "answers/SurveyImage.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "host/ScriptedProgress.h"
#include "model/Comment.h"
#include "model/PageBreak.h"
#include "model/QuestionProperties.h"
#include "model/QuestionRegistry.h"
#include "model/Questionnaire.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/CleanTxHtml.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtext/RichTextHtmlWriter.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"
#include "testsupport/TestEnvironment.h"
#include "webgen/RichTextViews.h"
#include "websettings/WebLabels.h"
#include <QScopeGuard>

#include <QImage>

#include <QRegularExpression>

namespace {

// The page elements of the questionnaire's file, one a line, without the attributes that only
// the property pane sets (they are the defaults in every case here).
QString elementsXml(Questionnaire& questionnaire, bool withDefaults = false)
{
    const std::optional<XmlDocument> document = questionnaire.XmlSaveDocument();
    // A questionnaire that cannot be written gives a text that matches no expected element list,
    // so the caller's comparison fails with a readable reason instead of reading through an empty
    // optional.
    if (!document)
        return QStringLiteral("(not saved)");
    // The pattern takes the blank before an attribute, the whole name and its value, so what stays
    // keeps its own spacing. A column count goes only where it is 1 and stands right before
    // layout: cols="1" layout="0" is removed in one piece, while an essay's cols="40" stays to be
    // compared. An attribute added to this list is no longer checked by the tests that leave
    // withDefaults off.
    static const QRegularExpression defaults(QStringLiteral(
        " (required|hideheading|hidequestion|randomize|reversechoices|appearance|preselection|listcaption|validation|"
        "requirespecifies|layout|symbol|xmltype|min|max|dropdownfile|alignment|cols=\"1\" layout|showlabels|border|"
        "rules|width|cellpadding|cellspacing|repeatcategories|indicateoddeven|wrap|includetotal|totallabel)=\"[^\"]*"
        "\""));
    // Each page element from its start tag on, its inner lines joined to it.
    static const QStringList starts
        = { QStringLiteral("<Section"), QStringLiteral("<TextBlock"), QStringLiteral("<Question "),
              QStringLiteral("<PageBreak"), QStringLiteral("<Comment"), QStringLiteral("<Image") };
    QStringList kept;
    // The file is read line by line. Whatever stands before the first page element is dropped, a
    // line that starts an element opens a new entry, and the lines after it are joined to that
    // entry without their indentation. A question with two choices thus becomes one line from its
    // start tag to </Question>, and the closing tag of the root is left out.
    for (const QString& line : QString::fromUtf8(document->toBytes()).split(u'\n')) {
        const QString t = withDefaults ? line.trimmed() : QString(line.trimmed()).remove(defaults);
        // The start tag of a question is looked for with the blank after its name, because
        // <Questionnaire begins with the same letters and must not count as a page element.
        const bool start = std::any_of(starts.begin(), starts.end(), [&](const QString& s) { return t.startsWith(s); });
        if (start)
            kept << t;
        else if (!kept.isEmpty() && t != QLatin1String("</Questionnaire>"))
            kept.last() += t;
    }
    return kept.join(u'\n');
}

// Fixture for parsing one document at a time. A test fills a RichText control, hands it to parse()
// and compares the questionnaire it gets through elementsXml() or its collections. The
// questionnaire of an earlier parse can be passed as well, which is how the tests check what is
// carried over from one parse to the next.
class StyledTextParser : public MatrixTest::MatrixFixture {
protected:
    // The text typed at the caret: "\n" ends a paragraph, "\f" ends one with a page break.
    static void type(RichText& tx, const QString& text) { tx.setSelText(text); }
    static void item(RichText& tx, int style, const QString& html) { QStyleEx_Insert(tx, style, html, false); }
    static void line(RichText& tx) { tx.setSelText(QStringLiteral("\n")); }

    // Parses with the services of the previous questionnaire, or with the test services when there
    // is none. The result is not null: a parse that gives no questionnaire is reported as a
    // failure and an empty one is returned, so the caller can dereference it and go on.
    std::shared_ptr<Questionnaire> parse(RichText& tx, Questionnaire* previous = nullptr)
    {
        const StyledTextParse result
            = ParseTx(tx, previous ? previous->services() : ModelTest::testServices(), previous);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot
        // stand in a function that returns one.
        EXPECT_TRUE(result.questionnaire);
        return result.questionnaire ? result.questionnaire : std::make_shared<Questionnaire>(ModelTest::testServices());
    }
};

// The documents are typed as plain text, so the parser has only the characters to go by. A tab and
// m make a choice of a choose-one question, q one of a choose-many question and v a choice group.
// Underscores are a blank to fill in, a semicolon starts a comment, and Q., S. or a number with a
// point starts a heading.
TEST_F(StyledTextParser, DocumentsReadAsTheirQuestionnaires)
{
    struct Case {
        // Printed when the case fails. It states the rule the case stands for, so it should change
        // together with the expected text.
        const char* name;
        QString text; // typed as is: "\t" before a mark, "\n" ends a paragraph, "\f" one with a page break
        // One page element a line in the order of the document, in the form elementsXml() gives
        // without the default attributes.
        QString xml;
    };
    // The length shows up again as size="35" in the expected field of the specify case, so the two
    // must change together.
    const QString u35(35, u'_');
    // Names are the heading without blanks and punctuation, with Q in front: "What is your age?"
    // gives QWhatisyourage and "7." gives Q7. A form feed inside a question waits until the
    // question is complete, so Yes, form feed, No stays one question of two choices with the break
    // behind it. A group spans the choices up to the next group, two each for Agree and Disagree,
    // but as soon as groups follow one another directly their spans are 0. Field sizes count
    // underscores: eight after First give size 8.
    const QList<Case> cases = {
        { "an empty paragraph is an empty text block", "", "<TextBlock/>" },
        { "a Q. heading names the question by its words, its text paragraph is the body",
            "Q. What is your age?\nPlease answer.\n\tm Young\n\tm Old",
            "<Question name=\"QWhatisyourage\" type=\"single\">Please answer.<ChoiceList><Choice "
            "value=\"1\">Young</Choice><Choice value=\"2\">Old</Choice></ChoiceList></Question>" },
        { "a numbered heading names the question by its number, the words after it are the body",
            "7. Do you agree?\n\tm Yes\n\tm No",
            "<Question name=\"Q7\" type=\"single\">Do you agree?<ChoiceList><Choice value=\"1\">Yes</Choice><Choice "
            "value=\"2\">No</Choice></ChoiceList></Question>" },
        { "a numbered heading without a blank after the point keeps the first letter of the body",
            "7.Do you agree?\n\tm Yes",
            "<Question name=\"Q7\" type=\"single\">Do you agree?<ChoiceList><Choice "
            "value=\"1\">Yes</Choice></ChoiceList></Question>" },
        { "a heading followed only by text is replaced by the next heading", "Q. First\nSome text\nQ. Second\n\tm Yes",
            "<Question name=\"QSecond\" type=\"single\"><ChoiceList><Choice "
            "value=\"1\">Yes</Choice></ChoiceList></Question>" },
        { "choices after a finished question make another one under the same heading",
            "Q. Colour\n\tm Red\n\tm Blue\nBetween\n\tm Green",
            "<Question name=\"QColour\" type=\"single\"><ChoiceList><Choice value=\"1\">Red</Choice><Choice "
            "value=\"2\">Blue</Choice></ChoiceList></Question>\n<TextBlock>Between</TextBlock>\n<Question "
            "name=\"QDuplicateHeading1\" type=\"single\"><ChoiceList><Choice "
            "value=\"1\">Green</Choice></ChoiceList></Question>" },
        { "a section heading between a heading and its choices", "Q. Colour\nPick one\nS. Part two\n\tm Red",
            "<Section id=\"1\">Part two</Section>\n<Question name=\"QColour\" type=\"single\">Pick "
            "one<ChoiceList><Choice value=\"1\">Red</Choice></ChoiceList></Question>" },
        { "a text paragraph ending in a form feed is followed by a page break", "Before\fAfter",
            "<TextBlock>Before</TextBlock>\n<PageBreak/>\n<TextBlock>After</TextBlock>" },
        { "an empty paragraph ending in a form feed after a text is an empty text block and a page break",
            "Before\n\fAfter",
            "<TextBlock>Before</TextBlock>\n<TextBlock/>\n<PageBreak/>\n<TextBlock>After</TextBlock>" },
        { "an empty paragraph ending in a form feed first in the text is a page break alone", "\fAfter",
            "<PageBreak/>\n<TextBlock>After</TextBlock>" },
        { "an empty paragraph ending in a form feed right after a break is a page left empty", "Before\f\fAfter",
            "<TextBlock>Before</TextBlock>\n<PageBreak/>\n<PageBreak/>\n<TextBlock>After</TextBlock>" },
        { "the empty paragraph the control keeps after a page break that ends the text is nothing", "Before\f",
            "<TextBlock>Before</TextBlock>\n<PageBreak/>" },
        { "a question's last paragraph ending in a form feed is followed by a page break, as the views write it",
            "Q. Yes\n\tm Yes\fAfter",
            "<Question name=\"QYes\" type=\"single\"><ChoiceList><Choice "
            "value=\"1\">Yes</Choice></ChoiceList></Question>\n"
            "<PageBreak/>\n<TextBlock>After</TextBlock>" },
        { "a choice paragraph ending in a form feed inside the list keeps the list; the break follows the question",
            "Q. Yes\n\tm Yes\f\tm No",
            "<Question name=\"QYes\" type=\"single\"><ChoiceList><Choice value=\"1\">Yes</Choice><Choice "
            "value=\"2\">No</Choice></ChoiceList></Question>\n<PageBreak/>" },
        { "a form feed after a question's heading or text puts the break after the question",
            "Q. Name\fYour name\n\tFirst ________\nAfter",
            "<Question name=\"QName\" type=\"text\">Your name<TextField row=\"1\" size=\"8\" "
            "TopicFirst=\"True\">First</TextField></Question>\n<PageBreak/>\n<TextBlock>After</TextBlock>" },
        { "a section heading between a heading and its choices keeps its own break",
            "Q. Colour\nPick one\nS. Part two\f\tm Red",
            "<Section id=\"1\">Part two</Section>\n<PageBreak/>\n<Question name=\"QColour\" type=\"single\">Pick "
            "one<ChoiceList><Choice value=\"1\">Red</Choice></ChoiceList></Question>" },
        { "a comment mark alone is a comment without a body", ";", "<Comment/>" },
        { "a comment keeps the text after its mark", ";Check the wording", "<Comment>Check the wording</Comment>" },
        { "choice groups followed by their choices span them",
            "Q. Feel\n\tv Agree\n\tm Fully\n\tm Mostly\n\tv Disagree\n\tm Mostly not\n\tm Not at all",
            "<Question name=\"QFeel\" type=\"single\"><ChoiceList><Anchor span=\"2\">Agree</Anchor><Anchor "
            "span=\"2\">Disagree</Anchor><Choice value=\"1\">Fully</Choice><Choice value=\"2\">Mostly</Choice><Choice "
            "value=\"3\">Mostly not</Choice><Choice value=\"4\">Not at all</Choice></ChoiceList></Question>" },
        { "choice groups one after another span nothing", "Q. Feel\n\tv Agree\n\tv Disagree\n\tm A\n\tm B\n\tm C",
            "<Question name=\"QFeel\" type=\"single\"><ChoiceList><Anchor span=\"0\">Agree</Anchor><Anchor "
            "span=\"0\">Disagree</Anchor><Choice value=\"1\">A</Choice><Choice value=\"2\">B</Choice><Choice "
            "value=\"3\">C</Choice></ChoiceList></Question>" },
        { "a choice group not followed by its choices is not stepped back into",
            "Q. First\n\tv Lonely group\nA text\nQ. Second\n\tm Yes",
            "<TextBlock>A text</TextBlock>\n<Question name=\"QSecond\" type=\"single\"><ChoiceList><Choice "
            "value=\"1\">Yes</Choice></ChoiceList></Question>" },
        { "two choices in one paragraph, separated by a tab", "Q. Two\n\tm Left\tm Right",
            "<Question name=\"QTwo\" type=\"single\"><ChoiceList><Choice value=\"1\">Left</Choice><Choice "
            "value=\"2\">Right</Choice></ChoiceList></Question>" },
        { "a choice without text is labelled with its number", "Q. Blank\n\tm \n\tm Named",
            "<Question name=\"QBlank\" type=\"single\"><ChoiceList><Choice value=\"1\">1</Choice><Choice "
            "value=\"2\">Named</Choice></ChoiceList></Question>" },
        { "choose-many paragraphs make a choose-many question", "Q. Many\n\tq Bus\n\tq Car",
            "<Question name=\"QMany\" type=\"multiple\"><ChoiceList><Choice value=\"1\">Bus</Choice><Choice "
            "value=\"2\">Car</Choice></ChoiceList></Question>" },
        { "a specify choice: the field's width is its underscores, the label loses the blanks before them",
            "Q. Other\n\tm Other, namely " + u35,
            "<Question name=\"QOther\" type=\"single\"><ChoiceList><Choice value=\"1\">Other, namely<TextField "
            "row=\"0\" size=\"35\" TopicFirst=\"True\"/></Choice></ChoiceList></Question>" },
        { "label-first blanks: the blanks of a paragraph share a row",
            "Q. Name\n\tFirst ________\tLast __________\n\tTown _____",
            "<Question name=\"QName\" type=\"text\"><TextField row=\"1\" size=\"8\" "
            "TopicFirst=\"True\">First</TextField><TextField row=\"1\" size=\"10\" "
            "TopicFirst=\"True\">Last</TextField><TextField row=\"2\" size=\"5\" "
            "TopicFirst=\"True\">Town</TextField></Question>" },
        { "blank-first fields keep the blank before their label", "Q. Age\n\t_____ years\t_____ months",
            "<Question name=\"QAge\" type=\"text\"><TextField row=\"1\" size=\"5\" TopicFirst=\"False\"> "
            "years</TextField><TextField row=\"1\" size=\"5\" TopicFirst=\"False\"> months</TextField></Question>" },
        { "an essay: one row per line, the columns of the first line",
            "Q. Else\n\t" + QString(40, u'_') + "\n\t" + QString(60, u'_'),
            "<Question name=\"QElse\" type=\"textarea\" rows=\"2\" cols=\"40\"/>" },
    };
    // Each case gets a new control and is parsed without a previous questionnaire, so no heading
    // or property of one case reaches the next. A mismatch does not end the loop, and the
    // remaining cases are still compared.
    for (const Case& c : cases) {
        RichText tx;
        tx.setSelText(c.text);
        auto q = parse(tx);
        EXPECT_EQ(elementsXml(*q), c.xml) << c.name;
    }
}

// The number of rows decides what a row means. The last row holds the topics and the answers in
// all four cases. With two rows the first gives the captions, with three the first gives the group
// headings and the second the captions, and with four the captions come from the first row while
// the two in the middle are not read.
TEST_F(StyledTextParser, TableQuestionsReadTheirRowsByTheirNumber)
{
    struct Case {
        const char* name;
        // Inserted below the typed heading. Anything after the closing table tag becomes a
        // paragraph of its own, as After does in the first case.
        QString html;
        QString xml;
    };
    // Inside a cell the marks stand without the tab that typed paragraphs have: "m Good" is a
    // choice. "Note ________" gives a labelled field in row 1 with size 8, whereas a cell holding
    // nothing but 30 underscores gives an unlabelled field in row 0 with size 30. The first column
    // supplies the topics, and each further column becomes a choice group or a text group by what
    // its last cell holds.
    const QList<Case> cases = {
        { "one row: topics and a choice group, no caption",
            "<table><tr><td><p>Price</p><p>Speed</p></td><td><p>m Good</p><p>m Bad</p></td></tr></table><p>After</p>",
            "<Question name=\"QDrinks\" type=\"matrix\" "
            "topiccell=\"\"><TopicList><Topic>Price</Topic><Topic>Speed</Topic></TopicList><ChoiceTable "
            "heading=\"\"><Choice value=\"1\">Good</Choice><Choice "
            "value=\"2\">Bad</Choice></ChoiceTable></Question>\n<TextBlock>After</TextBlock>" },
        { "two rows: the top-left caption, a single group and a text group with their categories",
            "<table><tr><td>Item</td><td>Rating</td><td>Why</td></tr>"
            "<tr><td><p>Price</p><p>Speed</p><p>Taste</p></td><td><p>m Good</p><p>m Bad</p></td>"
            "<td><p>Note ________</p></td></tr></table>",
            "<Question name=\"QDrinks\" type=\"matrix\" "
            "topiccell=\"Item\"><TopicList><Topic>Price</Topic><Topic>Speed</Topic><Topic>Taste</Topic></"
            "TopicList><ChoiceTable heading=\"\">Rating<Choice value=\"1\">Good</Choice><Choice "
            "value=\"2\">Bad</Choice></ChoiceTable><TextTable heading=\"\">Why<TextField row=\"1\" size=\"8\" "
            "TopicFirst=\"True\">Note</TextField></TextTable></Question>" },
        { "three rows: the headings name the groups, an empty heading cell leaves its group without one",
            "<table><tr><td></td><td>Q. Liked</td><td></td></tr><tr><td></td><td>Likes</td><td>Uses</td></tr>"
            "<tr><td><p>Tea</p></td><td><p>q Hot</p><p>q Iced</p></td><td><p>m Daily</p></td></tr></table>",
            "<Question name=\"QDrinks\" type=\"matrix\" "
            "topiccell=\"\"><TopicList><Topic>Tea</Topic></TopicList><ChoiceTable heading=\"QLiked\">Likes<Choice "
            "value=\"1\">Hot</Choice><Choice value=\"2\">Iced</Choice></ChoiceTable><ChoiceTable "
            "heading=\"\">Uses<Choice value=\"1\">Daily</Choice></ChoiceTable></Question>" },
        { "four rows: the first is the caption row, the last the answer row",
            "<table><tr><td>Top</td><td>Kind</td></tr><tr><td>skipped</td><td>skipped</td></tr>"
            "<tr><td>skipped</td><td>skipped</td></tr><tr><td><p>Tea</p></td><td><p>"
                + QString(30, u'_') + "</p></td></tr></table>",
            "<Question name=\"QDrinks\" type=\"matrix\" "
            "topiccell=\"Top\"><TopicList><Topic>Tea</Topic></TopicList><TextTable heading=\"\">Kind<TextField "
            "row=\"0\" size=\"30\" TopicFirst=\"True\"/></TextTable></Question>" },
    };
    for (const Case& c : cases) {
        RichText tx;
        // The heading gives the question its name, QDrinks, in all the cases. Its line end
        // matters: it closes the heading paragraph, so the table goes into the paragraph after it
        // and not into the heading.
        tx.setSelText(QStringLiteral("Q. Drinks\n"));
        TX9_InsertHTML(tx, c.html);
        auto q = parse(tx);
        EXPECT_EQ(elementsXml(*q), c.xml) << c.name;
    }
}

TEST_F(StyledTextParser, ParseShowsItsProgressAndPutsTheSelectionBack)
{
    // This object is not handed to ParseTx, so it has to exist before the call for the openings
    // and fractions checked below to be recorded.
    ScriptedProgress progress;
    RichText tx;
    tx.setSelText(QStringLiteral("Q. Colour\n\tm Red\n\tm Blue\nA text"));
    // Four characters from position 3 are "Colo" in "Q. Colour". A selection that is neither empty
    // nor at an end of the text shows the difference between putting it back and merely leaving
    // the caret somewhere.
    tx.select(3, 4);
    const StyledTextParse result = ParseTx(tx, ModelTest::testServices(), nullptr);
    ASSERT_TRUE(result.questionnaire);
    EXPECT_EQ(tx.SelStart(), 3);
    EXPECT_EQ(tx.SelLength(), 4);
    EXPECT_FALSE(tx.Bracket());
    // The size is asserted because at(0) and last() below may not be called on an empty list.
    ASSERT_EQ(progress.openings().size(), 1);
    EXPECT_EQ(progress.openings().at(0).title, "Questionnaire");
    EXPECT_EQ(progress.openings().at(0).message, "Processing");
    ASSERT_FALSE(progress.fractions().isEmpty());
    // The last fraction reported has to be the full 1.0, so a parse that stops reporting early
    // fails here even if its questionnaire is complete.
    EXPECT_DOUBLE_EQ(progress.fractions().last(), 1.0);
    EXPECT_FALSE(progress.visible());
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

// The parse records where each question stands, by the heading the questionnaire gave it, so the
// designer can go to a question whose typed heading differs from its name or that was renamed.
TEST_F(StyledTextParser, EachQuestionsPlaceIsTheParagraphThatNamedIt)
{
    RichText tx;
    // Three ways to get a heading in one text. The first question is named by words. The choice B
    // comes after a finished question and a text, so it starts a question that has no heading
    // paragraph. The last one is named by its number, and the word Last is its body.
    tx.setSelText(QStringLiteral("Q. What is it?\n\tm A\nText\n\tm B\n12. Last\n\t____ years"));
    const StyledTextParse result = ParseTx(tx, ModelTest::testServices(), nullptr);
    ASSERT_TRUE(result.questionnaire);
    // Places are character positions in this text. With one character for each paragraph end, the
    // first question stands at 0, the paragraph of choice B at 25 and the numbered heading at 30.
    const QString all = tx.Text();
    ASSERT_EQ(result.places.size(), 3);
    // The recorded heading lacks the Q that the file puts in front of a question's name, and it
    // has lost the blanks and the question mark of the typed words.
    EXPECT_EQ(result.places.at(0).heading, "Whatisit");
    EXPECT_EQ(result.places.at(0).position, 0);
    EXPECT_EQ(result.places.at(1).heading, "DuplicateHeading1");
    // A question without a typed heading stands at the paragraph of its first choice, counted from
    // the tab before the mark and not from the mark.
    EXPECT_EQ(result.places.at(1).position, int(all.indexOf(QLatin1String("\tm B"))));
    EXPECT_EQ(result.places.at(2).heading, "12");
    EXPECT_EQ(result.places.at(2).position, int(all.indexOf(QLatin1String("12."))));
}

// Questions that share a heading are numbered with the first free number, also where a typed
// heading has taken one of the numbers already.
TEST_F(StyledTextParser, RepeatedHeadingsTakeTheFirstFreeNumber)
{
    RichText tx;
    // The second Same takes number 1. The typed DuplicateHeading2 keeps its own name, so the next
    // Same finds 2 in use and takes 3, and the last one takes 4.
    tx.setSelText(QStringLiteral("Q. Same\n\tm A\nQ. Same\n\tm B\nQ. DuplicateHeading2\n\tm C\n"
                                 "Q. Same\n\tm D\nQ. Same\n\tm E"));
    const StyledTextParse result = ParseTx(tx, ModelTest::testServices(), nullptr);
    ASSERT_TRUE(result.questionnaire);
    QStringList headings;
    for (const TxQuestionPlace& place : result.places)
        headings << place.heading;
    EXPECT_EQ(headings,
        QStringList({ "Same", "DuplicateHeading1", "DuplicateHeading2", "DuplicateHeading3", "DuplicateHeading4" }));
    // A second parse of the same text numbers the same way.
    const StyledTextParse again = ParseTx(tx, result.questionnaire->services(), result.questionnaire.get());
    ASSERT_TRUE(again.questionnaire);
    ASSERT_EQ(again.places.size(), 5);
    // The questionnaire passed as previous already holds all five headings. They must not count as
    // taken, or the numbers would climb with each parse and a question would lose the heading by
    // which its properties are found again.
    EXPECT_EQ(again.places.at(4).heading, "DuplicateHeading4");
}

// A stretch of unformatted text in one paragraph is taken as HTML without the export; it must be
// the HTML the export and its clean-up give.
TEST_F(StyledTextParser, PlainStretchesReadAsTheExportReadsThem)
{
    // clang-format off
    const char* const texts[] = {
        "Plain words.",
        "<b>not a tag</b> & \"quoted\" 'single'",
        "two  blanks and\ttab",
        "  leading and trailing  ",
        "line\vbreak",
        "font-family: typed",
        "a style=\"\" typed",
        "caf\xE9 \xA0nbsp",
    };
    // clang-format on
    for (const char* typed : texts) {
        // The texts are Latin-1, where the bytes E9 and A0 are an accented e and a no-break space.
        // Read as UTF-8 they would be invalid. The blank and the letter n behind the two escapes
        // also end them, as a hexadecimal escape runs on for as long as hexadecimal digits follow.
        const QString text = QString::fromLatin1(typed);
        SCOPED_TRACE(typed);
        RichText tx;
        // The paragraphs before and after keep the stretch away from both ends of the document, so
        // only the range that is asked for may appear in the result.
        tx.setText(QStringLiteral("before\n") + text + QStringLiteral("\nafter"));
        TxText reader(tx);
        // The length of "before" and its paragraph end, which is where the stretch begins. It has
        // to follow any change to that first paragraph.
        const int start = 7;
        const int end = start + int(text.size());
        // The reference is computed and not written out, so the test demands that both ways agree
        // and stays valid when the export or its clean-up changes for both.
        const QString exported = CleanTxHtml(RichTextHtml_Range(*tx.document(), start, end));
        EXPECT_EQ(reader.html(start, end), exported);
        // The same stretch without its first and last character begins and ends inside the
        // paragraph. For the text with outer blanks this leaves one blank at each end, and for the
        // one that looks like a tag it cuts off the opening angle bracket.
        EXPECT_EQ(reader.html(start + 1, end - 1), CleanTxHtml(RichTextHtml_Range(*tx.document(), start + 1, end - 1)));
    }
}

// A long document is read whole: the paragraph count is bounded by no small integer, and a choice
// past 32 767 is still labelled with its number.
TEST_F(StyledTextParser, ALongDocumentIsReadWhole)
{
    QString text;
    // Two paragraphs for each of these questions, one for the last heading and 33000 for its
    // choices make 73001 paragraphs, which is more than a 16-bit counter holds, signed or
    // unsigned.
    const int questions = 20000;
    // The running number is the heading, so all the questions have different names and none is
    // renamed as a duplicate.
    for (int n = 1; n <= questions; ++n)
        text += QStringLiteral("%1. Pick\n\tm A\n").arg(n);
    text += QStringLiteral("Q. Long");
    // The line end is put before each choice and not after it, so the text does not end in an
    // empty paragraph that would be read as one more element.
    for (int n = 1; n <= 33000; ++n)
        text += QStringLiteral("\n\tm %1").arg(n);
    RichText tx;
    tx.setSelText(text);
    auto q = parse(tx);
    // Asserted before the items are fetched, since a document cut short would have no item at
    // these places. The collections count from 1, so the question with the choices is number
    // 20001.
    ASSERT_EQ(q->Questions()->Count(), questions + 1);
    EXPECT_EQ(q->Questions()->Item(questions)->Heading(), QString::number(questions));
    auto last = std::dynamic_pointer_cast<QChooseOne>(q->Questions()->Item(questions + 1));
    ASSERT_TRUE(last);
    ASSERT_EQ(last->ChoiceList()->Choices()->Count(), 33000);
    EXPECT_EQ(last->ChoiceList()->Choices()->Item(33000)->Label, "33000");
}

// What the text does not show is taken over from the previous questionnaire by heading and not by
// position. The second question keeps its place and its only choice, but Size has become Height,
// so its Required setting is gone. The first one gains a choice and still keeps its setting.
TEST_F(StyledTextParser, AQuestionKeepsItsPropertiesUnderItsHeadingAndARenamedOneStartsFresh)
{
    RichText tx;
    tx.setSelText(QStringLiteral("Q. Colour\n\tm Red\n\tm Blue\nQ. Size\n\tm Big"));
    auto previous = parse(tx);
    previous->Questions()->Item(1)->Properties()->setRequired(true);
    previous->Questions()->Item(2)->Properties()->setRequired(true);
    // A setting of the whole questionnaire, which has no heading to be matched by and must come
    // through whatever happens to the questions.
    previous->Labels()->NextCaption = QStringLiteral("Onward");

    RichText edited;
    edited.setSelText(QStringLiteral("Q. Colour\n\tm Red\n\tm Blue\n\tm Green\nQ. Height\n\tm Big"));
    auto q = parse(edited, previous.get());
    EXPECT_TRUE(q->Questions()->Item(1)->Properties()->Required()) << "same heading";
    EXPECT_FALSE(q->Questions()->Item(2)->Properties()->Required()) << "renamed";
    EXPECT_EQ(q->Labels()->NextCaption, "Onward");
}

TEST_F(StyledTextParser, PicturesBecomeOneImagePerFile)
{
    const QString a = TestEnv::root() + QLatin1String("/a.png");
    const QString b = TestEnv::root() + QLatin1String("/b.png");
    // The pictures need real files, because they are inserted by path. Both have the same content,
    // so only the path can tell them apart.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(a));
    ASSERT_TRUE(picture.save(b));
    // Images are made by the class the answer library registers.
    const QuestionRegistry::ImageMaker before = QuestionRegistry::imageMaker();
    registerAnswerClasses();
    // The image maker is shared by the whole test program. The guard puts the old one back when
    // the test is left, also when one of the assertions below returns early.
    const auto restore = qScopeGuard([&] { QuestionRegistry::registerImage(before); });
    RichText tx;
    tx.setSelText(QStringLiteral("Look "));
    ASSERT_TRUE(tx.pictures().ImageInsert(a));
    tx.setSelText(QStringLiteral(" and "));
    ASSERT_TRUE(tx.pictures().ImageInsert(b));
    // The first picture again: three insertions of two files must give two images, in the order in
    // which the files first appear.
    ASSERT_TRUE(tx.pictures().ImageInsert(a));
    Questionnaire previous(ModelTest::testServices());
    // The previous questionnaire is new and holds no image, so this call has to make the one for
    // b. Only b gets a text of its own, so the checks below can tell an image taken over from a
    // fresh one, whose text is "[image]".
    std::dynamic_pointer_cast<SurveyImage>(previous.GetImage(b, true))->AltTag = QStringLiteral("Logo");
    auto q = parse(tx, &previous);
    ASSERT_EQ(q->Images()->Count(), 2);
    EXPECT_EQ(q->Images()->Item(1)->ImagePath(), a);
    EXPECT_EQ(q->Images()->Item(2)->ImagePath(), b);
    EXPECT_EQ(std::dynamic_pointer_cast<SurveyImage>(q->Images()->Item(1))->AltTag, "[image]") << "fresh";
    EXPECT_EQ(std::dynamic_pointer_cast<SurveyImage>(q->Images()->Item(2))->AltTag, "Logo") << "taken over by path";
}

} // namespace

namespace {

// Fixture for writing a questionnaire as its Normal view and parsing that view again. The answer
// library's classes are registered for the length of each test, so that stored images can be made,
// and the image maker found at the start is put back at the end.
class StyledTextRoundTrip : public MatrixTest::MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixTest::MatrixFixture::SetUp();
        // Read before the registration below, which replaces it. The other way round, TearDown
        // would put back the answer library's maker and leave it in place for the tests that
        // follow.
        mImageMaker = QuestionRegistry::imageMaker();
        registerAnswerClasses();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture is still up.
        QuestionRegistry::registerImage(mImageMaker);
        MatrixTest::MatrixFixture::TearDown();
    }

private:
    QuestionRegistry::ImageMaker mImageMaker;
};

// A questionnaire written as its Normal view and parsed back, with the previous questionnaire
// passed as the designer does, is the same questionnaire except for what the view does not write.
TEST_F(StyledTextRoundTrip, AStoredQuestionnaireWrittenAsItsNormalViewReadsBack)
{
    ASSERT_TRUE(doc().XmlLoad(prompter(), QStringLiteral(QUORVEX_MODEL_TEST_DATA "/rich.que")));
    RichText tx;
    GenTX_Normal(doc(), tx);
    // The stored questionnaire is passed as the previous one, and the attributes the view does not
    // show come from there. Without it the comparison below, which includes those attributes,
    // would find defaults in their place.
    const StyledTextParse result = ParseTx(tx, doc().services(), &doc());
    ASSERT_TRUE(result.questionnaire);

    // One accepted loss of the round trip: a piece of the stored questionnaire's XML and what it
    // turns into. Anything that changes without being listed makes the test fail.
    struct Difference {
        const char* why;
        QString stored;
        QString read;
    };
    // The pieces are searched for as they stand in the output of elementsXml() with its defaults,
    // so the order and spelling of the attributes count. The last entry begins with the line break
    // that separates elements, so that removing the two images leaves no empty lines behind.
    const QList<Difference> differences = {
        { "a text block's paragraph markup: the text reads back as the fragment of its paragraph",
            "<TextBlock>&lt;p&gt;Welcome&lt;/p&gt;</TextBlock>", "<TextBlock>Welcome</TextBlock>" },
        { "a specify field's label is not written in the view, only its underscores",
            "alignment=\"\">Why</TextField></Choice>", "alignment=\"\"/></Choice>" },
        { "a column group's heading is written only in a table's heading row, which a table without "
          "numbered group headings does not have; the group, taken over by its heading, starts fresh",
            "<TextTable heading=\"Q6Left\" layout=\"1\" width=\"40\"",
            "<TextTable heading=\"\" layout=\"0\" width=\"0\"" },
        { "the field of a text column group reads back in row 1, as every fill-in paragraph's first row",
            "Comment<TextField row=\"0\"", "Comment<TextField row=\"1\"" },
        { "stored images that stand nowhere in the text: the parse takes the text's pictures only",
            "\n<Image src=\"C:/pics/logo one.png\" alt=\"[image]\" alignment=\"left\" border=\"1\" hspace=\"2\" "
            "vspace=\"3\" link=\"http://example.com\" target=\"_blank\" dynsrc=\"\" loopdelay=\"0\" loop=\"0\" "
            "start=\"\"/>\n<Image src=\"/home/u/clip.gif\" alt=\"clip\" alignment=\"\" border=\"0\" hspace=\"0\" "
            "vspace=\"0\" link=\"\" target=\"\" dynsrc=\"/home/u/clip.avi\" loopdelay=\"5\" loop=\"infinite\" "
            "start=\"fileopen\"/>",
            "" },
    };
    // The expected text is derived from the stored questionnaire itself, with all attributes kept,
    // so a setting that gets lost on the way shows up even if no case names it.
    QString expected = elementsXml(doc(), true);
    for (const Difference& d : differences) {
        // An entry that no longer matches would otherwise be a replacement that does nothing, and
        // the list would go on excusing a difference that is not there.
        EXPECT_TRUE(expected.contains(d.stored)) << d.why;
        // Replaces all occurrences, and each entry works on the text the earlier ones left, so a
        // new entry must not overlap with one above it.
        expected.replace(d.stored, d.read);
    }
    EXPECT_EQ(elementsXml(*result.questionnaire, true), expected);

    // Written again, the questionnaire read back gives the same view.
    RichText again;
    GenTX_Normal(*result.questionnaire, again);
    // Compares the characters only. Fonts and other formatting of the two views are not looked at
    // here.
    EXPECT_EQ(again.Text(), tx.Text());
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

// The page elements of a questionnaire in short: "|" a page break, "T:text" a text block,
// "S:title" a section heading, "C:note" a comment, "Q:heading" a choose-one question (with the
// choices Yes and No), "F:heading" a fill-in question, "E:heading" an essay question.
std::shared_ptr<Questionnaire> questionnaireOf(const QString& elements)
{
    auto q = Questionnaire::New(prompter(), ModelTest::testServices());
    // The elements are separated by blanks, so a title, body or heading in this notation is a
    // single word.
    for (const QString& e : elements.split(u' ', Qt::SkipEmptyParts)) {
        const QString text = e.mid(2);
        if (e == QLatin1String("|")) {
            q->AddPageBreak();
        } else if (e.startsWith(QLatin1String("T:"))) {
            auto block = std::make_shared<TextBlock>();
            block->Body = text;
            q->PageElements()->Add(block);
        } else if (e.startsWith(QLatin1String("S:"))) {
            q->AddSection(text);
        } else if (e.startsWith(QLatin1String("C:"))) {
            auto note = std::make_shared<Comment>();
            note->Body = text;
            q->PageElements()->Add(note);
        } else if (e.startsWith(QLatin1String("Q:"))) {
            auto one = std::dynamic_pointer_cast<QChooseOne>(q->QuestionFactory(QStringLiteral("single")));
            one->setHeading(text);
            one->setBody(QStringLiteral("Pick one"));
            // The answers are needed for the question to come back at all, since the parser does
            // not make a question from a heading followed only by text. The values 1 and 2 are the
            // ones it gives to the choices it reads.
            one->ChoiceList()->AddChoice(QStringLiteral("Yes"), 1);
            one->ChoiceList()->AddChoice(QStringLiteral("No"), 2);
            q->AddQuestion(one);
        } else if (e.startsWith(QLatin1String("F:"))) {
            auto fill = std::dynamic_pointer_cast<QFillIn>(q->QuestionFactory(QStringLiteral("text")));
            fill->setHeading(text);
            auto fields = std::make_shared<CoreCollection>();
            auto field = std::make_shared<TextResponse>();
            field->Label = QStringLiteral("Name");
            // The size is the number of underscores that stand for the field, and the parser takes
            // it from there.
            field->Size = 8;
            fields->Add(QVariant::fromValue(field));
            fill->setTopics(fields);
            q->AddQuestion(fill);
        } else if (e.startsWith(QLatin1String("E:"))) {
            auto essay = std::dynamic_pointer_cast<QEssay>(q->QuestionFactory(QStringLiteral("textarea")));
            essay->setHeading(text);
            essay->Rows = QStringLiteral("2");
            essay->Cols = QStringLiteral("30");
            q->AddQuestion(essay);
        } else {
            // A misspelt element fails the test and is left out, and the rest of the row is still
            // built.
            ADD_FAILURE() << e.toStdString();
        }
    }
    return q;
}

// The reverse of questionnaireOf(), for comparing order and kind at a glance. It gives headings
// and bodies only, so a lost choice or field does not show. A question that is neither choose-one
// nor fill-in is written as E, whatever its type, and an element of an unknown kind as a question
// mark.
QString elementsOf(Questionnaire& q)
{
    QStringList out;
    for (const std::shared_ptr<IPageElement>& e : q.PageElements()->items()) {
        if (std::dynamic_pointer_cast<PageBreak>(e))
            out << QStringLiteral("|");
        else if (auto block = std::dynamic_pointer_cast<TextBlock>(e))
            out << QLatin1String("T:") + block->Body;
        else if (auto section = std::dynamic_pointer_cast<SectionHeading>(e))
            out << QLatin1String("S:") + section->Body;
        else if (auto note = std::dynamic_pointer_cast<Comment>(e))
            out << QLatin1String("C:") + note->Body;
        else if (auto question = std::dynamic_pointer_cast<IQuestion>(e))
            out << (question->XMLType() == QLatin1String("single")        ? QLatin1String("Q:")
                           : question->XMLType() == QLatin1String("text") ? QLatin1String("F:")
                                                                          : QLatin1String("E:"))
                    + question->Heading();
        else
            out << QStringLiteral("?");
    }
    return out.join(u' ');
}

// Page breaks keep their places through the Normal view, the questionnaire file and the view
// again: two in a row (a page the author left empty), one first, one last, one after a question
// of each kind and around sections, comments and text blocks.
TEST_F(StyledTextRoundTrip, PageBreaksKeepTheirPlacesThroughTheViewTheFileAndTheViewAgain)
{
    // Two bars in a row are a page without content: "Q:1 | | Q:2" has three pages, of which the
    // second is empty. The rows ending in a bar also test the empty paragraph that the control
    // keeps behind a last page break, which must not come back as a text block.
    const char* const rows[] = {
        "| Q:1 Q:2",
        "Q:1 | | Q:2",
        "| | T:Cover | | | Q:1",
        "Q:1 |",
        "Q:1 | |",
        "T:Before | T:After",
        "S:Part | Q:1 | F:2 | E:3 | C:Note | T:End",
        "F:1 | | E:2 | | S:Two",
        "C:Note | | Q:1",
    };
    // One file serves all the rows and the typed cases below. Each saves over it and loads it
    // again before the next one starts.
    const QString file = TestEnv::freshDir(QStringLiteral("breaks")) + QStringLiteral("/breaks.que");
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        const QString expected = QString::fromLatin1(row);
        std::shared_ptr<Questionnaire> stored = questionnaireOf(expected);
        // Checks the two helpers against each other before the view is involved, so a mismatch
        // further down comes from writing or reading and not from the notation.
        ASSERT_EQ(elementsOf(*stored), expected);
        RichText tx;
        GenTX_Normal(*stored, tx);
        const StyledTextParse parsed = ParseTx(tx, stored->services(), stored.get());
        ASSERT_TRUE(parsed.questionnaire);
        EXPECT_EQ(elementsOf(*parsed.questionnaire), expected) << "read from the view: " << tx.Text().toStdString();
        ASSERT_TRUE(parsed.questionnaire->XmlSave(prompter(), file, false));
        auto reloaded = Questionnaire::New(prompter(), ModelTest::testServices());
        ASSERT_TRUE(reloaded->XmlLoad(prompter(), file));
        // Compared once after the view and once after the file, so a failure tells which of the
        // two moved a break.
        EXPECT_EQ(elementsOf(*reloaded), expected) << "saved and opened again";
        RichText again;
        GenTX_Normal(*reloaded, again);
        // The view must come out the same the second time. If it did not, a questionnaire would
        // drift a little further each time it is opened, edited and saved.
        EXPECT_EQ(again.Text(), tx.Text()) << "the view written again";
        const StyledTextParse second = ParseTx(again, reloaded->services(), reloaded.get());
        ASSERT_TRUE(second.questionnaire);
        EXPECT_EQ(elementsOf(*second.questionnaire), expected) << "read from the view again";
    }

    // Typed: a question whose choice, or whose last line, ends in a form feed keeps the break
    // after it through the parse, the file and the next parse.
    const std::pair<const char*, const char*> typed[] = {
        { "Q. Yes\n\tm Yes\f\tm No\nAfter", "Q:Yes | T:After" },
        { "Q. Name\n\tFirst ________\f", "F:Name |" },
    };
    for (const auto& [text, expected] : typed) {
        SCOPED_TRACE(text);
        RichText tx;
        tx.setSelText(QString::fromLatin1(text));
        // A new questionnaire's settings (its input types among them), as the designer starts.
        const std::shared_ptr<Questionnaire> fresh = Questionnaire::New(prompter(), ModelTest::testServices());
        const StyledTextParse first = ParseTx(tx, fresh->services(), fresh.get());
        ASSERT_TRUE(first.questionnaire);
        EXPECT_EQ(elementsOf(*first.questionnaire), QString::fromLatin1(expected));
        ASSERT_TRUE(first.questionnaire->XmlSave(prompter(), file, false));
        auto reloaded = Questionnaire::New(prompter(), ModelTest::testServices());
        ASSERT_TRUE(reloaded->XmlLoad(prompter(), file));
        // Written from the file, where the break is already an element behind the question. The
        // form feed typed after the first choice is therefore no longer inside the list, and the
        // second parse has to reach the same elements from a different text.
        RichText view;
        GenTX_Normal(*reloaded, view);
        const StyledTextParse second = ParseTx(view, reloaded->services(), reloaded.get());
        ASSERT_TRUE(second.questionnaire);
        EXPECT_EQ(elementsOf(*second.questionnaire), QString::fromLatin1(expected));
    }
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

// The cases the stored questionnaire above lacks: anchors with and without a span, a blank-first
// field, page breaks after a question and after a matrix, and matrices of one and three rows.
TEST_F(StyledTextRoundTrip, AQuestionnaireOfEveryTableShapeReadsBack)
{
    doc().AddSection(QStringLiteral("Background"));
    auto q1 = make<QChooseOne>(QStringLiteral("single"));
    q1->setHeading(QStringLiteral("1"));
    q1->setBody(QStringLiteral("How old are you?"));
    const QStringList ages
        = { QStringLiteral("Under 30"), QStringLiteral("Over 30"), QStringLiteral("Rather not say") };
    // The values count up from 1 because the parser numbers choices that way. Other values would
    // not survive the round trip.
    for (int i = 0; i < ages.size(); ++i)
        q1->ChoiceList()->AddChoice(ages.at(i), int16_t(i + 1));
    auto anchor = [](const QString& label, int16_t span) {
        auto a = std::make_shared<ChoiceAnchor>();
        a->Label = label;
        a->span = span;
        return a;
    };
    q1->ChoiceList()->Anchors()->Add(anchor(QStringLiteral("Ages"), 2));
    // The first anchor covers the two ages, which leaves one of the three choices. The view puts
    // this anchor in front of it, and on reading back a group spans what follows it, so the stored
    // 0 becomes 1.
    q1->ChoiceList()->Anchors()->Add(anchor(QStringLiteral("Others"), 0));
    doc().AddQuestion(q1);
    doc().AddPageBreak();

    auto q2 = make<QFillIn>(QStringLiteral("text"));
    q2->setHeading(QStringLiteral("2"));
    q2->setBody(QStringLiteral("Your name"));
    auto topics = std::make_shared<CoreCollection>();
    // The first tuple fixes the type of the list and the second is converted to it. The two fields
    // stand in rows 0 and 1, which the text gives back as 1 and 2, and they differ in whether the
    // label or the blank comes first.
    for (const auto& [label, row, first] : { std::tuple { "First", 0, true }, { "town", 1, false } }) {
        auto field = std::make_shared<TextResponse>();
        field->Label = QString::fromLatin1(label);
        field->Row = int16_t(row);
        field->Size = 6;
        field->TopicFirst = first;
        topics->Add(QVariant::fromValue(field));
    }
    q2->setTopics(topics);
    doc().AddQuestion(q2);

    auto q3 = matrix(QStringLiteral("3"), { QStringLiteral("Price"), QStringLiteral("Speed") });
    q3->setBody(QStringLiteral("Are you happy?"));
    q3->AddTables(MatrixTest::groups(
        { MatrixTest::choiceGroup(QStringLiteral("single"), { QStringLiteral("Yes"), QStringLiteral("No") }) }));
    doc().AddQuestion(q3);
    doc().AddPageBreak();

    auto q4 = matrix(QStringLiteral("4"), { QStringLiteral("Home") });
    q4->setBody(QStringLiteral("Where?"));
    auto own = MatrixTest::choiceGroup(QStringLiteral("single"), { QStringLiteral("Own"), QStringLiteral("Rent") });
    auto other = MatrixTest::choiceGroup(QStringLiteral("multiple"), { QStringLiteral("Yes"), QStringLiteral("No") });
    // The numbered heading is what gives this table a heading row above its captions, and so three
    // rows. The other group has no heading and must come back without one from the empty cell in
    // that row.
    other->setHeading(QStringLiteral("12"));
    q4->AddTables(MatrixTest::groups({ own, other }));
    doc().AddQuestion(q4);

    RichText tx;
    GenTX_Normal(doc(), tx);
    const StyledTextParse result = ParseTx(tx, doc().services(), &doc());
    ASSERT_TRUE(result.questionnaire);

    struct Difference {
        const char* why;
        QString stored;
        QString read;
    };
    const QList<Difference> differences = {
        { "a last anchor without a span stands before the choices after it, which it then spans",
            "<Anchor span=\"0\">Others</Anchor>", "<Anchor span=\"1\">Others</Anchor>" },
        { "fill-in rows are counted from 1 in the text",
            "<TextField row=\"0\" size=\"6\" TopicFirst=\"True\">First</TextField><TextField row=\"1\"",
            "<TextField row=\"1\" size=\"6\" TopicFirst=\"True\">First</TextField><TextField row=\"2\"" },
        { "a blank-first field's label keeps the blank between the underscores and the label",
            "TopicFirst=\"False\">town", "TopicFirst=\"False\"> town" },
    };
    // The default attributes are left out here, unlike in the test of the stored questionnaire,
    // because this one is about the shape of the questions, their anchors, fields and tables.
    QString expected = elementsXml(doc());
    for (const Difference& d : differences) {
        EXPECT_TRUE(expected.contains(d.stored)) << d.why;
        expected.replace(d.stored, d.read);
    }
    EXPECT_EQ(elementsXml(*result.questionnaire), expected);
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

} // namespace
