// The interview script that the questionnaire outputs write (their golden desktop script of the
// sample questionnaire) in the wizard engine: it loads without a programmer-error line in the
// diagnostics file, every jump names a step of the script, and an offscreen run visits the
// specify steps of the choices picked, then the next question.
#include "WizardTestSupport.h"
#include "host/ScriptedPrompter.h"
#include "textlib/Lst_Parse.h"
#include "wizard/WizardAnswers.h"
#include "wizard/WizardScript.h"
#include "wizard/frmWizard.h"

using namespace WizardTest;

namespace {

// The golden script of the questionnaire outputs' tests, which those tests hold equal to what
// the outputs write.
const char* const kSampleScript = QUORVEX_TEST_DATA_DIR "/../../../webgen/tests/data/outputs/sample-desktop.wzu";

class GeneratedScript : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        dir = TestEnv::freshDir(QStringLiteral("interview"));
        script = dir + QStringLiteral("/Interviewer.wzu");
        const QByteArray bytes = TestEnv::readBytes(QString::fromLatin1(kSampleScript));
        ASSERT_FALSE(bytes.isEmpty()) << kSampleScript;
        TestEnv::writeBytes(script, bytes);
        wizardRun().ScriptFile = script;
    }

    QString current(const frmWizard& w) const { return wizardTable().at(w.currentQuestion()).QstNam; }

    QString dir;
    QString script;
};

TEST_F(GeneratedScript, LoadsWithoutProgrammerErrorsAndEveryJumpNamesAStep)
{
    const WizardScriptInfo info = WizardScript_Parse(Wizard_ReadText(script), wizardTable());
    EXPECT_EQ(info.name, QStringLiteral("Interactive Survey"));
    EXPECT_EQ(wizardTable().at(info.questionCount).QstNam, QStringLiteral("End"));
    QStringList targets;
    for (int n = 1; n <= info.questionCount; ++n) {
        const WizardQuestion& q = wizardTable().at(n);
        EXPECT_NE(q.AnsTyp == WizNoAnswer, q.QstNam != QLatin1String("End")) << q.QstNam.toStdString();
        StrList items;
        Lst_ParseSer(q.JmpSer, items);
        for (int32_t i = 1; i <= items.count(); ++i)
            if (!items.at(i).isEmpty())
                targets.append(items.at(i).mid(items.at(i).indexOf(u':') + 1));
    }
    EXPECT_EQ(targets.size(), 16); // every J and M line of the script
    for (const QString& target : targets)
        EXPECT_FALSE(target.isEmpty());
    for (const QString& target : targets)
        EXPECT_GT(Qst_GetNum(target), 0) << target.toStdString();
    EXPECT_FALSE(TestEnv::diagnostics().contains(QStringLiteral("Programmer error")))
        << TestEnv::diagnostics().toStdString();
}

TEST_F(GeneratedScript, SpecifyChoicesLeadToTheirStepsThenToTheNextQuestion)
{
    ScriptedPrompter prompts;
    frmWizard w(windowServices(prompts));
    ASSERT_TRUE(w.Form_Load());
    w.show();
    ASSERT_EQ(current(w), QStringLiteral("Q1"));
    w.cmdNext->click();
    ASSERT_EQ(current(w), QStringLiteral("Q2"));

    // "Bus" has a specify field: its step, required, then the next question (not the specify
    // step of "Other").
    w.lstOneAnswer->setCurrentRow(0);
    w.cmdNext->click();
    ASSERT_EQ(current(w), QStringLiteral("Q2Specified_1"));
    EXPECT_TRUE(w.txtOneAnswer->isVisible());
    w.cmdNext->click();
    EXPECT_EQ(current(w), QStringLiteral("Q2Specified_1"));
    EXPECT_EQ(prompts.messages().size(), 1);
    w.txtOneAnswer->setText(QStringLiteral("Line 7"));
    w.cmdNext->click();
    ASSERT_EQ(current(w), QStringLiteral("Q3"));

    // Blogs and Comics (2 and 4) have specify fields: both steps in turn, then the fill-in.
    w.lstMulAnswer->item(1)->setCheckState(Qt::Checked);
    w.lstMulAnswer->item(3)->setCheckState(Qt::Checked);
    w.cmdNext->click();
    ASSERT_EQ(current(w), QStringLiteral("Q3Specified_2"));
    w.txtOneAnswer->setText(QStringLiteral("tech"));
    w.cmdNext->click();
    ASSERT_EQ(current(w), QStringLiteral("Q3Specified_4"));
    w.txtOneAnswer->setText(QStringLiteral("manga"));
    w.cmdNext->click();
    ASSERT_EQ(current(w), QStringLiteral("Q4_1"));

    // Back to Q2: "Car" jumps to the fill-in's first field.
    while (current(w) != QLatin1String("Q2"))
        w.cmdBack->click();
    w.lstOneAnswer->setCurrentRow(1);
    w.cmdNext->click();
    EXPECT_EQ(current(w), QStringLiteral("Q4_1"));
    EXPECT_FALSE(TestEnv::diagnostics().contains(QStringLiteral("Programmer error")))
        << TestEnv::diagnostics().toStdString();
}

} // namespace
