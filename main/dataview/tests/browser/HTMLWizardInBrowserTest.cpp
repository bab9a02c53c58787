// The interview window in QtWebEngine, offscreen, over a three-page survey whose first page
// requires an answer and skips page 2 for one of its choices: a missing answer keeps the page,
// the skip, Back, the thank-you page, Finish with every answer, and Cancel and the close box
// with none; a link elsewhere and the page's own post.
#include "appenv/ApplicationData.h"
#include "dataview/HTMLWizard.h"
#include "host/web/WebBrowser.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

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
    void click(HTMLWizard& w, const char* button) { w.findChild<QPushButton*>(QLatin1String(button))->click(); }
    QString first() const { return root + QStringLiteral("/survey/page1.htm"); }

    QString root;
    QString mTemp;
};

TEST_F(HTMLWizardInBrowser, AnInterviewRunsThroughItsPagesAndReturnsEveryAnswer)
{
    HTMLWizard w;
    ASSERT_NE(w.browser(), nullptr) << WebBrowser::moduleProblem().toStdString();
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
    eval(w, QStringLiteral("document.getElementById('away').click()"));
    QTest::qWait(300);
    EXPECT_EQ(w.browser()->url(), before);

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
    HTMLWizard w;
    ASSERT_NE(w.browser(), nullptr) << WebBrowser::moduleProblem().toStdString();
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

// The thank-you page's address is one only when the field begins with "Location:", and it is
// looked up inside the survey folder; an address leaving the folder shows nothing of it.
TEST_F(HTMLWizardInBrowser, TheThankYouAddressStaysInsideTheSurveyFolder)
{
    TestEnv::writeBytes(root + QStringLiteral("/survey/thanks.htm"), "<p id=\"thanks\">From the folder</p>");
    TestEnv::writeBytes(root + QStringLiteral("/outside.htm"), "<p id=\"thanks\">Outside</p>");
    // clang-format off
    const struct { const char* field; const char* shown; } cases[] = {
        { "Location:thanks.htm", "From the folder" },
        { "Location:../outside.htm", "" },
        { "Location:/etc/hostname", "" },
        { "<p id=\"thanks\">See Location:thanks.htm</p>", "See Location:thanks.htm" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        HTMLWizard w;
        ASSERT_NE(w.browser(), nullptr) << WebBrowser::moduleProblem().toStdString();
        FieldDictionary given;
        given.Add(QStringLiteral("VlmThankYouPage"), QString::fromUtf8(c.field));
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
            QTest::qWait(300);
            EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("outside its folder")));
            EXPECT_EQ(
                eval(w, QStringLiteral("document.getElementById('thanks') ? 'shown' : ''")).toString(), QString());
        }
        w.findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    }
}

} // namespace
