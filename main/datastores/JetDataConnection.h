// The wide response database: one row per respondent and one column per response field, in an
// SQLite file named ".mdb" (so the file kinds, recent files and dialogs of the program treat it
// as the response database it is). The file holds:
//
//   VlmQuestions (Sequence INTEGER PRIMARY KEY AUTOINCREMENT, XmlData TEXT): the questionnaire,
//     one row per child element of its document's root, in document order;
//   Answers0, Answers1, ...: RecordId (INTEGER PRIMARY KEY, autoincrement in Answers0) and one
//     nullable column per response field: N INTEGER, F REAL, M TEXT, any other VARCHAR (text).
//
// The fields are split over the answer tables in the order of Questionnaire::FieldData: each
// table holds RecordId and at most L - 1 fields, L being the setting "Maximum Number Of Fields
// Per Table" (10 to 1000; any other value counts as 75). A record is one row in every answer
// table under the same RecordId: Answers0 numbers it and the later tables are given that number,
// every add, delete and update of a record runs in one transaction, and the tables are read side
// by side by RecordId, never by position.
//
// Opening looks at the file's first bytes: an SQLite database opens; an Access file of earlier
// versions of the program ("Standard Jet DB" or "Standard ACE DB" at offset 4) is refused with a
// message saying so, and any other file is refused as not a response database.
//
// Bulk work (exports, imports) brackets its records with BeginBatch and EndBatch: one
// transaction for the batch, a savepoint per record, so a refused record rolls back alone.
#pragma once

#include "datastores/FileResponseStore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class Prompter;
struct QuestionnaireServices;
class XmlDocument;

class JetDataConnection : public FileResponseStore {
public:
    // The store's messages go to `prompts`.
    explicit JetDataConnection(Prompter& prompts);
    ~JetDataConnection() override;

    bool DoesTableExist(const QString& TableName) override;
    // Whether the first answer table has a column of that name.
    bool FieldExists(const QString& FieldName) override;
    std::optional<XmlDocument> XmlQuestionData() override;

    // Records: a row under the same RecordId in every answer table, each add, delete and update
    // in one transaction.
    QString AddBlankRecord() override;
    bool AddRecord(const FieldDictionary& RecordTable, const QString& Key = QString(),
        Questionnaire* Questionnaire = nullptr) override;

    // Records given by position (IRecordsByPosition): the columns of each answer table in the
    // order of AnswerTables, each with the record-table name it is filled from (case-folded, "-"
    // read as "_"); one record at a time, each in its own transaction or savepoint, failures
    // reported under AddRecord.
    std::vector<std::vector<InsertColumn>> InsertColumns(Questionnaire* questionnaire = nullptr) override;
    QVariant ColumnValue(const InsertColumn& column, const QString& item) const override;
    size_t AddRecords(
        std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire) override;
    // One record from each table's values (as AddRecords takes them); false when refused.
    bool AddRecordValues(std::vector<QVariantList>& values);

    bool DeleteRecord(const QString& Key) override;
    // Records whose fields of every answer table repeat an earlier record's.
    CoreCollection DuplicateRecords() override;

    // Reads: the answer tables side by side by RecordId; a field's column from the table that
    // holds it.
    std::optional<FieldDictionary> GetRecord(const QString& Key) override;
    CoreCollection GetRecordData(const QString& Key) override;
    std::optional<FieldDictionary> GetRecordFromField(const QString& SearchFieldName, const QString& Key) override;
    std::optional<CoreCollection> GetFieldData(const QString& QstHeading) override;
    // With `along`, every field of the answer table that holds the field, in one pass.
    std::optional<FieldAnswers> GetFieldAnswers(
        const QString& QstHeading, const FieldAnswersTaker& along = FieldAnswersTaker()) override;
    std::vector<double> GetFieldDataAsDoubleArray(const QString& QstHeading) override;
    QString GetFieldValue(const QString& Key, const QString& FieldHeading) override;
    // The rows of the first answer table.
    int64_t GetRecordCount() override;

    bool UpdateField(const QString& Key, const QString& QstHeading, const QString& NewValue) override;
    bool UpdateFields(const QString& Key, const FieldDictionary& FieldData) override;

    // The grid (every answer table's columns after RecordId) and the exports made from it.
    void FillGrid(GridStore& flexGrid, Questionnaire* Questionnaire = nullptr) override;
    void SaveAs(const QString& FileName, const QString& Delimiter) override;
    void SaveAsMDB(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& MdbFilename) override;
    void SaveAsSPSS(Questionnaire& Questionnaire, GridStore& flexGrid, const QString& NewFilename_zp) override;

    // The answer tables, in the order of their numbers ("Answers2" before "Answers10"); read
    // again from the database by GetAnswerTables.
    const QStringList& AnswerTables() const { return mTables; }
    void GetAnswerTables();
    // "RecordId" in a database with the questionnaire table, else "FileName".
    const QString& KeyField() const { return mKeyField; }
    // The questionnaire of a database written by the first versions of the program, rebuilt from
    // its Questions table and made with the services; null after a failure ("Error loading the
    // questions from: ").
    std::shared_ptr<Questionnaire> GetLegacyQuestionnaire(const QuestionnaireServices& services);

    // The number of columns of an answer table, RecordId counted: the setting read as above.
    static int MaximumFieldsPerTable();

private:
    void Initialize();
    QString tableOfField(const QString& field) const;
    int64_t recordId(const QString& key) const;
    void addMultipleTablesToGrid(GridStore& grid);
    void prepareInserts();
    // The statement that reads the field's column from the table that holds it, in RecordId order.
    QString fieldColumnSelect(const QString& field) const;
    TableMaker newTables(Questionnaire& questionnaire) override;
    void opened() override;
    void closed() override;

    QStringList mTables;
    QString mKeyField;
    QHash<QString, QString> mFieldTables; // case-folded field name -> answer table
    // How a record is added to each answer table: the statement that binds every column but the
    // key (and the key first in the later tables), the columns' types and the record-table names
    // they are filled from ("-" read as "_").
    struct TableInsert {
        QString sql;
        QString sqlWithKey; // the first table's statement that binds RecordId first as well
        std::vector<int> types;
        QStringList columns;
        QStringList lookups;
        QStringList foldedLookups; // the lookups case-folded once
    };
    std::vector<TableInsert> mInserts;
};
