// Loading a questionnaire's web properties and labels into the survey properties' values and
// saving them back: the order of loading and what a failure leaves, the recipient question,
// the fields written only for their options, and the question when no response is collected.
#include "WebGenTestSupport.h"

#include "webgen/WebPropertiesForm.h"

namespace {

// Both helpers go through the fixture's questionnaire and manager. A form is a plain set of
// values: changing it has no effect on the questionnaire until save() is called.
class PropertiesForm : public WebGenTest::Fixture {
protected:
    bool save(const WebPropertiesForm& f) { return f.Save_Settings(prompts(), doc(), manager()); }
    WebPropertiesForm loaded()
    {
        WebPropertiesForm f;
        // Expects success, so a test of a failing load has to call Load_Settings itself.
        EXPECT_TRUE(f.Load_Settings(doc(), manager()));
        return f;
    }
};

TEST_F(PropertiesForm, LoadsTheStoredValuesAndSavesThemBack)
{
    addFillIn(QStringLiteral("3"), 2);
    // A reference, not a copy: the checks after the save read what was written into the
    // questionnaire.
    WebProperties& p = props();
    p.ProjectID = QStringLiteral("SURVEY1");
    p.AdminEmail = QStringLiteral("ann@example.com");
    p.setEnvironment(manager().NamedEnvironment(QStringLiteral("Hosted")));
    p.StoreToTSV = true;
    p.TsvFilename = QStringLiteral("answers.tsv");
    p.setTableName(QStringLiteral("RESULTS"));
    p.SurveyType = WebProperties::SurveyListMember;
    p.TagLineOption = WebProperties::TagLineCustom;
    p.CustomTagLine = QStringLiteral("<b>ours</b>");
    p.ConfirmationPageOption = WebProperties::ConfirmRedirect;
    p.ConfirmationPage = QStringLiteral("http://example.com/thanks");
    p.SendRespondentEmail = true;
    p.RespondentEmailQuestion = QStringLiteral("Q3_2");
    labels().ThankYouTitle = QStringLiteral("Done");
    labels().ShowJumpButton = true;

    WebPropertiesForm f = loaded();
    EXPECT_EQ(f.ProjectID, QStringLiteral("SURVEY1"));
    EXPECT_EQ(f.Environments, QStringList({ "Easy (Velmora Server)", "Office", "Hosted", "Mailto" }));
    EXPECT_EQ(f.EnvironmentName, QStringLiteral("Hosted"));
    EXPECT_EQ(f.TableName, QStringLiteral("RESULTS"));
    EXPECT_EQ(f.SurveyType, 2);
    EXPECT_EQ(f.CustomTagLine, QStringLiteral("<b>ours</b>"));
    // One stored ConfirmationPage serves two form fields. The option decides which is filled: with
    // the redirect option the address lands here and the custom page field stays empty.
    EXPECT_EQ(f.RedirectField, QStringLiteral("http://example.com/thanks"));
    EXPECT_EQ(f.CustomPageField, QString());
    // The list opens with an empty entry that means no recipient, so the fields of question 3
    // start at index 1 and the stored "Q3_2" is found at index 2.
    EXPECT_EQ(f.EmailQuestions, QStringList({ QString(), "Q3_1", "Q3_2" }));
    EXPECT_EQ(f.EmailQuestionIndex, 2);
    EXPECT_EQ(f.TitleField, QStringLiteral("Done"));
    EXPECT_TRUE(f.ShowJump);

    // The blanks around the ID are trimmed on saving: "  NEW " is stored as "NEW".
    f.ProjectID = QStringLiteral("  NEW ");
    f.EnvironmentName = QStringLiteral("Office");
    f.EmailQuestionIndex = 0;
    f.TsvFilename = QStringLiteral("other.tsv");
    // Cleared so that the check below proves the save itself marks the questionnaire as changed.
    doc().IsDirty = false;
    ASSERT_TRUE(save(f));
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_TRUE(doc().IsDirty);
    EXPECT_EQ(p.ProjectID, QStringLiteral("NEW"));
    EXPECT_EQ(p.Environment(), manager().NamedEnvironment(QStringLiteral("Office")));
    EXPECT_EQ(p.RespondentEmailQuestion, QString());
    EXPECT_EQ(p.TsvFilename, QStringLiteral("other.tsv"));
    EXPECT_EQ(p.ConfirmationPage, QStringLiteral("http://example.com/thanks"));
    EXPECT_EQ(p.SurveyType, 2);
}

TEST_F(PropertiesForm, FieldsOfOtherOptionsKeepTheirStoredValues)
{
    WebProperties& p = props();
    // One way of collecting responses has to be on, or the save would stop to ask its question.
    p.SendEmailResponse = true;
    p.TagLineOption = WebProperties::TagLineCustom;
    p.CustomTagLine = QStringLiteral("kept");
    p.ConfirmationPageOption = WebProperties::ConfirmCustomPage;
    p.ConfirmationPage = QStringLiteral("/pages/thanks.htm");
    WebPropertiesForm f = loaded();
    EXPECT_EQ(f.CustomPageField, QStringLiteral("/pages/thanks.htm"));
    // Both options are moved away from the ones that use a text field, and the fields are then
    // filled. The save has to store the new options but ignore these texts, so that going back to
    // the old option finds its text again.
    f.TagOption = WebProperties::TagLineDefault;
    f.CustomTagLine = QStringLiteral("dropped");
    f.ConfirmationPageOption = WebProperties::ConfirmResultsCharts;
    f.CustomPageField = QStringLiteral("dropped");
    ASSERT_TRUE(save(f));
    EXPECT_EQ(p.CustomTagLine, QStringLiteral("kept"));
    EXPECT_EQ(p.ConfirmationPage, QStringLiteral("/pages/thanks.htm"));
    EXPECT_EQ(p.ConfirmationPageOption, WebProperties::ConfirmResultsCharts);
}

TEST_F(PropertiesForm, AnOptionWithoutAButtonIsReportedAndTheRestKeepsItsInitialValues)
{
    addFillIn(QStringLiteral("3"), 1);
    WebProperties& p = props();
    p.ProjectID = QStringLiteral("P");
    // No button stands for type 3, so the load breaks off here. Values read earlier are in the
    // form, later ones keep what a new form has, such as -1 for the type.
    p.SurveyType = 3;
    p.PreventMultipleCompletes = true;
    p.RespondentEmailQuestion = QStringLiteral("Q9_1");
    labels().ThankYouTitle = QStringLiteral("Read before the survey type");

    WebPropertiesForm f;
    EXPECT_FALSE(f.Load_Settings(doc(), manager()));
    EXPECT_TRUE(TestEnv::diagnostics().contains(TestEnv::report(QStringLiteral("Load_Settings"), 380)));
    EXPECT_EQ(f.ProjectID, QStringLiteral("P"));
    EXPECT_EQ(f.TitleField, QStringLiteral("Read before the survey type"));
    EXPECT_EQ(f.SurveyType, -1);
    EXPECT_FALSE(f.PreventMultipleCompletes);
    // The list of questions is already filled when the load fails, but the stored recipient hasn't
    // been looked up in it yet.
    EXPECT_EQ(f.EmailQuestions, QStringList({ QString(), "Q3_1" }));
    EXPECT_EQ(f.GotoText.isEmpty(), labels().GotoText.isEmpty()); // loaded before the failure
    EXPECT_EQ(f.RespondentEmailMessage, WebPropertiesForm().RespondentEmailMessage);
    // Not reached: the recipient stays as stored.
    EXPECT_EQ(p.RespondentEmailQuestion, QStringLiteral("Q9_1"));

    // Saving with no survey type selected keeps the stored one.
    f.SendEmailResponse = true;
    // A type of -1 is not written back, otherwise this save would wipe out the stored 3.
    ASSERT_TRUE(save(f));
    EXPECT_EQ(p.SurveyType, 3);
}

TEST_F(PropertiesForm, ARecipientQuestionThatIsGoneIsClearedAtOnce)
{
    addFillIn(QStringLiteral("3"), 1);
    // Question 3 has one field only, so "Q3_2" names nothing.
    props().RespondentEmailQuestion = QStringLiteral("Q3_2");
    WebPropertiesForm f = loaded();
    // No match gives -1, not the empty entry at 0. The load also clears the name in the
    // questionnaire, without waiting for a save.
    EXPECT_EQ(f.EmailQuestionIndex, -1);
    EXPECT_EQ(props().RespondentEmailQuestion, QString());
}

TEST_F(PropertiesForm, AnEnvironmentTheManagerLacksKeepsTheQuestionnairesOwn)
{
    auto own = std::make_shared<WebEnvironment>();
    own->Name = QStringLiteral("Private");
    props().setEnvironment(own);
    props().StoreToTSV = true;
    WebPropertiesForm f = loaded();
    // The questionnaire's own environment is added behind the manager's four, which makes five.
    EXPECT_EQ(f.Environments.last(), QStringLiteral("Private"));
    EXPECT_EQ(f.Environments.size(), 5);
    EXPECT_EQ(f.EnvironmentName, QStringLiteral("Private"));
    ASSERT_TRUE(save(f));
    // The very same object has to remain: the manager can't supply one by this name, so the save
    // must not replace it.
    EXPECT_EQ(props().Environment(), own);
}

TEST_F(PropertiesForm, SavingWithoutCollectingResponsesAsksFirst)
{
    WebPropertiesForm f = loaded();
    f.SendEmailResponse = f.StoreToTSV = f.StoreToTable = false;
    f.ProjectID = QStringLiteral("STORED");
    // The answer has to be queued before the save that asks for it.
    prompts().queueAnswer(PromptAnswer::No);
    doc().IsDirty = false;
    EXPECT_FALSE(save(f));
    // An ASSERT, because first() below needs a message to be there.
    ASSERT_EQ(prompts().messages().size(), 1);
    const PromptMessage& m = prompts().messages().first();
    EXPECT_EQ(m.text,
        QStringLiteral(
            "You have not selected any response options\r\nDo you wish to proceed without collecting results?"));
    EXPECT_EQ(m.title, QStringLiteral("Web Properties"));
    EXPECT_EQ(m.icon, PromptIcon::Information);
    EXPECT_EQ(m.buttons, PromptButtons::YesNo);
    // No: the values are stored all the same, and the questionnaire is marked changed.
    EXPECT_EQ(props().ProjectID, QStringLiteral("STORED"));
    EXPECT_TRUE(doc().IsDirty);

    prompts().queueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(save(f));

    // A disabled box's tick still counts as collecting.
    f.StoreToTable = true;
    // "Mailto" has response handling 3, under which the table box is disabled. Since the tick
    // alone decides, no question is asked and the value is stored.
    props().setEnvironment(manager().NamedEnvironment(QStringLiteral("Mailto")));
    f.EnvironmentName = QStringLiteral("Mailto");
    // Removes the earlier questions, so the check below speaks for this save only.
    prompts().clear();
    EXPECT_TRUE(save(f));
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_TRUE(props().StoreToTable);
}

// These values go into a file of one setting per line, where a break would begin another setting.
// The form names the field concerned, while the file writer only drops the break.
TEST_F(PropertiesForm, FieldsOfTheServerConfigurationFileStayOnOneLine)
{
    // clang-format off
    const std::pair<QString WebPropertiesForm::*, const char*> fields[] = {
        { &WebPropertiesForm::TsvFilename, "File name" },
        { &WebPropertiesForm::TableName, "Table name" },
        { &WebPropertiesForm::RespondentEmailSubject, "Message Subject" },
    };
    // clang-format on
    EXPECT_EQ(WebPropertiesForm().fieldWithLineBreak(), QString());
    // A lone carriage return or line feed counts as a break just as the pair does.
    for (const char* lineBreak : { "\r", "\n", "\r\n" }) {
        for (const auto& [member, name] : fields) {
            // A new form each time, so that only the field under test can be the one reported.
            WebPropertiesForm f;
            f.*member = QLatin1String("a") + QLatin1String(lineBreak) + QLatin1String("VlmObject=x");
            EXPECT_EQ(f.fieldWithLineBreak(), QLatin1String(name)) << name;
        }
    }
    // Other texts are free to hold line breaks.
    WebPropertiesForm f;
    f.RespondentEmailMessage = QStringLiteral("Line 1\r\nLine 2");
    EXPECT_EQ(f.fieldWithLineBreak(), QString());
}

} // namespace
