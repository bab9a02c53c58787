// The interview window in QtWebEngine, offscreen. Over small hand-written pages: a missing
// answer keeps the page, the skip, Back, the thank-you page, Finish with every answer, Cancel and
// the close box with none, a link elsewhere, the page's own post and the thank-you address. Over
// a survey the web-page interviewer generates (a required question, a skip rule, three pages):
// the page's own check and alert, the skip and Back across pages that name each other from the
// site's root, and Finish with every answer.
#include "appenv/ApplicationData.h"
#include "dataview/HTMLWizard.h"
#include "dataview/InterviewImport.h"
#include "host/Debug.h"
#include "host/web/WebBrowser.h"
#include "host/web/tests/EngineTestProcess.h"
#include "model/Branch.h"
#include "model/Questionnaire.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"
#include "webgen/tests/AnswerClassesGuard.h"
#include "webgen/tests/WebGenTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the script in the shown page and waits for its result.
QVariant eval(HTMLWizard& w, const QString& script)
{
    QVariant result;
    bool done = false;
    w.browser()->runScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    for (int i = 0; i < 400 && !done; ++i)
        QTest::qWait(25);
    EXPECT_TRUE(done) << script.toStdString();
    return result;
}
// Waits until the window shows the page whose "VlmCurrentPage" is `page` (or, for an empty
// name, a page with the element `id`) and no step is pending.
bool waitFor(HTMLWizard& w, const QString& page, const QString& id = {})
{
    const QString probe = page.isEmpty()
        ? QStringLiteral("document.getElementById('%1') ? 'yes' : ''").arg(id)
        : QStringLiteral("document.forms.VlmSurvey && document.forms.VlmSurvey.VlmCurrentPage ? "
                         "document.forms.VlmSurvey.VlmCurrentPage.value : ''");
    for (int i = 0; i < 400; ++i) {
        if (!w.busy() && w.browser()->url().isLocalFile()) {
            const QString got = eval(w, probe).toString();
            if (page.isEmpty() ? got == QLatin1String("yes") : got == page)
                return true;
        }
        QTest::qWait(25);
    }
    return false;
}
void click(HTMLWizard& w, const char* button)
{
    w.findChild<QPushButton*>(QLatin1String(button))->click();
}

class HTMLWizardInBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        mTemp = appData().TempDir;
        root = TestEnv::freshDir(QStringLiteral("interview"));
        appData().TempDir = root + QStringLiteral("/temp/");
        QDir().mkpath(appData().TempDir);
        QDir().mkpath(root + QStringLiteral("/survey"));
        for (const char* page : { "page1.htm", "page2.htm", "page3.htm" })
            TestEnv::writeBytes(root + QStringLiteral("/survey/") + QLatin1String(page),
                TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/interview/") + QLatin1String(page)));
    }
    void TearDown() override { appData().TempDir = mTemp; }

    QString first() const { return root + QStringLiteral("/survey/page1.htm"); }

    QString root;
    QString mTemp;
};

TEST_F(HTMLWizardInBrowser, AnInterviewRunsThroughItsPagesAndReturnsEveryAnswer)
{
    WebEngineModule browserModule;
    HTMLWizard w(browserModule);
    ASSERT_NE(w.browser(), nullptr) << browserModule.problem().toStdString();
    ASSERT_TRUE(w.open(first(), QStringLiteral("Interviewer"), false, nullptr, 6300, 8970));
    ASSERT_TRUE(waitFor(w, QStringLiteral("page1.htm")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Interviewer"));
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("CmdBack"))->isEnabled());

    // Question 1 is required: the page stays, nothing is captured.
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, QString(), QStringLiteral("missing")));
    for (int i = 0;
         i < 100 && eval(w, QStringLiteral("document.getElementById('missing').textContent")).toString().isEmpty(); ++i)
        QTest::qWait(25);
    EXPECT_EQ(eval(w, QStringLiteral("document.getElementById('missing').textContent")).toString(),
        QStringLiteral("Please answer question 1."));
    EXPECT_TRUE(w.history().isEmpty());
    EXPECT_EQ(w.answers().Count(), 0);

    // "Yes" skips page 2.
    eval(
        w, QStringLiteral("document.forms.VlmSurvey.Q1.value = 'Ann'; document.forms.VlmSurvey.Q2[1].checked = true;"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, QStringLiteral("page3.htm")));
    EXPECT_EQ(w.history(), QStringList { QStringLiteral("page1.htm") });
    EXPECT_EQ(eval(w, QStringLiteral("document.getElementById('greeting').textContent")).toString(),
        QStringLiteral("Nearly done, Ann."));
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("CmdBack"))->isEnabled());

    // Back returns to page 1, which shows the answers given.
    click(w, "CmdBack");
    ASSERT_TRUE(waitFor(w, QStringLiteral("page1.htm")));
    EXPECT_EQ(eval(w, QStringLiteral("document.forms.VlmSurvey.Q1.value")).toString(), QStringLiteral("Ann"));
    EXPECT_TRUE(eval(w, QStringLiteral("document.forms.VlmSurvey.Q2[1].checked")).toBool());
    EXPECT_TRUE(w.history().isEmpty());

    // The page's own post runs Next; a link elsewhere does nothing.
    eval(w, QStringLiteral("document.forms.VlmSurvey.next.click()"));
    ASSERT_TRUE(waitFor(w, QStringLiteral("page3.htm")));
    const QUrl before = w.browser()->url();
    // The engine ends the refused navigation with a failed load of its own: once it has, the
    // page is known to stay.
    QSignalSpy engineLoads(w.browser()->engineWidget(), SIGNAL(loadFinished(bool)));
    ASSERT_TRUE(engineLoads.isValid());
    eval(w, QStringLiteral("document.getElementById('away').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engineLoads.isEmpty(); }, 30000))
        << "the link was neither refused nor followed";
    EXPECT_FALSE(engineLoads.at(0).at(0).toBool());
    EXPECT_EQ(w.browser()->url().toString(), before.toString());
    EXPECT_EQ(eval(w, QStringLiteral("document.forms.VlmSurvey.VlmCurrentPage.value")).toString(),
        QStringLiteral("page3.htm"));
    EXPECT_EQ(w.history(), QStringList { QStringLiteral("page1.htm") });

    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        w.grab().save(QDir(out).filePath(QStringLiteral("interview-window.png")));

    // The last page leads to the thank-you page; Finish returns the answers.
    eval(w, QStringLiteral("document.forms.VlmSurvey.Q5.value = '2';"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, QString(), QStringLiteral("thanks")));
    EXPECT_EQ(eval(w, QStringLiteral("document.getElementById('thanks').textContent")).toString(),
        QStringLiteral("Thank you, Ann."));
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("CmdNext"))->text(), QStringLiteral("Finish"));
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("CmdBack"))->isEnabled());
    QSignalSpy finished(&w, &QDialog::finished);
    click(w, "CmdNext");
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    const FieldDictionary& a = w.answers();
    // clang-format off
    const QList<std::pair<const char*, const char*>> expected = {
        { "Q1", "Ann" }, { "Q2", "2" }, { "Q4", "1" }, { "Q5", "2" }, { "Q6", "from page 3" },
        { "Q7", "0" }, { "VlmCurrentPage", "page3.htm" }, { "VlmButtonPressed", "next" }, { "VlmNextPage", "" },
    };
    // clang-format on
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(a.Exists(QLatin1String(key)));
        EXPECT_EQ(a.Item(QLatin1String(key)), QString::fromUtf8(value));
    }
    EXPECT_FALSE(a.Exists(QStringLiteral("Q3"))) << "page 2 was skipped";
    EXPECT_TRUE(a.Exists(QStringLiteral("VlmThankYouPage")));
}

TEST_F(HTMLWizardInBrowser, CancelAndTheCloseBoxDiscardTheInterview)
{
    WebEngineModule browserModule;
    HTMLWizard w(browserModule);
    ASSERT_NE(w.browser(), nullptr) << browserModule.problem().toStdString();
    FieldDictionary mine;
    mine.Add(QStringLiteral("Q1"), QStringLiteral("Prefilled"));
    ASSERT_TRUE(w.open(first(), QStringLiteral("Interviewer"), false, &mine, 6300, 8970));
    ASSERT_TRUE(waitFor(w, QStringLiteral("page1.htm")));
    EXPECT_EQ(eval(w, QStringLiteral("document.forms.VlmSurvey.Q1.value")).toString(), QStringLiteral("Prefilled"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, QStringLiteral("page2.htm")));
    EXPECT_GT(mine.Count(), 1);
    click(w, "CmdCancel");
    EXPECT_EQ(mine.Count(), 0) << "the caller's own dictionary is emptied";

    ASSERT_TRUE(w.open(first(), QStringLiteral("Interviewer"), false, nullptr, 6300, 8970));
    ASSERT_TRUE(waitFor(w, QStringLiteral("page1.htm")));
    eval(w, QStringLiteral("document.forms.VlmSurvey.Q1.value = 'Bob';"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, QStringLiteral("page2.htm")));
    EXPECT_GT(w.answers().Count(), 0);
    w.close();
    EXPECT_EQ(w.answers().Count(), 0);
    EXPECT_FALSE(w.isVisible());
}

// The first-run page that asks where surveys are published, as the program shows it: the hosted
// server is not offered where it is only an example, missing and example addresses keep the page
// with a word why, Next shows what was chosen and Finish gives the answers the set-up stores.
TEST_F(HTMLWizardInBrowser, TheEnvironmentSetupPageChecksTheAddressesAndFinishes)
{
    WebEngineModule browserModule;
    HTMLWizard w(browserModule);
    ASSERT_NE(w.browser(), nullptr) << browserModule.problem().toStdString();
    FieldDictionary answers;
    answers.Add(QStringLiteral("QEasyExample"), QStringLiteral("1"));
    const QString page = QStringLiteral(QUORVEX_TEST_DATA_DIR "/../../../../data/Reserved/environmentsetup.htm");
    ASSERT_TRUE(w.open(page, QStringLiteral("Welcome to Quorvexer"), false, &answers, 5400, 10000));
    ASSERT_TRUE(waitFor(w, QStringLiteral("environmentsetup.htm")));
    EXPECT_TRUE(eval(w, QStringLiteral("document.getElementById('Q1_2').disabled")).toBool());
    EXPECT_TRUE(eval(w, QStringLiteral("document.getElementById('Q1_1').checked")).toBool());
    // The page fits the window: nothing to scroll.
    for (int i = 0;
         i < 100 && eval(w, QStringLiteral("document.documentElement.scrollHeight > window.innerHeight")).toBool(); ++i)
        QTest::qWait(25);
    EXPECT_FALSE(eval(w, QStringLiteral("document.documentElement.scrollHeight > window.innerHeight")).toBool());

    const QString problem = QStringLiteral("document.getElementById('Problem').textContent");
    // clang-format off
    const struct { const char* script; const char* folder; const char* told; } refused[] = {
        { "", "https://own.test/surveys/", "Please enter the web address of the survey processor script" },
        { "http://own.test/cgi-bin/vlmsurvey.pl", "own.test/surveys/", "Please enter the web address of the folder" },
        { "https://www.example.com/cgi-bin/vlmsurvey.pl", "https://own.test/surveys/", "is only an example" },
    };
    // clang-format on
    for (const auto& c : refused) {
        SCOPED_TRACE(c.script);
        eval(w,
            QStringLiteral(
                "document.getElementById('Q2_1').value = '%1'; document.getElementById('Q3_1').value = '%2';")
                .arg(QLatin1String(c.script), QLatin1String(c.folder)));
        click(w, "CmdNext");
        for (int i = 0; i < 200 && (w.busy() || eval(w, problem).toString().isEmpty()); ++i)
            QTest::qWait(25);
        EXPECT_TRUE(eval(w, problem).toString().contains(QLatin1String(c.told)))
            << eval(w, problem).toString().toStdString();
        EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("CmdNext"))->text(), QStringLiteral("&Next >"));
    }

    eval(w,
        QStringLiteral("document.getElementById('Q2_1').value = ' http://127.0.0.1:8080/cgi-bin/vlmsurvey.pl ';"
                       "document.getElementById('Q3_1').value = 'http://127.0.0.1:8080/surveys/';"
                       "document.getElementById('Q4_1').value = 'a<b>&c';"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, QString(), QStringLiteral("ready")));
    const QString shown = eval(w, QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(shown.contains(QLatin1String("http://127.0.0.1:8080/surveys/"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("a<b>&c"))) << shown.toStdString();
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("CmdNext"))->text(), QStringLiteral("Finish"));
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        w.grab().save(QDir(out).filePath(QStringLiteral("environment-setup-ready.png")));
    QSignalSpy finished(&w, &QDialog::finished);
    click(w, "CmdNext");
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    EXPECT_EQ(answers.Item(QStringLiteral("Q1")), QStringLiteral("1"));
    EXPECT_EQ(answers.Item(QStringLiteral("Q2_1")), QStringLiteral("http://127.0.0.1:8080/cgi-bin/vlmsurvey.pl"));
    EXPECT_EQ(answers.Item(QStringLiteral("Q3_1")), QStringLiteral("http://127.0.0.1:8080/surveys/"));
    EXPECT_EQ(answers.Item(QStringLiteral("Q4_1")), QStringLiteral("a<b>&c"));
}

// The thank-you page's address is one only when the field begins with "Location:", and it is
// looked up inside the survey folder; an address leaving the folder shows nothing of it.
TEST_F(HTMLWizardInBrowser, TheThankYouAddressStaysInsideTheSurveyFolder)
{
    TestEnv::writeBytes(root + QStringLiteral("/survey/thanks.htm"), "<p id=\"thanks\">From the folder</p>");
    TestEnv::writeBytes(root + QStringLiteral("/outside.htm"), "<p id=\"thanks\">Outside</p>");
    // clang-format off
    const struct { const char* field; const char* shown; } cases[] = {
        { "Location:thanks.htm", "From the folder" },
        { "Location:/thanks.htm", "From the folder" }, // the pages' site root is the folder
        { "Location:../outside.htm", "" },
        { "Location:/../outside.htm", "" },
        { "Location://server/share/thanks.htm", "" },
        { "Location:C:/survey/thanks.htm", "" },
        { "<p id=\"thanks\">See Location:thanks.htm</p>", "See Location:thanks.htm" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        WebEngineModule browserModule;
        HTMLWizard w(browserModule);
        ASSERT_NE(w.browser(), nullptr) << browserModule.problem().toStdString();
        FieldDictionary given;
        given.Add(QStringLiteral("VlmThankYouPage"), QString::fromUtf8(c.field));
        // Each row is told afresh: the error channel stops repeating a report after three in a row.
        Debug_ResetRun();
        TestEnv::clearDiagnostics();
        ASSERT_TRUE(w.open(
            root + QStringLiteral("/survey/page3.htm"), QStringLiteral("Interviewer"), false, &given, 6300, 8970));
        ASSERT_TRUE(waitFor(w, QStringLiteral("page3.htm")));
        click(w, "CmdNext");
        for (int i = 0;
             i < 400 && w.findChild<QPushButton*>(QStringLiteral("CmdNext"))->text() != QLatin1String("Finish"); ++i)
            QTest::qWait(25);
        if (*c.shown) {
            ASSERT_TRUE(waitFor(w, QString(), QStringLiteral("thanks")));
            EXPECT_EQ(eval(w, QStringLiteral("document.getElementById('thanks').textContent")).toString(),
                QString::fromUtf8(c.shown));
        } else {
            // The refusal comes after the page has been read, which may take a while on a busy machine.
            for (int i = 0; i < 400 && !TestEnv::diagnostics().contains(QStringLiteral("outside its folder")); ++i)
                QTest::qWait(25);
            EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("outside its folder")));
            EXPECT_EQ(
                eval(w, QStringLiteral("document.getElementById('thanks') ? 'shown' : ''")).toString(), QString());
        }
        w.findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    }
}

// The survey as the web-page interviewer generates it: three questions, one a page; question 1
// requires an answer and "No" skips question 2.
class GeneratedSurveyInTheWindow : public WebGenTest::Fixture {
protected:
    void SetUp() override
    {
        WebGenTest::Fixture::SetUp();
        mAnswerClasses.emplace();
        mTemp = appData().TempDir;
        appData().TempDir = TestEnv::freshDir(QStringLiteral("interviewer")) + u'/';
        props().setTemplatePath(QString());

        auto shop = chooseOne({ QStringLiteral("Yes"), QStringLiteral("No") });
        shop->setHeading(QStringLiteral("1"));
        shop->setBody(QStringLiteral("Do you shop here?"));
        shop->Properties()->setRequired(true);
        doc().AddQuestion(shop);
        auto name = fillIn({ QStringLiteral("Name") });
        name->setHeading(QStringLiteral("2"));
        name->setBody(QStringLiteral("Your name"));
        doc().AddQuestion(name);
        auto often = chooseOne({ QStringLiteral("Weekly"), QStringLiteral("Monthly") });
        often->setHeading(QStringLiteral("3"));
        often->setBody(QStringLiteral("How often?"));
        doc().AddQuestion(often);
        auto skip = std::make_shared<Branch>();
        skip->Destination = QStringLiteral("Q3");
        skip->CheckPoint = QStringLiteral("Q1");
        auto no = std::make_shared<BranchCriteria>();
        no->Heading = QStringLiteral("Q1");
        no->value = QStringLiteral("2");
        skip->Criteria().Add(no);
        doc().Branches()->Add(skip);
        if (!doc().ValidationMessages())
            doc().setValidationMessages(std::make_shared<TextDictionary>());
        doc().ValidationMessages()->Add(QStringLiteral("ReqAns"), QStringLiteral("Please answer %Q"));

        TestEnv::clearDiagnostics();
        firstPage = Interview_GeneratePages(prompter(), doc());
    }
    void TearDown() override
    {
        appData().TempDir = mTemp;
        mAnswerClasses.reset();
        WebGenTest::Fixture::TearDown();
    }

    QString firstPage;
    QString mTemp;
    std::optional<AnswerClassesGuard> mAnswerClasses;
};

// Clicks away each message box the page shows (its alerts), keeping their texts.
class AlertCloser {
public:
    AlertCloser()
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    texts.append(box->text());
                    box->done(QMessageBox::Ok);
                }
        });
        mTimer.start(25);
    }
    QStringList texts;

private:
    QTimer mTimer;
};

TEST_F(GeneratedSurveyInTheWindow, AnInterviewKeepsThePageSkipsGoesBackAndFinishesWithEveryAnswer)
{
    ASSERT_FALSE(firstPage.isEmpty()) << TestEnv::diagnostics().toStdString();
    // The pages name each other from the site's root, as for a survey processor.
    const QString root = u'/' + QFileInfo(firstPage).completeBaseName();
    const QString page1 = root + QLatin1String(".htm"), page2 = root + QLatin1String("002.htm"),
                  page3 = root + QLatin1String("003.htm");
    AlertCloser alerts;
    WebEngineModule browserModule;
    HTMLWizard w(browserModule);
    ASSERT_NE(w.browser(), nullptr) << browserModule.problem().toStdString();
    ASSERT_TRUE(w.open(firstPage, QStringLiteral("Interviewer"), false, nullptr, 6300, 8970));
    ASSERT_TRUE(waitFor(w, page1));
    const QString form = QStringLiteral("document.forms.VlmSurvey.");

    // Question 1 requires an answer: the page's check refuses, the page stays, nothing is captured.
    TestEnv::clearDiagnostics();
    click(w, "CmdNext");
    for (int i = 0; i < 200 && (alerts.texts.isEmpty() || w.busy()); ++i)
        QTest::qWait(25);
    ASSERT_EQ(alerts.texts.size(), 1);
    EXPECT_TRUE(alerts.texts.at(0).startsWith(QLatin1String("Please answer"))) << alerts.texts.at(0).toStdString();
    ASSERT_TRUE(waitFor(w, page1));
    EXPECT_TRUE(w.history().isEmpty());
    EXPECT_EQ(w.answers().Count(), 0);

    // "No" skips page 2; Back returns to page 1 showing the answer.
    eval(w, QStringLiteral("document.getElementById('Q1_2').checked = true;"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, page3)) << TestEnv::diagnostics().toStdString();
    EXPECT_EQ(w.history(), QStringList { page1 });
    click(w, "CmdBack");
    ASSERT_TRUE(waitFor(w, page1));
    EXPECT_TRUE(eval(w, QStringLiteral("document.getElementById('Q1_2').checked")).toBool());
    EXPECT_TRUE(w.history().isEmpty());

    // "Yes" goes on to page 2, whose answer page 3 carries.
    eval(w, QStringLiteral("document.getElementById('Q1_1').checked = true;"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, page2)) << TestEnv::diagnostics().toStdString();
    eval(w, form + QStringLiteral("Q2_1.value = 'Ann & <Bob>';"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, page3)) << TestEnv::diagnostics().toStdString();
    EXPECT_EQ(w.history(), (QStringList { page1, page2 }));
    EXPECT_EQ(eval(w, form + QStringLiteral("Q2_1.value")).toString(), QStringLiteral("Ann & <Bob>"));
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        w.grab().save(QDir(out).filePath(QStringLiteral("interview-window-generated.png")));

    // The last page leads to the survey's thank-you page; Finish returns every answer, question
    // 3's untouched buttons as 0 and the pages' hidden fields too.
    click(w, "CmdNext");
    for (int i = 0; i < 400
         && !eval(w, QStringLiteral("document.body ? document.body.textContent : ''"))
                 .toString()
                 .contains(QLatin1String("Thank you for completing this survey."));
         ++i)
        QTest::qWait(25);
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("CmdNext"))->text(), QStringLiteral("Finish"));
    QSignalSpy finished(&w, &QDialog::finished);
    click(w, "CmdNext");
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    const FieldDictionary& a = w.answers();
    const QList<std::pair<QString, QString>> expected = {
        { QStringLiteral("Q1"), QStringLiteral("1") },
        { QStringLiteral("Q2_1"), QStringLiteral("Ann & <Bob>") },
        { QStringLiteral("Q3"), QStringLiteral("0") },
        { QStringLiteral("VlmCurrentPage"), page3 },
        { QStringLiteral("VlmNextPage"), QString() },
        { QStringLiteral("VlmZeroFields"), QStringLiteral("Q3;") },
        { QStringLiteral("VlmPageData002"), QStringLiteral("Q2_1|T;") },
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(a.Exists(key));
        EXPECT_EQ(a.Item(key), value);
    }
    EXPECT_TRUE(a.Exists(QStringLiteral("VlmThankYouPage")));
    EXPECT_EQ(alerts.texts.size(), 1);

    // Cancel part-way returns nothing.
    ASSERT_TRUE(w.open(firstPage, QStringLiteral("Interviewer"), false, nullptr, 6300, 8970));
    ASSERT_TRUE(waitFor(w, page1));
    eval(w, QStringLiteral("document.getElementById('Q1_1').checked = true;"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, page2));
    click(w, "CmdCancel");
    EXPECT_EQ(w.answers().Count(), 0);
}

// Answers changed on a later visit and answers piped into a later page, over a generated survey
// of four questions, one a page: a choose-one question, a choose-many question, a name typed on
// page 3 and shown in the text of page 4.
class ChangedAnswersInTheWindow : public WebGenTest::Fixture {
protected:
    void SetUp() override
    {
        WebGenTest::Fixture::SetUp();
        mAnswerClasses.emplace();
        mTemp = appData().TempDir;
        appData().TempDir = TestEnv::freshDir(QStringLiteral("interviewer")) + u'/';
        props().setTemplatePath(QString());

        auto often = chooseOne({ QStringLiteral("Weekly"), QStringLiteral("Monthly") });
        often->setHeading(QStringLiteral("1"));
        often->setBody(QStringLiteral("How often?"));
        doc().AddQuestion(often);
        auto ways = chooseMany({ QStringLiteral("Bus"), QStringLiteral("Car") });
        ways->setHeading(QStringLiteral("2"));
        ways->setBody(QStringLiteral("How do you come?"));
        doc().AddQuestion(ways);
        auto name = fillIn({ QStringLiteral("Name") });
        name->setHeading(QStringLiteral("3"));
        name->setBody(QStringLiteral("Your name"));
        doc().AddQuestion(name);
        auto remarks = fillIn({ QStringLiteral("Remarks") });
        remarks->setHeading(QStringLiteral("4"));
        remarks->setBody(QStringLiteral("<i>Thank you</i>, <span id=\"piped\">%Q3_1%</span>. Anything else?"));
        doc().AddQuestion(remarks);
        TestEnv::clearDiagnostics();
        firstPage = Interview_GeneratePages(prompter(), doc());
    }
    void TearDown() override
    {
        appData().TempDir = mTemp;
        mAnswerClasses.reset();
        WebGenTest::Fixture::TearDown();
    }

    QString firstPage;
    QString mTemp;
    std::optional<AnswerClassesGuard> mAnswerClasses;
};

// A choose-one answer and a box ticked, then cleared on a later visit, are handed over for the
// record as unanswered: the form's state as the respondent left it, not the earlier answer. A
// typed "<b>x</b>" piped into a later page's text shows as typed; the page's own markup stays.
TEST_F(ChangedAnswersInTheWindow, AClearedAnswerIsEmptyAndAPipedAnswerShowsAsTyped)
{
    ASSERT_FALSE(firstPage.isEmpty()) << TestEnv::diagnostics().toStdString();
    const QString root = u'/' + QFileInfo(firstPage).completeBaseName();
    const QString page1 = root + QLatin1String(".htm"), page2 = root + QLatin1String("002.htm"),
                  page3 = root + QLatin1String("003.htm"), page4 = root + QLatin1String("004.htm");
    WebEngineModule browserModule;
    HTMLWizard w(browserModule);
    ASSERT_NE(w.browser(), nullptr) << browserModule.problem().toStdString();
    ASSERT_TRUE(w.open(firstPage, QStringLiteral("Interviewer"), false, nullptr, 6300, 8970));
    ASSERT_TRUE(waitFor(w, page1));

    // Answered on the first visit.
    eval(w, QStringLiteral("document.getElementById('Q1_1').checked = true;"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, page2));
    eval(w, QStringLiteral("document.getElementById('Q2_1').click();"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, page3));
    EXPECT_EQ(w.answers().Item(QStringLiteral("Q1")), QStringLiteral("1"));
    EXPECT_EQ(w.answers().Item(QStringLiteral("Q2_1")), QStringLiteral("1"));

    // Cleared on a later visit, each page left with Next: the box by a click, the buttons as
    // the page's own script may clear them (no button of the group is checked when the page is
    // left). A page left with Back keeps what it had, as always.
    click(w, "CmdBack");
    ASSERT_TRUE(waitFor(w, page2));
    click(w, "CmdBack");
    ASSERT_TRUE(waitFor(w, page1));
    ASSERT_TRUE(eval(w, QStringLiteral("document.getElementById('Q1_1').checked")).toBool()) << "shown as answered";
    eval(w, QStringLiteral("document.getElementById('Q1_1').checked = false;"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, page2));
    EXPECT_EQ(w.answers().Item(QStringLiteral("Q1")), QStringLiteral("0"));
    ASSERT_TRUE(eval(w, QStringLiteral("document.getElementById('Q2_1').checked")).toBool()) << "shown as answered";
    eval(w, QStringLiteral("document.getElementById('Q2_1').click();"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, page3));
    EXPECT_EQ(w.answers().Item(QStringLiteral("Q2_1")), QStringLiteral("0"));

    // A name typed as markup, piped into page 4's text.
    eval(w, QStringLiteral("document.forms.VlmSurvey.Q3_1.value = '<b>x</b>';"));
    click(w, "CmdNext");
    ASSERT_TRUE(waitFor(w, page4)) << TestEnv::diagnostics().toStdString();
    EXPECT_EQ(
        eval(w, QStringLiteral("document.getElementById('piped').textContent")).toString(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(eval(w, QStringLiteral("document.getElementById('piped').children.length")).toInt(), 0)
        << "no element made of the answer";
    EXPECT_EQ(
        eval(w, QStringLiteral("document.getElementById('piped').parentNode.querySelectorAll('i').length")).toInt(), 1)
        << "the author's own markup stays";
    if (const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR"); !out.isEmpty())
        w.grab().save(QDir(out).filePath(QStringLiteral("interview-piped-answer.png")));

    click(w, "CmdNext");
    // The button reads Finish at once; the answers of the last page are taken when the page's
    // script answers, and until then the wizard is busy.
    for (int i = 0; i < 400
         && (w.busy() || w.findChild<QPushButton*>(QStringLiteral("CmdNext"))->text() != QLatin1String("Finish"));
         ++i)
        QTest::qWait(25);
    ASSERT_FALSE(w.busy()) << "the last page's answers were never taken";
    QSignalSpy finished(&w, &QDialog::finished);
    click(w, "CmdNext");
    ASSERT_EQ(finished.count(), 1);
    const FieldDictionary& a = w.answers();
    const QList<std::pair<QString, QString>> expected = {
        { QStringLiteral("Q1"), QStringLiteral("0") },
        { QStringLiteral("Q2_1"), QStringLiteral("0") },
        { QStringLiteral("Q2_2"), QStringLiteral("0") },
        { QStringLiteral("Q3_1"), QStringLiteral("<b>x</b>") },
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(a.Exists(key));
        EXPECT_EQ(a.Item(key), value);
    }
}

} // namespace
