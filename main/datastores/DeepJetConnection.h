// The one-row-per-answer response database: an SQLite file named ".mdb" (like the wide store's)
// that keeps each answer as a row of its own. The file holds:
//
//   VlmQuestions (question_name VARCHAR, always null; XmlData TEXT): the questionnaire, one row
//     per child element of its document's root, read back in rowid order (the order of
//     insertion, which is the document order);
//   VlmRespondentData (response_id INTEGER PRIMARY KEY AUTOINCREMENT, time_submitted,
//     browser_string, remote_addr, remote_host, remote_name VARCHAR, remote_user TEXT): one row
//     per record; the record key is the decimal text of response_id;
//   VlmResponseData (response_id INTEGER, question_name VARCHAR, number_value REAL, text_value
//     TEXT): one row per answer, indexed by response_id.
//
// An answer is numeric when the runtime's numeric test takes it ("1,250.5" is 1250.5 in every
// locale); numeric answers go to number_value as doubles at full precision, the others to
// text_value. The value of an answer row is number_value when set, else text_value; a row with
// both null, or an empty text, has no value. When a record holds two rows of one field (added
// with a key over answers that were there), the later row with a value is the field's value in
// every read and in the grid, and an update writes all of them.
//
// Every add, delete and update runs in one transaction. A record added with a key that has no
// respondent row gets one under that key (the undo of a deletion restores a record that is
// counted and shown). Values and names are always bound, never put into the statement text.
#pragma once

#include "datastores/FileResponseStore.h"
#include "model/QuestionnaireServices.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Prompter;
class XmlDocument;

class DeepJetConnection : public FileResponseStore {
public:
    // The store's messages go to `prompts`. The stored questionnaire that lays out the columns of
    // a grid filled without one is made with `services`.
    DeepJetConnection(Prompter& prompts, QuestionnaireServices services);
    ~DeepJetConnection() override;

    // False, reported, while the file is not open.
    bool DoesTableExist(const QString& TableName) override;
    std::optional<XmlDocument> XmlQuestionData() override;

    // Answers: a respondent row per record and an answer row per value, each add, delete and
    // update in one transaction.
    QString AddBlankRecord() override;
    bool AddRecord(const FieldDictionary& RecordTable, const QString& Key = QString(),
        Questionnaire* Questionnaire = nullptr) override;
    bool DeleteRecord(const QString& Key) override;

    // Reads by field and by record, the later answer row with a value winning.
    std::optional<CoreCollection> GetFieldData(const QString& QstHeading) override;
    QString GetFieldValue(const QString& Key, const QString& FieldHeading) override;
    std::vector<double> GetFieldDataAsDoubleArray(const QString& QstHeading) override;
    // The texts and numbers of the field from one read of its rows; with `along`, from one pass
    // over every answer row, which gives every other field's answers as well.
    std::optional<FieldAnswers> GetFieldAnswers(
        const QString& QstHeading, const FieldAnswersTaker& along = FieldAnswersTaker()) override;
    // True: the answer rows have no index by field.
    bool ReadsEveryFieldForOne() override { return true; }
    // A read of every answer row (GetFieldAnswers with `along`) of a file of many rows goes in
    // parts of at least this many rows, read at the same time, each on a connection of its own
    // (DbConnection::visitRowsInParts), as many as the processor's threads and at most four.
    static constexpr int64_t kRowsPerReadPart = 200000;
    // Another size of the parts, for tests of small files.
    void setRowsPerReadPart(int64_t rows) { mRowsPerReadPart = rows; }
    std::optional<FieldDictionary> GetRecord(const QString& Key) override;
    CoreCollection GetRecordData(const QString& Key) override;
    // The respondent rows.
    int64_t GetRecordCount() override;

    // Answered without the database: this store offers no lookup by another field's value
    // (always no record), and it can hold answers of any field (true for every name).
    std::optional<FieldDictionary> GetRecordFromField(const QString& SearchFieldName, const QString& Key) override;
    bool FieldExists(const QString& FieldName) override;

    bool UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue) override;
    bool UpdateFields(const QString& Key, const FieldDictionary& FieldData) override;
    // Records whose answers with a value repeat an earlier record's, the times of sending left out.
    CoreCollection DuplicateRecords() override;

    // Without a questionnaire the store's own questionnaire lays out the columns.
    void FillGrid(GridStore& flexGrid, Questionnaire* Questionnaire = nullptr) override;
    // The exports of the grid, the questionnaire's fields as columns.
    void SaveAs(const QString& FileName, const QString& Delimiter) override;
    void SaveAsMDB(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& MdbFilename) override;
    void SaveAsSPSS(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& NewFilename_zp) override;

    // Records given by position (IRecordsByPosition), for the record import: one table whose
    // columns are the questionnaire's response fields in its order; a record's values are
    // written as AddRecord writes a record table, one answer row for each value, in the columns'
    // order and under their names, none for an empty one. A batch's records go in under
    // savepoints (a group of records given by position under one, taken back and written again a
    // record at a time when one of them is refused): a refused record takes back its own rows
    // alone. The file stays as safe against a power cut as it always is (the rollback journal
    // and its syncs are left as they are).
    std::vector<std::vector<InsertColumn>> InsertColumns(Questionnaire* questionnaire) override;
    QVariant ColumnValue(const InsertColumn& column, const QString& item) const override;
    bool WritesColumnNames() const override { return true; }
    size_t RecordsPerGroup() const override;
    size_t AddRecords(
        std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire) override;

private:
    TableMaker newTables(Questionnaire& questionnaire) override;
    void checkOpened() override;
    void opened() override;
    void closed() override;
    void batchStarting() override;
    void batchCommitted() override;
    int64_t recordId(const QString& key) const;
    void addAnswer(int64_t id, const QString& field, const QString& value);
    void setAnswer(int64_t id, const QString& field, const QString& value);
    // One record given by position in its own transaction (a savepoint in a batch); false when
    // refused (logged as AddRecord).
    bool addRecordValues(const QVariantList& values);
    // Writes the record's respondent row and answer rows (throws when refused); its key.
    int64_t insertRecordValues(const QVariantList& values);

    QuestionnaireServices mServices;
    bool mOpen = false;
    // The names of the columns InsertColumns gave last, in their order.
    QStringList mInsertNames;
    qlonglong mCacheSize = 0; // the page cache before the batch; 0 outside one
    int64_t mRowsPerReadPart = kRowsPerReadPart;
};
