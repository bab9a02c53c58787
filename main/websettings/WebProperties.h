// A questionnaire's web publishing settings: author, style sheet, page template and script
// location, how responses are collected and stored, the confirmation page, who may take the
// survey, the respondent e-mail, the handheld glossary, and the binding to a web environment
// that supplies the publish location, response handling, survey-processor address and
// configuration id. The binding is shared: writing one of those four through any
// questionnaire's properties changes the environment that the manager and every other
// questionnaire bound to it see.
//
// The WebProperties element. Written always: author, company, language, showtitle,
// stylesheet, scriptpath, accessibility, autojump, showprogress, adminemail, sendemail,
// storetsv, storetable, emailaddress, lastpageresume, submission, taglineoption,
// customtagline, confirmationoption, confirmationpage, sendrespondentemail, useglossary,
// glossarypath, emailquestion (only while sendrespondentemail is on), preventmultiplecompletes,
// allowuserkeys. Written only for a whole questionnaire (SaveAll), before those: title,
// projectid, tsvfilename, tablename (without prefix), surveytype, templatepath, published,
// tablescreated and a WebEnvironment child; the user's defaults file user.xml has none of them.
// On reading, a missing attribute keeps the value held before (for a questionnaire: the user's
// defaults, loaded first), except: published and tablescreated read false, author and company
// the registered customer's name and company, language "English (U.S.)", customtagline the
// empty text. An older attribute infusedata reading true makes the survey type 2.
//
// The older web-settings file (extension QUW) is a pair file; ReadQuw takes its keys.
#pragma once

#include "textlib/StrList.h"
#include "websettings/WebEnvironment.h"

#include <QString>
#include <cstdint>

class Prompter;

class WebProperties {
public:
    // Codes of SubmissionOption.
    enum { SubmitNormal = 0, SubmitAfterFiveMinutes = 1, ResetAfterFiveMinutes = 2 };
    // Codes of TagLineOption.
    enum { TagLineDefault = 0, TagLineAffiliate = 1, TagLineCustom = 2 };
    // Codes of ConfirmationPageOption.
    enum {
        ConfirmStandard = 0,
        ConfirmResultsTables = 1,
        ConfirmResultsCharts = 2,
        ConfirmRedirect = 3,
        ConfirmCustomPage = 4
    };
    // Codes of SurveyType.
    enum { SurveyOpen = 0, SurveyMasterPanel = 1, SurveyListMember = 2 };

    // Binds to the manager's default environment, else the easy environment, else a blank
    // environment of its own (not in the manager) so that the values still have a home.
    explicit WebProperties(const WebEnvironmentManager& manager);

    QString SurveyAuthor;
    QString SurveyCompany;
    QString Language;
    QString SurveyTitle;
    bool ShowSurveyTitle = false;
    QString StyleSheet; // a bare file name in the styles folder, or a full path
    QString ScriptPath;
    bool AutoJump = false;
    bool ShowProgressBar = false;
    bool AccessibleHtml = false;
    QString AdminEmail;
    QString ProjectID;
    bool Published = false;
    bool TablesCreated = false;
    int32_t SubmissionOption = SubmitNormal;
    int32_t TagLineOption = TagLineDefault;
    QString CustomTagLine;
    bool SendEmailResponse = false;
    bool StoreToTSV = false;
    bool StoreToTable = false;
    QString EmailAddress;
    QString TsvFilename;
    bool LastPageResume = false;
    int32_t ConfirmationPageOption = ConfirmStandard;
    QString ConfirmationPage; // the redirect address (3) or the custom page file (4)
    bool SendRespondentEmail = false;
    QString RespondentEmailQuestion;
    bool UseGlossary = false;
    QString GlossaryPath;
    int32_t SurveyType = SurveyOpen;
    bool PreventMultipleCompletes = false;
    bool AllowUserKeys = false;

    // The binding. Setting none makes the environment values below throw AppError 91.
    const WebEnvironmentPtr& Environment() const { return mEnvironment; }
    void setEnvironment(WebEnvironmentPtr environment) { mEnvironment = std::move(environment); }
    // The bound environment's name; writing renames that environment object (the manager's key
    // stays as it was).
    QString EnvironmentName() const;
    void setEnvironmentName(const QString& name);
    QString ConfigId() const;
    void setConfigId(const QString& value);
    QString PerlPath() const;
    void setPerlPath(const QString& value);
    QString PublishLocation() const;
    void setPublishLocation(const QString& value);
    int32_t ResponseHandling() const;
    void setResponseHandling(int32_t value);
    // Binds to the manager's environment of the bound name (letter case ignored) when there is
    // one, so a private copy read from a file gives way to the manager's.
    void ReloadEnvironment(const WebEnvironmentManager& manager);

    // The server folder of the publish location (always ending in "/") for response handling
    // 1; the empty text otherwise.
    QString PublishPrefix() const;
    // Whether the style sheet is found on this computer: true when it is empty; a bare name is
    // looked for in the styles folder with the extension "css" (unless it has that extension in
    // any case); a path is tested as it is.
    bool LocalStyleSheet() const;
    // The full path of the survey's style sheet: the styles folder's default.css when it is
    // empty; a name with a folder unchanged; a bare name in the styles folder with its
    // extension made "css" unless it is that already (in any case). The file need not exist.
    QString QualifiedStyleSheet() const;

    // The page template: the stored path when its file exists, else the styles folder's file
    // named after the style sheet's base name with extension "htm" when it exists, else the
    // styles folder's default.htm. A failure is reported as "TemplatePath" and gives "".
    QString TemplatePath() const;
    void setTemplatePath(const QString& NewTemplatePath) { mTemplatePath = NewTemplatePath; }
    // The enterprise settings' table prefix (section Enterprise, key TablePrefix) followed by
    // the stored table name.
    QString TableName() const;
    void setTableName(const QString& NewName) { mTableName = NewName; }
    // The stored table name, without prefix.
    QString BasicTablename() const { return mTableName; }

    // Imports an older web-settings file. A missing or unreadable file changes nothing and gives
    // false; other failures are reported as "WebProperties.ReadQuw", keep what was set before
    // them and give false.
    bool ReadQuw(const QString& QuwFilename);
    // The import over pairs already read (also the entry point for fuzzing). Rules: a number is
    // the value's leading number as a 16-bit integer, and a missing key reads -1, so a missing
    // flag key reads as set; a missing text key reads empty. CctRspHdl outside 0 to 3 (a missing
    // key included) leaves the response handling as it was.
    bool ReadQuwPairs(const StrList& keys, const StrList& values);

    // Fills the object from a WebProperties element (rules above). Each WebEnvironment child
    // binds: to the manager's environment of that name when it knows one, else to a private
    // environment read from the child; the last child decides. A malformed value ends the
    // reading there, reported as "XmlLoad"; false then.
    bool XmlLoad(const ::XmlNode& element, const WebEnvironmentManager& manager);
    // A new, unattached WebProperties element; SaveAll adds the questionnaire's own values and
    // the environment. A null node after a reported failure ("XmlNode").
    ::XmlNode XmlNode(XmlDocument& XmlDoc, bool SaveAll) const;

private:
    WebEnvironment& env() const;

    WebEnvironmentPtr mEnvironment;
    QString mTemplatePath;
    QString mTableName;
};

// Before a survey is published: whether its environment sends the answers to a real address.
// When it does not (an example address, or none), the user is asked through `prompts` whether to
// set up where surveys are published, which the set-up page then asks (the manager's default
// set); a set-up finished with a real address becomes the survey's environment (Rebound, so the
// questionnaire has changed). NotSetUp when the user declined or cancelled: nothing may be
// published then.
enum class PublishTarget { Ready, Rebound, NotSetUp };
PublishTarget CheckPublishTarget(
    Prompter& prompts, EnvironmentSetupPage& setup, WebEnvironmentManager& manager, WebProperties& props);
