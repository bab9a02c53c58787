// The response grid saved as a new response database or as an SPSS data file. Both take what
// the grid shows (the cells' texts, not what the tables hold): the data rows 1 to Rows() - 1,
// without the hidden ones when the user chose to save only the rows shown (fg_SaveAllRecords),
// and the columns from 2 on (column 1, the record key, is never exported: the target numbers
// its records itself). Both run under the progress window ("Database") and stop between rows
// when Cancel is pressed, keeping the rows done as a whole file.
#pragma once

#include <QString>

class GridStore;
class Prompter;
class Questionnaire;

// Creates the response database `MdbFilename` for the questionnaire (JetDataConnection) and adds
// one record per exported row, each column's key naming its field; the records go in one batch,
// so the file holds whole records only. A creation failure ends the export quietly (the store has
// shown it); any other failure, two columns with one key among them, shows "Saving database
// error." ("Database Error") and keeps the records added before it. Told through the prompter.
void SaveGridAsMDB(Prompter& prompts, Questionnaire& questionnaire, GridStore& grid, const QString& MdbFilename);

// Writes the SPSS data file: the questions' variables (SaveRecordsAsSPSS), with the date-and-time
// variable "time_sub" first when `timeSubmitted` asks for it or a column is headed
// "TIME_SUBMITTED" (any case: a grid of any store that shows the time of submission), and one case
// per exported row, each column by its heading (row 0); that column goes to "time_sub". A refused
// variable or value ends the export with its message and leaves no file (an earlier file of that
// name stays); Cancel writes a whole file of the cases done. True when the file was written.
// The questions (whether to save the hidden rows too) and the export's boxes go to `prompts`.
bool SaveGridAsSPSS(
    Prompter& prompts, Questionnaire& questionnaire, GridStore& grid, const QString& fileName, bool timeSubmitted);
