// The published sample survey (every question class, an allocation total, a skip rule and choice
// jumps across pages) answered in a real browser engine (offscreen) against a loopback stand-in
// for the survey processor. The stand-in serves the survey folder and receives each page's form
// at the environment's script address, as the processor does: it records the posted fields and
// answers with the page the form names in VlmNextPage, its "%field%" placeholders filled with
// the answers posted before, or after the last page redirects to the thank-you page.
#include "../AnswerClassesGuard.h"
#include "../SampleQuestionnaire.h"
#include "../WebGenTestSupport.h"
#include "RecordingPage.h"
#include "SurveyProcessorStandIn.h"

#include "webgen/QuestionnaireWebOutput.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

namespace {

using WebGenTest::SurveyProcessorStandIn;

// Answers given on a page: buttons and boxes clicked (by id), then text fields and lists set (by
// name), each followed by its change event as when a respondent leaves the field.
struct Answers {
    QStringList clicks;
    QList<QPair<QString, QString>> entries;
};

// One visit of a page: answers whose submission must stop with a message (nothing sent), then the
// answers that let it go, the button pressed and what the stand-in must receive from the page.
struct Visit {
    const char* page; // VlmCurrentPage of the page
    std::vector<std::pair<Answers, QString>> refused;
    Answers answers;
    const char* button;
    QStringList sent; // the page's own fields as sent, "name=value"
    const char* next; // VlmNextPage as sent
    const char* answeredWith; // the page served in reply, or the thank-you page's address
};

// The survey's response fields page by page, in the order of the pages' field lists.
const QStringList kPageFields[] = {
    { "Q1", "Q2", "Q2Specified_1", "Q2Specified_3", "Q3_1", "Q3_2", "Q3_3", "Q3_4", "Q3_5", "Q3Specified_2",
        "Q3Specified_4", "Q4_1", "Q4_2", "Q4_3", "Q5" },
    { "Q6_1", "Q6_2", "Q7_1", "Q8_1", "Q9_A_1", "Q9_A_2", "Q9_A_3", "Q9_B_1", "Q9_B_2", "Q9_B_3", "Q9_C_1", "Q9_C_2",
        "Q9_C_3", "Q9_C_4", "Q9_C_5", "Q9_C_6", "Q10_A_1", "Q11", "Q12_A_1", "Q12_A_2" },
    { "Q13_1", "Q13_2", "Q13_3" },
    { "Q14" },
};
// The choice fields of each page, whose absence the processor records as 0.
const char* const kZeroFields[] = {
    "Q1;Q2;Q3_1;Q3_2;Q3_3;Q3_4;Q3_5;",
    "Q9_B_1;Q9_B_2;Q9_B_3;Q9_C_1;Q9_C_2;Q9_C_3;Q9_C_4;Q9_C_5;Q9_C_6;Q10_A_1;Q11;Q12_A_1;Q12_A_2;",
    "",
    "",
};

// A text as a script string literal.
QString jsText(QString text)
{
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'\'', QLatin1String("\\'"));
    text.replace(u'\r', QLatin1String("\\r"));
    text.replace(u'\n', QLatin1String("\\n"));
    return u'\'' + text + u'\'';
}

QString answerScript(const Answers& answers)
{
    QString script;
    for (const QString& id : answers.clicks)
        script += QStringLiteral("VlmGetElement('%1').click();").arg(id);
    for (const auto& [name, value] : answers.entries)
        script += QStringLiteral("var e = document.VlmSurvey.elements['%1']; e.value = %2; "
                                 "e.dispatchEvent(new Event('change'));")
                      .arg(name, jsText(value));
    return script + QLatin1String("true");
}

class PublishSample : public WebGenTest::SampleQuestionnaire {
protected:
    void SetUp() override
    {
        SampleQuestionnaire::SetUp();
        mOut = TestEnv::freshDir(QStringLiteral("Published Survey"));
        mProcessor = std::make_unique<SurveyProcessorStandIn>(mOut);
        ASSERT_TRUE(mProcessor->listen());
        // The survey processor's environment at the stand-in's addresses.
        TestEnv::writeBytes(environmentFile(),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Environments>\r\n"
                           "  <WebEnvironment name=\"Loopback\" default=\"True\" publishlocation=\"%1\" "
                           "responseoption=\"1\" perlpath=\"%2\" configid=\"loopback\"/>\r\n</Environments>\r\n")
                .arg(mProcessor->surveyFolder(), mProcessor->scriptAddress())
                .toLatin1());
        doc().webEnvironments().ReInit(prompts());
        buildRoutedSample();
        doc().Properties()->TagLineOption = 3;
        doc().Properties()->setEnvironment(doc().webEnvironments().NamedEnvironment(QStringLiteral("Loopback")));
        TestEnv::clearDiagnostics();
        const MultiPageOutput result
            = GenHtml_MultiPage(prompts(), doc(), mOut + QLatin1String("/Sample Survey.htm"), false, false);
        ASSERT_TRUE(result.Pages);
        ASSERT_TRUE(result.Complete) << TestEnv::diagnostics().toStdString();
        ASSERT_EQ(result.Pages->size(), 4u);

        mProfile = new QWebEngineProfile();
        mPage = new WebGenTest::RecordingPage(mProfile);
        QObject::connect(mPage, &QWebEnginePage::loadFinished, mPage, [this](bool ok) {
            if (ok)
                ++mLoads;
        });
    }
    void TearDown() override
    {
        delete mPage;
        delete mProfile;
        mProcessor.reset();
        QFile::remove(environmentFile());
        SampleQuestionnaire::TearDown();
    }
    static QString environmentFile() { return appData().UserDir + QLatin1String("environment.xml"); }

    // Runs the event loop until `done` holds, at most 30 seconds; whether it holds. Woken by every
    // finished load, request answered and alert.
    bool waitFor(const std::function<bool()>& done)
    {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto loaded = QObject::connect(mPage, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
        mProcessor->answered = [&loop] { loop.quit(); };
        limit.start(30000);
        while (!done() && limit.isActive())
            loop.exec();
        mProcessor->answered = nullptr;
        QObject::disconnect(loaded);
        return done();
    }

    QString field(const char* name)
    {
        return mPage->run(QStringLiteral("document.VlmSurvey.elements['%1'].value").arg(QLatin1String(name)))
            .toString();
    }

    // Presses the page's button and gives the message the page showed, the empty text when none.
    QString press(const char* button)
    {
        const qsizetype alerts = mPage->alerts.size();
        mPage->run(QStringLiteral("document.VlmSurvey.elements['%1'].click(); true").arg(QLatin1String(button)));
        // The alert, when there is one, comes before the script's result; the wait only guards a
        // slow engine.
        waitFor([&] { return mPage->alerts.size() > alerts; });
        return mPage->alerts.size() > alerts ? mPage->alerts.last() : QString();
    }

    // What the stand-in must have received from the visit, the earlier visits' answers carried
    // in the page's hidden fields ("%field%" filled by the stand-in; a field of a page passed by
    // is carried empty). The pages' field lists are left out: every post holds the same four.
    static QStringList expectedPost(const Visit& visit, const QStringList& earlierSent)
    {
        const QString page = QString::fromLatin1(visit.page);
        const int number = page.endsWith(QLatin1String("survey.htm")) ? 1 : page.right(7).left(3).toInt();
        QStringList post = visit.sent;
        for (int n = 1; n < number; ++n) {
            for (const QString& name : kPageFields[n - 1]) {
                const QStringList sent = earlierSent.filter(QRegularExpression(u'^' + name + u'='));
                post.append(sent.isEmpty() ? name + u'=' : sent.constFirst());
            }
        }
        post << QStringLiteral("VlmProjectID=") << QStringLiteral("VlmSurveyName=/surveys/sample_survey")
             << QLatin1String("VlmCurrentPage=") + page
             << QLatin1String("VlmButtonPressed=") + QLatin1String(visit.button)
             << QLatin1String("VlmZeroFields=") + QLatin1String(kZeroFields[number - 1])
             << QStringLiteral("VlmRandomSelected=") << QStringLiteral("VlmThankYouPage=Location:/surveys/end.htm")
             << QLatin1String("VlmNextPage=") + QLatin1String(visit.next) << QLatin1String(visit.button) + u'=';
        post.sort();
        return post;
    }
    static QStringList received(const SurveyProcessorStandIn::Post& post)
    {
        QStringList fields;
        for (const auto& [name, value] : post.fields) {
            if (!name.startsWith(QLatin1String("VlmPageData")))
                fields.append(name + u'=' + value);
        }
        fields.sort();
        return fields;
    }

    // One respondent answering the survey from its first page.
    void answer(const std::vector<Visit>& visits)
    {
        mProcessor->newRespondent();
        ASSERT_TRUE(mPage->loadUrl(QUrl(mProcessor->surveyFolder() + QLatin1String("sample_survey.htm"))));
        QStringList sentBefore;
        for (const Visit& visit : visits) {
            SCOPED_TRACE(visit.page);
            ASSERT_EQ(field("VlmCurrentPage"), QString::fromLatin1(visit.page));
            const qsizetype posts = mProcessor->posts.size();
            for (const auto& [answers, message] : visit.refused) {
                ASSERT_TRUE(mPage->run(answerScript(answers)).toBool());
                EXPECT_EQ(press(visit.button), message);
                // Nothing went out: the page is still there, and the next post the stand-in
                // receives must be the one of the answers below.
                EXPECT_EQ(mProcessor->posts.size(), posts);
                EXPECT_EQ(field("VlmCurrentPage"), QString::fromLatin1(visit.page));
            }
            ASSERT_TRUE(mPage->run(answerScript(visit.answers)).toBool());
            const int loads = mLoads;
            const qsizetype alerts = mPage->alerts.size();
            mPage->run(
                QStringLiteral("document.VlmSurvey.elements['%1'].click(); true").arg(QLatin1String(visit.button)));
            ASSERT_TRUE(waitFor([&] { return mProcessor->posts.size() > posts && mLoads > loads; }))
                << "no page came back; alerts: " << mPage->alerts.mid(alerts).join(u'|').toStdString();
            ASSERT_EQ(mProcessor->posts.size(), posts + 1);
            const auto& post = mProcessor->posts.last();
            EXPECT_EQ(received(post), expectedPost(visit, sentBefore));
            EXPECT_EQ(post.answeredWith, QString::fromLatin1(visit.answeredWith));
            EXPECT_EQ(mPage->alerts.size(), alerts);
            sentBefore += visit.sent;
        }
        EXPECT_EQ(mProcessor->posts.size(), qsizetype(visits.size()));
        EXPECT_EQ(mPage->url().path(), QStringLiteral("/surveys/end.htm"));
        EXPECT_TRUE(mPage->errors.isEmpty()) << mPage->errors.join(u'\n').toStdString();
        EXPECT_TRUE(mProcessor->unexpected.isEmpty()) << mProcessor->unexpected.join(u'\n').toStdString();
    }

    QString mOut;
    std::unique_ptr<SurveyProcessorStandIn> mProcessor;
    QWebEngineProfile* mProfile = nullptr;
    WebGenTest::RecordingPage* mPage = nullptr;
    int mLoads = 0;
    std::optional<AnswerClassesGuard> mAnswerClasses { std::in_place };
};

const QString kCafe = QStringLiteral("Tea & cake = \"fine\"\r\nCaf\u00e9");

TEST_F(PublishSample, AnsweredInABrowser)
{
    {
        SCOPED_TRACE("over 60: the skip rule passes page 2 by");
        answer({
            { "/surveys/sample_survey.htm",
                { { {}, QStringLiteral("Please answer 1.") },
                    { { { "Q1_3", "Q2_3", "Q3_1", "Q3_4" },
                          { { "Q2Specified_3", "Tandem & bike" }, { "Q3Specified_4", "Manga" }, { "Q4_1", "64" },
                              { "Q4_2", "Gran" }, { "Q4_3", "1960" } } },
                        QStringLiteral("Please answer 5.") } },
                { {}, { { "Q5", kCafe } } }, "next",
                { "Q1=3", "Q2=3", "Q2Specified_1=", "Q2Specified_3=Tandem & bike", "Q3_1=1", "Q3_4=1", "Q3Specified_2=",
                    "Q3Specified_4=Manga", "Q4_1=64", "Q4_2=Gran", "Q4_3=1960", QLatin1String("Q5=") + kCafe },
                "/surveys/sample_survey003.htm", "sample_survey003.htm" },
            { "/surveys/sample_survey003.htm",
                { { { {}, { { "Q13_1", "50" }, { "Q13_2", "30" }, { "Q13_3", "10" } } },
                    QStringLiteral("13 adds up to 90, not 100.") } },
                { {}, { { "Q13_3", "20" } } }, "next", { "Q13_1=50", "Q13_2=30", "Q13_3=20" },
                "/surveys/sample_survey004.htm", "sample_survey004.htm" },
            { "/surveys/sample_survey004.htm", {}, {}, "submit", { "Q14=" }, "", "/surveys/end.htm" },
        });
    }
    {
        SCOPED_TRACE("under 30, never again: the choice's jump passes page 3 by");
        answer({
            { "/surveys/sample_survey.htm", {}, { { "Q1_1", "Q2_2", "Q3_5" }, { { "Q4_1", "25" }, { "Q5", "No" } } },
                "next",
                { "Q1=1", "Q2=2", "Q2Specified_1=", "Q2Specified_3=", "Q3_5=1",
                    "Q3Specified_2=", "Q3Specified_4=", "Q4_1=25", "Q4_2=", "Q4_3=", "Q5=No" },
                "/surveys/sample_survey002.htm", "sample_survey002.htm" },
            { "/surveys/sample_survey002.htm",
                { { { {}, { { "Q6_1", "Bo" } } }, QStringLiteral("Please answer 6 (Last & family name).") },
                    { { { "Q9_B_1_1", "Q9_B_2_3", "Q9_C_1", "Q9_C_4", "Q9_C_5", "Q10_A_1_2" },
                          { { "Q6_2", "Lind" }, { "Q7_1", "bo@example.com" }, { "Q8_1", "2.5" }, { "Q9_A_1", "cheap" },
                              { "Q9_A_2", "kind" }, { "Q9_A_3", "ok" }, { "Q11", "2" } } },
                        QStringLiteral("Please answer 9.") } },
                { { "Q9_B_3_2" }, {} }, "next",
                { "Q6_1=Bo", "Q6_2=Lind", "Q7_1=bo@example.com", "Q8_1=2.5", "Q9_A_1=cheap", "Q9_A_2=kind", "Q9_A_3=ok",
                    "Q9_B_1=1", "Q9_B_2=3", "Q9_B_3=2", "Q9_C_1=1", "Q9_C_4=1", "Q9_C_5=1", "Q10_A_1=2", "Q11=2" },
                "/surveys/sample_survey004.htm", "sample_survey004.htm" },
            { "/surveys/sample_survey004.htm", {}, { {}, { { "Q14", "Too far" } } }, "submit", { "Q14=Too far" }, "",
                "/surveys/end.htm" },
        });
    }
}

} // namespace
