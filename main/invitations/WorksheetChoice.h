// The worksheet of a workbook that a list import reads: the user picks it by name, and its cells
// come as the import reads them.
#pragma once

#include "invitations/core/MailingListImport.h"

#include <QString>
#include <optional>

class Prompter;

struct WorksheetChoice {
    QString title; // of the message about a workbook that cannot be read
    QString unchanged; // its last sentence: what stayed as it was
    int picture = 0; // of the "Select Sheet" list
    int preselected = 0; // the sheet chosen when the list opens (0: none)
};

// Opens the workbook and asks for the sheet; none after Cancel or when the workbook cannot be
// read (the user was told through `prompts`, naming the file).
std::optional<WorksheetCells> Worksheet_Choose(Prompter& prompts, const QString& file, const WorksheetChoice& choice);
