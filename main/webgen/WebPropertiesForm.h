// The values the survey properties dialog shows, one member per control, with the loading from
// a questionnaire's WebProperties and WebLabels and the saving back. The dialog moves these
// values into its controls and out of them; what the values mean is WebProperties' and
// WebLabels' business.
//
// Option groups hold the index of the selected button, -1 when none is selected. A member keeps
// its initial value (below) when loading fails before it is reached.
#pragma once

#include "websettings/WebEnvironment.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class Prompter;

class Questionnaire;

struct WebPropertiesForm {
    // The e-mail address the boxes hold before loading.
    static QString placeholderAddress() { return QStringLiteral("yourname@yourcompany.com"); }

    // Tab 0, "General".
    QString ProjectID;
    QString AdminEmail;
    QStringList Environments; // the list's entries
    QString EnvironmentName; // the entry selected
    bool SendEmailResponse = true;
    QString EmailAddress = placeholderAddress();
    bool StoreToTSV = false;
    QString TsvFilename = QStringLiteral("results.tsv");
    bool StoreToTable = false;
    QString TableName; // without the enterprise table prefix
    // Tab 1, "Survey Operation".
    int32_t SurveyType = -1;
    bool AllowRespEnterKey = false;
    QString SecurityMessage;
    bool PreventMultipleCompletes = false;
    QString UpdateMessage;
    // Tab 2, "Submission Page".
    int32_t ConfirmationPageOption = -1;
    QString TitleField = QStringLiteral("Survey Submitted");
    QString ThankYouField = QStringLiteral("Thank you for completing this survey.");
    bool ShowLogo = false;
    QString RedirectField;
    QString CustomPageField;
    // Tab 3, "Web Page Settings".
    bool AutoJump = false;
    QString GotoText = QStringLiteral("Goto Question %Q");
    int32_t SubmitOption = -1;
    int32_t TagOption = -1;
    QString CustomTagLine;
    // Tab 4, "Respondent E-mail".
    bool SendRespondentEmail = false;
    QStringList EmailQuestions; // the list's entries, the empty one first
    int EmailQuestionIndex = -1; // the entry selected, -1 none
    QString RespondentEmailSubject;
    QString RespondentEmailMessage
        = QStringLiteral(
              "Thank you for completing this form. Your information will help us server you better. If you have any "
              "questions about this survey, please contact me at ")
        + placeholderAddress();
    // Tab 5, "Handheld Options".
    QString SurveyTitle;
    bool ShowJump = false;

    // The stored values, in the order the controls take them. A stored option index that has
    // no button ends the loading there (reported as "Load_Settings"; the members not reached
    // keep their initial values), and the result is false. A recipient question that is not in
    // the list is cleared in the web properties at once.
    bool Load_Settings(Questionnaire& questionnaire, const WebEnvironmentManager& manager);

    // The fields that become lines of the server's configuration file must stay on one line: the
    // name of the first one holding a line break ("File name", ...), or empty.
    QString fieldWithLineBreak() const;

    // Writes the values into the questionnaire, which is marked changed whatever follows: the
    // trimmed project ID, the environment of the selected name when the manager has it (else
    // the questionnaire keeps its own), every other field; the custom tag line only for tag
    // option 2, the confirmation page only for options 3 and 4. An option group without a
    // selection (its stored index had no button) keeps the stored index. A failure is reported as
    // "Save_Settings" (what was written stays) and gives false. With no response collected at
    // all the user is asked whether to go on; No gives false with the values stored.
    bool Save_Settings(Prompter& prompts, Questionnaire& questionnaire, const WebEnvironmentManager& manager) const;
};
