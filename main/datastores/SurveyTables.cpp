/*
 * Builds a survey's tables as a chain of steps in which a failure stops the ones after it. The
 * table name from the questionnaire's properties gives three qualified names, for the data table,
 * the dictionary and the respondent table. The store must be open, since it makes, probes and
 * drops the tables, while this code decides the order and what to take back. The probes for
 * existing tables come before the first creation, and the clean-up relies on what they found.
 */
#include "datastores/SurveyTables.h"

#include "datastores/DatabaseX.h"
#include "datastores/SQLDataConnection.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

bool db_CreateTablesWithConnection(Prompter& prompts, Questionnaire& questionnaire, SQLDataConnection& connection)
{
    try {
        const std::shared_ptr<WebProperties> properties = questionnaire.Properties();
        // A questionnaire without properties gives an empty name here, and the steps below run
        // with it.
        const QString t = properties ? properties->TableName() : QString();
        // The survey's row goes into the survey table manager: a missing one is offered for
        // creation before anything is made, so that a creation is not stopped half way by it.
        if (!connection.OfferManagerTable(connection.SurveyTableManager()))
            return false;
        App_ShowWaitCursor();
        const QString T = connection.QualifiedTableName(t);
        const QString D = connection.QualifiedTableName(db_DictionaryTableName(t));
        const QString R = connection.QualifiedTableName(db_RespondentTableName(t));
        const QString existing = QStringLiteral("Existing Table");
        // The wait cursor is restored before each message, so the user does not answer a box under
        // it.
        if (connection.DoesTableExist(T)) {
            App_RestoreCursor();
            prompts.message(
                { QLatin1String("The data table named ") + T + QLatin1String(" already exists for this questionnaire."),
                    existing, PromptIcon::Critical });
            return false;
        }
        if (connection.DoesTableExist(D)) {
            App_RestoreCursor();
            prompts.message({ QLatin1String("The data dictionary named ") + D
                    + QLatin1String(" already exists for this questionnaire."),
                existing, PromptIcon::Critical });
            return false;
        }
        // Each later step runs only while made is still true. The separate madeRespondents flag
        // records whether the respondent table is this run's own.
        bool made = connection.CreateDataTable(T, questionnaire);
        bool madeRespondents = false;
        if (made)
            made = madeRespondents = connection.CreateRespondentTable(R);
        if (made)
            made = connection.CreateDataDictionary(D, questionnaire);
        if (!made) {
            // Take back what this run made: the dictionary (whose CREATE may have gone through),
            // the respondent table, the data table and its manager row.
            if (madeRespondents) {
                if (connection.DoesTableExist(D))
                    connection.DropTable(D);
                connection.DropTable(R);
            }
            // The probe above found no data table of this name, so one found now counts as made by
            // this run, even when CreateDataTable itself gave false.
            if (connection.DoesTableExist(T)) {
                connection.DropTable(T);
                connection.DeleteManagerRow(T);
            }
            App_RestoreCursor();
            return false;
        }
        App_RestoreCursor();
        prompts.message({ QStringLiteral("The data tables were successfully created."),
            QStringLiteral("Data Tables Created"), PromptIcon::Information });
        if (properties)
            properties->TablesCreated = true;
        return true;
    } catch (const AppError& error) {
        App_RestoreCursor();
        Debug_Log(error.number(), error.text(), QStringLiteral("db_CreateTablesWithConnection"));
        return false;
    }
}
