// The conversion of older styled documents as a whole: HTML in the older editor's dialect to
// the exact QML file and problem report, the cleaning passes, the report's cap, and a QUE
// document written by this program opened through OpenQuestionnaire.
#include "matrix/tests/MatrixTestSupport.h"

#include "styledtext/QmlConversion.h"

#include "answers/ChoiceResponse.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "matrix/QMatrix.h"
#include "model/QuestionnaireOpen.h"
#include "model/QuestionnaireOpening.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "questions/QFillIn.h"
#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "richtext/tx_Files.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"
#include "textlib/Lst_Files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The folder comes from a macro that must expand to a string literal, because the compiler joins
// it to the slash inside QStringLiteral. The name is read as Latin-1.
QString dataFile(const char* name)
{
    return QStringLiteral(QUORVEX_TEST_DATA_DIR "/") + QLatin1String(name);
}

// The lines of a Windows-1252 file with CR LF line ends (the last line end dropped).
QStringList fileLines(const QString& path)
{
    // Decoded byte by byte as Windows-1252, not as UTF-8, so that characters above 127 compare
    // equal to the strings the converter returns.
    QString text = Win1252::decode(TestEnv::readBytes(path));
    // A line feed without its carriage return would not be split below and would hide inside a
    // longer line. The check is an EXPECT, so the lines are still returned and the caller's
    // comparison shows the rest.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n")))) << path.toStdString();
    // Without this the split would add an empty last item. Just one line end is dropped, so an
    // empty line at the end of the file still counts.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// The converted document's paragraphs of HTML, after the head lines.
[[maybe_unused]] StrList body(const QStringList& paragraphs)
{
    StrList html({ "<HTML>", "<HEAD><TITLE></TITLE></HEAD>", "<BODY BGCOLOR=#FFFFFF>" });
    for (const QString& p : paragraphs)
        html.append(QLatin1String("<FONT SIZE=4 COLOR=#000000>") + p + QLatin1String("</FONT><P>"));
    // StrList is indexed from 1 here, so count() is the last line. The closing tags join the last
    // paragraph's line instead of getting their own, which is the shape tx_OlderDialectHtml gives
    // in the last test.
    html[html.count()] += QLatin1String("</BODY></HTML>");
    return html;
}

} // namespace

TEST(QmlConversion, AnOlderDialectDocumentBecomesItsQmlFileAndReport)
{
    ScriptedPrompter prompts;
    // Pinned to 0 so that the test does not depend on a value that stands in the settings already.
    AppCon_SetVal(QStringLiteral("QML.TryAndIgnoreErrors"), QStringLiteral("0"));
    const QString folder = TestEnv::freshDir(QStringLiteral("older"));
    const QString htm = folder + QLatin1String("/survey.htm");
    // The document is converted from a copy in a fresh folder, so what the conversion writes lands
    // there and not among the test data.
    TestEnv::writeBytes(htm, TestEnv::readBytes(dataFile("older-dialect.htm")));
    StrList lines;
    // Starts as the opposite of what is expected, so the check below fails if the conversion
    // leaves it alone; the test with the paragraph on the last line starts from false for the same
    // reason.
    bool ok = true;
    QSTYLE_CnvHTMToQML(prompts, htm, lines, ok, folder + QLatin1String("/survey.QML"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(lines.toStringList(), fileLines(dataFile("older-dialect.qml")));
    // An ASSERT, because the lines below take the first text window and must not run when there is
    // none.
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().at(0).title, "Further Questionnaire Editing Required");
    EXPECT_EQ(prompts.texts().at(0).height, 3000);
    EXPECT_EQ(
        prompts.texts().at(0).text.split(QStringLiteral("\r\n")), fileLines(dataFile("older-dialect-report.txt")));
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST(QmlConversion, AFullReportWarnsOnceAndTheNextConversionReportsAgain)
{
    const QString warning = QStringLiteral("WARNING:  There were additional errors");
    QStringList paragraphs;
    // Two number fields under one heading make one problem, as the short conversion further down
    // shows. With 120 such headings the report is sure to pass 25,000 characters.
    for (int i = 1; i <= 120; ++i)
        paragraphs << QStringLiteral("Q. N%1").arg(i) << QStringLiteral("First _#") << QStringLiteral("Second _#");
    const QmlConversionResult full = QSTYLE_ConvertHtmlLines(body(paragraphs), QString());
    // The report may be longer than the cap, since the length is looked at before a problem is
    // added and not after.
    EXPECT_GT(full.report.ReportText.size(), 25000);
    EXPECT_EQ(full.report.ReportText.count(warning), 1);
    EXPECT_TRUE(full.report.ReportText.endsWith(QLatin1String("works before you add another.")));
    // The cap belongs to one conversion: a later one in the same run reports its problem.
    const QmlConversionResult next = QSTYLE_ConvertHtmlLines(body({ "Q. Age", "Years _#", "Months _#" }), QString());
    EXPECT_TRUE(next.report.ReportText.startsWith(
        QLatin1String("*** Problem: Multiple Response Style Occurences When One Expected")));
    EXPECT_FALSE(next.report.ReportText.contains(warning));

    // A report at the cap takes one more problem; past it only the warning, once.
    QmlProblemReport report;
    // Exactly 25,000 characters: the last length at which a problem is still written out in full.
    report.ReportText = QString(25000, u'x');
    QSTYLE_Cnv_Error("One", "Fix it.", report);
    EXPECT_TRUE(report.ReportText.contains(QLatin1String("*** Problem: One")));
    // Measured after "One" has gone in, so mid(size) below holds only what the two later calls
    // added: one warning between them.
    const qsizetype size = report.ReportText.size();
    QSTYLE_Cnv_Error("Two", "Fix it.", report);
    QSTYLE_Cnv_Error("Three", "Fix it.", report);
    EXPECT_EQ(report.ReportText.mid(size).count(warning), 1);
    EXPECT_FALSE(report.ReportText.contains(QLatin1String("Two")));
}

TEST(QmlConversion, FontTagsKeepOnlyWhatChangesSizeOrColour)
{
    // Size 4 and black are the plain look and need no tag. The two red lines share a look, so the
    // normalised form opens one FONT tag at "Big red", leaves "Still" bare and closes it in front
    // of "Back". The blue line has no size of its own, so only its colour is written, and its tag
    // is closed before the body ends.
    StrList lines({ "<HTML>", "<FONT SIZE=4 COLOR=#000000>Plain</FONT><P>",
        "<FONT SIZE=5 COLOR=#FF0000><B>Big red</B></FONT><P>", "<FONT SIZE=5 COLOR=#FF0000>Still</FONT><P>",
        "<FONT SIZE=4 COLOR=#000000>Back</FONT><P>", "<FONT COLOR=#0000FF>Blue</FONT><P></BODY></HTML>" });
    // The pass changes its list in place, so the first run works on a copy and the second still
    // finds the tags.
    StrList normalised = lines;
    QSTYLE_StripUnneededFontTags(normalised, true);
    EXPECT_EQ(normalised.toStringList(),
        QStringList({ "<HTML>", "Plain<P>", "<FONT SIZE=\"5\" COLOR=\"#FF0000\"><B>Big red</B><P>", "Still<P>",
            "</FONT>Back<P>", "<FONT COLOR=\"#0000FF\">Blue<P></FONT></BODY></HTML>" }));
    // With false no FONT tag is left, not even one that changes the colour; other tags such as <B>
    // stay.
    QSTYLE_StripUnneededFontTags(lines, false);
    EXPECT_EQ(lines.toStringList(),
        QStringList({ "<HTML>", "Plain<P>", "<B>Big red</B><P>", "Still<P>", "Back<P>", "Blue<P></BODY></HTML>" }));

    // A command line is one whose first character is a caret. " ^NOT" starts with a blank, so it
    // is text and keeps its tag.
    StrList commands({ "^GOTO Q5<BR><P>", "Text<P>", " ^NOT<P>" });
    QSTYLE_StripFormattingAfterQMLCommands(commands);
    EXPECT_EQ(commands.toStringList(), QStringList({ "^GOTO Q5", "Text<P>", " ^NOT<P>" }));

    QString line = QStringLiteral("<p>A&#9;&lt;b&gt;<br>x</BODY></HTML>");
    QSTYLE_CnvHTMToQML_StripHTM(line);
    EXPECT_EQ(line, "A\t&lt;b&gt;x") << "typed brackets stay references until the tags are gone";
}

TEST(QmlConversion, TheFirstBodyParagraphOnTheLastLineIsConverted)
{
    ScriptedPrompter prompts;
    const QString folder = TestEnv::freshDir(QStringLiteral("last"));
    const QString htm = folder + QLatin1String("/one.htm");
    // The body's one paragraph stands on the line that also closes the document, so a loop that
    // stops one line early would lose both choices.
    TestEnv::writeBytes(htm, "<HTML>\r\n<BODY>\r\n<P>\r\nm Yes m No<P></BODY></HTML>\r\n");
    StrList lines;
    bool ok = false;
    QSTYLE_CnvHTMToQML(prompts, htm, lines, ok, folder + QLatin1String("/one.QML"));
    EXPECT_TRUE(ok);
    // No heading paragraph comes before the choices, so the question gets the made-up name
    // Untitled1.
    EXPECT_EQ(lines.toStringList().mid(0, 5),
        QStringList({ "^TITLE \"\"", "^QUESTION Untitled1", "^FORMAT BREAK \"|<BR>|\"", "^FORMAT CHOICE \"Yes|No|\"",
            "^GET CHOICE \"Yes\", \"No\"" }));
    // The 5 lines above and 29 more, 34 in all. The words of the tail are not compared, but an
    // extra or a lost line shows in the count.
    EXPECT_EQ(lines.count(), 5 + 29);
    EXPECT_TRUE(prompts.texts().isEmpty()); // no problem, no report window
}

TEST(QmlConversion, TheOlderQuestionnairesStoreAsTextChoiceComesFromItsQuwFile)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("quw"));
    const QString quw = folder + QLatin1String("/s.QUW");
    // Without a QUW file the setting decides (YES unless set otherwise).
    EXPECT_TRUE(StoreAnswersAsText(quw));
    AppCon_SetVal(QStringLiteral("Store Choices In The Database As Text"), QStringLiteral("NO"));
    EXPECT_FALSE(StoreAnswersAsText(quw));
    struct Quw {
        QByteArray text;
        bool asText;
    };
    // The setting is still NO from the lines above, so each true in this table can come only from
    // the file. The second row shows that the heading word may be indented and in lower case and
    // that -1 counts as true; the last shows that a repeated key gives false although both values
    // say True.
    const QList<Quw> files = {
        { "^HEADING ProjectID\r\nP1\r\n^HEADING StoreAsText\r\nTrue\r\n", true },
        { "^COMMENT settings\r\n  ^heading StoreAsText\r\n-1\r\n", true }, { "^HEADING StoreAsText\r\n0\r\n", false },
        { "^HEADING ProjectID\r\nP1\r\n", false }, // a missing item
        { "^HEADING StoreAsText\r\nTrue\r\n^HEADING StoreAsText\r\nTrue\r\n", false }, // a key twice
    };
    for (const Quw& f : files) {
        TestEnv::writeBytes(quw, f.text);
        EXPECT_EQ(StoreAnswersAsText(quw), f.asText) << f.text.toStdString();
    }
    // Covers the three shapes of an entry: the lines under a heading are joined with nothing
    // between them, a heading with no line under it leaves no entry, and the last entry ends with
    // the file.
    TestEnv::writeBytes(quw, "^HEADING A\r\none\r\ntwo\r\n^HEADING B\r\n^HEADING C\r\nthree\r\n");
    const auto entries = WebPropertiesFromQUW(quw);
    // Must stop the test when it fails, since the lines below read through the optional.
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->value("A"), "onetwo");
    EXPECT_FALSE(entries->contains("B"));
    EXPECT_EQ(entries->value("C"), "three");
}

namespace {

// Opens converted documents as real questionnaires: `converting` supplies the opening that
// OpenQuestionnaire needs, and `describe` turns the result into strings that can be compared as a
// list.
class QueDocumentTest : public MatrixTest::MatrixFixture {
protected:
    // The opening of older files with the styled-text converter, which asks the prompter of the
    // test that runs it.
    static std::shared_ptr<QuestionnaireOpening> converting(Prompter& prompts)
    {
        std::shared_ptr<QuestionnaireOpening> opening = OpeningTest::idleOpening();
        // The prompter is captured by reference, so it must outlive the opening. The tests keep it
        // as a local declared earlier and use the opening only within the call that opens the
        // document.
        opening->convertQueToQml
            = [&prompts](const QString& que, const QString& qml) { return QSTYLE_CnvQUEToQML(prompts, que, qml); };
        return opening;
    }

    // Each question as its type, heading, text and choice labels.
    static QStringList describe(Questionnaire& questionnaire)
    {
        QStringList out;
        for (const std::shared_ptr<IPageElement>& e : questionnaire.PageElements()->items()) {
            // Page elements that are not questions are passed over, so the welcome text of the
            // document below does not appear in its list.
            auto* question = dynamic_cast<IQuestion*>(e.get());
            if (!question)
                continue;
            QStringList choices;
            for (const std::shared_ptr<ChoiceResponse>& c : question->Choices()->items())
                choices << c->Label;
            // The brackets are written only when there are choices: a single question reads
            // "single 1: How old are you? [Under 30/30 or over]", an essay ends after its text.
            out << question->XMLType() + u' ' + question->Heading() + QLatin1String(": ") + question->Body()
                    + (choices.isEmpty() ? QString() : QLatin1String(" [") + choices.join(u'/') + u']');
        }
        return out;
    }
};

} // namespace

TEST_F(QueDocumentTest, AQueDocumentWithoutItsQmlFileOpensIntoItsQuestions)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("que"));
    const QString que = folder + QLatin1String("/survey.que");
    {
        // The control lives only in this block, so it is gone before the saved file is opened.
        RichText tx;
        // "\r" ends a paragraph. The first one stands before any heading, "m" and "q" open the
        // choices of two kinds of question, and the 60 underscores are more than the 58 an essay
        // needs.
        tx.setSelText(QLatin1String("Welcome to our survey.\r1. How old are you?\rm Under 30 m 30 or over\r"
                                    "Q. Fruit\rWhich fruit do you like?\rq Apples q Pears\rQ. Comments\r"
                                    "Anything else?\r")
            + QString(60, u'_'));
        ASSERT_TRUE(tx_FileSave(tx, que));
    }
    ScriptedPrompter prompts;
    // Queued before the opening, because the question comes up in the middle of that call.
    prompts.queueAnswer(PromptAnswer::Ok); // convert the older files
    std::shared_ptr<Questionnaire> questionnaire = Questionnaire::New(prompts, ModelTest::testServices());
    QString path = que;
    ASSERT_TRUE(OpenQuestionnaire(prompts, *converting(prompts), questionnaire, path));
    // One message means the user was asked once, whether to convert; a second question or an error
    // message would fail here.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).title, "Survey Conversion");
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(describe(*questionnaire),
        QStringList({ "single 1: How old are you? [Under 30/30 or over]",
            "multiple Fruit: Which fruit do you like? [Apples/Pears]", "textarea Comments: Anything else?" }));
    // The HTML of the first stage stays beside the document, and the QML file is written.
    EXPECT_TRUE(QFileInfo(folder + QLatin1String("/survey.HTM")).isFile());
    // The text before the first heading is written as a question named ZZZZZZOK that only waits
    // for OK, which is why it is missing from the list above.
    const QStringList qml = fileLines(folder + QLatin1String("/survey.QML"));
    EXPECT_EQ(
        qml.mid(0, 4), QStringList({ "^TITLE \"\"", "^QUESTION ZZZZZZOK", "Welcome to our survey.", "^GET OK " }));
}

// Older documents as users typed them, converted and opened: the words of an essay paragraph are
// the question's text, "<" and "&" come through as typed in texts, choices and headings, and "go
// to" is a jump only where it ends a choice (or opens a go-to paragraph naming a question), never
// in a sentence. Each row: the document's paragraphs, the questionnaire's page elements, and the
// jumps of the QML file.
TEST_F(QueDocumentTest, OlderDocumentsConvertIntoTheQuestionnairesTheyShow)
{
    const QString essay = QString(60, u'_');
    struct Case {
        const char* name;
        QString document; // paragraphs ended by "\r"
        QStringList elements;
        QStringList jumps;
    };
    // Texts and choice labels are expected as HTML, with "&lt;" and "&amp;", while the section's
    // text is expected plain: "Sales & service".
    const QList<Case> cases = {
        { "the words of an essay paragraph are its text", "Q. Remarks\rAny remarks? " + essay + "\r",
            { "textarea Remarks: Any remarks?" }, {} },
        { "an essay paragraph after the question's text adds its words",
            "Q. More\rTell us more.\rIn your own words: " + essay + "\r",
            { "textarea More: Tell us more.\r\nIn your own words:" }, {} },
        { "\"<\" in a text and a choice", "Q. Age\rIs the child's age < 5?\rm Under <5 m 5 or over\r",
            { "single Age: Is the child's age &lt; 5? [Under &lt;5/5 or over]" }, {} },
        { "\"&\" in a section, a text and choices", "S. Sales & service\rQ. Brand\rAT&T or B&Q?\rm AT&T m B&Q\r",
            { "section: Sales & service", "single Brand: AT&amp;T or B&amp;Q? [AT&amp;T/B&amp;Q]" }, {} },
        { "\"go to\" in a choice's sentence is text", "Q. Church\rm I go to church m I skip to the end m Never\r",
            { "single Church: [I go to church/I skip to the end/Never]" }, {} },
        { "\"go to\" ending a choice is its jump",
            "Q. Shop\rm Yes [Go to 7] m No (skip to question Income)\rQ. Income\rm Low m High\r7. Thanks\rm Bye\r",
            { "single Shop: [Yes/No]", "single Income: [Low/High]", "single 7: Thanks [Bye]" },
            { "^GOTO QUESTION 7 ON 1", "^GOTO QUESTION Income ON 2" } },
        { "a jump after a choice that speaks of going is still the choice's jump",
            "Q. Trip\rm I go to work by bus [Go to 9] m Other\r", { "single Trip: [I go to work by bus/Other]" },
            { "^GOTO QUESTION 9 ON 1" } },
        { "a go-to paragraph naming a question is a jump; a sentence beginning with \"Go to\" is text",
            "Go to the back of the form when you are done.\rQ. First\rm Yes m No\rGo to question 3\r",
            { "text: Go to the back of the form when you are done.", "single First: [Yes/No]" },
            { "^GOTO QUESTION 3 \"\"" } },
    };
    int n = 0;
    for (const Case& c : cases) {
        // Adds the row's name to each failure of this pass, including those of the ASSERT lines,
        // which end the whole test and not just the row.
        SCOPED_TRACE(c.name);
        // Each row gets its own folder, so the HTM and QML files of one row are never found by the
        // next.
        const QString folder = TestEnv::freshDir(QStringLiteral("older%1").arg(++n));
        const QString que = folder + QLatin1String("/survey.que");
        {
            RichText tx;
            tx.setSelText(c.document);
            ASSERT_TRUE(tx_FileSave(tx, que));
        }
        ScriptedPrompter prompts;
        prompts.queueAnswer(PromptAnswer::Ok); // convert the older files
        std::shared_ptr<Questionnaire> questionnaire = Questionnaire::New(prompts, ModelTest::testServices());
        QString path = que;
        ASSERT_TRUE(OpenQuestionnaire(prompts, *converting(prompts), questionnaire, path));
        EXPECT_TRUE(prompts.texts().isEmpty()) << "no problem report";
        QStringList elements;
        for (const std::shared_ptr<IPageElement>& e : questionnaire->PageElements()->items()) {
            // Unlike `describe`, this lists sections and texts too, in page order, since several
            // rows are about which of the two or a question a paragraph becomes.
            if (auto section = std::dynamic_pointer_cast<SectionHeading>(e)) {
                elements << QLatin1String("section: ") + section->Body;
            } else if (auto block = std::dynamic_pointer_cast<TextBlock>(e)) {
                // Blocks without text are left out, so the expected lists do not have to name
                // them.
                if (!block->Body.isEmpty())
                    elements << QLatin1String("text: ") + block->Body;
            } else if (auto* question = dynamic_cast<IQuestion*>(e.get())) {
                QStringList choices;
                for (const std::shared_ptr<ChoiceResponse>& choice : question->Choices()->items())
                    choices << choice->Label;
                elements << question->XMLType() + u' ' + question->Heading() + QLatin1String(": ") + question->Body()
                        + (choices.isEmpty()
                                ? QString()
                                : QLatin1String(question->Body().isEmpty() ? "[" : " [") + choices.join(u'/') + u']');
            }
        }
        const QStringList qml = fileLines(folder + QLatin1String("/survey.QML"));
        // On failure the QML up to its fixed tail is printed. If the tail's first line is not
        // found, indexOf gives -1 and mid then returns the whole list.
        EXPECT_EQ(elements, c.elements) << qml.mid(0, qml.indexOf(QLatin1String("^HIDE-RESERVED-QUESTIONS")))
                                               .join(QLatin1String("\n"))
                                               .toStdString();
        // The elements above do not show jumps, so these are taken from the file. "ON 1" counts
        // the choice the jump follows: in the Shop row "Yes" is choice 1 and "No" is choice 2.
        QStringList jumps;
        for (const QString& line : qml)
            if (line.startsWith(QLatin1String("^GOTO")))
                jumps << line;
        EXPECT_EQ(jumps, c.jumps);
    }
}

TEST_F(QueDocumentTest, ADocumentOfTheEarlierEditorIsRefusedWithoutAQmlFile)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("old"));
    const QString que = folder + QLatin1String("/old.que");
    // The second part needs its explicit length because its second byte is zero; without it the
    // array would end after the first byte.
    TestEnv::writeBytes(que, QByteArray("VELMORA TX5 FILE FORMAT") + QByteArray("\x03\x00\x17\xff binary", 12));
    ScriptedPrompter prompts;
    // The converter is called directly and not through OpenQuestionnaire, so nobody is asked
    // whether to convert and the one message expected below is the refusal itself.
    EXPECT_FALSE(QSTYLE_CnvQUEToQML(prompts, que, folder + QLatin1String("/old.QML")));
    EXPECT_FALSE(QFileInfo(folder + QLatin1String("/old.QML")).exists());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().at(0).text.contains(QLatin1String("earlier")))
        << prompts.messages().at(0).text.toStdString();
}

TEST(QmlConversion, TheOlderDialectWritesOneParagraphALine)
{
    RichText tx;
    // "\v" is a line break inside a paragraph and must become <BR> without starting a new line of
    // HTML. The arrow U+2192 is written by its decimal number, 8594.
    tx.setSelText(QStringLiteral("Q. 1\rm Yes m No\rPrice\tm\rt <> & \"x\" \u2192\vnext"));
    tx.select(0, 4);
    tx.setFontBold(true);
    // Positions count the end of a paragraph as one character: "Q. 1" takes 0 to 3, its end 4, so
    // 5 to 7 is "m Y". The colour thus changes in the middle of a word and has to split the line
    // into two FONT tags.
    tx.select(5, 3);
    tx.setTextColor(RichText_ColorValue(QColor(255, 0, 0)));
    const QStringList html = tx_OlderDialectHtml(tx).toStringList();
    // Three head lines and one line for each of the four paragraphs; the closing tags share the
    // last one.
    ASSERT_EQ(html.size(), 7);
    EXPECT_EQ(html.mid(0, 3), QStringList({ "<HTML>", "<HEAD><TITLE></TITLE></HEAD>", "<BODY BGCOLOR=#FFFFFF>" }));
    EXPECT_EQ(html.at(3), "<FONT SIZE=4 COLOR=#000000><B>Q. 1</B></FONT><P>");
    EXPECT_EQ(html.at(4), "<FONT SIZE=4 COLOR=#FF0000>m Y</FONT><FONT SIZE=4 COLOR=#000000>es m No</FONT><P>");
    EXPECT_EQ(html.at(5), "<FONT SIZE=4 COLOR=#000000>Price&#9;m</FONT><P>");
    EXPECT_EQ(html.at(6),
        "<FONT SIZE=4 COLOR=#000000>t &lt;&gt; &amp; &quot;x&quot; &#8594;<BR>next</FONT><P></BODY></HTML>");
}
