/*
 * Copies survey settings between a questionnaire and the dialog's plain values, in both
 * directions. Loading fills the members one after another inside a guard, so a refused option
 * index stops it midway; saving writes them back and takes -1 as the mark of an option group
 * without a selection. The recipient list built while loading must still be in place when saving,
 * because the selected index is turned back into a question name through it. Saving ends with a
 * question to the user when no way of collecting responses is chosen.
 */
#include "webgen/WebPropertiesForm.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "webgen/EnvironmentEditing.h"
#include "webgen/WebPropertiesRules.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

namespace {

// An option group's index as stored; one without a button fails as a control would refuse it.
int32_t optionIndex(int32_t stored, int32_t buttons)
{
    // With three buttons, 0 to 2 pass while -1 and 3 throw; the guard in Load_Settings turns the
    // throw into a false result.
    if (stored < 0 || stored >= buttons)
        throw AppError(380, QStringLiteral("Invalid property value: option %1 of %2").arg(stored).arg(buttons));
    return stored;
}

} // namespace

bool WebPropertiesForm::Load_Settings(Questionnaire& questionnaire, const WebEnvironmentManager& manager)
{
    EmailQuestions = WebPropertiesRules::emailQuestionEntries(questionnaire);
    return guarded(QStringLiteral("Load_Settings"), false, [&] {
        WebProperties& p = *questionnaire.Properties();
        const WebLabels& labels = *questionnaire.Labels();
        ProjectID = p.ProjectID;
        AdminEmail = p.AdminEmail;
        // Emptied first, because the loop below appends and a second load would otherwise double
        // the entries.
        Environments.clear();
        for (const auto& entry : manager.Environments())
            Environments.append(entry.item->Name);
        EnvironmentName = p.EnvironmentName();
        // The questionnaire can name an environment the manager does not have; appending that name
        // keeps the selected entry present in the list.
        if (!manager.Exists(EnvironmentName))
            Environments.append(EnvironmentName);
        SendEmailResponse = p.SendEmailResponse;
        EmailAddress = p.EmailAddress;
        StoreToTSV = p.StoreToTSV;
        TsvFilename = p.TsvFilename;
        StoreToTable = p.StoreToTable;
        TableName = p.BasicTablename();
        AutoJump = p.AutoJump;
        GotoText = labels.GotoText;
        // A throw here leaves TagOption, ConfirmationPageOption and SurveyType as they were, -1 in
        // a fresh form, and Save_Settings then leaves their stored indexes alone.
        SubmitOption = optionIndex(p.SubmissionOption, 3);
        TagOption = optionIndex(p.TagLineOption, 3);
        ConfirmationPageOption = optionIndex(p.ConfirmationPageOption, 5);
        if (TagOption == WebProperties::TagLineCustom)
            CustomTagLine = p.CustomTagLine;
        // ConfirmationPage is one stored value shared by the redirect and the custom page, so the
        // option decides which box receives it and the other box is not touched.
        if (ConfirmationPageOption == WebProperties::ConfirmRedirect)
            RedirectField = p.ConfirmationPage;
        else if (ConfirmationPageOption == WebProperties::ConfirmCustomPage)
            CustomPageField = p.ConfirmationPage;
        TitleField = labels.ThankYouTitle;
        ThankYouField = labels.ThankYouText;
        ShowLogo = labels.ShowVelmoraLogo;
        SurveyType = optionIndex(p.SurveyType, 3);
        AllowRespEnterKey = p.AllowUserKeys;
        SecurityMessage = labels.InvalidAccessMessage;
        PreventMultipleCompletes = p.PreventMultipleCompletes;
        UpdateMessage = labels.CompletedResponseMessage;
        SendRespondentEmail = p.SendRespondentEmail;
        RespondentEmailSubject = labels.RespondentEmailSubject;
        RespondentEmailMessage = labels.RespondentEmailMessage;
        // An empty stored question matches the empty first entry and gives 0. Only a name missing
        // from the list gives -1, and clearing it means that loading can change the questionnaire.
        EmailQuestionIndex = int(EmailQuestions.indexOf(p.RespondentEmailQuestion));
        if (EmailQuestionIndex < 0)
            p.RespondentEmailQuestion.clear();
        SurveyTitle = p.SurveyTitle;
        ShowJump = labels.ShowJumpButton;
        return true;
    });
}

// The table's order decides the answer: with line breaks in both the table name and the subject,
// "Table name" is returned. Save_Settings does not make this check itself.
QString WebPropertiesForm::fieldWithLineBreak() const
{
    // clang-format off
    const std::pair<const char*, const QString*> fields[] = {
        { "File name", &TsvFilename },
        { "Table name", &TableName },
        { "Message Subject", &RespondentEmailSubject },
    };
    // clang-format on
    for (const auto& [name, text] : fields)
        if (containsLineBreak(*text))
            return QLatin1String(name);
    return QString();
}

bool WebPropertiesForm::Save_Settings(
    Prompter& prompts, Questionnaire& questionnaire, const WebEnvironmentManager& manager) const
{
    // Set ahead of the guard, so values written before a failure still count as a change.
    questionnaire.IsDirty = true;
    const bool saved = guarded(QStringLiteral("Save_Settings"), false, [&] {
        WebProperties& p = *questionnaire.Properties();
        WebLabels& labels = *questionnaire.Labels();
        p.ProjectID = ProjectID.trimmed();
        p.AdminEmail = AdminEmail;
        // A null result means the manager lacks the name, as for the entry Load_Settings appended.
        if (const WebEnvironmentPtr chosen = manager.NamedEnvironment(EnvironmentName))
            p.setEnvironment(chosen);
        p.SendEmailResponse = SendEmailResponse;
        p.EmailAddress = EmailAddress;
        p.StoreToTSV = StoreToTSV;
        p.TsvFilename = TsvFilename;
        p.StoreToTable = StoreToTable;
        p.setTableName(TableName);
        if (SurveyType >= 0)
            p.SurveyType = SurveyType;
        p.AllowUserKeys = AllowRespEnterKey;
        labels.InvalidAccessMessage = SecurityMessage;
        p.PreventMultipleCompletes = PreventMultipleCompletes;
        labels.CompletedResponseMessage = UpdateMessage;
        if (ConfirmationPageOption >= 0)
            p.ConfirmationPageOption = ConfirmationPageOption;
        labels.ThankYouTitle = TitleField;
        labels.ThankYouText = ThankYouField;
        labels.ShowVelmoraLogo = ShowLogo;
        // Under the other options neither box is written, and the stored page stays as it is.
        if (ConfirmationPageOption == WebProperties::ConfirmRedirect)
            p.ConfirmationPage = RedirectField;
        else if (ConfirmationPageOption == WebProperties::ConfirmCustomPage)
            p.ConfirmationPage = CustomPageField;
        p.AutoJump = AutoJump;
        labels.GotoText = GotoText;
        if (SubmitOption >= 0)
            p.SubmissionOption = SubmitOption;
        if (TagOption >= 0)
            p.TagLineOption = TagOption;
        if (TagOption == WebProperties::TagLineCustom)
            p.CustomTagLine = CustomTagLine;
        p.SendRespondentEmail = SendRespondentEmail;
        // For index -1 value() returns an empty string, where operator[] would be out of range.
        p.RespondentEmailQuestion = EmailQuestions.value(EmailQuestionIndex);
        labels.RespondentEmailSubject = RespondentEmailSubject;
        labels.RespondentEmailMessage = RespondentEmailMessage;
        p.SurveyTitle = SurveyTitle;
        labels.ShowJumpButton = ShowJump;
        return true;
    });
    if (!saved)
        return false;
    const WebProperties& p = *questionnaire.Properties();
    if (p.StoreToTable || p.StoreToTSV || p.SendEmailResponse)
        return true;
    return prompts.message(PromptMessage { QStringLiteral("You have not selected any response options\r\n"
                                                          "Do you wish to proceed without collecting results?"),
               QStringLiteral("Web Properties"), PromptIcon::Information, PromptButtons::YesNo })
        == PromptAnswer::Yes;
}
