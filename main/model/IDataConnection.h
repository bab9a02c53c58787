// A response store: the one interface through which the program reads and writes the responses
// of a survey, whatever holds them (an embedded database file with one row per respondent or one
// row per answer, a SQL data source reached through ODBC). The survey object chooses and opens
// the store; the response window, the imports, the undo records, the exports, the questions' test
// records and the reports reach the responses only through it.
//
// Records are found by their key: the decimal text of the record's number (RecordId in the wide
// stores, response_id in the one-row-per-answer stores). Fields are named as the questionnaire
// names its response fields (Questionnaire::FieldData). A record table is a FieldDictionary of
// field name to value text; stores expect it in text-compare mode and accept binary mode too.
//
// The response grid is the grid's data (GridStore), so stores and exports run without a window;
// the window's grid shows the same data. After FillGrid every store leaves it in one layout:
// row 0 the fixed heading row, each data column's heading text and column key the field name;
// column 0 fixed and blank; column 1 the record key of each row (its heading the key field's
// name); rows 1 to n the records in the store's record order, each cell the value as text (empty
// for no value); data from column 2 on.
//
// Every operation catches its own failures, reports them (the error channel, or the "Database
// Error" box where the store's rules say so) and returns its neutral result: false, an empty
// text, no value, 0 or an empty list. The slots keep their order; a store implements all of them.
#pragma once

#include "host/CoreCollection.h"
#include "model/FieldAnswers.h"
#include "model/FieldDictionary.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class GridStore;
class Questionnaire;

// Hands over the answers of a field that a read passed over besides the one it was asked for.
using FieldAnswersTaker = std::function<void(const QString& field, FieldAnswers&& answers)>;

class IDataConnection {
public:
    virtual ~IDataConnection() = default;

    // 0. Appends a record with no values; its key, or the empty text when nothing was added.
    virtual QString AddBlankRecord() = 0;
    // 1. Appends a record with the values of RecordTable (a missing field or an empty value is
    // stored empty). Key is the key the record is to get (the undo of a deletion passes the old
    // key); empty lets the store choose. Questionnaire is the survey's (importers pass it).
    // True when the record was stored.
    virtual bool AddRecord(
        const FieldDictionary& RecordTable, const QString& Key = QString(), Questionnaire* Questionnaire = nullptr)
        = 0;
    // 2. Closes the connection and forgets what the store cached; harmless on a store never opened.
    virtual void CloseConnection() = 0;
    // 3. Creates the empty store for the questionnaire's fields and keeps the questionnaire where
    // the store keeps one (the file stores create the file MdbFilename). True on success.
    virtual bool CreateDatabase(Questionnaire& Questionnaire, const QString& MdbFilename = QString()) = 0;
    // 4. The data location the store was opened with (the file, or the data source's name).
    virtual QString DataSource() = 0;
    // 5. Deletes the record everywhere the store holds parts of it. True on success.
    virtual bool DeleteRecord(const QString& Key) = 0;
    // 6. Whether the table exists in the open store.
    virtual bool DoesTableExist(const QString& TableName) = 0;
    // 7. The keys of the records that repeat an earlier record's values, in record order; the
    // first record of each group of equal records is not listed.
    virtual CoreCollection DuplicateRecords() = 0;
    // 8. Opens the store at the data location (a file path or a connection descriptor). True
    // when open.
    virtual bool OpenConnection(const QString& ConnectionString) = 0;
    // 9. Replaces the grid's content with every record in the layout above, under the progress
    // window ("Database"); Cancel keeps the rows loaded so far.
    virtual void FillGrid(GridStore& flexGrid, Questionnaire* Questionnaire = nullptr) = 0;
    // 10. One element per record, in record order: the field's value when it is a number above 0,
    // else the missing-value marker (kNoNumericValue, datastores/DatabaseX.h). Empty after a
    // failure.
    virtual std::vector<double> GetFieldDataAsDoubleArray(const QString& QstHeading) = 0;
    // 11. One text per record, in record order, as GetFieldValue gives it (the empty text where
    // the record holds no value), so item i belongs to the same record as element i of
    // GetFieldDataAsDoubleArray; no value when the field cannot be read.
    virtual std::optional<CoreCollection> GetFieldData(const QString& QstHeading) = 0;
    // 12. The whole stored value of one field of one record; empty for no value.
    virtual QString GetFieldValue(const QString& Key, const QString& FieldHeading) = 0;
    // 13. The record's values by field name, without the key; no value when there is no such
    // record or it cannot be read.
    virtual std::optional<FieldDictionary> GetRecord(const QString& Key) = 0;
    // 14. The first record whose field SearchFieldName equals Key, without that field.
    virtual std::optional<FieldDictionary> GetRecordFromField(const QString& SearchFieldName, const QString& Key) = 0;
    // 15. The number of records; 0 after a failure.
    virtual int64_t GetRecordCount() = 0;
    // 16. The record's values without names and without the key, in the store's order.
    virtual CoreCollection GetRecordData(const QString& Key) = 0;
    // 17. The caption of the response window.
    virtual QString Label() = 0;
    // 18. Writes the survey's records to FileName as text, Delimiter between the values.
    virtual void SaveAs(const QString& FileName, const QString& Delimiter) = 0;
    // 19. Exports the grid's rows into a new wide response database file.
    virtual void SaveAsMDB(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& MdbFilename) = 0;
    // 20. Stores NewValue in one field of one record; the empty text stores no value (null).
    // True on success.
    virtual bool UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue) = 0;
    // 21. Stores several fields of one record at once; fields with an empty value stay unchanged.
    virtual bool UpdateFields(const QString& Key, const FieldDictionary& FieldData) = 0;
    // 22. Exports the grid's rows into an SPSS data file.
    virtual void SaveAsSPSS(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& NewFilename_zp) = 0;
    // 23. Loads the survey's questionnaire into LinkedQuestionnaire. True when loaded.
    virtual bool GetQuestionnaire(Questionnaire& LinkedQuestionnaire) = 0;
    // 24. Whether the store has a column for the field.
    virtual bool FieldExists(const QString& FieldName) = 0;

    // Outside the slots: bulk work (exports, imports). Between BeginBatch and EndBatch a store that
    // can keeps its writes in one transaction with a savepoint per record, so a refused record
    // rolls back alone and EndBatch makes the records added so far lasting (a Cancel keeps whole
    // records). A store without transactions does nothing. False when the store refused.
    virtual bool BeginBatch() { return true; }
    virtual bool EndBatch() { return true; }
    // The key of the record the last successful AddRecord stored; empty when the store cannot
    // tell. The undo of a deletion deletes the restored records again by these keys.
    virtual QString LastRecordKey() { return QString(); }
    // The field's answers from one read of the field (FieldAnswers.h): the texts as GetFieldData
    // gives them and, where the store can, the numbers as GetFieldDataAsDoubleArray would give
    // them (record i of both is record i of the store). No value when the texts cannot be read.
    // A store that reads each field twice anyway gives the texts alone. With `along`, a store whose
    // read of the field passes over the answers of other fields too (the wide stores: the other
    // fields of the same table; the one-row-per-answer stores: every field) hands `along` those
    // of them that hold at most kFewAnswers different answers, each whole, before it returns:
    // reading them again would cost another pass over the same rows. A store that cannot gives
    // the field alone.
    virtual std::optional<FieldAnswers> GetFieldAnswers(
        const QString& QstHeading, const FieldAnswersTaker& along = FieldAnswersTaker())
    {
        (void)along;
        std::optional<CoreCollection> texts = GetFieldData(QstHeading);
        if (!texts)
            return std::nullopt;
        FieldAnswers answers;
        answers.reserve(texts->Count());
        for (const QVariant& item : std::as_const(*texts))
            answers.append(item.toString());
        return answers;
    }
    // The most different answers of a field that GetFieldAnswers hands to `along`.
    static constexpr qsizetype kFewAnswers = 1000;
    // Whether GetFieldAnswers of one field passes over the rows of every field anyway (a store
    // that keeps each answer as a row of its own, without an index by field), so that a reader
    // who will ask for more than one field had better take the others along from its first read.
    virtual bool ReadsEveryFieldForOne() { return false; }

    // A mark that changes with every write to the store (an added, changed or deleted record, a
    // new table, a transaction rolled back; through this object, and for the file stores through
    // any connection to the same file) and with its opening and closing: a reader that keeps what
    // it read compares the mark before it uses what it kept. A store that cannot tell gives 0.
    virtual uint64_t WriteMark() { return 0; }
};
