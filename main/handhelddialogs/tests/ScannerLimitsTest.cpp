// The limits before a deployment: the configurable-parameters file found through the settings
// and what the user is told when it cannot be used, and the problems of a survey shown in the
// text window.
#include "handheld/tests/ScannerTestSupport.h"

#include "appenv/ApplicationData.h"
#include "handheld/ACConfigParams.h"
#include "handhelddialogs/ScannerLimits.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <gtest/gtest.h>

namespace {

// Gives the tests a small survey, a limits file and a record of what the user was told, so that
// AC_LoadConfigParams and AC_Validate can be run on known input and their boxes compared as plain
// text.
class ScannerValidation : public ScannerTest::ScannerFixture {
protected:
    // Stands in for opening the options: the tab asked for is noted as text, for example "options
    // 7". The callback refers to the fixture and must not be kept beyond the test.
    std::function<void(int)> options()
    {
        return [this](int tab) { opened.append(QStringLiteral("options %1").arg(tab)); };
    }
    // What the user was told, as "icon | title | text", then what was opened; both emptied.
    QStringList told()
    {
        QStringList texts;
        for (const PromptMessage& m : prompts().messages())
            texts.append(QString::number(int(m.icon)) + QLatin1String(" | ") + m.title + QLatin1String(" | ") + m.text);
        prompts().clear();
        // The exchange appends the opened entries and empties the member in one step. They come
        // after the messages whatever the real order was.
        texts += std::exchange(opened, {});
        return texts;
    }
    // Builds a survey with the single text question Q4, whose wording is body. "Code" therefore
    // makes a question of four characters.
    std::shared_ptr<Questionnaire> survey(const QByteArray& body)
    {
        auto q = loaded("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Questionnaire version=\"6\">"
                        "<Question name=\"Q4\" type=\"text\">"
            + body + "<TextField xmltype=\"text\">A</TextField></Question></Questionnaire>");
        q->setScannerProperties(settings());
        // Type 1 is checked against the limits that begin with Esurv, which is why limits() writes
        // only those.
        q->ScannerProperties()->SurveyType = 1;
        return q;
    }
    // The length is passed as text and not as a number, so that a test can write a limit such as
    // "abc". An ASSERT that fails here leaves only this helper, not the test that called it.
    void limits(const QString& lenQuestions)
    {
        ACConfigParams params;
        params.Parameters.Add(QStringLiteral("EsurvNumQuestions"), QStringLiteral("10"));
        params.Parameters.Add(QStringLiteral("EsurvLenQuestions"), lenQuestions);
        params.Parameters.Add(QStringLiteral("EsurvLenTitle"), QStringLiteral("10"));
        ASSERT_TRUE(params.XmlSave(path(QStringLiteral("limits.xml"))));
        AppCon_SetVal(QStringLiteral("AC Configurable Parameters File"), path(QStringLiteral("limits.xml")));
    }

    QStringList opened;
};

// A new installation: without a file of the user's naming, the limits the installation ships are
// used from a copy in the user's folder, which the setting then names; every limit of every survey
// type is a number, so a survey within them passes.
TEST_F(ScannerValidation, ANewInstallationChecksAgainstACopyOfTheShippedLimits)
{
    const QString shipped = appData().SettingsFile(QStringLiteral("ConfigurableParameters.xml"));
    // The shipped bytes are read before loading, so the comparison further down is with the file
    // as it was installed.
    const QByteArray bytes = TestEnv::readBytes(shipped);
    ASSERT_FALSE(bytes.isEmpty()) << shipped.toStdString();
    // Loading is what makes the copy and names it in the setting, so the setting is read only
    // after this call.
    const std::unique_ptr<ACConfigParams> limits = AC_LoadConfigParams(prompts(), options());
    ASSERT_NE(limits, nullptr);
    EXPECT_TRUE(told().isEmpty());
    for (int type = 0; type < ACConfigParams::SurveyTypeNames().size(); ++type) {
        for (const QString& limit : ACConfigParams::LimitNames()) {
            bool number = false;
            // toInt gives 0 and sets the flag to false for a missing or non-numeric entry; the
            // message then names the limit concerned.
            const int value = limits->Parameters.Item(ACConfigParams::Prefix(type) + limit).toInt(&number);
            EXPECT_TRUE(number && value > 0) << (ACConfigParams::Prefix(type) + limit).toStdString();
        }
    }
    const QString copy = AppCon_GetStr(QStringLiteral("AC Configurable Parameters File"), QString());
    EXPECT_EQ(copy, appData().UserFile(QStringLiteral("ConfigurableParameters.xml")));
    // A different path with the same bytes means that the user has a copy to change while the
    // shipped file stays as it is.
    EXPECT_NE(copy, shipped);
    EXPECT_EQ(TestEnv::readBytes(copy), bytes);
    EXPECT_TRUE(AC_Validate(prompts(), *survey("Code"), options()));
    EXPECT_TRUE(told().isEmpty());
    EXPECT_TRUE(prompts().texts().isEmpty());
}

TEST_F(ScannerValidation, ALimitsFileThatCannotBeUsedIsToldAndStopsTheCheck)
{
    const QString product = appEnv().productNameLong();
    const QString warning = QString::number(int(PromptIcon::Warning));
    const QString critical = QString::number(int(PromptIcon::Critical));
    // clang-format off
    const struct { const char* name; const char* bytes; QStringList told; } cases[] = {
        { "no file", nullptr,
          { warning + " | " + product + " | Configurable Parameters File Not Found", "options 7" } },
        { "not XML", "Trig=1",
          { "", critical + " | " + product + " | Invalid Configurable Parameters File" } },
        { "another root", "<?xml version='1.0'?><Messages/>",
          { warning + " | File Error | This file is not a valid " + appEnv().productNameShort()
                + " Configurable Parameters file.",
            critical + " | " + product + " | Invalid Configurable Parameters File" } },
    };
    // clang-format on
    auto q = survey("Code");
    // One survey serves all the cases, because the failure lies in the limits file and not in the
    // survey.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("limits.xml"));
        // The file of the case before is removed, otherwise "no file" would depend on its place in
        // the table. That case has null bytes, so nothing is written in its stead.
        TestEnv::removeTree(file);
        if (c.bytes)
            TestEnv::writeBytes(file, c.bytes);
        AppCon_SetVal(QStringLiteral("AC Configurable Parameters File"), file);
        EXPECT_EQ(AC_LoadConfigParams(prompts(), options()), nullptr);
        QStringList shown = told();
        // An empty first entry in the table stands for a box whose wording is not fixed here.
        // Blanking the shown text keeps the number and order of the boxes in the comparison.
        if (c.told.first().isEmpty() && !shown.isEmpty()) // the loader's own box, whatever its text
            shown.first().clear();
        EXPECT_EQ(shown, c.told);
        // AC_Validate meets the same unusable file and has to give false, without reaching the
        // text window for survey problems.
        EXPECT_FALSE(AC_Validate(prompts(), *q, options()));
        // The call is made only to discard what AC_Validate told, so that the next case starts
        // with nothing recorded.
        told();
        EXPECT_TRUE(prompts().texts().isEmpty());
    }
}

TEST_F(ScannerValidation, ProblemsAreShownInTheTextWindowAndGiveFalse)
{
    // clang-format off
    const struct { const char* limit; const char* body; bool passes; const char* shown; bool reported; } cases[] = {
        { "150", "Code",   true,  nullptr, false },
        { "3",   "Code",   false, "Question:Q4 - Question Exceeds 3 character Limit\n", false },
        { "abc", "Code",   false, nullptr, true },
        { "99999", "Code", false, nullptr, true },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // Against the four characters of "Code", 150 passes and 3 gives the text naming Q4. With
        // "abc" and 99999 the result is false with no text window, and a diagnostic is left
        // instead.
        limits(QLatin1String(c.limit));
        auto q = survey(c.body);
        // Cleared after the survey is loaded, so that what is looked at below comes from
        // AC_Validate alone.
        prompts().clear();
        TestEnv::clearDiagnostics();
        EXPECT_EQ(AC_Validate(prompts(), *q, options()), c.passes);
        if (c.shown) {
            ASSERT_EQ(prompts().texts().size(), 1);
            EXPECT_EQ(prompts().texts().at(0).title, QLatin1String("Survey Contains Errors"));
            EXPECT_EQ(prompts().texts().at(0).height, 3000);
            EXPECT_EQ(prompts().texts().at(0).text, QLatin1String(c.shown));
        } else {
            EXPECT_TRUE(prompts().texts().isEmpty());
        }
        EXPECT_EQ(TestEnv::diagnostics().contains(QLatin1String("frmQstWri_Ex.AC_Validate")), c.reported)
            << TestEnv::diagnostics().toStdString();
        // A message box is accepted only in the cases that also leave a diagnostic; the others
        // must show none.
        EXPECT_TRUE(prompts().messages().isEmpty() || c.reported);
    }
}

} // namespace
