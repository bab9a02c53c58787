// The survey of the SPSS export benchmarks: a questionnaire of 75 response fields of mixed kinds
// (10 choose-one codes, 5 choose-many questions of 5 ticks, 5 essays, 7 fill-ins of two whole
// numbers, a number and two texts) and its records, made one at a time from a seeded generator
// so that a run of any length holds one record. Also the same records as a CSV file with the
// PSPP syntax that turns that file into a .sav file, and each record as the export writes it, for
// comparing what PSPP reads back. (Defined in SpssBenchSurvey.cpp; the Qt types are only named
// here, so this header names no library.)
#pragma once

#include <memory>

class QByteArray;
class QString;
class Questionnaire;
struct QuestionnaireOpening;
struct QuestionnaireServices;
struct ScannerServices;
template <typename T> class QList;

class SpssBenchSurvey {
public:
    SpssBenchSurvey();
    SpssBenchSurvey(SpssBenchSurvey&&) noexcept;
    ~SpssBenchSurvey();

    Questionnaire& questionnaire() const;
    // The response field names, one per column.
    const QList<QString>& fields() const;
    // The values the records draw from in the column (the empty answer among them).
    QList<QString> columnValues(int column) const;
    // Whether PSPP reads the column as numbers (else as text).
    bool numericColumn(int column) const;

    // The next record, one text per column; the same records in the same order for every survey.
    void nextRecord(QList<QString>& row);

    // Writes `count` records (from the first) as CSV, a row of field names, then every value
    // quoted; the PSPP syntax that reads that file and saves it as `psppSavPath` into
    // `syntaxPath`; and each record as the export writes it (empty answers as the missing values
    // they become; the same CSV form) into `expectedPath`. False when a file cannot be written.
    bool writeFiles(int count, const QString& csvPath, const QString& syntaxPath, const QString& psppSavPath,
        const QString& expectedPath) const;

    // Writes `count` records (from the first) as tab-separated UTF-8 text under a row of field
    // names, the file the record import benchmarks read. False when the file cannot be written.
    bool writeTsv(int count, const QString& path) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Reads one record of such a CSV file from `line` (without its line end) into `row`.
void parseSpssBenchCsvLine(const QByteArray& line, QList<QString>& row);

// How a benchmark's surveys open questionnaire files: they are handed their store and
// questionnaire, so the opening chooses no file, converts none and saves none.
std::shared_ptr<const QuestionnaireOpening> benchOpening();

// What a benchmark's questionnaires are made with: the scanner services handed in (every slot
// empty without them) and web environments read from the user's file as the program reads its
// own (none before the application data is set up).
QuestionnaireServices benchServices();
QuestionnaireServices benchServices(ScannerServices scanner);
