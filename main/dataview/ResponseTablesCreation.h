// Creating a published questionnaire's response tables: through the survey processor, by a page
// that posts the dictionary statements to it as it loads, or over ODBC from the desktop after the
// login dialog. Both first make sure the questionnaire names its data table.
#pragma once

#include <QString>

class Prompter;
class Questionnaire;
struct SqlAsk;

// True when the questionnaire names its data table; otherwise the user is told (through the
// prompter) where to set it and the survey properties open on their first tab.
bool db_RequireTableName(Prompter& prompts, Questionnaire& questionnaire);

// The page that posts the table creation to the survey processor: the survey's names, the
// response fields of every page ("VlmPageData001" ...) and the dictionary statements
// ("INSERT_1" ...), every value escaped for the attribute it lands in.
QString db_CreateTablesPage(Prompter& prompts, Questionnaire& questionnaire, const QString& programVersion);

// Writes the page into the temporary folder and opens it in the web browser; the tables are then
// marked created (the server's outcome cannot be known here).
void db_CreateDataDictionaryHTTP(Prompter& prompts, Questionnaire& questionnaire);
// Asks for the data source, opens it and creates the tables (SurveyTables.h).
void db_CreateTablesODBC(Prompter& prompts, const SqlAsk& ask, Questionnaire& questionnaire);
