// The automatic slide show of a response database: the wizard's answers from an answer file, the
// slides of every question evaluated against the twenty records and handed to the desktop's
// program after the overview slide; the message when no program is registered; nothing when the
// wizard is not finished or the progress window is cancelled.
#include "reports/tests/SlideMarkupTestSupport.h"

#include "appenv/LastWizardAnswers.h"
#include "files/ZipArchive.h"
#include "host/ScriptedProgress.h"
#include "host/Win1252.h"
#include "presentations/PowerPointOutput.h"
#include "reports/ReportStatistics.h"
#include "testsupport/OfficePackageCheck.h"
#include "wizard/WizardAnswers.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <utility>

namespace {

class PowerPointPresentWith : public SlideTest::SurveyFixture {
protected:
    void SetUp() override
    {
        SlideTest::SurveyFixture::SetUp();
        wizardTable().clear();
        services.script = QStringLiteral("autopres.wzu");
        services.answers = QStringLiteral("autopres.wzf");
        services.wizards.runWizard = [this](const QString& script, const QString&) {
            // Noted before the outcome is decided, so an unfinished wizard is recorded as well.
            runs << script;
            // No answer file means that the user left the wizard without finishing it.
            if (answerFile.isEmpty())
                return false;
            int32_t error = 0;
            // Loads the answers where Wizard_LookUpAnswer, given to the services below, can find
            // them.
            Wizard_OpenAns(prompts(), answerFile, error);
            return error == 0;
        };
        // A fixed day, so that the overview slide's date can be compared as text: it must read
        // December 14, 2026.
        services.wizards.today = [] { return QDate(2026, 12, 14); };
        services.wizards.answers = std::make_shared<const LastWizardAnswers>(&Wizard_LookUpAnswer);
        // Reads the member at the time of the call, so a test can change registered between two
        // exports without setting up the services again.
        services.programRegistered = [this](const QString& extension) { return registered && extension == u"pptx"; };
        services.openWithProgram = [this](const QString& file) {
            shown << file;
            return true;
        };
    }
    void TearDown() override
    {
        // Emptied while the base fixture is still set up, in the reverse order of SetUp.
        wizardTable().clear();
        SlideTest::SurveyFixture::TearDown();
    }

    void answer(const QString& title, const QString& slideChoice)
    {
        // Each entry is a question's name, its answer text and its answer value.
        const QList<QStringList> answers { { "Title", title, "" }, { "ChartTitle", "", "0" },
            { "SlideChoice", "", slideChoice }, { "Verbatims", "", "1" } };
        // QstCnt is written out as 4 and has to be changed together with the number of entries
        // above.
        QString text = QStringLiteral("[Overview]\r\nWizDatFilVer=3\r\nWizScpFil=autopres.wzu\r\nQstCnt=4\r\n\r\n");
        int i = 0;
        // The first arg fills in the section number, counted from 1, so "Title" becomes [Question
        // 1] and "Verbatims" [Question 4]. The other three are filled in by one call, which keeps
        // a "%4" inside a title from being taken for a placeholder.
        for (const QStringList& a : answers)
            text += QStringLiteral("[Question %1]\r\nQstNam=%2\r\nQstTxt=\r\nChoiceSer=\r\nAnsTyp= 1\r\nAnsFlg= 0\r\n"
                                   "AnsTxt=%3\r\nAnsVal=%4\r\nJmpSer=\r\n\r\n")
                        .arg(++i)
                        .arg(a.at(0), a.at(1), a.at(2));
        answerFile = TestEnv::freshDir(QStringLiteral("answers")) + QStringLiteral("/autopres.wzf");
        // Written as Windows-1252 bytes, so a title for this helper should keep to the characters
        // of that code page.
        TestEnv::writeBytes(answerFile, Win1252::encode(text));
    }

    // A missing part gives an empty string, which the tests use to find the end of the slides.
    static QString part(const QString& path, const QString& name)
    {
        ZipArchive zip;
        zip.openRead(path);
        return zip.contains(name) ? QString::fromUtf8(zip.read(name)) : QString();
    }

    PowerPointPresentServices services;
    ReportRun slidesRun;
    QString answerFile;
    QStringList runs;
    QStringList shown;
    bool registered = true;
};

} // namespace

TEST_F(PowerPointPresentWith, TheSurveysSlidesFollowTheOverviewSlide)
{
    // Angle brackets and an ampersand in the title show whether the overview slide escapes the
    // wizard's answers.
    answer(QStringLiteral("Results <2026> & more"), QStringLiteral("0"));
    PowerPoint_PresentWith(prompts(), survey, slidesRun, services);
    EXPECT_EQ(runs, QStringList { "autopres.wzu" });
    ASSERT_EQ(shown.size(), 1);
    const QString path = shown.at(0);
    EXPECT_EQ(TestEnv::officePackageFaults(path), QStringList());
    const QString overview = part(path, QStringLiteral("ppt/slides/slide1.xml"));
    EXPECT_TRUE(overview.contains(QStringLiteral("Results &lt;2026&gt; &amp; more"))) << overview.toStdString();
    EXPECT_TRUE(overview.contains(QStringLiteral("Analyzing 20 responses.")));
    EXPECT_TRUE(overview.contains(QStringLiteral("Presentation generated on December 14, 2026.")));
    EXPECT_FALSE(part(path, QStringLiteral("ppt/slides/slide2.xml")).isEmpty()) << "the questions' slides follow";
    // The respondents' hostile answers stay text wherever they land.
    for (int n = 2; !part(path, QStringLiteral("ppt/slides/slide%1.xml").arg(n)).isEmpty(); ++n)
        EXPECT_FALSE(part(path, QStringLiteral("ppt/slides/slide%1.xml").arg(n)).contains(QLatin1String("<script")));
}

TEST_F(PowerPointPresentWith, NothingIsShownWithoutAProgramAFinishedWizardOrWhenCancelled)
{
    // The wizard not finished: no message, nothing shown.
    PowerPoint_PresentWith(prompts(), survey, slidesRun, services);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(prompts().messages().isEmpty());

    answer(QStringLiteral("T"), QStringLiteral("0"));
    {
        // Lives only inside this block, so its cancelling does not reach the export further down.
        ScriptedProgress progress;
        progress.cancelAfter(1);
        PowerPoint_PresentWith(prompts(), survey, slidesRun, services);
        EXPECT_TRUE(shown.isEmpty());
        // One opening means that the cancel took effect while the slide data was being generated,
        // before any file was written.
        ASSERT_EQ(progress.openings().size(), 1) << "the export's own window never opens";
        EXPECT_EQ(progress.openings().at(0).message, QStringLiteral("Generating Slide Data..."));
    }

    // The wizard's answers are still in place, so the missing program alone stops this run.
    registered = false;
    PowerPoint_PresentWith(prompts(), survey, slidesRun, services);
    EXPECT_TRUE(shown.isEmpty());
    // A total of one also shows that the cancelled run before it gave no message.
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(
        prompts().messages().at(0).text, QStringLiteral("Microsoft PowerPoint must be installed to use this feature"));
}
