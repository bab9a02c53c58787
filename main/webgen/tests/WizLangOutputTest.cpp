// The interview script and the server-side markup of a questionnaire: the sample questionnaire's
// scripts (desktop and handheld) and markup against their golden files, the jump targets of
// GetWizlangDestination, the frame of an empty questionnaire and the failures.
#include "SampleQuestionnaire.h"

#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"
#include "webgen/OstrunMLOutput.h"
#include "webgen/WizLangOutput.h"
#include "websettings/WebLabels.h"

#include <QDir>
#include <QFile>

namespace {

QString golden(const QString& name)
{
    return Win1252::decode(TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/outputs/") + name));
}

// The lines of a text split at CR LF, so that a mismatch names the line.
QStringList lines(const QString& text)
{
    return text.split(QStringLiteral("\r\n"));
}

class Outputs : public WebGenTest::SampleQuestionnaire {
protected:
    void SetUp() override
    {
        SampleQuestionnaire::SetUp();
        TestEnv::clearDiagnostics();
    }

    // The script GenWizLang writes, read back as the wizard reads it.
    QString writtenScript(bool ForDuduviDuzir)
    {
        const QString path = TestEnv::freshDir(QStringLiteral("scripts")) + QStringLiteral("/Interviewer.wzu");
        EXPECT_TRUE(GenWizLang(doc(), path, ForDuduviDuzir));
        return Win1252::decode(TestEnv::readBytes(path));
    }
};

TEST_F(Outputs, SampleScriptsMatchTheirGoldenFiles)
{
    buildSample();
    // clang-format off
    const struct { bool handheld; const char* file; } cases[] = {
        { false, "sample-desktop.wzu" },
        { true,  "sample-handheld.wzu" },
    };
    // clang-format on
    for (const auto& c : cases) {
        const QString script = writtenScript(c.handheld);
        EXPECT_EQ(lines(script), lines(golden(QString::fromLatin1(c.file)))) << c.file;
        // The file ends with one more line break after the closing "A:".
        EXPECT_TRUE(script.endsWith(QStringLiteral("\r\nA:\r\n\r\n"))) << c.file;
        EXPECT_FALSE(script.contains(QStringLiteral("%NQ%"))) << c.file;
    }
    // The multiple-choice groups of Q9 and Q12 are the only reports.
    const QStringList reports = TestEnv::diagnostics().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_FALSE(reports.isEmpty());
    for (const QString& line : reports)
        EXPECT_TRUE(line.contains(TestEnv::report(QStringLiteral("GenerateWizLang"), 0)
            + QLatin1String(" Multiple choice table sides not supported.")))
            << line.toStdString();
}

TEST_F(Outputs, SampleMarkupMatchesItsGoldenFile)
{
    buildSample();
    EXPECT_EQ(lines(GenerateOstrunML(doc())), lines(golden(QStringLiteral("sample.oml"))));
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
}

TEST_F(Outputs, JumpTargets)
{
    buildSample();
    // A matrix whose first group is a multiple-choice group leads to its next single or text
    // group; a fill-in without fields and a matrix without rows ask nothing, so a jump to them
    // goes on to the next question that asks something.
    auto multipleFirst = matrix(QStringLiteral("13"), { QStringLiteral("Row") });
    multipleFirst->AddTables(MatrixTest::groups({ MatrixTest::choiceGroup(QStringLiteral("multiple"), { "A" }),
        MatrixTest::textGroup(), MatrixTest::choiceGroup(QStringLiteral("single"), { "B" }) }));
    doc().AddQuestion(multipleFirst);
    fillInOf(QStringLiteral("14"), QStringLiteral("Nothing to fill"), {});
    auto noRows = matrix(QStringLiteral("15"));
    noRows->AddTables(MatrixTest::groups({ MatrixTest::textGroup() }));
    doc().AddQuestion(noRows);
    auto noGroups = matrix(QStringLiteral("16"), { QStringLiteral("Row") });
    doc().AddQuestion(noGroups);
    auto last = make<QEssay>(QStringLiteral("textarea"));
    last->setHeading(QStringLiteral("17"));
    doc().AddQuestion(last);

    // clang-format off
    const struct { const char* heading; bool handheld; const char* step; } cases[] = {
        { "End", false, "End"     },
        { "End", true,  "End"     },
        { "1",   false, "Q1"      },
        { "Q3",  false, "Q3"      },  // an XML heading names the question too
        { "5",   true,  "Q5"      },
        { "4",   false, "Q4_1"    },  // fill-in: its first field
        { "4",   true,  "Q4_1"    },  // Layout 1: a step per field on the handheld too
        { "6",   false, "Q6_1"    },
        { "6",   true,  "Q6"      },  // Layout 0: the handheld's one step
        { "9",   false, "Q9_A_1"  },
        { "9",   true,  "Q9_A"    },
        { "10",  true,  "Q10_A_1" },  // the group's Layout 1
        { "12",  false, "Q13_B_1" },  // only a multiple group: the next question
        { "13",  false, "Q13_B_1" },
        { "14",  false, "Q17"     },  // no fields, no rows, no groups: the essay after them
        { "14",  true,  "Q14"     },  // on the handheld the empty one steps are still asked
        { "15",  true,  "Q15_A"   },
        { "15",  false, "Q17"     },
        { "16",  false, "Q17"     },
        { "17",  false, "Q17"     },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(GetWizlangDestination(doc(), QString::fromLatin1(c.heading), c.handheld), QLatin1String(c.step))
            << c.heading << " handheld " << c.handheld;
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();

    // "End" is exact: "end" is looked up as a heading, names nothing and is reported; so is an
    // unknown heading. Neither is dereferenced.
    for (const char* heading : { "end", "99", "" }) {
        TestEnv::clearDiagnostics();
        EXPECT_EQ(GetWizlangDestination(doc(), QString::fromLatin1(heading), false), QString()) << heading;
        EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("GetWizlangDestination"), 91)))
            << heading;
    }
}

TEST_F(Outputs, JumpToANamelessDestinationGoesOnToTheNextQuestion)
{
    auto q = choiceQuestion<QChooseOne>(
        QStringLiteral("single"), QStringLiteral("1"), QStringLiteral("Where to?"), { "Lost", "Stay" });
    choice(*q, 1).Destination = QStringLiteral("42");
    auto next = make<QEssay>(QStringLiteral("textarea"));
    next->setHeading(QStringLiteral("2"));
    doc().AddQuestion(next);
    const QString script = WizLangScript(doc(), false);
    EXPECT_TRUE(script.contains(QStringLiteral("A:CHOOSEONE\r\nJ1:Q2\r\nJ2:Q2\r\nQ:Q2\r\n"))) << script.toStdString();
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("GetWizlangDestination"), 91)));
}

TEST_F(Outputs, EmptyQuestionnaire)
{
    // Only the frame; the thank-you text replaces the default, its line breaks as caret codes.
    EXPECT_EQ(WizLangScript(doc(), false),
        QStringLiteral("N:Interactive Survey\r\nQ:End\r\nE:Thank you for completing this survey.\r\nA:\r\n"));
    doc().Labels()->ThankYouText = QStringLiteral("Thanks!\r\nSee you.");
    EXPECT_EQ(
        WizLangScript(doc(), true), QStringLiteral("N:Interactive Survey\r\nQ:End\r\nE:Thanks!^p^pSee you.\r\nA:\r\n"));
    EXPECT_EQ(GenerateOstrunML(doc()), QString());
}

TEST_F(Outputs, AScriptThatCannotBeWrittenLeavesTheOldFile)
{
    buildSample();
    const QString dir = TestEnv::freshDir(QStringLiteral("locked"));
    const QString path = dir + QStringLiteral("/Interviewer.wzu");
    TestEnv::writeBytes(path, "old script");
    {
        TestEnv::FileSizeLimit limit(64);
        EXPECT_FALSE(GenWizLang(doc(), path, false));
    }
    EXPECT_EQ(TestEnv::readBytes(path), QByteArray("old script"));
}

} // namespace
