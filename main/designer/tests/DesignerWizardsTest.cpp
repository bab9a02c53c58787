// The survey and question wizards: wizard output and answers built into questions (through a fake
// wizard engine), written at the Normal view's caret and parsed back; the shipped wizard scripts,
// run through the engine's own reader and in the wizard window, giving what the designer reads;
// and the spelling checker's typing errors in the Normal view.
#include "designer/tests/DesignerTestSupport.h"

#include "designer/DesignerWizards.h"
#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "mainwindow/tests/MainWindowTestSupport.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "richtextui/SpellingDialogs.h"
#include "wizard/WizardQuestion.h"
#include "wizard/WizardRun.h"
#include "wizard/WizardScript.h"
#include "wizard/WizardWindowServices.h"
#include "wizard/frmWizard.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <QMap>

using namespace DesignerTest;

namespace {

const QString kNothingToInsert
    = QStringLiteral("Because of how you answered the wizard's questions, there is nothing to insert.");

// Ends the last line with a line break too, as join() puts breaks just between the lines.
QString crlf(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The model's collections count from 1, so this loop and the ones in the helpers below run from 1
// to Count(). An empty collection gives an empty list.
QStringList labels(ChoiceCollection& choices)
{
    QStringList out;
    for (int n = 1; n <= choices.Count(); ++n)
        out << choices.Item(n)->Label;
    return out;
}

// Collects the number stored in each choice, not its place in the loop, so a test can see whether
// the choices were numbered in order.
QStringList indexes(ChoiceCollection& choices)
{
    QStringList out;
    for (int n = 1; n <= choices.Count(); ++n)
        out << QString::number(choices.Item(n)->Index);
    return out;
}

QStringList fieldLabels(QFillIn& question)
{
    QStringList out;
    for (int n = 1; n <= question.FieldCount(); ++n)
        out << question.Field(n)->Label;
    return out;
}

// The topics are held in a general value type, hence toString(); the result can be compared with a
// list of strings in one step.
QStringList topicTexts(QMatrix& matrix)
{
    QStringList out;
    const auto& topics = *matrix.TopicList()->Topics();
    for (int n = 1; n <= topics.Count(); ++n)
        out << topics.Item(n).toString();
    return out;
}

// Runs the program's own survey and question wizard services against an engine that the test
// chooses. surveyEngine() fakes one that writes an output file, questionEngine() one that answers
// by name; call the fitting one before the service.
class DesignerWizards : public DesignerFixture {
protected:
    void SetUp() override
    {
        // Must come first, as the lines below replace entries in the services that the base
        // fixture holds.
        DesignerFixture::SetUp();
        services().surveyWizard = Designer_OwnServices(prompts()).surveyWizard;
        services().questionWizard = Designer_OwnServices(prompts()).questionWizard;
        // Several tests expect the diagnostics to be empty at their end, so whatever the set-up
        // reported is dropped here.
        TestEnv::clearDiagnostics();
    }

    // A designer on an empty questionnaire whose Normal view holds the text, the caret at `caret`.
    QuestionnaireDesigner* designerWith(const QString& text, int caret)
    {
        QuestionnaireDesigner* w = newDesigner();
        EXPECT_TRUE(w->Af_OpenFile(QString()));
        {
            // Text and caret are set while the bracket is held, and the inner block ends it before
            // the designer is handed out. Tests that insert nothing expect textChanged() to be
            // false afterwards, so this set-up must not count as a change.
            const RichTextBracket quiet(w->TXNormal());
            w->TXNormal().setText(text);
            w->TXNormal().setSelStart(caret);
        }
        // Parses that happened while opening do not count; a test that expects one parse means the
        // one after its insertion.
        parses = 0;
        return w;
    }

    // The survey wizard's engine finishes with the output (none: not finished); what it was asked
    // is recorded.
    void surveyEngine(const std::optional<QString>& output)
    {
        // The output is captured by value because the function runs later, when surveyEngine() has
        // returned and its parameter is gone.
        services().wizardShow = [this, output](const QString& script, const QString& file) {
            scripts << QFileInfo(script).fileName();
            outputFile = file;
            // An empty text still counts as a finished wizard: the file is written and true
            // returned. Without a value no file is written and the result is false, as after
            // Cancel.
            if (output) {
                EXPECT_EQ(Wizard_WriteText(file, *output), 0);
            }
            return output.has_value();
        };
    }

    // The question wizard's engine finishes with the answers.
    void questionEngine(const QMap<QString, QString>& answers)
    {
        services().wizardShow = [this](const QString& script, const QString& file) {
            scripts << QFileInfo(script).fileName();
            // The question wizard asks for no output file. Its result is fetched afterwards, name
            // by name, through wizardAnswer.
            EXPECT_TRUE(file.isEmpty());
            return true;
        };
        // A name missing from the map gives an empty string, so a test lists just the answers that
        // matter to it.
        services().wizardAnswer = [answers](const QString& name) { return answers.value(name); };
    }

    // A wizard script as the program ships it.
    static QString reservedScript(const char* name)
    {
        return readAll(
            QDir::cleanPath(QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Reserved/") + QLatin1String(name)));
    }

    // File names of the scripts the engine was asked to run, without their folders, in the order
    // of the calls.
    QStringList scripts;
    // The full path the survey wizard handed to the engine, kept so that a test can check that the
    // file is gone afterwards.
    QString outputFile;
};

// --- Survey wizard output -------------------------------------------------------------------------

TEST_F(DesignerWizards, TwoQuestionsOfTheOutputAreInsertedAtTheCaretInFileOrderAndParsedBack)
{
    // "Before" has six letters, so position 7 lies behind it and the questions must land between
    // the two words.
    QuestionnaireDesigner* w = designerWith(QStringLiteral("Before\r\nAfter"), 7);
    // In the output Q gives the heading, E the question's text, C a choice and T a topic. The A
    // line names the answer type and completes the question; the blank line between the two
    // questions is passed over.
    surveyEngine(crlf({ "Q:Colour", "E:Which colour do you like?", "C:Red", "C:Blue", "A:CHOOSEONE", "", "Q:Weight",
        "E:How heavy are you?", "T:Kilograms", "A:FILLNUMBER" }));

    services().surveyWizard(*w);

    EXPECT_EQ(scripts, QStringList { QStringLiteral("autosurv.wzu") });
    EXPECT_TRUE(outputFile.endsWith(QLatin1String(".tmp")));
    EXPECT_FALSE(QFileInfo::exists(outputFile)) << "the output file is removed";
    const QString text = w->TXNormal().Text();
    const qsizetype colour = text.indexOf(QLatin1String("Q. Colour"));
    const qsizetype weight = text.indexOf(QLatin1String("Q. Weight"));
    EXPECT_TRUE(text.startsWith(QLatin1String("Before"))) << text.toStdString();
    EXPECT_GT(colour, 0);
    // The positions rise from Before over Colour and Weight to After. Inserting the second
    // question at the old caret position would turn the first two round.
    EXPECT_GT(weight, colour);
    EXPECT_GT(text.indexOf(QLatin1String("After")), weight);
    EXPECT_FALSE(w->textChanged()) << "parsed";
    EXPECT_EQ(parses, 1);
    QuestionList& questions = *w->questionnaire()->Questions();
    ASSERT_EQ(questions.Count(), 2);
    auto* first = dynamic_cast<QChooseOne*>(questions.Item(1).get());
    auto* second = dynamic_cast<QFillIn*>(questions.Item(2).get());
    // The casts give null for a question of another kind, so the test has to stop here before it
    // uses the pointers.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Heading(), QStringLiteral("Colour"));
    EXPECT_EQ(labels(*first->ChoiceList()->Choices()), (QStringList { "Red", "Blue" }));
    EXPECT_EQ(second->Heading(), QStringLiteral("Weight"));
    EXPECT_EQ(fieldLabels(*second), QStringList { QStringLiteral("Kilograms") });
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(DesignerWizards, NumberFieldsKeepTheirInputTypeThroughTheParse)
{
    // Opens the rich questionnaire, not an empty one, because the input types must be there for
    // the parse to find the number type again. The next line makes sure of that.
    QuestionnaireDesigner* w = openRich();
    ASSERT_TRUE(w->questionnaire()->InputTypes());
    w->TXNormal().setSelStart(int(w->TXNormal().Text().size()));
    surveyEngine(crlf({ "Q:Weight", "T:Kilograms", "T:Grams", "A:FILLNUMBER", "Q:Town", "T:Name", "A:FILLBLANK" }));

    services().surveyWizard(*w);

    // Gathers the types of all fill-in fields by heading. The questionnaire's own fill-ins are
    // collected as well, but just the two inserted headings are looked up.
    QMap<QString, QStringList> types;
    QuestionList& questions = *w->questionnaire()->Questions();
    for (int n = 1; n <= questions.Count(); ++n)
        if (auto* fill = dynamic_cast<QFillIn*>(questions.Item(n).get()))
            for (int f = 1; f <= fill->FieldCount(); ++f)
                types[fill->Heading()] << fill->Field(f)->InputType()->XMLType;
    // FILLNUMBER gives its fields the type float and FILLBLANK gives text, and both must still be
    // there after the questions have gone through the Normal view's text.
    EXPECT_EQ(types.value(QStringLiteral("Weight")), (QStringList { "float", "float" }));
    EXPECT_EQ(types.value(QStringLiteral("Town")), QStringList { QStringLiteral("text") });
}

// An essay whose text cannot be written.
class FailingEssay : public ModelTest::StandInQuestion {
public:
    // Overrides the step that writes a question into a text control. Building the question works,
    // so the failure comes in the middle of the insertion; its message is looked for in the
    // diagnostics below.
    void GenerateTxFormat(RichText&) override { throw AppError(5, QStringLiteral("cannot write")); }
};

TEST_F(DesignerWizards, AQuestionFailingToWriteLeavesTheOthersTheSwitchOffAndTheTextChanged)
{
    // registerType() returns the creator that was registered before, which is kept to be put back.
    // From here on an essay made through the registry is a FailingEssay.
    const auto before
        = QuestionRegistry::registerType(QStringLiteral("textarea"), [] { return std::make_shared<FailingEssay>(); });
    QuestionnaireDesigner* w = designerWith(QString(), 0);
    const QString output
        = crlf({ "Q:One", "C:Yes", "A:CHOOSEONE", "Q:Two", "A:ESSAY", "Q:Three", "C:No", "A:CHOOSEONE" });
    const QString file = TestEnv::root() + QStringLiteral("/wizard.tmp");
    ASSERT_EQ(Wizard_WriteText(file, output), 0);

    // Calls the insertion directly on a prepared file, so neither the engine nor the survey wizard
    // service takes part.
    w->QD_InsertFromWizard(file);
    QuestionRegistry::registerType(QStringLiteral("textarea"), before);

    const QString text = w->TXNormal().Text();
    EXPECT_GT(text.indexOf(QLatin1String("Q. Three")), text.indexOf(QLatin1String("Q. One"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Two")));
    // The control's bracket must be off again although an exception passed through the writing;
    // left on, it would outlast the insertion.
    EXPECT_FALSE(w->TXNormal().Bracket());
    // After a full insertion the text is parsed and textChanged() is false. Here it stays true, so
    // the text that did get in still counts as not parsed.
    EXPECT_TRUE(w->textChanged());
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("cannot write")));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("frmQstWri_Ex.QD_InsertFromWizard")));
}

TEST_F(DesignerWizards, OutputWithoutLinesOnlySaysThereIsNothingToInsert)
{
    QuestionnaireDesigner* w = designerWith(QStringLiteral("Kept"), 2);
    // The optional holds a string without lines, so the wizard finished with nothing to insert and
    // the user is told. With no value, as in the next test, there is no message.
    surveyEngine(QString());

    services().surveyWizard(*w);

    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().first().text, kNothingToInsert);
    EXPECT_EQ(prompts().messages().first().title, QStringLiteral("Insert From Wizard"));
    EXPECT_EQ(prompts().messages().first().icon, PromptIcon::Information);
    EXPECT_EQ(w->TXNormal().Text(), QStringLiteral("Kept"));
    EXPECT_FALSE(w->textChanged());
}

TEST_F(DesignerWizards, AWizardNotFinishedChangesNothing)
{
    QuestionnaireDesigner* w = designerWith(QStringLiteral("Kept"), 2);
    surveyEngine(std::nullopt);
    services().surveyWizard(*w);
    // These answers would make a valid essay question, so the text can stay unchanged just because
    // the engine reports that it did not finish.
    questionEngine({ { "QstHeading", "5" }, { "ResponseStyle", "Essay Question" } });
    // Has to follow questionEngine(), which installs a wizardShow that returns true.
    services().wizardShow = [](const QString&, const QString&) { return false; };
    services().questionWizard(*w);

    EXPECT_EQ(w->TXNormal().Text(), QStringLiteral("Kept"));
    EXPECT_FALSE(w->textChanged());
    EXPECT_EQ(parses, 0);
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(DesignerWizards, EachAnswerTypeBuildsItsQuestion)
{
    // Question 2 ends with "a: chooseall ", which shows that tag and type are read without regard
    // to case or outer spaces. ESSAYQST and ESSAY both give an essay, and an E line may be left
    // out.
    const auto questions = DesignerWizard_OutputQuestions(
        crlf({ "Q:1", "E:Pick one", "C:Yes", "C:No", "A:CHOOSEONE", "Q:2", "C:Tea", "C:Coffee", "C:Water",
            "a: chooseall ", "Q:3", "T:Name", "T:Town", "A:FILLBLANK", "Q:4", "T:Height", "T:Width", "A:FILLNUMBER",
            "Q:5", "A:ESSAYQST", "Q:6", "A:ESSAY", "Q:7", "E:Rate us", "T:Food", "T:Service", "C:Poor", "C:Good",
            "A:REPEATEDSCALE" }),
        doc());
    ASSERT_EQ(questions.size(), 7);
    QStringList headings;
    for (const auto& q : questions)
        headings << q->Heading();
    EXPECT_EQ(headings, (QStringList { "1", "2", "3", "4", "5", "6", "7" }));
    EXPECT_EQ(questions.at(0)->Body(), QStringLiteral("Pick one"));

    auto* one = dynamic_cast<QChooseOne*>(questions.at(0).get());
    ASSERT_TRUE(one);
    // The choices are numbered from 1 in the order of their C lines.
    EXPECT_EQ(indexes(*one->ChoiceList()->Choices()), (QStringList { "1", "2" }));
    auto* many = dynamic_cast<QChooseMany*>(questions.at(1).get());
    ASSERT_TRUE(many);
    EXPECT_EQ(labels(*many->ChoiceList()->Choices()), (QStringList { "Tea", "Coffee", "Water" }));

    auto* blank = dynamic_cast<QFillIn*>(questions.at(2).get());
    auto* number = dynamic_cast<QFillIn*>(questions.at(3).get());
    ASSERT_TRUE(blank && number);
    EXPECT_EQ(fieldLabels(*blank), (QStringList { "Name", "Town" }));
    EXPECT_EQ(blank->Field(1)->InputType()->XMLType, QStringLiteral("text"));
    // Fields are counted from 1 but rows from 0, so the second field on its own line has row 1.
    EXPECT_EQ(blank->Field(2)->Row, 1) << "each topic on its own line";
    ASSERT_EQ(number->FieldCount(), 2);
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(number->Field(n)->InputType()->XMLType, QStringLiteral("float")) << n;

    EXPECT_TRUE(dynamic_cast<QEssay*>(questions.at(4).get()));
    EXPECT_TRUE(dynamic_cast<QEssay*>(questions.at(5).get()));

    auto* scale = dynamic_cast<QMatrix*>(questions.at(6).get());
    ASSERT_TRUE(scale);
    EXPECT_EQ(topicTexts(*scale), (QStringList { "Food", "Service" }));
    // The T lines become the matrix's topics, and the C lines become the choices of its single
    // group.
    ASSERT_EQ(scale->TableElements()->Count(), 1);
    auto* group = dynamic_cast<ChoiceTable*>(scale->TableElements()->Item(1).get());
    ASSERT_TRUE(group);
    EXPECT_EQ(labels(*group->Choices()), (QStringList { "Poor", "Good" }));
    EXPECT_EQ(TestEnv::diagnostics(), QString());
}

TEST_F(DesignerWizards, UnknownTagsAndTypesAreReportedAndSkipped)
{
    const auto questions = DesignerWizard_OutputQuestions(
        crlf({ "Q:1", "Z:what is this", "C:Yes", "A:SLIDER", "Q:2", "C:Yes", "C:No", "A:CHOOSEONE" }), doc());

    // The unknown tag costs just its own line, but the unknown type costs the whole question 1.
    // Reading goes on, so question 2 is still built.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first()->Heading(), QStringLiteral("2"));
    // Tag and type are reported under different texts: the tag by its letter alone, the type
    // together with its A: tag. Each must be reported once.
    EXPECT_EQ(MainWindowTest::illegalCaseReports(QStringLiteral("Z")), 1);
    EXPECT_EQ(MainWindowTest::illegalCaseReports(QStringLiteral("A:SLIDER")), 1);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("frmQstWri_Ex.QD_InsertFromWizard")));
}

TEST_F(DesignerWizards, ValuesAreShownAsTypedAndEveryQuestionHasListsOfItsOwn)
{
    const auto questions
        = DesignerWizard_OutputQuestions(crlf({ "Q:1", "E:Line one^pLine <two>", "C:<5 years", "C:Tom & Jerry",
                                             "A:CHOOSEONE", "E:Second", "C:Other", "A:CHOOSEONE" }),
            doc());

    ASSERT_EQ(questions.size(), 2);
    // The mark ^p becomes a line break in the body, while the characters < > & typed by the user
    // are escaped. The break must therefore not be escaped along with the text.
    EXPECT_EQ(questions.at(0)->Body(), QStringLiteral("Line one<br />Line &lt;two&gt;"));
    EXPECT_EQ(labels(*questions.at(0)->ChoiceList()->Choices()), (QStringList { "&lt;5 years", "Tom &amp; Jerry" }));
    EXPECT_EQ(questions.at(1)->Heading(), QString()) << "a question without a Q line has no heading";
    // The A line ends a question completely: heading "1" is not carried over, and the second list
    // holds "Other" without the two choices of the first.
    EXPECT_EQ(labels(*questions.at(1)->ChoiceList()->Choices()), QStringList { QStringLiteral("Other") });
}

// --- Question wizard ---------------------------------------------------------------------------

struct AnsweredCase {
    const char* name;
    QMap<QString, QString> answers;
    const char* heading;
    const char* kind; // single, multiple, text, textarea, matrix
    QStringList items; // choices, or the fill-in topics
    QStringList topics; // of a matrix
    // Labels for the low and high end of a numeric scale; empty for the other kinds.
    QStringList anchors;
    // Holds one entry for each expected group, so its size is also the expected number of groups.
    // An empty string stands for a group without a category.
    QStringList categories; // of a matrix's groups
};

TEST_F(DesignerWizards, TheQuestionWizardsAnswersMakeTheQuestion)
{
    const QStringList seven { "1", "2", "3", "4", "5", "6", "7" };
    // The answers come as a user leaves them. " q. Age " loses its outer spaces and the prefix in
    // either case and gives "Age", but "Q. " alone stays "Q.", as nothing would be left. A style
    // counts up to its " -- ", blank lines in a list are dropped, "1 to 7" gives seven points and
    // "Poor, Fair, Good" is split at the commas.
    const QList<AnsweredCase> cases {
        { "q. heading",
            { { "QstHeading", " q. Age " }, { "ResponseStyle", "Choose One -- one answer" },
                { "ChooseOne", "Under 30\r\n30 or over" } },
            "Age", "single", { "Under 30", "30 or over" }, {}, {}, {} },
        { "Q. alone", { { "QstHeading", "Q. " }, { "ResponseStyle", "Essay Question" } }, "Q.", "textarea", {}, {}, {},
            {} },
        { "choose many",
            { { "QstHeading", "7" }, { "ResponseStyle", "Choose Many" }, { "ChooseAll", "A\r\n\r\nB\r\n" } }, "7",
            "multiple", { "A", "B" }, {}, {}, {} },
        { "fill in",
            { { "QstHeading", "8" }, { "ResponseStyle", "Fill In The Blank -- typed" },
                { "FillBlank", "Name\r\nTown" } },
            "8", "text", { "Name", "Town" }, {}, {}, {} },
        { "numeric scale",
            { { "QstHeading", "9" }, { "ResponseStyle", "Choose One Per Topic -- a scale" },
                { "RepeatedScale", "Numeric Scale" }, { "CustomNumScale", "1 to 7" }, { "CustomNumScaleLow", "Poor" },
                { "CustomNumScaleHigh", "Great" }, { "CustomNumScaleTopics", "Food\r\nService" } },
            "9", "matrix", seven, { "Food", "Service" }, { "Poor", "Great" }, { QString() } },
        { "custom text scale",
            { { "QstHeading", "10" }, { "ResponseStyle", "Choose One Per Topic" },
                { "RepeatedScale", "Custom Text Scale" }, { "CustomTxtScale", "Low\r\nHigh" },
                { "CustomTxtScaleTopics", "Price" } },
            "10", "matrix", { "Low", "High" }, { "Price" }, {}, { QString() } },
        { "side by side",
            { { "QstHeading", "11" }, { "ResponseStyle", "Side-By-Side Question -- two" },
                { "RepeatedScale", "Poor, Fair, Good" }, { "StdScaleTopics", "Food\r\nDrink" },
                { "LeftHeading", "Importance" }, { "RightHeading", "Satisfaction" } },
            "11", "matrix", { "Poor", "Fair", "Good" }, { "Food", "Drink" }, {}, { "Importance", "Satisfaction" } },
    };
    for (const AnsweredCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the question without a designer or an engine: the function passed in looks each
        // answer up in the row's map.
        const auto question = DesignerWizard_AnsweredQuestion(
            prompts(), [&](const QString& name) { return c.answers.value(name); }, doc());
        ASSERT_TRUE(question);
        EXPECT_EQ(question->Heading(), QLatin1String(c.heading));
        const QString kind = QLatin1String(c.kind);
        if (kind == QLatin1String("single") || kind == QLatin1String("multiple")) {
            // Checks both directions in one line: the cast has to succeed for "single" and fail
            // for "multiple". The next line then makes sure that "multiple" is a choice question
            // at all.
            EXPECT_EQ(kind == QLatin1String("single"), dynamic_cast<QChooseOne*>(question.get()) != nullptr);
            EXPECT_TRUE(dynamic_cast<ChoiceQuestion*>(question.get()));
            EXPECT_EQ(labels(*question->ChoiceList()->Choices()), c.items);
        } else if (kind == QLatin1String("text")) {
            auto* fill = dynamic_cast<QFillIn*>(question.get());
            ASSERT_TRUE(fill);
            EXPECT_EQ(fieldLabels(*fill), c.items);
            EXPECT_EQ(fill->Field(1)->Row, 0);
            EXPECT_EQ(fill->Field(2)->Row, 1);
        } else if (kind == QLatin1String("textarea")) {
            EXPECT_TRUE(dynamic_cast<QEssay*>(question.get()));
        } else {
            auto* m = dynamic_cast<QMatrix*>(question.get());
            ASSERT_TRUE(m);
            EXPECT_EQ(topicTexts(*m), c.topics);
            const TableElementList& groups = *m->TableElements();
            // Stops on a different number of groups, because the loop uses the group number to
            // index the expected categories.
            ASSERT_EQ(groups.Count(), c.categories.size());
            for (int g = 1; g <= groups.Count(); ++g) {
                auto* group = dynamic_cast<ChoiceTable*>(groups.Item(g).get());
                ASSERT_TRUE(group);
                EXPECT_EQ(group->Category(), c.categories.at(g - 1).isNull() ? QString() : c.categories.at(g - 1));
                EXPECT_EQ(labels(*group->Choices()), c.items);
                // Compares the pointers, not the labels: the two groups of a side-by-side question
                // hold the same list object, so a change to the choices of one shows in the other.
                EXPECT_EQ(group->Choices(), dynamic_cast<ChoiceTable*>(groups.Item(1).get())->Choices())
                    << "one choice list shared by the groups";
                QStringList anchors;
                for (int a = 1; a <= group->Anchors()->Count(); ++a)
                    anchors << group->Anchors()->Item(a)->Label;
                EXPECT_EQ(anchors, c.anchors);
            }
        }
    }
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(DesignerWizards, AHugeNumericScaleIsCappedWithAMessage)
{
    // The scale asks for 100000 points. It is cut at kWizardNumericScaleMax, and as the last label
    // is "100" the points still count up from 1 and the rest is left off at the end.
    const QMap<QString, QString> answers { { "QstHeading", "3" }, { "ResponseStyle", "Choose One Per Topic" },
        { "RepeatedScale", "Numeric Scale" }, { "CustomNumScale", "1 to 100000" }, { "CustomNumScaleTopics", "Food" } };
    const auto question = DesignerWizard_AnsweredQuestion(
        prompts(), [&](const QString& name) { return answers.value(name); }, doc());

    auto* m = dynamic_cast<QMatrix*>(question.get());
    ASSERT_TRUE(m);
    auto* group = dynamic_cast<ChoiceTable*>(m->TableElements()->Item(1).get());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->Choices()->Count(), kWizardNumericScaleMax);
    EXPECT_EQ(group->Choices()->Item(kWizardNumericScaleMax)->Label, QStringLiteral("100"));
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_TRUE(prompts().messages().first().text.contains(QLatin1String("at most 100")));

    // A scale that names no number has no points, and no message.
    prompts().clear();
    const QMap<QString, QString> none { { "ResponseStyle", "Choose One Per Topic" },
        { "RepeatedScale", "Numeric Scale" }, { "CustomNumScale", "many" } };
    const auto empty = DesignerWizard_AnsweredQuestion(
        prompts(), [&](const QString& name) { return none.value(name); }, doc());
    ASSERT_TRUE(dynamic_cast<QMatrix*>(empty.get()));
    // The matrix and its group are built all the same; the group's choice list is empty.
    EXPECT_EQ(dynamic_cast<ChoiceTable*>(dynamic_cast<QMatrix*>(empty.get())->TableElements()->Item(1).get())
                  ->Choices()
                  ->Count(),
        0);
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(DesignerWizards, AnUnknownStyleIsReportedAndWritesNothing)
{
    QuestionnaireDesigner* w = designerWith(QStringLiteral("Kept"), 4);
    questionEngine({ { "QstHeading", "5" }, { "ResponseStyle", "Slider -- drag" } });

    services().questionWizard(*w);

    EXPECT_EQ(w->TXNormal().Text(), QStringLiteral("Kept"));
    // The report names "Slider" without the explanation behind the " -- ", as the style is cut
    // there before it is compared.
    EXPECT_EQ(MainWindowTest::illegalCaseReports(QStringLiteral("Slider")), 1);
    EXPECT_TRUE(TestEnv::diagnostics().contains(QLatin1String("frmQstWri_Ex.QD_QuestionWizard")));
}

TEST_F(DesignerWizards, TheQuestionWizardsQuestionIsWrittenAtTheCaretAndParsed)
{
    QuestionnaireDesigner* w = designerWith(QString(), 0);
    // The heading is typed with its prefix. It must appear once in the text, as "Q. Drink", and
    // come back from the parse as "Drink".
    questionEngine({ { "QstHeading", "Q. Drink" }, { "QstTxt", "What do you drink?" },
        { "ResponseStyle", "Choose Many -- any number" }, { "ChooseAll", "Tea\r\nCoffee" } });

    services().questionWizard(*w);

    EXPECT_EQ(scripts, QStringList { QStringLiteral("question.wzu") });
    EXPECT_TRUE(w->TXNormal().Text().startsWith(QLatin1String("Q. Drink"))) << w->TXNormal().Text().toStdString();
    // One parse follows the insertion, and the questions read below come from it.
    EXPECT_EQ(parses, 1);
    QuestionList& questions = *w->questionnaire()->Questions();
    ASSERT_EQ(questions.Count(), 1);
    auto* many = dynamic_cast<QChooseMany*>(questions.Item(1).get());
    ASSERT_TRUE(many);
    EXPECT_EQ(many->Heading(), QStringLiteral("Drink"));
    EXPECT_EQ(labels(*many->ChoiceList()->Choices()), (QStringList { "Tea", "Coffee" }));
}

TEST_F(DesignerWizards, ASideBySideQuestionIsParsedBackWithItsTwoGroups)
{
    QuestionnaireDesigner* w = designerWith(QString(), 0);
    // When built, the two groups share one choice list. This test goes on through the text, where
    // the parse has to find both groups, their headings from left to right and the full scale for
    // each.
    questionEngine({ { "QstHeading", "4" }, { "QstTxt", "Rate each part." },
        { "ResponseStyle", "Side-By-Side Question -- two" }, { "RepeatedScale", "Poor, Fair, Good" },
        { "StdScaleTopics", "Food\r\nDrink" }, { "LeftHeading", "Importance" }, { "RightHeading", "Satisfaction" } });

    services().questionWizard(*w);

    QuestionList& questions = *w->questionnaire()->Questions();
    ASSERT_EQ(questions.Count(), 1) << w->TXNormal().Text().toStdString();
    auto* m = dynamic_cast<QMatrix*>(questions.Item(1).get());
    ASSERT_TRUE(m) << w->TXNormal().Text().toStdString();
    EXPECT_EQ(topicTexts(*m), (QStringList { "Food", "Drink" }));
    const TableElementList& groups = *m->TableElements();
    ASSERT_EQ(groups.Count(), 2);
    QStringList categories;
    for (int g = 1; g <= groups.Count(); ++g) {
        categories << groups.Item(g)->Category();
        auto* group = dynamic_cast<ChoiceTable*>(groups.Item(g).get());
        ASSERT_TRUE(group);
        EXPECT_EQ(labels(*group->Choices()), (QStringList { "Poor", "Fair", "Good" }));
    }
    EXPECT_EQ(categories, (QStringList { "Importance", "Satisfaction" }));
    // Saves a picture for a person to look at when the variable names a folder; it has no effect
    // on the result.
    if (qEnvironmentVariableIsSet("QUORVEX_SCREENSHOT_DIR"))
        w->grab().save(
            QDir(qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR")).filePath(QStringLiteral("side-by-side.png")));
}

// --- Spelling while typing ------------------------------------------------------------------------

TEST_F(DesignerWizards, ATypingErrorIsCorrectedOnlyWhileTheWindowIsTheActiveDesigner)
{
    QuestionnaireDesigner* w = designerWith(QStringLiteral("teh cat"), 3);
    // The replacement while typing that the user switched on in the AutoCorrect options.
    AppCon_SetVal(QStringLiteral("SpellCheck.Use Suggestions"), QStringLiteral("1"));
    // The spelling watcher is found by its type among the children of the Normal view's widget, as
    // the view set is not asked for it directly.
    auto* watcher = w->views().TXNormalView()->findChild<SpellAsYouType*>();
    ASSERT_TRUE(watcher);
    // Describes the word "teh" at positions 0 to 3 and its replacement "the". The signal is sent
    // by hand, so no dictionary is needed.
    TypingError error { QStringLiteral("teh"), 0, 3, QStringLiteral("the"), 1 };
    bool handled = false;

    // The receiver answers through the handled reference, so it has to run before emit returns.
    // While the designer is not the active one it leaves both the flag and the text alone.
    emit watcher->typingError(error, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(w->TXNormal().Text(), QStringLiteral("teh cat"));

    // Calls the activation handler itself, so the test does not depend on the window system giving
    // the window the focus.
    w->Form_Activate();
    ASSERT_TRUE(w->isActiveDesigner());
    emit watcher->typingError(error, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(w->TXNormal().Text(), QStringLiteral("the cat"));
    w->Form_Deactivate();
}

// --- The shipped scripts -------------------------------------------------------------------------

TEST_F(DesignerWizards, TheSurveyWizardScriptWritesQuestionsTheDesignerReads)
{
    const QString script = reservedScript("autosurv.wzu");
    ASSERT_FALSE(script.isEmpty());
    WizardTable table;
    const WizardScriptInfo info = WizardScript_Parse(script, table);
    // Fills in an answer as the wizard window would: text typed by the user goes into AnsTxt,
    // ticked choices into AnsVal. A name the script does not have fails the test, so a renamed
    // question is noticed.
    const auto answer = [&](const char* name, const QString& text, const QString& value) {
        for (int n = 1; n <= table.count(); ++n) {
            if (table.at(n).QstNam == QLatin1String(name)) {
                table.at(n).AnsTxt = text;
                table.at(n).AnsVal = value;
                table.at(n).AnsFlg = true;
                return;
            }
        }
        ADD_FAILURE() << name;
    };
    answer("Organisation", QStringLiteral("Acme & Sons"), QString());

    // Every part ticked: every answer type the script uses is read, with nothing reported.
    answer("Parts", QString(), QStringLiteral("0|1|2|3|4|5|"));
    const auto all = DesignerWizard_OutputQuestions(WizardOutput_Build(script, table, info.questionCount), doc());
    QStringList headings;
    for (const auto& q : all)
        headings << q->Heading();
    EXPECT_EQ(
        headings, (QStringList { "Satisfaction", "Ratings", "Recommend", "Staff", "Improve", "AgeGroup", "About" }));
    EXPECT_EQ(TestEnv::diagnostics(), QString());
    // The organisation's name is put into the question's text by the script's output, and its & is
    // escaped when the question is built.
    EXPECT_TRUE(all.first()->Body().contains(QLatin1String("Acme &amp; Sons")));
    EXPECT_TRUE(dynamic_cast<QMatrix*>(all.at(1).get()));
    auto* recommend = dynamic_cast<QFillIn*>(all.at(2).get());
    ASSERT_TRUE(recommend);
    EXPECT_EQ(recommend->Field(1)->InputType()->XMLType, QStringLiteral("float"));

    // Two parts ticked: their questions only.
    answer("Parts", QString(), QStringLiteral("2|4|"));
    headings.clear();
    for (const auto& q : DesignerWizard_OutputQuestions(WizardOutput_Build(script, table, info.questionCount), doc()))
        headings << q->Heading();
    EXPECT_EQ(headings, (QStringList { "Recommend", "Improve" }));

    // None ticked: no output at all, which the designer answers with its message.
    answer("Parts", QString(), QString());
    EXPECT_EQ(WizardOutput_Build(script, table, info.questionCount), QString());
}

TEST_F(DesignerWizards, TheQuestionWizardScriptAsksEveryAnswerTheDesignerReads)
{
    const QString script = reservedScript("question.wzu");
    ASSERT_FALSE(script.isEmpty());
    WizardTable table;
    WizardScript_Parse(script, table);
    // The keys are in upper case so that names are found whatever their case in the script. The
    // values point into the table, which must stay as it is while the map is used.
    QMap<QString, const WizardQuestion*> byName;
    for (int n = 1; n <= table.count(); ++n)
        byName.insert(table.at(n).QstNam.toUpper(), &table.at(n));
    for (const char* name : { "QstHeading", "QstTxt", "ResponseStyle", "ChooseOne", "ChooseAll", "FillBlank",
             "RepeatedScale", "CustomTxtScale", "CustomTxtScaleTopics", "StdScaleTopics", "CustomNumScale",
             "CustomNumScaleLow", "CustomNumScaleHigh", "CustomNumScaleTopics", "LeftHeading", "RightHeading" })
        EXPECT_TRUE(byName.contains(QString::fromLatin1(name).toUpper())) << name;

    // Every jump leads to a question of the script.
    for (int n = 1; n <= table.count(); ++n)
        for (const QString& jump : table.at(n).JmpSer.split(u'|', Qt::SkipEmptyParts)) {
            // A jump entry holds its target behind the first colon, so "x:Name" leads to "Name".
            // An entry without a target is passed over.
            const QString target = jump.section(u':', 1);
            if (!target.isEmpty()) {
                EXPECT_TRUE(byName.contains(target.toUpper())) << jump.toStdString();
            }
        }

    // Each offered style builds its question; each numeric scale names its number of points.
    const QStringList styles = byName.value(QStringLiteral("RESPONSESTYLE"))->ChoiceSer.split(u'|', Qt::SkipEmptyParts);
    EXPECT_EQ(styles.size(), 6);
    for (const QString& style : styles) {
        // Uses the style's text just as the script offers it, so a change of wording that the
        // designer does not know shows here. The scale is there for the styles that need one.
        const QMap<QString, QString> answers { { "ResponseStyle", style }, { "RepeatedScale", "Poor, Good" } };
        EXPECT_TRUE(DesignerWizard_AnsweredQuestion(
            prompts(), [&](const QString& name) { return answers.value(name); }, doc()))
            << style.toStdString();
    }
    for (const QString& points :
        byName.value(QStringLiteral("CUSTOMNUMSCALE"))->ChoiceSer.split(u'|', Qt::SkipEmptyParts)) {
        bool number = false;
        // Skips the five characters of "1 to ", so "1 to 7" leaves "7". toInt() also sets the flag
        // that the next line checks, which tells a missing number from a small one.
        EXPECT_GT(points.mid(5).toInt(&number), 1) << points.toStdString();
        EXPECT_TRUE(number) << points.toStdString();
    }
    EXPECT_EQ(TestEnv::diagnostics(), QString());
}

// --- The shipped scripts in the wizard window -----------------------------------------------------

class DesignerWizardsInTheWindow : public DesignerWizards {
protected:
    void SetUp() override
    {
        // Runs the set-up of the canned tests first; the engine entries are replaced afterwards,
        // while the two wizard services it installed stay.
        DesignerWizards::SetUp();
        // The program's own engine, over the shipped scripts in the reserved folder of the test.
        services().wizardShow = [this](const QString& script, const QString& output) {
            bool finished = false;
            // Shows the window modally and returns when it is closed; finished is passed by
            // reference and tells whether the wizard was completed.
            Wizard_Show(mWizardWindow, script, output, finished);
            return finished;
        };
        // The answers now come from the program's own lookup, so the question wizard reads what
        // was entered in the window.
        services().wizardAnswer = Designer_OwnServices(prompts()).wizardAnswer;
        // The scripts are about to be written into this folder, so the set-up stops unless it lies
        // under the test's own root. Both paths are cleaned first, so that ".." steps cannot make
        // an outside folder pass the comparison.
        ASSERT_TRUE(QDir::cleanPath(appData().ReservedDir).startsWith(QDir::cleanPath(TestEnv::root())));
        for (const char* name : { "autosurv.wzu", "question.wzu" })
            TestEnv::writeBytes(
                QDir(appData().ReservedDir).filePath(QLatin1String(name)), reservedScript(name).toLatin1());
    }

    // Runs `answer` on the wizard window once it is shown modally.
    static void whenShown(const std::function<void(frmWizard&)>& answer)
    {
        // Has to be set up before the wizard service is called, because that call does not return
        // while the window is open. The timer fires once the window's own event loop runs.
        QTimer::singleShot(0, [answer] {
            auto* w = dynamic_cast<frmWizard*>(QApplication::activeModalWidget());
            // Leaves just this function, not the test that set it up.
            ASSERT_TRUE(w);
            answer(*w);
            // A failed check inside the answer leaves the window open. Without this click its
            // event loop would go on and the test would never end.
            if (w->isVisible())
                w->cmdCancel->click();
        });
    }

    // Saves a picture of the widget under the test root when pictures are asked for.
    static void picture(QWidget& widget, const QString& name)
    {
        if (qEnvironmentVariableIsSet("QUORVEX_SCREENSHOT_DIR"))
            widget.grab().save(QDir(qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR")).filePath(name));
    }

    // The window's remaining services do nothing here. It is a member because the wizardShow
    // function above uses it whenever a wizard is run.
    const WizardWindowServices mWizardWindow { .prompter = &prompter(),
        .showAbout = [] {},
        .autoCorrect = [](QWidget*, int, const QString&) {},
        .chooseRecent = [](const QString&, const QString&, const QString&) { return QString(); },
        .refreshActiveDocument = [] {} };
};

TEST_F(DesignerWizardsInTheWindow, TheSurveyWizardsChosenPartsBecomeQuestions)
{
    QuestionnaireDesigner* w = designerWith(QString(), 0);
    whenShown([](frmWizard& wizard) {
        wizard.cmdNext->click();
        wizard.txtOneAnswer->setText(QStringLiteral("Acme"));
        wizard.cmdNext->click();
        // Makes sure the wizard has reached the page with the parts. If not, the answer ends here
        // and whenShown() cancels the window.
        ASSERT_TRUE(wizard.lstMulAnswer->isVisible());
        // Items 0 and 4 are the first and the fifth part, which give the questions Satisfaction
        // and Improve checked below.
        wizard.lstMulAnswer->item(0)->setCheckState(Qt::Checked);
        wizard.lstMulAnswer->item(4)->setCheckState(Qt::Checked);
        picture(wizard, QStringLiteral("survey-wizard.png"));
        wizard.cmdFinish->click();
    });

    services().surveyWizard(*w);

    QuestionList& questions = *w->questionnaire()->Questions();
    ASSERT_EQ(questions.Count(), 2) << w->TXNormal().Text().toStdString();
    EXPECT_EQ(questions.Item(1)->Heading(), QStringLiteral("Satisfaction"));
    EXPECT_TRUE(questions.Item(1)->Body().contains(QLatin1String("Acme")));
    EXPECT_EQ(questions.Item(2)->Heading(), QStringLiteral("Improve"));
    EXPECT_TRUE(dynamic_cast<QEssay*>(questions.Item(2).get()));
    EXPECT_EQ(TestEnv::diagnostics(), QString());
    picture(*w, QStringLiteral("survey-wizard-inserted.png"));
}

TEST_F(DesignerWizardsInTheWindow, TheQuestionWizardsNumericScaleBecomesAMatrix)
{
    QuestionnaireDesigner* w = designerWith(QString(), 0);
    whenShown([](frmWizard& wizard) {
        // The pages come in this order: heading, question text, style, scale, number of points,
        // low label, high label, topics. A page added to the script would shift the entries that
        // follow.
        wizard.txtOneAnswer->setText(QStringLiteral("q. Service"));
        wizard.cmdNext->click();
        wizard.txtMulAnswer->setPlainText(QStringLiteral("How was our service?"));
        wizard.cmdNext->click();
        wizard.lstOneAnswer->setCurrentRow(4); // Choose One Per Topic
        picture(wizard, QStringLiteral("question-wizard.png"));
        wizard.cmdNext->click();
        wizard.lstOneAnswer->setCurrentRow(1); // Numeric Scale
        wizard.cmdNext->click();
        wizard.lstOneAnswer->setCurrentRow(4); // 1 to 7
        wizard.cmdNext->click();
        wizard.txtOneAnswer->setText(QStringLiteral("Poor"));
        wizard.cmdNext->click();
        wizard.txtOneAnswer->setText(QStringLiteral("Great"));
        wizard.cmdNext->click();
        // The topics are separated by plain line feeds here, while the canned answers use carriage
        // return and line feed; both must give two topics.
        wizard.txtMulAnswer->setPlainText(QStringLiteral("Speed\nFriendliness"));
        // A click on a disabled button does nothing, so this check reports a Finish that is not
        // ready at the place where it happens.
        ASSERT_TRUE(wizard.cmdFinish->isEnabled());
        wizard.cmdFinish->click();
    });

    services().questionWizard(*w);

    QuestionList& questions = *w->questionnaire()->Questions();
    ASSERT_EQ(questions.Count(), 1) << w->TXNormal().Text().toStdString();
    auto* m = dynamic_cast<QMatrix*>(questions.Item(1).get());
    ASSERT_TRUE(m) << w->TXNormal().Text().toStdString();
    EXPECT_EQ(m->Heading(), QStringLiteral("Service"));
    EXPECT_EQ(topicTexts(*m), (QStringList { "Speed", "Friendliness" }));
    auto* group = dynamic_cast<ChoiceTable*>(m->TableElements()->Item(1).get());
    ASSERT_TRUE(group);
    // Row 4 of the scale page stands for "1 to 7", so seven points here also show that the script
    // still offers its scales in that order.
    EXPECT_EQ(labels(*group->Choices()), (QStringList { "1", "2", "3", "4", "5", "6", "7" }));
    EXPECT_EQ(TestEnv::diagnostics(), QString());
    picture(*w, QStringLiteral("question-wizard-inserted.png"));
}

} // namespace
