/*
 * Creates a survey's data tables in one of two ways: through a web page that posts the table
 * description to the survey's server script, or over a direct database connection. Both ways first
 * require a table name and stop when there is none. The web way builds the page as text, writes it
 * to a temporary file and opens it in the browser, where the form submits itself. The direct way
 * asks for the database, connects, and leaves the creation to db_CreateTablesWithConnection.
 */
#include "dataview/ResponseTablesCreation.h"

#include "answers/QuestionHtml.h"
#include "appenv/ApplicationData.h"
#include "datastores/DatabaseX.h"
#include "datastores/SQLDataConnection.h"
#include "datastores/SurveyTables.h"
#include "dataview/DbLoginDialog.h"
#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/CoreCollection.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/IQuestion.h"
#include "model/Questionnaire.h"
#include "platform/Browser_Preview.h"
#include "textlib/MiscHelpers.h"
#include "textlib/String_Escape.h"
#include "webdialogs/WebPropertiesDialog.h"
#include "webgen/HtmlPage.h"
#include "webgen/QuestionnaireWebOutput.h"
#include "websettings/WebProperties.h"

#include <QApplication>

// Returns false even if the user enters a name in the dialog it opens, so the command has to be
// started again. Missing properties are treated like an empty name.
bool db_RequireTableName(Prompter& prompts, Questionnaire& questionnaire)
{
    const std::shared_ptr<WebProperties> properties = questionnaire.Properties();
    if (properties && !properties->TableName().isEmpty())
        return true;
    prompts.message({ QStringLiteral("In order to create the required tables you must specify the data table "
                                     "name.\r\nYou can set this in the Web Properties dialog."),
        QStringLiteral("Store to Table"), PromptIcon::Information });
    // The cursor is restored before the modal dialog opens, since the user has to work in it.
    App_RestoreCursor();
    WebPropertiesDialog dialog(prompts, questionnaire.webEnvironments());
    dialog.Af_Open(questionnaire, 0);
    return false;
}

// Uses the properties without a null check, so db_RequireTableName must have succeeded first. The
// result is the page's text; nothing is written or sent here.
QString db_CreateTablesPage(Prompter& prompts, Questionnaire& questionnaire, const QString& programVersion)
{
    const std::shared_ptr<WebProperties> properties = questionnaire.Properties();
    const QString t = properties->TableName();
    const QString prefix = properties->PublishPrefix();
    CoreStringBuilder page;
    page.AppendLine(QStringLiteral("<html><head><title>Create Tables</title></head>"));
    // Submits the form as soon as the page loads. The name must match the form's name below, or
    // the script finds nothing to submit and only the button is left.
    page.AppendLine(QStringLiteral("<body onload=\"document.VlmSurvey.submit()\">"));
    page.AppendLine(
        QStringLiteral("This form should auto-submit. If there is a problem click the Submit button below to "
                       "create the results table and the data dictionary."));
    page.Append(QStringLiteral("<form name=\"VlmSurvey\" action="));
    // The helper's name and the bare "action=" before it go together: the quotes have to come from
    // QuotedHtmlAttribute.
    page.Append(QuotedHtmlAttribute(properties->PerlPath()));
    page.AppendLine(QStringLiteral(" method=\"post\">"));
    GenerateHtml_HiddenInput(page, QStringLiteral("CreateDD"), QStringLiteral("1"));
    // The table name and the administrator's address travel as Base64, the other fields as given,
    // so the receiving script must decode exactly these two.
    GenerateHtml_HiddenInput(page, QStringLiteral("VlmObject"), Base64EncodeString(t));
    GenerateHtml_HiddenInput(page, QStringLiteral("VlmConfigID"), properties->ConfigId());
    GenerateHtml_HiddenInput(page, QStringLiteral("VlmAppVer"), programVersion);
    GenerateHtml_HiddenInput(page, QStringLiteral("VlmAdminEmlAdr"), Base64EncodeString(properties->AdminEmail));
    // Page and survey name share the publish prefix and the questionnaire's file name; only the
    // page name is built with the "htm" extension.
    GenerateHtml_HiddenInput(
        page, QStringLiteral("VlmCurrentPage"), prefix + WebFileName(questionnaire.QueFilepath, QStringLiteral("htm")));
    GenerateHtml_HiddenInput(
        page, QStringLiteral("VlmSurveyName"), prefix + WebFileName(questionnaire.QueFilepath, QString()));
    CoreCollection statements;
    int sequence = 1;
    // Each question adds its own dictionary statements to the one collection, which keeps them in
    // questionnaire order until they are written out below.
    for (const auto& entry : *questionnaire.Questions())
        entry.item->AddDataDictionaryCmd(db_DictionaryTableName(t), statements, sequence);
    // The pages' fields as the survey's own pages post them.
    if (const std::optional<HtmlPageList> pages
        = HtmlPages(prompts, questionnaire, appData().TempDir, QStringLiteral("createdd"))) {
        for (const auto& p : *pages)
            p->CurrentPageFieldData(page);
    }
    // The collection counts from 1, and so do the field names: three statements become INSERT_1,
    // INSERT_2 and INSERT_3.
    for (int n = 1; n <= statements.Count(); ++n)
        GenerateHtml_HiddenInput(page, QLatin1String("INSERT_") + QString::number(n), statements.Item(n).toString());
    page.AppendLine(QStringLiteral("<input type=\"submit\" name=\"CreateDD1\" value=\"Create Data Tables\" />"));
    page.AppendLine(QStringLiteral("</form></body></html>"));
    return page.Text();
}

void db_CreateDataDictionaryHTTP(Prompter& prompts, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("db_CreateDataDictionaryHTTP"), [&] {
        if (!db_RequireTableName(prompts, questionnaire))
            return;
        const QString text = db_CreateTablesPage(prompts, questionnaire, appData().FormattedVersion());
        const QString file = appData().RandomFile(QStringLiteral("htm"));
        // The browser is opened only on a file that has a name and was written in full; otherwise
        // the survey is not marked either.
        if (file.isEmpty() || !File_Output(file, text, true))
            return;
        File_PreviewInBrowser(prompts, file, false);
        // Set on the user's own questionnaire, and only after the page has been handed to the
        // browser.
        questionnaire.Properties()->TablesCreated = true;
    });
}

void db_CreateTablesODBC(Prompter& prompts, const SqlAsk& ask, Questionnaire& questionnaire)
{
    guarded(QStringLiteral("db_CreateTablesODBC"), [&] {
        if (!db_RequireTableName(prompts, questionnaire))
            return;
        const QString descriptor = DbLoginDialog::Af_PromptLocation(prompts);
        // An empty descriptor means no database was chosen, and the command ends without a
        // connection being made.
        if (descriptor.isEmpty())
            return;
        SQLDataConnection connection(prompts, ask);
        if (!connection.OpenConnection(descriptor))
            return;
        // Needs the connection already open; it is closed here afterwards, not by the called
        // function.
        db_CreateTablesWithConnection(prompts, questionnaire, connection);
        connection.CloseConnection();
    });
}
