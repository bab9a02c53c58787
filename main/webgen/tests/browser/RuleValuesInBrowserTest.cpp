// Skip-rule values the whole way: a rule stored in the questionnaire file with a value in one of
// the forms the program reads as a number ("1,000", "&H10", "1.5E3", blanks around it), the
// survey published, and its first page answered in a real browser engine (offscreen): the skip
// is taken exactly when the answer meets the value as the program reads it. A value that holds
// no number is refused by the questionnaire's check, naming the rule, before any page is made.
#include "../PageTestSupport.h"
#include "RecordingPage.h"

#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "textlib/String_Escape.h"
#include "webgen/QuestionnaireWebOutput.h"

namespace {

using WebGenTest::RecordingPage;

class RuleValuesInBrowser : public WebGenTest::RealClassesPageFixture {
protected:
    void SetUp() override
    {
        RealClassesPageFixture::SetUp();
        mProfile = new QWebEngineProfile();
        mPage = new RecordingPage(mProfile);
    }
    void TearDown() override
    {
        delete mPage;
        delete mProfile;
        RealClassesPageFixture::TearDown();
    }

    // The questionnaire file with one skip rule at question 2 to question 4 (page 3), saved as
    // the n-th file and opened again.
    std::shared_ptr<Questionnaire> stored(int n, const QString& field, int expression, const QString& value)
    {
        QString text
            = QString::fromLatin1(TestEnv::readBytes(QStringLiteral(QUORVEX_TEST_DATA_DIR "/browser/rule-values.que")));
        const QString rule = QStringLiteral("  <Branch destination=\"Q4\" checkpoint=\"Q2\">\r\n"
                                            "    <Criteria leftparen=\"0\" heading=\"%1\" expression=\"%2\" value=%3 "
                                            "rightparen=\"0\" rule=\"0\"/>\r\n  </Branch>\r\n")
                                 .arg(field)
                                 .arg(expression)
                                 .arg(QuotedHtmlAttribute(value));
        text.replace(QLatin1String("</Questionnaire>"), rule + QLatin1String("</Questionnaire>"));
        const QString file = mOut + QStringLiteral("/stored%1.que").arg(n);
        TestEnv::writeBytes(file, text.toLatin1());
        auto questionnaire = Questionnaire::New(prompter(), questionnaireServices());
        EXPECT_TRUE(questionnaire->XmlLoad(prompter(), file));
        return questionnaire;
    }

    QString field(const char* name)
    {
        return mPage->run(QStringLiteral("document.VlmSurvey.%1.value").arg(QLatin1String(name))).toString();
    }

    QWebEngineProfile* mProfile = nullptr;
    RecordingPage* mPage = nullptr;
};

// One table of values: the rule as stored, the answer given on the first page, and whether the
// respondent is sent past page 2.
TEST_F(RuleValuesInBrowser, AStoredValueSkipsExactlyWhenTheAnswerMeetsItsNumber)
{
    enum { Equals = 0, LessThan = 2, GreaterThan = 3, GreaterOrEqual = 5 };
    struct Case {
        const char* field;
        int expression;
        const char* value; // as stored in the file
        const char* answer; // the script that answers on the page
        bool skips;
    };
    // clang-format off
    const Case cases[] = {
        // Grouping commas, as the numeric check reads them.
        { "Q2_1", GreaterThan, "1,000", "Q2_1.value = '999'", false },
        { "Q2_1", GreaterThan, "1,000", "Q2_1.value = '1001'", true },
        { "Q2_1", Equals, "-1,250.5", "Q2_1.value = '-1250.5'", true },
        { "Q2_1", LessThan, "-1,250.5", "Q2_1.value = '-1250'", false },
        // Hexadecimal and octal forms.
        { "Q2_2", GreaterOrEqual, "&H10", "Q2_2.value = '16'", true },
        { "Q2_2", GreaterOrEqual, "&H10", "Q2_2.value = '15'", false },
        { "Q2_2", Equals, "&O17", "Q2_2.value = '15'", true },
        // Exponents, "D" as well, and blanks around the value.
        { "Q2_1", Equals, "1.5E3", "Q2_1.value = '1500'", true },
        { "Q2_1", Equals, "2.5D2", "Q2_1.value = '250'", true },
        { "Q2_2", LessThan, " 18 ", "Q2_2.value = '17'", true },
        { "Q2_2", LessThan, " 18 ", "Q2_2.value = '18'", false },
        // A choice's value on the same page, in the forms the program reads.
        { "Q1", Equals, "&H2", "Q1[1].checked = true", true },
        { "Q1", Equals, "2", "Q1[2].checked = true", false },
        { "Q1", GreaterThan, "1,0", "Q1[2].checked = true", false },
        { "Q1", GreaterThan, "1", "Q1[2].checked = true", true },
    };
    // clang-format on
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\", %4")
                         .arg(QLatin1String(c.field))
                         .arg(c.expression)
                         .arg(QLatin1String(c.value), QLatin1String(c.answer))
                         .toStdString());
        std::shared_ptr<Questionnaire> questionnaire
            = stored(++n, QLatin1String(c.field), c.expression, QLatin1String(c.value));
        ASSERT_EQ(questionnaire->Branches()->Count(), 1);
        EXPECT_EQ(questionnaire->VerifyRuleValues(), QStringList());
        TestEnv::clearDiagnostics();
        const MultiPageOutput output
            = GenHtml_MultiPage(prompts(), *questionnaire, mOut + QStringLiteral("/rules%1.htm").arg(n), true, false);
        ASSERT_TRUE(output.Pages && output.Pages->size() == 3);
        EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
        ASSERT_TRUE(mPage->loadFile(output.Pages->at(0)->SaveLocation()));
        mPage->run(QStringLiteral("document.VlmSurvey.") + QLatin1String(c.answer) + u';');
        EXPECT_TRUE(mPage->run(QStringLiteral("VlmProcessPage()")).toBool());
        const QString next = field("VlmNextPage");
        EXPECT_EQ(next, output.Pages->at(c.skips ? 2 : 1)->PageNameFull());
        EXPECT_TRUE(mPage->errors.isEmpty()) << mPage->errors.join(u'\n').toStdString();
        mPage->errors.clear();
    }
}

// A value that holds no number is named with its rule by the check before any page is made.
TEST_F(RuleValuesInBrowser, AValueWithoutANumberIsRefusedWithItsRule)
{
    for (const char* value : { "1.2.3", "ten", "1e400", "" }) {
        SCOPED_TRACE(value);
        std::shared_ptr<Questionnaire> questionnaire = stored(1, QStringLiteral("Q2_1"), 3, QLatin1String(value));
        EXPECT_EQ(questionnaire->VerifyRuleValues(),
            QStringList { QStringLiteral("Skip rule 1 (at question Q2, going to Q4): the value \"%1\" compared with "
                                         "question Q2 (field Q2_1) is not a number.")
                              .arg(QLatin1String(value)) });
    }
    // An answer named as the value is no literal to check.
    EXPECT_EQ(stored(2, QStringLiteral("Q2_1"), 3, QStringLiteral("%Q2_2%"))->VerifyRuleValues(), QStringList());
}

} // namespace
