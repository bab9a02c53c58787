// A generated three-page survey in a real browser engine (offscreen): page 1 has a required,
// randomised choose-one question, a skip rule (answer 2 goes to page 3) and an e-mail trigger
// (answer 1). The pages load the installation's script library, as the preview does. A console
// message of level warning or error fails the test.
#include "../PageTestSupport.h"
#include "RecordingPage.h"

#include "host/web/tests/EngineTestProcess.h"
#include "model/Questionnaire.h"

namespace {

using WebGenTest::RecordingPage;

class SurveyInBrowser : public WebGenTest::RealClassesPageFixture {
protected:
    void SetUp() override
    {
        RealClassesPageFixture::SetUp();

        ASSERT_TRUE(doc().XmlLoad(prompter(), QStringLiteral(QUORVEX_TEST_DATA_DIR "/browser/survey.que")));
        props().setTemplatePath(QString());
        const QList<std::shared_ptr<HtmlPage>> list = pages();
        ASSERT_EQ(list.size(), 3);
        CoreStringBuilder fields;
        for (const auto& p : list)
            p->CurrentPageFieldData(fields);
        for (const auto& p : list) {
            EXPECT_TRUE(p->GenerateHtml(int16_t(list.size()), fields, true, false)) << p->PageName().toStdString();
            mFiles.append(p->SaveLocation());
        }
        mProfile = new QWebEngineProfile();
        mPage = new RecordingPage(mProfile);
    }
    void TearDown() override
    {
        delete mPage;
        delete mProfile;
        RealClassesPageFixture::TearDown();
    }

    QList<std::shared_ptr<HtmlPage>> pages() { return pagesCutAtBreaks(QStringLiteral("survey")); }

    QString field(const char* name)
    {
        return mPage->run(QStringLiteral("document.VlmSurvey.%1.value").arg(QLatin1String(name))).toString();
    }

    QStringList mFiles;
    QWebEngineProfile* mProfile = nullptr;
    RecordingPage* mPage = nullptr;
};

TEST_F(SurveyInBrowser, EveryPageLoadsWithoutScriptErrors)
{
    for (const QString& file : mFiles) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(mPage->loadFile(file));
        EXPECT_EQ(mPage->run(QStringLiteral("typeof VlmProcessPage + ' ' + typeof VlmShuffleArray")).toString(),
            QLatin1String("function function"));
        EXPECT_TRUE(mPage->errors.isEmpty()) << mPage->errors.join(u'\n').toStdString();
    }
}

TEST_F(SurveyInBrowser, SkipLogicValidationAndTriggerOnTheFirstPage)
{
    ASSERT_TRUE(mPage->loadFile(mFiles.at(0)));
    // The randomised buttons are all on the page.
    EXPECT_EQ(mPage->run(QStringLiteral("document.querySelectorAll('input[name=Q1]').length")).toInt(), 3);

    // No answer to the required question: the submission stops with the message.
    EXPECT_FALSE(mPage->run(QStringLiteral("VlmProcessPage()")).toBool());
    ASSERT_EQ(mPage->alerts.size(), 1);
    EXPECT_TRUE(mPage->alerts.at(0).startsWith(QLatin1String("Please answer"))) << mPage->alerts.at(0).toStdString();

    // "Yes": the next page in order, the trigger's address recorded, the selection kept.
    mPage->run(QStringLiteral("VlmGetElement('Q1_1').checked = true;"));
    EXPECT_TRUE(mPage->run(QStringLiteral("VlmProcessPage()")).toBool());
    EXPECT_EQ(field("VlmNextPage"), QLatin1String("/surveys/survey002.htm"));
    EXPECT_TRUE(field("VlmTriggerAddress").contains(QLatin1String("shop@example.com")))
        << field("VlmTriggerAddress").toStdString();
    // The trigger's other entries, "|"-terminated like the address so they pair up by position.
    EXPECT_EQ(field("VlmTriggerMessage"), QLatin1String("A regular|"));
    EXPECT_EQ(field("VlmTriggerSendResults"), QLatin1String("N|"));
    EXPECT_EQ(field("VlmRandomSelected"), QLatin1String("Q1_1"));

    // "No": the rule skips page 2.
    ASSERT_TRUE(mPage->loadFile(mFiles.at(0)));
    mPage->run(QStringLiteral("VlmGetElement('Q1_2').checked = true;"));
    EXPECT_TRUE(mPage->run(QStringLiteral("VlmProcessPage()")).toBool());
    EXPECT_EQ(field("VlmNextPage"), QLatin1String("/surveys/survey003.htm"));
    EXPECT_FALSE(field("VlmTriggerAddress").contains(QLatin1String("shop@example.com")));
    EXPECT_EQ(field("VlmTriggerMessage"), QString());
    EXPECT_EQ(field("VlmTriggerSendResults"), QString());
    EXPECT_EQ(mPage->alerts.size(), 1);
    EXPECT_TRUE(mPage->errors.isEmpty()) << mPage->errors.join(u'\n').toStdString();
}

TEST_F(SurveyInBrowser, SelectionComesBackWhenThePageIsServedAgain)
{
    // The response handler serves the page again with the recorded selection in its field.
    QByteArray page = TestEnv::readBytes(mFiles.at(0));
    const QByteArray empty = "name=\"VlmRandomSelected\" value=\"\"";
    ASSERT_TRUE(page.contains(empty));
    page.replace(empty, "name=\"VlmRandomSelected\" value=\"Q1_3\"");
    const QString again = mOut + QLatin1String("/again.htm");
    TestEnv::writeBytes(again, page);
    ASSERT_TRUE(mPage->loadFile(again));
    // The list is shuffled anew on every load; only the selection comes back, on a list still
    // holding every button.
    EXPECT_EQ(mPage->run(QStringLiteral("document.querySelectorAll('input[name=Q1]').length")).toInt(), 3);
    EXPECT_EQ(
        mPage->run(QStringLiteral("VlmSelectedButtons('Q1_1', 'Q1_2', 'Q1_3')")).toString(), QLatin1String("Q1_3"));
    EXPECT_EQ(field("VlmRandomSelected"), QString());
    EXPECT_TRUE(mPage->errors.isEmpty()) << mPage->errors.join(u'\n').toStdString();
}

} // namespace
