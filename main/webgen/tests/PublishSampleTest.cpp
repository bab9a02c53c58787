// A questionnaire of every question class (choose one as radio buttons and as a drop-down box,
// choose many with specify fields, essay, fill-in with an allocation total, matrices with text and
// choice groups, a skip rule and choice destinations) published for the survey processor: one
// file per page, the configuration file and the survey script, and a whole output. Answering the
// published pages in a real browser is tests/browser/PublishedSurveyInBrowserTest.cpp.
#include "SampleQuestionnaire.h"
#include "WebGenTestSupport.h"

#include "AnswerClassesGuard.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "webgen/QuestionnaireWebOutput.h"

#include <QDir>

namespace {

class PublishSample : public WebGenTest::SampleQuestionnaire {
protected:
    void SetUp() override
    {
        SampleQuestionnaire::SetUp();
        TestEnv::writeBytes(environmentFile(), WebGenTest::fourEnvironments());
        doc().webEnvironments().ReInit(prompts());
        buildRoutedSample();
        const QString styles = TestEnv::freshDir(QStringLiteral("styles"));
        TestEnv::writeBytes(styles + QLatin1String("/page.htm"),
            "<html><head>%CHARSET%<title>%TITLE%</title>%STYLE%%SCRIPT%</head>%BODYTAG%%FORM%</body></html>");
        doc().Properties()->setTemplatePath(styles + QLatin1String("/page.htm"));
        doc().Properties()->TagLineOption = 3;
        doc().Properties()->setEnvironment(doc().webEnvironments().NamedEnvironment(QStringLiteral("Office")));
        TestEnv::clearDiagnostics();
    }
    void TearDown() override
    {
        QFile::remove(environmentFile());
        SampleQuestionnaire::TearDown();
    }
    static QString environmentFile() { return appData().UserDir + QLatin1String("environment.xml"); }
    std::optional<AnswerClassesGuard> mAnswerClasses { std::in_place };
};

TEST_F(PublishSample, EveryQuestionClassPublishesWhole)
{
    ScriptedPrompter prompter;
    const QString out = TestEnv::freshDir(QStringLiteral("Published Survey"));
    const MultiPageOutput result
        = GenHtml_MultiPage(prompter, doc(), out + QLatin1String("/Sample Survey.htm"), false, false);
    ASSERT_TRUE(result.Pages);
    EXPECT_TRUE(result.Complete) << TestEnv::diagnostics().toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
        (QStringList { "default.css", "end.htm", "sample_survey.htm", "sample_survey.vlm", "sample_survey002.htm",
            "sample_survey003.htm", "sample_survey004.htm", "velmora6.js" }));
    // Every question's fields reach a page, and each page knows the fields of the pages before it.
    const auto fieldsOf
        = [&](const char* file) { return Win1252::decode(TestEnv::readBytes(out + u'/' + QLatin1String(file))); };
    const struct {
        const char* file;
        std::vector<const char*> fields;
    } pages[] = {
        { "sample_survey.htm", { "Q1", "Q2", "Q3_1", "Q4_1", "Q5" } },
        { "sample_survey002.htm", { "Q6_1", "Q7_1", "Q8_1", "Q11" } },
        { "sample_survey003.htm", { "Q13_1", "Q13_2", "Q13_3" } },
        { "sample_survey004.htm", { "Q14" } },
    };
    for (const auto& page : pages) {
        const QString text = fieldsOf(page.file);
        for (const char* field : page.fields)
            EXPECT_TRUE(text.contains(QLatin1String("name=\"") + QLatin1String(field))) << page.file << ' ' << field;
    }
    ASSERT_EQ(result.Pages->size(), 4u);
    EXPECT_TRUE(result.Pages->at(1)->PreviousFieldData->ExistsKey(QStringLiteral("Q5")));
    EXPECT_FALSE(result.Pages->at(1)->PreviousFieldData->ExistsKey(QStringLiteral("Q6_1")));
    EXPECT_TRUE(result.Pages->at(3)->PreviousFieldData->ExistsKey(QStringLiteral("Q5")));
    EXPECT_TRUE(result.Pages->at(3)->PreviousFieldData->ExistsKey(QStringLiteral("Q13_3")));
    EXPECT_FALSE(result.Pages->at(3)->PreviousFieldData->ExistsKey(QStringLiteral("Q14")));
}

} // namespace
