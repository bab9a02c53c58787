// Wizard scripts (".wzu"): Windows-1252 text whose lines end at CR LF (a lone CR or LF stays
// inside its line). Each line is split at its first ":" into a head and a text; the line code is
// the head's first character in upper case:
//   N name   I status text   O, T ignored   Q question name (starts a record)
//   R required   E question text (caret codes)   C one choice / range bound / extension list
//   V default ("$key", a 1-based choice number, an index series on choose-all, or a text)
//   A answer keyword   J, M, X navigation (kept whole)   W output line ("W" n ":" when choice n)
//   ' comment ("ENDSCRIPT" after the colon ends loading; the line "':ENDSCRIPT" ends output)
// Any other code is a programmer error that only adds a diagnostics line.
#pragma once

#include "wizard/WizardQuestion.h"

#include <QHash>
#include <QString>
#include <vector>

struct WizardScriptInfo {
    QString name; // the N line's text; empty when the script has none
    int questionCount = 0; // the number of Q lines read
};

// The script text split at CR LF, as every reader of scripts splits it.
QStringList WizardScript_Lines(const QString& text);

// Parses the script text into the table, which is first made one empty record. Reads settings
// for "$" defaults and shows I lines in the status bar. A line that belongs to a question before
// the first Q line throws AppError 9, and so does a script without any Q line (it cannot run).
// This is the entry point for fuzzing the script reader.
WizardScriptInfo WizardScript_Parse(const QString& text, WizardTable& table);

// The text with every "_" + name replaced by the answer text of that question among questions
// 1..questionCount (exact case). Where several names fit at one place the longest is taken
// ("_Q10" is Q10's, not Q1's followed by "0"), and the text is read once: an answer put in is
// not searched for placeholders again. Failures are reported as "ExpandedAnswers" and give the
// text unchanged.
QString ExpandedAnswers(const QString& text, const WizardTable& table, int questionCount);
QString ExpandedAnswers(const QString& text);

// The placeholders of questions 1..questionCount read once, for ExpandedAnswers on many texts:
// a text costs its own length, whatever the number of questions. Making one throws AppError 9
// when the count is beyond the table. The table must outlive it and keep its names meanwhile.
class WizardPlaceholders {
public:
    WizardPlaceholders(const WizardTable& table, int questionCount);
    // As ExpandedAnswers, without its report.
    QString expanded(const QString& text) const;

private:
    static quint64 edgeKey(int node, QChar c) { return (quint64(node) << 16) | c.unicode(); }

    const WizardTable& mTable;
    // The names as a tree of their characters: (node, character) -> next node, node 0 the root.
    QHash<quint64, int> mEdges;
    std::vector<int> mQuestion; // node -> the first question whose whole name ends there, 0 for none
};

// Whether the question's answer is the 1-based choice. Choose-all: the index is in AnsVal;
// every other kind: the answer was accepted and AnsVal's integer value is the index. Throws
// AppError 9 for a question number that has no record.
bool Qst_AnsIsChoice(const WizardTable& table, int question, int choice);
bool Qst_AnsIsChoice(int question, int choice);

// The output text of the script's W lines with the answers filled in, every line followed by
// CR LF; lines after "':ENDSCRIPT" are not written. A conditional line whose question does not
// exist (before the first Q line) throws, so no partial output is ever produced.
QString WizardOutput_Build(const QString& scriptText, const WizardTable& table, int questionCount);

// Writes the output file named by the run parameters from the script named there: complete, or
// not at all (written to a temporary file renamed over the target at the end). False after a
// failure, which is reported as "GenWizFil" and given in `problem`.
bool GenWizFil(int questionCount, QString& problem);

// The whole file decoded from Windows-1252; empty when it is missing, empty or unreadable.
QString Wizard_ReadText(const QString& path);
// Writes the text in Windows-1252 through a temporary file renamed over the target, so the
// target is either complete or untouched. 0 on success, else the failure's error number (61 for
// a full disk), with its text in `errorText`.
int Wizard_WriteText(const QString& path, const QString& text, QString* errorText = nullptr);
