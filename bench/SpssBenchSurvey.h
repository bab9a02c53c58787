// The survey of the SPSS export benchmarks: a questionnaire of 75 response fields of mixed kinds
// (10 choose-one codes, 5 choose-many questions of 5 ticks, 5 essays, 7 fill-ins of two whole
// numbers, a number and two texts) and its records, made one at a time from a seeded generator
// so that a run of any length holds one record. Also the same records as a CSV file with the
// PSPP syntax that turns that file into a .sav file, and each record as the export writes it, for
// comparing what PSPP reads back.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <random>
#include <vector>

class Questionnaire;

struct SpssBenchSurvey {
    enum Kind { Code, Tick, Essay, Whole, Number, Text };

    std::shared_ptr<Questionnaire> questionnaire;
    QStringList fields; // response field names, one per column
    QStringList psppFormats; // the input format of each column for PSPP
    std::vector<Kind> kinds; // the kind of each column

    SpssBenchSurvey();
};

// The records of the survey in a fixed order: the same seed gives the same records.
class SpssBenchRecords {
public:
    explicit SpssBenchRecords(const SpssBenchSurvey& survey, unsigned seed = 36);
    // The next record, one text per column.
    QStringList next();

private:
    const SpssBenchSurvey& mSurvey;
    std::mt19937 mRandom;
};

// Writes `count` records as CSV (a row of field names, then every value quoted), the PSPP syntax
// that reads that file and saves it as `psppSavPath` into `syntaxPath`, and each record as the
// export writes it (empty answers as the missing values they become; the same CSV form) into
// `expectedPath`. False when a file cannot be written.
bool writeSpssBenchFiles(const SpssBenchSurvey& survey, int count, const QString& csvPath, const QString& syntaxPath,
    const QString& psppSavPath, const QString& expectedPath);

// Reads one record of such a CSV file from `line` (without its line end) into `row`.
void parseSpssBenchCsvLine(const QByteArray& line, QStringList& row);
