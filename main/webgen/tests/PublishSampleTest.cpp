// A questionnaire of every question class (choose one as radio buttons and as a drop-down box,
// choose many with specify fields, essay, fill-in, matrices with text and choice groups, choice
// destinations) published for the survey processor: one file per page, the configuration file
// and the survey script, and a whole output.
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
        webEnvironments().ReInit();
        buildSample();
        const QString styles = TestEnv::freshDir(QStringLiteral("styles"));
        TestEnv::writeBytes(styles + QLatin1String("/page.htm"),
            "<html><head>%CHARSET%<title>%TITLE%</title>%STYLE%%SCRIPT%</head>%BODYTAG%%FORM%</body></html>");
        doc().Properties()->setTemplatePath(styles + QLatin1String("/page.htm"));
        doc().Properties()->TagLineOption = 3;
        doc().Properties()->setEnvironment(webEnvironments().NamedEnvironment(QStringLiteral("Office")));
        TestEnv::clearDiagnostics();
    }
    void TearDown() override
    {
        QFile::remove(environmentFile());
        webEnvironments().Environments().Clear();
        webEnvironments().DefaultEnvironment.reset();
        SampleQuestionnaire::TearDown();
    }
    static QString environmentFile() { return appData().UserDir + QLatin1String("environment.xml"); }
    std::optional<AnswerClassesGuard> mAnswerClasses { std::in_place };
};

TEST_F(PublishSample, EveryQuestionClassPublishesWhole)
{
    ScriptedPrompter prompter;
    const QString out = TestEnv::freshDir(QStringLiteral("Published Survey"));
    const MultiPageOutput result = GenHtml_MultiPage(doc(), out + QLatin1String("/Sample Survey.htm"), false, false);
    ASSERT_TRUE(result.Pages);
    EXPECT_TRUE(result.Complete) << TestEnv::diagnostics().toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
        (QStringList { "default.css", "end.htm", "sample_survey.htm", "sample_survey.vlm", "sample_survey002.htm",
            "velmora6.js" }));
    // Every question's fields reach a page, and the second page knows the first page's.
    const QString first = Win1252::decode(TestEnv::readBytes(out + QLatin1String("/sample_survey.htm")));
    const QString second = Win1252::decode(TestEnv::readBytes(out + QLatin1String("/sample_survey002.htm")));
    for (const char* field : { "Q1", "Q2", "Q3_1", "Q4_1", "Q5" })
        EXPECT_TRUE(first.contains(QLatin1String("name=\"") + QLatin1String(field))) << field;
    for (const char* field : { "Q6_1", "Q7_1", "Q8_1", "Q11" })
        EXPECT_TRUE(second.contains(QLatin1String("name=\"") + QLatin1String(field))) << field;
    ASSERT_EQ(result.Pages->size(), 2u);
    EXPECT_TRUE(result.Pages->at(1)->PreviousFieldData->ExistsKey(QStringLiteral("Q5")));
}

// Answering the published pages in a real browser (QtWebEngine offscreen) against a loopback
// receiver standing in for the survey processor.
TEST_F(PublishSample, AnsweredInABrowser)
{
    GTEST_SKIP() << "not written yet: answering the published pages needs the loopback receiver (serving the "
                    "folder, recording each posted form and filling the next page's %field% placeholders) inside "
                    "the real-browser test program, which arrived too late to build it on";
}

} // namespace
