// The wizard question table and the run parameters: one table for the whole program, filled by
// loading a script into the wizard window or by reading an answer file, and read by callers by
// question name after a run (WizardAnswers.h).
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

// Answer kinds; a script's A line names them by keyword.
enum WizardKind : int16_t {
    WizNoAnswer = 0, // a page of text only
    WizTextLine = 1,
    WizTextBox = 2,
    WizChooseOne = 3,
    WizChooseAll = 4,
    WizFileName = 5,
    WizNumber = 6,
    WizPassword = 8,
};

struct WizardQuestion {
    QString QstNam; // addresses the question in navigation lines, placeholders and lookups
    QString QstTxt; // shown above the answer
    // Choose one/all: the choices; number or one-line text: minimum and maximum; file name: the
    // accepted extensions. Every item is followed by "|".
    QString ChoiceSer;
    int16_t AnsTyp = WizNoAnswer;
    bool AnsFlg = false; // the last stored answer was accepted (written as -1 / 0)
    QString AnsTxt;
    // Choose one: the 0-based index with a blank before a non-negative number (" 2");
    // choose all: the ascending index series ("0|2|").
    QString AnsVal;
    QString JmpSer; // the J, M and X lines, each whole, each followed by "|"
    QString DefKey; // settings key of the default, which receives the accepted answer
    QString ReqTxt; // any text: an answer is required
};

// A 1-based table of records. Addressing a record that does not exist throws AppError 9.
class WizardTable {
public:
    int count() const { return int(mRecords.size()); }
    WizardQuestion& at(int number);
    const WizardQuestion& at(int number) const;
    // One empty record: the state a script parse and an answer-file read start from.
    void resetToOne();
    // Grows the table to `number` records with empty ones; never shrinks it.
    void growTo(int number);
    void clear() { mRecords.clear(); }

private:
    QVector<WizardQuestion> mRecords;
};

// The parameters of the current run, set before the window loads.
struct WizardRunParams {
    QString ScriptFile;
    QString OutputFile; // may be empty: no output
    QString AnswerFile; // may be empty: nothing preloaded
    bool Cancelled = false; // true from the window's load until Finish succeeds
};

// The program's one question table and run parameters.
WizardTable& wizardTable();
WizardRunParams& wizardRun();

// The leading number of a text after blanks and plus signs ("12abc" 12, " -3.5" -3.5, "x" 0).
double Wizard_LeadingNumber(const QString& text);
// The whole-number part of the text's leading number (as Wizard_LeadingNumber reads it, the
// fraction cut off). A number beyond 64 bits throws the runtime's overflow error (AppError 6).
qint64 Wizard_WholeNumber(const QString& text);
// A 0-based index as stored in AnsVal: a blank before a number that is not negative.
QString Wizard_SignedNumber(qint64 value);
// The path with its extension replaced by `extension` (added when it has none).
QString Wizard_ChangeExtension(const QString& path, const QString& extension);
