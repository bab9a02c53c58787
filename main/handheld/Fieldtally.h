// The handheld survey file: a questionnaire written for the handheld interviewing program, one
// item per line ("code:value", Windows-1252, CR LF after every line), with the pictures it shows
// copied beside it under names made from the project id.
#pragma once

#include <QString>

class Prompter;
class Questionnaire;

// Writes the questionnaire's handheld survey file at FileName, replacing a file of that name,
// and copies its pictures into the same folder. Nothing is written, and the user is told why
// through `prompter`,
// when the project id cannot name files ("Please specify a Project ID"), when no question is
// shown ("Questionnaire contains no visible questions") or when a text holds a character the
// file cannot hold; the file is replaced whole or not at all. More than 32 767 screens, text
// blocks, skip rules or pictures throw AppError(6) to the caller, with nothing written. Linear
// in the size of the questionnaire.
bool GenFieldtally(Questionnaire& questionnaire, const QString& FileName, Prompter& prompter);

// Whether the project id can stand in the names of the file and its pictures: not empty, and no
// folder separator, "..", control character or character a file name cannot hold.
bool HandheldProjectIdUsable(const QString& ProjectID);
