// The questionnaire templates the installation ships (data/Templates/<category>/<name>.que, with
// a preview <name>.rtf beside each): every one is what the program's own questionnaire writer
// makes of the questionnaire built here, and its preview what the plain-text survey of it gives.
// Each template reads back as a template and publishes as a whole web survey.
//
// To change a template, change it here and run the test with QUORVEX_TEMPLATES_OUT naming a
// folder: the files made are written there, by category, to be copied into data/Templates.
#include "SampleQuestionnaire.h"
#include "WebGenTestSupport.h"

#include "AnswerClassesGuard.h"
#include "host/HostPaths.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "model/TextBlock.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "textlib/HtmlTables.h"
#include "webgen/QuestionnaireWebOutput.h"
#include "webgen/TextOutputs.h"

#include <QDir>
#include <functional>

namespace {

// Builds every questionnaire listed in kTemplates, writes it as XML without its settings and
// compares the bytes with the shipped .que file and its preview. For each row of the table, start
// puts a new questionnaire in doc(), the row's build function fills it through the fixture's
// public helpers, and the test then loads the shipped file into a second questionnaire and
// publishes that. The helpers append to the current questionnaire, so the order of calls in a
// build function is the order in the template. The comparison is exact: even a changed comma in a
// question calls for new data files.
struct ShippedTemplate {
    const char* category;
    const char* name;
    // The word class in the parameter declares ShippedTemplates in this namespace, so the table
    // type can come before the fixture.
    void (*build)(class ShippedTemplates&);
};

// The build functions are free functions and cannot reach the protected helpers of
// SampleQuestionnaire, so this class offers public ones on top of them. Those that add a question
// take its heading from next().
class ShippedTemplates : public WebGenTest::SampleQuestionnaire {
public:
    // Numbered in the order they are added, as the designer numbers them.
    std::shared_ptr<QChooseOne> one(const QString& body, const QStringList& choices, bool required = false)
    {
        auto q = choiceQuestion<QChooseOne>(QStringLiteral("single"), next(), body, choices);
        q->Properties()->setRequiredFlag(required);
        return q;
    }
    std::shared_ptr<QChooseMany> many(const QString& body, const QStringList& choices)
    {
        return choiceQuestion<QChooseMany>(QStringLiteral("multiple"), next(), body, choices);
    }
    void essay(const QString& body)
    {
        auto q = make<QEssay>(QStringLiteral("textarea"));
        q->setHeading(next());
        q->setBody(body);
        doc().AddQuestion(q);
    }
    // Makes a matrix with one single-choice column group: the topics are the rows and the scale
    // gives the columns, so four topics on a scale of five make a grid of 4 by 5.
    void rating(const QString& body, const QStringList& topics, const QStringList& scale)
    {
        auto q = matrix(next(), topics);
        q->setBody(body);
        q->AddTables(MatrixTest::groups({ MatrixTest::choiceGroup(QStringLiteral("single"), scale) }));
        doc().AddQuestion(q);
    }
    // One fill-in question with two optional fields. Name keeps the default bounds 0 and 255 and
    // gets no input type, while the second field is typed as an e-mail address.
    void contact(const QString& body)
    {
        auto mail = field(QStringLiteral("E-mail"));
        mail->setInputType(inputType(QStringLiteral("email"), QStringLiteral("T")));
        fillInOf(next(), body, { field(QStringLiteral("Name")), mail });
    }
    void section(const QString& title) { doc().AddSection(title); }
    // Goes straight into the page elements and takes no number, so a question after an opening
    // text is still number 1.
    void text(const QString& html)
    {
        auto t = std::make_shared<TextBlock>();
        t->Body = html;
        doc().PageElements()->Add(t);
    }

    // The choice number n counts from 1 and has to follow the list of labels: putting a choice in
    // front of "Other" means raising the number in the specify call as well.
    static void specify(IQuestion& q, int n) { giveSpecify(q, n); }

    // The list is built on the first call and lives until the program ends, so returning a
    // reference is sound. It runs from best to worst, the other way round from agreement().
    static const QStringList& satisfaction()
    {
        static const QStringList scale { "Very satisfied", "Satisfied", "Neither satisfied nor dissatisfied",
            "Dissatisfied", "Very dissatisfied" };
        return scale;
    }
    static const QStringList& agreement()
    {
        static const QStringList scale { "Strongly disagree", "Disagree", "Neither agree nor disagree", "Agree",
            "Strongly agree" };
        return scale;
    }

protected:
    void SetUp() override
    {
        SampleQuestionnaire::SetUp();
        // The file has to be in place before ReInit below reads the environments. UserDir is
        // joined without a separator, so it must end in one.
        TestEnv::writeBytes(appData().UserDir + QLatin1String("environment.xml"), WebGenTest::fourEnvironments());
        // The questionnaires are made with the environments of that file.
        doc().webEnvironments().ReInit(prompts());
    }
    void TearDown() override
    {
        // Takes the file away again so that later tests do not start with these environments.
        QFile::remove(appData().UserDir + QLatin1String("environment.xml"));
        SampleQuestionnaire::TearDown();
    }

    // A new questionnaire from the installation's defaults, as File > New makes one.
    void start()
    {
        mDoc = Questionnaire::New(prompter(), questionnaireServices());
        // Without the reset the numbers would run on from one template to the next: Customer
        // Satisfaction ends at question 5, so Product Feedback would begin at 6.
        mNumber = 0;
    }

    // Made in place together with the fixture, so it is there before SetUp runs and lasts until
    // after TearDown.
    std::optional<AnswerClassesGuard> mAnswerClasses { std::in_place };

private:
    QString next() { return QString::number(++mNumber); }
    int mNumber = 0;
};

// Leaves the new questionnaire as start() made it. Having no questions, it has no preview either,
// and the test then expects no bytes from its .rtf file.
void blank(ShippedTemplates&)
{
}

// The opening text has no number, so the questions run from 1 to 5, and only the first must be
// answered.
void customerSatisfaction(ShippedTemplates& t)
{
    t.text(QStringLiteral("<p>Thank you for taking a few minutes to tell us about your experience with us. Your "
                          "answers help us serve you better.</p>"));
    t.one(QStringLiteral("Overall, how satisfied are you with our service?"), ShippedTemplates::satisfaction(), true);
    t.rating(QStringLiteral("How would you rate us on each of the following?"),
        { "Quality of our products", "Friendliness of our staff", "Speed of service", "Value for money" },
        { "Poor", "Fair", "Good", "Very good", "Excellent" });
    t.one(QStringLiteral("How likely are you to recommend us to a friend or colleague?"),
        { "Very likely", "Likely", "Not sure", "Unlikely", "Very unlikely" });
    t.essay(QStringLiteral("What is the one thing we could do better?"));
    t.contact(QStringLiteral("If you would like us to contact you about your answers, please give your name and "
                             "e-mail address."));
}

void productFeedback(ShippedTemplates& t)
{
    auto used = t.many(QStringLiteral("Which of our products do you use?"),
        { "Product A", "Product B", "Product C", "Other (please say which)" });
    // Choice 4 is "Other (please say which)", the one that needs a text field beside it.
    ShippedTemplates::specify(*used, 4);
    t.one(QStringLiteral("How often do you use them?"), { "Every day", "Every week", "Every month", "Less often" });
    t.rating(QStringLiteral("How much do you agree with each of these statements?"),
        { "The products are easy to use", "The products are reliable", "The products have the features I need",
            "The products are worth their price" },
        ShippedTemplates::agreement());
    t.essay(QStringLiteral("Which feature would you most like us to add?"));
}

// Sections take no numbers, so the count runs on across them: questions 1 and 2 are under "Your
// work", 3 and 4 under "About you".
void employeeSatisfaction(ShippedTemplates& t)
{
    t.text(QStringLiteral("<p>This survey is anonymous: no answer can be traced back to you.</p>"));
    t.section(QStringLiteral("Your work"));
    t.rating(QStringLiteral("How much do you agree with each of these statements?"),
        { "I understand what is expected of me at work", "I have the tools I need to do my job well",
            "My manager gives me useful feedback", "I would recommend this organization as a place to work" },
        ShippedTemplates::agreement());
    t.one(QStringLiteral("How satisfied are you with your job overall?"), ShippedTemplates::satisfaction(), true);
    t.section(QStringLiteral("About you"));
    t.one(QStringLiteral("How long have you worked here?"),
        { "Less than a year", "1 to 3 years", "3 to 5 years", "More than 5 years" });
    t.essay(QStringLiteral("What one change would most improve your work?"));
}

void eventFeedback(ShippedTemplates& t)
{
    auto heard = t.one(QStringLiteral("How did you hear about the event?"),
        { "An invitation by e-mail", "Our web site", "A colleague", "Social media", "Other (please say how)" });
    ShippedTemplates::specify(*heard, 5);
    t.rating(QStringLiteral("How would you rate the following?"),
        { "The venue", "The speakers", "The organization", "The food and drink" },
        { "Poor", "Fair", "Good", "Excellent" });
    t.one(QStringLiteral("Would you come to this event again?"), { "Yes", "No", "Not sure" });
    t.essay(QStringLiteral("Do you have any other comments?"));
}

// Category and name make up the path of the files, as in Customer/Product Feedback.que, so
// renaming a row means renaming the shipped files too.
const ShippedTemplate kTemplates[] = {
    { "General", "Blank Questionnaire", blank },
    { "Customer", "Customer Satisfaction", customerSatisfaction },
    { "Customer", "Product Feedback", productFeedback },
    { "Employee", "Employee Satisfaction", employeeSatisfaction },
    { "Events", "Event Feedback", eventFeedback },
};

// The preview: the questionnaire's plain-text survey as rich text, one paragraph a line.
QByteArray previewOf(Prompter& prompts, Questionnaire& q)
{
    QString html = QStringLiteral("<body>");
    // Trimming keeps blank lines at either end from becoming empty paragraphs, while those in
    // between stay as a bare line break. Escaping comes before the break is added, so that a "<"
    // or "&" in a question shows as text and is not read as markup.
    for (const QString& line : GenText(prompts, q, false).trimmed().split(QStringLiteral("\r\n")))
        html += line.toHtmlEscaped() + QLatin1String("<br>");
    return Win1252::encode(HTM_ToRTF(html));
}

TEST_F(ShippedTemplates, AreTheWritersOwnOutputAndPublishWhole)
{
    const QString shipped = HostPaths::installDataDir() + QLatin1String("/Templates/");
    // Empty when the variable is not set, and then nothing is written. The files are written
    // before the comparisons, so a run that fails because the shipped files are out of date still
    // produces the new ones.
    const QString out = qEnvironmentVariable("QUORVEX_TEMPLATES_OUT");
    // Used for the previews, the loading and the publishing. It gathers messages over all
    // templates, and the last line of the test expects none.
    ScriptedPrompter prompter;
    for (const ShippedTemplate& t : kTemplates) {
        SCOPED_TRACE(t.name);
        start();
        t.build(*this);
        std::optional<XmlDocument> written = doc().XmlSaveDocument();
        ASSERT_TRUE(written);
        // A template brings its questions, not settings: a new questionnaire keeps the user's
        // own web settings, labels, messages and input types (the reader passes these over in a
        // template), so the shipped files leave them out.
        XmlNode root = written->documentElement();
        for (const char* settings :
            { "WebProperties", "WebLabels", "ScannerProperties", "ValidationMessages", "Types" })
            for (const XmlNode& e : root.childElements(QString::fromLatin1(settings)))
                root.removeChild(e);
        // Taken after the settings elements are removed, so the bytes to be written and compared
        // are those of the reduced document.
        const QByteArray bytes = written->toBytes();
        // No preview for a questionnaire without questions: the dialog says there is none.
        const QByteArray preview = doc().Questions()->Count() > 0 ? previewOf(prompter, doc()) : QByteArray();
        const QString file = QLatin1String(t.category) + u'/' + QLatin1String(t.name);
        if (!out.isEmpty()) {
            QDir().mkpath(out + u'/' + QLatin1String(t.category));
            QFile que(out + u'/' + file + QLatin1String(".que"));
            ASSERT_TRUE(que.open(QIODevice::WriteOnly));
            que.write(bytes);
            if (!preview.isEmpty()) {
                QFile rtf(out + u'/' + file + QLatin1String(".rtf"));
                ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
                rtf.write(preview);
            }
        }
        // A difference is recorded without ending the test, so one run reports every template that
        // is out of date.
        EXPECT_EQ(TestEnv::readBytes(shipped + file + QLatin1String(".que")), bytes)
            << "data/Templates/" << file.toStdString() << ".que is not the writer's output";
        EXPECT_EQ(TestEnv::readBytes(shipped + file + QLatin1String(".rtf")), preview)
            << "data/Templates/" << file.toStdString() << ".rtf is not the template's preview";

        // The shipped file reads as a template (without its web settings) and publishes whole.
        auto read = Questionnaire::New(prompter, questionnaireServices());
        // Loads the file from the installation and not the bytes made above, so what is read and
        // published here is what a user gets.
        EXPECT_TRUE(read->XmlLoad(prompter, shipped + file + QLatin1String(".que")));
        EXPECT_EQ(read->Questions()->Count(), doc().Questions()->Count());
        // The survey is published as from a questionnaire that has no file of its own yet, not as
        // one opened from the templates folder.
        read->QueFilepath.clear();
        const QString folder = TestEnv::freshDir(QStringLiteral("published"));
        const MultiPageOutput result
            = GenHtml_MultiPage(prompter, *read, folder + QLatin1String("/survey.htm"), false, false);
        // Ends the whole test, later templates included, when no pages came back; an incomplete
        // survey is only recorded, with the diagnostics as its message.
        ASSERT_TRUE(result.Pages);
        EXPECT_TRUE(result.Complete) << TestEnv::diagnostics().toStdString();
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

} // namespace
