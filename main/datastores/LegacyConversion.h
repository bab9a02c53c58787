// The conversion of a wide response database written by the first versions of the program (its
// questions in a table "Questions", its records keyed by FileName, no stored questionnaire) into
// a database of the current layout at the same path. The old records go out as tab-separated
// text and come back in through the record import; only when every one of them arrived is the old
// file moved into a backup folder (named after its base name with "-" and the first free number)
// and the new one put in its place. A shortfall is told to the user and leaves the old file where
// it was. Files move by rename, or by copy and delete across file systems.
#pragma once

#include <QString>

class JetDataConnection;
class Prompter;
class VlmSurvey;

// Converts the open old store in the survey's place; true when the survey holds the converted
// database, opened at the old path, and its questionnaire. Failures are reported as
// "Survey.ConvertLegacyMdb"; the survey is then left without a store. `prompter` is told a
// shortfall and the backup folder, and answers the questions of the record import.
bool ConvertLegacyDatabase(VlmSurvey& survey, JetDataConnection& oldStore, Prompter& prompter);

// Moves a file: a rename, else a copy and the removal of the original. Throws AppError.
void MoveFileAcross(const QString& from, const QString& to);
