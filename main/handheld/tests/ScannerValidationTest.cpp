// A scanner survey checked against the limits of its survey type: one questionnaire per case,
// each with the full text of the problems found.
#include "ScannerTestSupport.h"

#include "handheld/ACConfigParams.h"
#include "handheld/ScannerValidation.h"
#include "host/AppError.h"

#include <gtest/gtest.h>

namespace {

// Questionnaires are written as XML text and go through the ordinary reading of a file before they
// are checked. ScannerValidationText returns one line for each problem, ended by \n, and an empty
// text when there is none.
class ScannerValidation : public ScannerTest::ScannerFixture {
protected:
    // Questions in the questionnaire file's own form.
    std::shared_ptr<Questionnaire> survey(const QByteArray& questions)
    {
        // The questions go in as they stand, so names, bodies and labels must already be escaped.
        return loaded("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">" + questions
            + "</Questionnaire>");
    }
    // Each choice has the value 1, so choices differ by their label alone.
    static QByteArray choice(const QByteArray& label) { return "<Choice value=\"1\">" + label + "</Choice>"; }
    static QByteArray single(const QByteArray& name, const QByteArray& body, const QByteArray& choices)
    {
        return "<Question name=\"" + name + "\" type=\"single\">" + body + "<ChoiceList>" + choices
            + "</ChoiceList></Question>";
    }
    static QByteArray fillIn(const QByteArray& name, const QByteArray& body, int topics)
    {
        QByteArray fields;
        // One text field is one topic, labelled T1, T2 and so on. A fill-in question may have just
        // one of them.
        for (int i = 1; i <= topics; ++i)
            fields += "<TextField xmltype=\"text\">T" + QByteArray::number(i) + "</TextField>";
        return "<Question name=\"" + name + "\" type=\"text\">" + body + fields + "</Question>";
    }
    static QByteArray essay(const QByteArray& name, const QByteArray& body)
    {
        // The type textarea makes the question an essay, which is a problem whatever its length.
        return "<Question name=\"" + name + "\" type=\"textarea\">" + body + "</Question>";
    }
    static QByteArray matrix(const QByteArray& name)
    {
        return "<Question name=\"" + name
            + "\" type=\"matrix\">Rate<TopicList><Topic>Price</Topic></TopicList>"
              "<ChoiceTable xmltype=\"single\">R<Choice value=\"1\">Bad</Choice></ChoiceTable></Question>";
    }

    // The limits of every survey type: 20 questions and answers, 10 characters a question, 6 an
    // answer, 24 both, a title of 12; 1 UPC and 1 store; then the case's changes ("<none>" removes).
    static ACConfigParams limits(const QList<QPair<QString, QString>>& changes)
    {
        ACConfigParams params;
        // Survey types 0 to 3 take their limits from these prefixes, in this order. The numbers
        // are the same under each, and a case changes one limit of one type by its full name.
        for (const char* prefix : { "Trig", "Esurv", "Admin", "Paper" }) {
            const QString p = QLatin1String(prefix);
            params.Parameters.setItem(p + QLatin1String("NumQuestions"), QStringLiteral("20"));
            params.Parameters.setItem(p + QLatin1String("LenQuestions"), QStringLiteral("10"));
            params.Parameters.setItem(p + QLatin1String("LenAnswers"), QStringLiteral("6"));
            params.Parameters.setItem(p + QLatin1String("LenQuestionAnswers"), QStringLiteral("24"));
            params.Parameters.setItem(p + QLatin1String("LenTitle"), QStringLiteral("12"));
        }
        // List limits exist for the Trig prefix alone. The e-survey and paper cases pass with
        // lists longer than these.
        params.Parameters.setItem(QStringLiteral("TrigNumUPCs"), QStringLiteral("1"));
        params.Parameters.setItem(QStringLiteral("TrigNumStores"), QStringLiteral("1"));
        // The changes come last so that they win over the values above. An empty value stays in as
        // an empty entry, while the removal mark takes the entry out; the cases expect 0 for both.
        for (const auto& [name, value] : changes) {
            if (value == QLatin1String("<none>"))
                params.Parameters.Remove(name);
            else
                params.Parameters.setItem(name, value);
        }
        return params;
    }
};

TEST_F(ScannerValidation, EachQuestionnaireGivesItsProblems)
{
    // The labels C1 to C36 have at most three characters, so no choice is too long by itself.
    // Question and labels together have 4 + 18 + 81 = 103 characters, which is why that case
    // raises the combined limit to 999.
    QByteArray choices36;
    for (int i = 1; i <= 36; ++i)
        choices36 += choice("C" + QByteArray::number(i));
    // Two store records with blank lines around them.
    TestEnv::writeBytes(path(QStringLiteral("stores.txt")), "\r\n1234,17,ST,Main\r\n\r\n0042,,ST,Harbour\r\n\r\n");
    const QString upcs = ScannerTest::listFixture(QStringLiteral("blank-lines.txt")); // two UPCs, blank lines
    const QString stores = path(QStringLiteral("stores.txt"));

    // clang-format off
    struct Case {
        const char* name;
        // Markup in a body is escaped for the XML, and an entity inside it twice. The body at the
        // limit is read as Abcde&amp;ghij between bold tags; without the tags and with the entity
        // resolved it is Abcde&ghij, 10 characters.
        QByteArray questions;
        int surveyType;
        int trigger;
        // Becomes the UPC list for trigger 0 and the store list for trigger 2.
        QString list;
        QList<QPair<QString, QString>> changes;
        // The whole text in its order, so a missing, extra or moved problem fails the case.
        const char* expected;
    };
    // A question counts as one plus its choices, a fill-in with one topic as 1, so the case with a
    // limit of 3 has 1 + 2 + 1 = 4. A value equal to its limit passes: in the long-choice case the
    // body has 10 characters and Apples 6, but Bananas has 7, and 10 + 6 + 7 + 4 = 27 is over 24.
    const Case cases[] = {
        { "within every limit", single("Q1", "Shop?", choice("Yes") + choice("No")) + fillIn("Q2", "Code", 1),
          1, 0, {}, {}, "" },
        { "a body of exactly the limit after its markup is removed",
          fillIn("Q4", "&lt;b&gt;Abcde&amp;amp;ghij&lt;/b&gt;", 1), 1, 0, {}, {}, "" },
        { "one character more",
          fillIn("Q4", "&lt;b&gt;Abcde&amp;amp;ghijk&lt;/b&gt;", 1), 1, 0, {}, {},
          "Question:Q4 - Question Exceeds 10 character Limit\n" },
        { "36 choices count 37", single("Q1", "Pick", choices36), 1, 0, {}, { { "EsurvLenQuestionAnswers", "999" } },
          "Question:Q1 - Question Exceeds 35 Choice Limit\n"
          "Number of combined Question and Answers of 37 Exceeds the limit of 20\n" },
        { "a long choice, and the question with its choices",
          single("Q1", "Which one?", choice("Apples") + choice("Bananas") + choice("Pear")), 1, 0, {}, {},
          "Question:Q1 - Choice Bananas Exceeds 6 character Limit\n"
          "Question:Q1 - Question And Answers Exceeds 24 Character Limit\n" },
        { "an essay still gets its other checks", essay("Q2", "Tell us more about it"), 1, 0, {}, {},
          "Question:Q2 - Question Exceeds 10 character Limit\n"
          "Question:Q2 - Essay Questions Not Allowed. To create an OPEN question please use a Fill In The Blank "
          "question with a single topic.\n" },
        { "a fill-in with two topics", fillIn("Q3", "Name", 2), 1, 0, {}, {},
          "Question:Q3 - Fillin The Blank with multiple Topics Not Supported\n" },
        { "a table question", matrix("Q5"), 2, 0, {}, {}, "Question:Q5 - Table Questions Not Allowed\n" },
        { "a UPC list one record over its limit", fillIn("Q1", "Code", 1), 0, 0, upcs, {},
          "UPC limit of 1 Exceeded\n" },
        { "blank lines are not records", fillIn("Q1", "Code", 1), 0, 0, upcs, { { "TrigNumUPCs", "2" } }, "" },
        { "a store list one record over its limit", fillIn("Q1", "Code", 1), 0, 2, stores, {},
          "Store limit of 1 Exceeded\n" },
        { "an e-survey has no UPC limit", fillIn("Q1", "Code", 1), 1, 0, upcs, { { "TrigNumUPCs", "0" } }, "" },
        { "a paper survey has no store limit", fillIn("Q1", "Code", 1), 3, 2, stores, {}, "" },
        { "the count over its limit", single("Q1", "A", choice("a") + choice("b")) + fillIn("Q2", "B", 1), 2, 0, {},
          { { "AdminNumQuestions", "3" } },
          "Number of combined Question and Answers of 4 Exceeds the limit of 3\n" },
        { "a missing limit reads as 0", fillIn("Q1", "Code", 1), 3, 0, {}, { { "PaperLenQuestions", "<none>" } },
          "Question:Q1 - Question Exceeds 0 character Limit\n" },
        { "an empty limit too", fillIn("Q1", "Code", 1), 3, 0, {}, { { "PaperNumQuestions", "" } },
          "Number of combined Question and Answers of 1 Exceeds the limit of 0\n" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = survey(c.questions);
        // New settings replace those made by the load, so each case starts from the same defaults.
        q->setScannerProperties(settings());
        q->ScannerProperties()->SurveyType = c.surveyType;
        q->ScannerProperties()->setTrigger(c.trigger);
        // The list that is not the trigger's gets an empty path, so it cannot add a problem of its
        // own.
        q->ScannerProperties()->UPCListFile = c.trigger == 0 ? c.list : QString();
        q->ScannerProperties()->StoreListFile = c.trigger == 2 ? c.list : QString();
        EXPECT_EQ(ScannerValidationText(*q, limits(c.changes)), QLatin1String(c.expected));
    }
}

TEST_F(ScannerValidation, TitleIsCheckedAgainstItsTypesLimit)
{
    auto q = survey(fillIn("Q1", "Code", 1));
    q->setScannerProperties(settings());
    q->ScannerProperties()->SurveyType = 3;
    // 6 + 1 + 5 = 12 characters, exactly the limit. The exclamation mark added below makes it 13.
    q->ScannerProperties()->Title = QStringLiteral("Twelve chars");
    EXPECT_EQ(ScannerValidationText(*q, limits({})), QString());
    q->ScannerProperties()->Title += QLatin1Char('!');
    EXPECT_EQ(
        ScannerValidationText(*q, limits({})), QLatin1String("Survey Title Length exceeds character limit of 12\n"));
    // Raising the paper limit alone clears the problem, so survey type 3 takes its title limit
    // from the Paper entry.
    EXPECT_EQ(ScannerValidationText(*q, limits({ { "PaperLenTitle", "13" } })), QString());
}

// Text that is no number gives error 13, and a number above 32767 gives error 6. 1e9 is of the
// second kind: it is read as 1000000000, which does not fit.
TEST_F(ScannerValidation, ALimitThatIsNoSixteenBitNumberIsAnError)
{
    auto q = survey(fillIn("Q1", "Code", 1));
    q->setScannerProperties(settings());
    // Type 1 uses the Esurv limits, the ones the cases change.
    q->ScannerProperties()->SurveyType = 1;
    // clang-format off
    const struct { const char* value; int error; } cases[] = {
        { "abc", 13 }, { "32768", 6 }, { "1e9", 6 },
    };
    // clang-format on
    for (const auto& c : cases) {
        try {
            // The questionnaire has no choices, so the error comes from reading the limit and not
            // from comparing a choice with it.
            ScannerValidationText(*q, limits({ { "EsurvLenAnswers", QLatin1String(c.value) } }));
            ADD_FAILURE() << c.value << " was read";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), c.error) << c.value;
            // The error's text must name the limit, so that the bad entry can be found among the
            // others.
            EXPECT_TRUE(e.text().contains(QLatin1String("EsurvLenAnswers"))) << e.text().toStdString();
        }
    }
    // 32767 is the largest value that fits, and blanks around the number are accepted.
    EXPECT_EQ(ScannerLimit(limits({ { "EsurvLenAnswers", " 32767 " } }), QStringLiteral("EsurvLenAnswers")), 32767);
}

} // namespace
