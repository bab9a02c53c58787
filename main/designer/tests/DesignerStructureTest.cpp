// The designer's structure operations and the parts inserted from lists and dialogs: page breaks
// added and removed, numeric headings renumbered (each question keeping its own settings through
// the next parse), scales from the scale list, the page-break dialog's choices, table questions
// with their prompts, and a quick style applied by its name.
#include "designer/tests/DesignerTestSupport.h"

#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/gui/CommandBarTool.h"
#include "model/PageBreak.h"
#include "model/QuestionProperties.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "richtext/QuickStyles.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace DesignerTest;

namespace {

class DesignerStructure : public DesignerFixture {
protected:
    void TearDown() override
    {
        // scaleList() may have put a folder where the file belongs, so each path is removed
        // according to what it is. rmdir() takes only an empty folder.
        for (const QString& path : mCreated) {
            if (QFileInfo(path).isDir())
                QDir().rmdir(path);
            else
                QFile::remove(path);
        }
        DesignerFixture::TearDown();
    }

    // The questionnaire from words: a heading is a choose-many question with two choices, "|" a
    // page break; the designer shows it.
    QuestionnaireDesigner* show(const QString& layoutWords)
    {
        // Elements are appended to the fixture's current questionnaire, so a test that calls this
        // in a loop must first replace mDoc, or the questions of earlier cases remain.
        for (const QString& word : layoutWords.split(u' ', Qt::SkipEmptyParts)) {
            if (word == QLatin1String("|")) {
                doc().AddPageBreak();
            } else {
                auto q = chooseMany({ QStringLiteral("Red"), QStringLiteral("Blue") });
                q->setHeading(word);
                // The body repeats the first heading and is not touched by renumbering, so a
                // question can still be recognised afterwards: the one that was "5" keeps
                // "Question 5" under heading "2".
                q->setBody(QStringLiteral("Question ") + word);
                doc().AddQuestion(q);
            }
        }
        QuestionnaireDesigner* w = newDesigner();
        w->Af_Open(mDoc, false);
        // Opening the designer leaves its own traces. They are cleared so that tests see only what
        // their operation adds.
        pane.clear();
        parses = 0;
        return w;
    }

    // The designer's questionnaire in the same words.
    static QString layout(QuestionnaireDesigner& w)
    {
        QStringList words;
        // Goes by the type of each element, in page order; an element that is neither a question
        // nor a page break is left out of the words.
        for (const auto& entry : *w.questionnaire()->PageElements()) {
            if (auto* q = dynamic_cast<IQuestion*>(entry.item.get()))
                words << q->Heading();
            else if (dynamic_cast<PageBreak*>(entry.item.get()))
                words << QStringLiteral("|");
        }
        return words.join(u' ');
    }

    // A tool of the menu, clicked.
    static void click(QuestionnaireDesigner& w, const char* name, const char* category)
    {
        // No real menu is needed: a tool with the right name and category, handed to
        // CommandHandler(), takes the same way as a click.
        CommandBarToolDef def;
        def.name = QLatin1String(name);
        def.category = QLatin1String(category);
        CommandBarTool tool(def, false, nullptr);
        w.CommandHandler(tool);
    }

    // The scale list of the test's own reserved folder, or a folder in its place (unreadable).
    void scaleList(const QByteArray& bytes, bool readable = true)
    {
        QDir().mkpath(appData().ReservedDir);
        const QString path = QDir(appData().ReservedDir).filePath(QStringLiteral("SCALELST.TXT"));
        // Checked before the path is noted in mCreated, so a list that was already there fails the
        // test and is not deleted by TearDown(). The ASSERT macros leave only this function, not
        // the calling test.
        ASSERT_FALSE(QFileInfo::exists(path));
        // Noted before anything is created, so the cleanup also happens when a later step here
        // fails.
        mCreated << path;
        // A folder of the same name cannot be opened as a file, which gives a read failure without
        // depending on file permissions.
        if (!readable) {
            ASSERT_TRUE(QDir().mkpath(path));
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The paragraphs of the Normal view.
    static QStringList paragraphs(QuestionnaireDesigner& w) { return w.TXNormal().Text().split(u'\n'); }

private:
    QStringList mCreated;
};

// --- Breaks and renumbering --------------------------------------------------------------------

TEST_F(DesignerStructure, EachStructureOperationRebuildsTheTextFromTheQuestionnaire)
{
    // clang-format off
    const struct Case {
        const char* name;
        const char* before;
        std::function<void(QuestionnaireDesigner&)> run;
        // Expected layout in the words of show(). "1 5 2a 9" becomes "1 2 2a 3": only purely
        // numeric headings are counted, and "2a" neither changes nor uses up a number. Breaks
        // stand between questions, with none after the last and none doubled where one already
        // stands.
        const char* after;
    } cases[] = {
        { "renumbered", "1 5 2a 9", [](QuestionnaireDesigner& w) { w.QD_RenumberQuestions(); }, "1 2 2a 3" },
        { "breaks before questions", "1 2 3", [](QuestionnaireDesigner& w) { w.QD_AddBreaks(3); }, "1 | 2 | 3" },
        { "questions already separated", "1 | 2 | 3", [](QuestionnaireDesigner& w) { w.QD_AddBreaks(3); }, "1 | 2 | 3" },
        { "destinations without skip logic", "1 2 3", [](QuestionnaireDesigner& w) { w.QD_AddBreaks(2); }, "1 2 3" },
        { "an unknown kind", "1 2", [](QuestionnaireDesigner& w) { w.QD_AddBreaks(7); }, "1 2" },
        { "breaks removed", "1 | 2 | 3", [](QuestionnaireDesigner& w) { w.QD_RemoveBreaks(); }, "1 2 3" },
        { "no breaks to remove", "1 2", [](QuestionnaireDesigner& w) { w.QD_RemoveBreaks(); }, "1 2" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh questionnaire for each case, because show() adds to the one that is there.
        mDoc = std::make_shared<Questionnaire>(questionnaireServices());
        QuestionnaireDesigner* w = show(QLatin1String(c.before));
        // The text shows the questionnaire as rendered at the start; the caret is away from 0.
        w->TXNormal().setSelStart(w->TXNormal().TextLength());
        // Queued in every case, so that an operation that asks first finds its answer; renumbering
        // does.
        prompts().queueAnswer(PromptAnswer::Yes);
        c.run(*w);
        EXPECT_EQ(layout(*w), QLatin1String(c.after));
        // Expected even where the layout stays the same, as with an unknown kind of break: the
        // operation still rebuilds the text and marks the questionnaire.
        EXPECT_TRUE(w->questionnaire()->IsDirty);
        EXPECT_FALSE(w->textChanged());
        EXPECT_EQ(pane, (QStringList { "Connect" }));
        // The rebuild puts the caret at the start. It was moved to the end beforehand, so zero
        // cannot be a leftover.
        EXPECT_EQ(w->TXNormal().SelStart(), 0);
        // The text is the questionnaire's: a parse of it gives the same structure.
        w->TXNormal().setSelStart(w->TXNormal().TextLength());
        // A line break at the end edits the text without adding an element, so the parse reads
        // changed text and must still arrive at the same layout.
        w->TXNormal().setSelText(QStringLiteral("\r\n"));
        w->QD_Parse();
        EXPECT_EQ(layout(*w), QLatin1String(c.after));
    }
}

TEST_F(DesignerStructure, RenumberedQuestionsKeepTheirOwnSettingsThroughTheNextParse)
{
    QuestionnaireDesigner* w = show(QStringLiteral("1 5 2a 9"));
    // Each question has a combination of its own, so settings that end up on the wrong question
    // show. "1" keeps plain values and must not pick up its neighbour's.
    const struct {
        const char* heading;
        bool required;
        const char* validation;
    } settings[] = { { "1", false, "" }, { "5", true, "Choose At Least 1" }, { "2a", false, "Choose At Most 1" },
        { "9", true, "Choose Exactly 2" } };
    for (const auto& s : settings) {
        const auto q = w->questionnaire()->GetQuestion(QLatin1String(s.heading));
        ASSERT_TRUE(q);
        q->Properties()->setRequiredFlag(s.required);
        q->Properties()->Validation = QLatin1String(s.validation);
    }
    prompts().queueAnswer(PromptAnswer::Yes);
    w->QD_RenumberQuestions();
    ASSERT_EQ(prompts().messages().size(), 1);
    const PromptMessage& asked = prompts().messages().constFirst();
    EXPECT_EQ(asked.title, "Renumber Questions");
    EXPECT_EQ(asked.text,
        "This will renumber all numeric question headings in the survey.\r\nPlease note there is no undo for this "
        "operation.\r\n\r\nDo you want to continue?");
    EXPECT_EQ(asked.buttons, PromptButtons::YesNo);
    EXPECT_EQ(asked.icon, PromptIcon::Information);

    // The user types; the next parse makes a new questionnaire from the renumbered text.
    const Questionnaire* before = w->questionnaire();
    w->TXNormal().setSelStart(w->TXNormal().TextLength());
    w->TXNormal().setSelText(QStringLiteral("\r\n"));
    w->QD_Parse();
    ASSERT_NE(w->questionnaire(), before);
    EXPECT_EQ(layout(*w), "1 2 2a 3");
    // "was" is the heading before renumbering, still readable in the body. The question now called
    // "2" must have the settings given to "5", and "3" those given to "9", not those of whatever
    // bore the number before.
    const struct {
        const char* heading;
        const char* was;
        bool required;
        const char* validation;
    } expected[] = { { "1", "1", false, "" }, { "2", "5", true, "Choose At Least 1" },
        { "2a", "2a", false, "Choose At Most 1" }, { "3", "9", true, "Choose Exactly 2" } };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.heading);
        const auto q = w->questionnaire()->GetQuestion(QLatin1String(e.heading));
        ASSERT_TRUE(q);
        EXPECT_EQ(q->Body(), QStringLiteral("Question ") + QLatin1String(e.was));
        EXPECT_EQ(q->Properties()->Required(), e.required);
        EXPECT_EQ(q->Properties()->Validation, QLatin1String(e.validation));
    }
}

// The question comes before any other work. With No, the line break typed here stays in the text
// as an unparsed change, the parse count stays at zero and the questionnaire remains clean.
TEST_F(DesignerStructure, NoToRenumberingChangesNothingNotEvenAParse)
{
    QuestionnaireDesigner* w = show(QStringLiteral("1 5"));
    w->TXNormal().setSelStart(w->TXNormal().TextLength());
    w->TXNormal().setSelText(QStringLiteral("\r\n"));
    const QString text = w->TXNormal().Text();
    prompts().queueAnswer(PromptAnswer::No);
    w->QD_RenumberQuestions();
    EXPECT_EQ(parses, 0);
    EXPECT_EQ(w->TXNormal().Text(), text);
    EXPECT_TRUE(w->textChanged());
    EXPECT_EQ(layout(*w), "1 5");
    EXPECT_FALSE(w->questionnaire()->IsDirty);
}

// A text the parser cannot read stays the user's: the questionnaire behind it is older.
TEST_F(DesignerStructure, ATextThatDoesNotParseIsNeverReplaced)
{
    QuestionnaireDesigner* w = show(QStringLiteral("1 | 5"));
    w->TXNormal().setSelStart(w->TXNormal().TextLength());
    w->TXNormal().setSelText(QStringLiteral("typed since"));
    const QString text = w->TXNormal().Text();
    // Replaces the fixture's parser by one that counts its calls and returns an empty result,
    // which the designer takes as a text it could not read.
    services().parse = [this](RichText&, Questionnaire*) {
        ++parses;
        return DesignerParse {};
    };
    const std::function<void(QuestionnaireDesigner&)> operations[]
        = { [](QuestionnaireDesigner& d) { d.QD_RemoveBreaks(); }, [](QuestionnaireDesigner& d) { d.QD_AddBreaks(3); },
              [](QuestionnaireDesigner& d) { d.QD_RenumberQuestions(); } };
    for (const auto& operation : operations) {
        prompts().queueAnswer(PromptAnswer::Yes);
        operation(*w);
        EXPECT_EQ(w->TXNormal().Text(), text);
        EXPECT_TRUE(w->textChanged());
    }
    // Each of the three operations parses the pending text first and stops when that fails. As the
    // text stays marked as changed, the next operation has to try again, which gives one parse
    // apiece.
    EXPECT_EQ(parses, 3);
    EXPECT_EQ(layout(*w), "1 | 5");
}

TEST_F(DesignerStructure, TheProgramRunsTheQuestionnaireMenusOperations)
{
    // The program's own functions take the place of the fixture's, so a click runs the whole way
    // from the command handler through the service to the designer. "3 | 7" is renumbered to "1 |
    // 2" and then loses its break.
    services().renumberQuestions = Designer_OwnServices(prompts()).renumberQuestions;
    services().removeBreaks = Designer_OwnServices(prompts()).removeBreaks;
    QuestionnaireDesigner* w = show(QStringLiteral("3 | 7"));
    prompts().queueAnswer(PromptAnswer::Yes);
    click(*w, "miQRenumberQuestions", "Questionnaire");
    click(*w, "miQRemoveBreaks", "Questionnaire");
    EXPECT_EQ(layout(*w), "1 2");
}

// --- Scales --------------------------------------------------------------------------------------

TEST_F(DesignerStructure, AScaleBecomesChooseOneLinesItemByItem)
{
    // clang-format off
    const struct Case {
        const char* name;
        // One-based position in the list shown to the user; 0 means cancelled.
        int choice;
        QStringList items;
    } cases[] = {
        { "five items", 1, { "Never", "Rarely", "Sometimes", "Often", "Always" } },
        { "no comma", 2, { "Agree" } },
        { "blanks and an empty item kept", 3, { "Good", " Fair", "", "Poor " } },
        { "a character of the code page", 4, { "Tr\u00e8s bien", "Bien" } },
        { "cancelled", 0, {} },
    };
    // clang-format on
    scaleList("Never,Rarely,Sometimes,Often,Always\r\n\r\nAgree\r\nGood, Fair,,Poor \r\nTr\xe8s bien,Bien\r\n");
    // What stands before each item: prefix, symbol, tab and suffix of the style. It is built from
    // the style table, so the test follows a change of symbol.
    const QuickStyle& chooseOne = QuickStyles()[QuickStyleNo::ChooseOne];
    const QString marks = chooseOne.Prefix + chooseOne.Symbol + u'\t' + chooseOne.Suffix;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty text, so every paragraph found later comes from the
        // inserted scale.
        QuestionnaireDesigner* w = newDesigner();
        ASSERT_TRUE(w->Af_OpenFile(QString()));
        prompts().clear();
        prompts().queueChoice(c.choice);
        click(*w, "miILibraryScale", "Insert");
        ASSERT_EQ(prompts().lists().size(), 1);
        const PromptList& list = prompts().lists().constFirst();
        EXPECT_EQ(list.title, "Insert Scale");
        EXPECT_EQ(list.picture, 6);
        // The blank line in the file is not offered, which makes "Agree" the second choice. Blanks
        // inside a line are kept, and the single byte E8 has been read as one accented letter, so
        // the file is not taken as UTF-8.
        EXPECT_EQ(list.choices,
            (QStringList {
                "Never,Rarely,Sometimes,Often,Always", "Agree", "Good, Fair,,Poor ", "Tr\u00e8s bien,Bien" }));
        QStringList lines = paragraphs(*w);
        // Each inserted item ends its own line, so splitting leaves one empty entry at the end.
        // After a cancel the empty text splits into just that entry, and no lines remain to
        // compare.
        ASSERT_EQ(lines.takeLast(), QString());
        ASSERT_EQ(lines.size(), c.items.size());
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines.at(i), marks + c.items.at(i));
            // The style is recognised from the text of the line alone, which must also work for
            // the empty item of the third scale.
            EXPECT_EQ(QStyleEx_GetTextStyle(lines.at(i)), QuickStyleNo::ChooseOne);
        }
        EXPECT_TRUE(w->textChanged());
    }
}

// A choice is waiting, but the list must not even be offered: reading fails first, and the text
// stays empty.
TEST_F(DesignerStructure, AScaleListThatCannotBeReadInsertsNothing)
{
    scaleList({}, false);
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    prompts().queueChoice(1);
    click(*w, "miILibraryScale", "Insert");
    EXPECT_TRUE(prompts().lists().isEmpty());
    EXPECT_EQ(w->TXNormal().Text(), QString());
}

// The shipped list: scales of two or more items, none with blanks around an item.
TEST_F(DesignerStructure, TheShippedScaleListHoldsCleanScales)
{
    QFile shipped(QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Reserved/SCALELST.TXT")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Splitting at the line feed alone leaves the carriage return on each line, so the loop can
    // check that the file keeps its line ends.
    const QList<QByteArray> lines = shipped.readAll().split('\n');
    int scales = 0;
    for (const QByteArray& line : lines) {
        // Passes over the empty piece after the last line feed. A blank line inside the file would
        // still hold its carriage return and fail below for having fewer than two items.
        if (line.isEmpty())
            continue;
        ASSERT_TRUE(line.endsWith('\r'));
        ++scales;
        const QList<QByteArray> items = line.chopped(1).split(',');
        EXPECT_GE(items.size(), 2) << line.constData();
        for (const QByteArray& item : items)
            EXPECT_TRUE(!item.isEmpty() && item.trimmed() == item) << line.constData();
    }
    // Guards against a file that is empty or nearly so, which would pass the loop without any
    // check.
    EXPECT_GE(scales, 5);
}

// --- Page breaks through the dialog ----------------------------------------------------------------

TEST_F(DesignerStructure, ThePageBreakDialogsChoiceIsCarriedOut)
{
    // clang-format off
    const struct Case {
        const char* name;
        // The dialog's answer: 0 is cancel, 1 puts a break into the text at the caret, 2 and 3
        // work on the questionnaire. With 2 there is no skip logic and so no destination; the
        // layout stays, yet the text is rebuilt.
        int kind;
        const char* after;
        bool rebuilt;
    } cases[] = {
        { "cancelled", 0, "1 2 3", false },
        { "at the caret", 1, "1 2 | 3", false },
        { "before each destination", 2, "1 2 3", true },
        { "after each question", 3, "1 | 2 | 3", true },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mDoc = std::make_shared<Questionnaire>(questionnaireServices());
        QuestionnaireDesigner* w = show(QStringLiteral("1 2 3"));
        int asked = 0;
        // Stands in for the dialog and returns the kind at once. The count shows that one click
        // asks exactly once.
        services().pageBreakDialog = [&](QuestionnaireDesigner& d) {
            EXPECT_EQ(&d, w);
            ++asked;
            return c.kind;
        };
        // The caret at the start of question 3's heading.
        const int third = w->TXNormal().Text().indexOf(QStringLiteral("3."));
        // indexOf() gives -1 if the heading is not shown as "3."; the test then stops instead of
        // setting the caret to a false place.
        ASSERT_GT(third, 0);
        w->TXNormal().setSelStart(third);
        const QString text = w->TXNormal().Text();
        click(*w, "miIPageBreak", "Insert");
        EXPECT_EQ(asked, 1);
        // "Connect" appears in the pane when the text is rebuilt from the questionnaire. A break
        // at the caret goes the other way, from the text to the questionnaire, and so leaves no
        // such entry.
        EXPECT_EQ(pane.contains("Connect"), c.rebuilt);
        if (c.kind == 0) {
            EXPECT_EQ(w->TXNormal().Text(), text);
        }
        // Needed for the break at the caret, which exists only in the text until a parse carries
        // it into the questionnaire.
        w->QD_Parse();
        EXPECT_EQ(layout(*w), QLatin1String(c.after));
    }
}

// --- Table questions -------------------------------------------------------------------------------

struct Placeholder {
    // Row and column count from 1, as the table calls do.
    int row;
    int column;
    QString prompt;
    bool operator==(const Placeholder&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages, so it must stay in the
// namespace of Placeholder.
void PrintTo(const Placeholder& p, std::ostream* os)
{
    *os << p.row << "," << p.column << " " << p.prompt.toStdString();
}

// The placeholders of the table in cell order, each checked for its look and switches.
std::vector<Placeholder> placeholders(RichText& tx, int table)
{
    std::vector<Placeholder> found;
    // The outer loop runs over the fields, so the result follows the order of Fields(), and
    // comparing it with the expected list relies on that being cell order. A field that starts no
    // cell of the table is left out.
    for (int id : tx.fields().Fields()) {
        const int start = tx.fields().FieldStart(id);
        for (int row = 1; row <= tx.tables().TableRows(table); ++row) {
            for (int column = 1; column <= tx.tables().TableColumns(table); ++column) {
                // CellStart() counts characters from 1 and FieldStart() from 0, hence the
                // subtraction.
                if (tx.tables().CellStart(table, row, column) - 1 != start)
                    continue;
                found.push_back({ row, column, tx.fields().FieldText(id) });
                EXPECT_EQ(tx.fields().FieldTag(id), "Place Holder");
                EXPECT_FALSE(tx.fields().FieldEditable(id));
                EXPECT_TRUE(tx.fields().FieldDeletable(id));
                // Read from the document: the caret entering a placeholder would remove it.
                QTextCursor cursor(tx.document());
                // A QTextCursor reports the format of the character before it, so it must stand
                // one past the start to read the colour of the field's first character.
                cursor.setPosition(start + 1);
                EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(150, 150, 150));
            }
        }
    }
    return found;
}

TEST_F(DesignerStructure, ATableQuestionIsLaidOutWithItsPrompts)
{
    // clang-format off
    const struct Case {
        const char* name;
        // Number of choice columns; the table has one more, for the topics.
        int sides;
        bool categories;
        bool headings;
        std::vector<Placeholder> expected;
    } cases[] = {
        { "two sides, headings and categories", 2, true, true, {
            { 1, 2, "Insert Heading" }, { 1, 3, "Insert Heading" },
            { 2, 2, "Insert Category" }, { 2, 3, "Insert Category" },
            { 3, 1, "Insert Topics" }, { 3, 2, "Insert Choices" }, { 3, 3, "Insert Choices" } } },
        { "one side alone", 1, false, false, { { 1, 1, "Insert Topics" }, { 1, 2, "Insert Choices" } } },
        { "headings without categories", 1, false, true, {
            { 1, 2, "Insert Heading" }, { 2, 1, "Insert Topics" }, { 2, 2, "Insert Choices" } } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionnaireDesigner* w = newDesigner();
        ASSERT_TRUE(w->Af_OpenFile(QString()));
        // The layout dialog answers through its reference parameters; returning true means OK and
        // false means Cancel.
        services().tableQuestionLayout = [&](QuestionnaireDesigner&, int& sides, bool& categories, bool& headings) {
            sides = c.sides;
            categories = c.categories;
            headings = c.headings;
            return true;
        };
        click(*w, "miITableQuestion", "Insert");
        RichText& tx = w->TXNormal();
        int table = 0;
        {
            // The caret entering a placeholder would remove it.
            const RichTextBracket quiet(tx);
            tx.setSelStart(1);
            table = tx.tables().TableAtCaret();
        }
        ASSERT_NE(table, 0);
        // The rows follow from the options: one for topics and choices, one more for headings, one
        // more for categories. Only the case with both has seven placeholders (2 headings, 2
        // categories, 1 topic and 2 choices), so that count stands for three rows.
        EXPECT_EQ(tx.tables().TableRows(table), int(c.expected.size() == 7 ? 3 : c.headings ? 2 : 1));
        EXPECT_EQ(tx.tables().TableColumns(table), c.sides + 1);
        EXPECT_EQ(placeholders(tx, table), c.expected);
        EXPECT_TRUE(w->textChanged());
        // Checks nothing: it saves a picture of the table when the environment variable names a
        // folder, and is skipped otherwise.
        if (c.sides == 2 && qEnvironmentVariableIsSet("QUORVEX_SCREENSHOT_DIR")) {
            w->show();
            w->views().TabView()->setCurrentIndex(DesignerViewSet::NormalView);
            QCoreApplication::processEvents();
            w->grab().save(QDir(qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR")).filePath("table-question.png"));
        }
    }
}

TEST_F(DesignerStructure, ATableQuestionRightAfterATableStartsOnANewLine)
{
    QuestionnaireDesigner* w = newDesigner();
    ASSERT_TRUE(w->Af_OpenFile(QString()));
    int asked = 0;
    services().tableQuestionLayout = [&](QuestionnaireDesigner&, int& sides, bool& categories, bool& headings) {
        sides = 1;
        categories = false;
        headings = false;
        return ++asked != 2; // the second time Cancel
    };
    RichText& tx = w->TXNormal();
    tx.setSelText(QStringLiteral("Rate these."));
    click(*w, "miITableQuestion", "Insert");
    // Taken after the first table as the state that the cancelled second click must leave
    // untouched.
    const QString withOne = tx.Text();
    // Cancel changes nothing.
    tx.setSelStart(tx.TextLength());
    click(*w, "miITableQuestion", "Insert");
    EXPECT_EQ(tx.Text(), withOne);
    // The caret right after the table.
    tx.setSelStart(tx.TextLength());
    click(*w, "miITableQuestion", "Insert");
    QList<QTextTable*> tables;
    // Stays in force to the end of the test, because the walk below takes the caret through every
    // placeholder and the last check counts them.
    const RichTextBracket quiet(tx);
    // Tries each position and notes a table when it is first met, so the list holds each table
    // once, in text order. Outside a table the lookup gives null.
    for (int position = 0; position < tx.TextLength(); ++position) {
        tx.setSelStart(position);
        if (QTextTable* t = tx.tables().table(tx.tables().TableAtCaret()); t && !tables.contains(t))
            tables << t;
    }
    // Both must exist before they are indexed. Entry 0 is the earlier one, so the gap can be
    // measured: if its lastPosition() is 20, the text goes on at 21, and the second table's
    // firstPosition() must be at least 23 to leave room for a line between them.
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables.at(0)->rows(), 1);
    EXPECT_EQ(tables.at(1)->rows(), 1);
    // A line outside both tables stands between them.
    EXPECT_GT(tables.at(1)->firstPosition() - 1, tables.at(0)->lastPosition() + 1);
    // Two tables of one row, each with a topics and a choices placeholder. The count also shows
    // that neither the second insertion nor the walk removed any.
    EXPECT_EQ(int(tx.fields().Fields().size()), 4);
}

// --- Styles by name --------------------------------------------------------------------------------

TEST_F(DesignerStructure, AStyleIsAppliedByItsName)
{
    // The order offered to the user, to which the choices below refer, counting from 1. "Fill In
    // The Blank" stands at 9 and 10; since the style is looked up by name, both lead to the first
    // style so called.
    const QStringList names { "Section Heading", "Question Heading", "Question Text", "Choice Group", "Choose One",
        "Choose One & Specify", "Choose Many", "Choose Many & Specify", "Fill In The Blank", "Fill In The Blank",
        "Comment" };
    // clang-format off
    const struct Case {
        int choice;
        int style;
    } cases[] = {
        { 9, QuickStyleNo::FillInLabelFirst },
        { 10, QuickStyleNo::FillInLabelFirst }, // the second entry of the name applies the first style
        { 5, QuickStyleNo::ChooseOne },
        { 11, QuickStyleNo::Comment },
        { 0, QuickStyleNo::QuestionText }, // cancelled
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        QuestionnaireDesigner* w = newDesigner();
        ASSERT_TRUE(w->Af_OpenFile(QString()));
        RichText& tx = w->TXNormal();
        tx.setSelText(QStringLiteral("Your name"));
        // The caret stands inside the words with nothing selected, so the style must reach the
        // whole paragraph.
        tx.setSelStart(2);
        prompts().clear();
        prompts().queueChoice(c.choice);
        click(*w, "miOStyle", "Format");
        ASSERT_EQ(prompts().lists().size(), 1);
        EXPECT_EQ(prompts().lists().constFirst().choices, names);
        EXPECT_EQ(prompts().lists().constFirst().title, "Format Style");
        EXPECT_EQ(prompts().lists().constFirst().picture, 22);
        // Read back from the paragraph's text. Words without any marks count as question text,
        // which is why the cancelled case expects that style.
        EXPECT_EQ(QStyleEx_GetTextStyle(paragraphs(*w).constFirst()), c.style) << tx.Text().toStdString();
    }
}

} // namespace
