// Creating a published survey's tables on an open SQL store: the data table (with its row in
// the survey table manager), the respondent table and the data dictionary, named from the
// questionnaire's table name and qualified with the store's schema. A missing survey table manager
// is offered for creation first (declined: nothing is made). An existing data table or
// dictionary stops the creation with a message; a creation that fails part-way takes back
// everything it made (MySQL-kind servers commit each CREATE at once, so the tables are dropped
// and the manager row deleted), so the next attempt starts clean.
#pragma once

class Prompter;
class Questionnaire;
class SQLDataConnection;

// The outcome, told to the user through `prompts`: "Existing Table", the store's own "Database
// Error" (through the store's prompter), or "Data Tables Created" (and the questionnaire's tables
// marked created). True when the tables were created.
bool db_CreateTablesWithConnection(Prompter& prompts, Questionnaire& questionnaire, SQLDataConnection& connection);
