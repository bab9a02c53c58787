// The file of deleted duplicate records, alike on both SQL stores over any database: records
// whose essay answer holds CR LF, a tab and double quotes, or a comma, two apostrophes and blanks
// at its ends, are deleted as duplicates, and their file reads back into exactly the records
// deleted, a line each (a tab before every value). Used by the tests over SQLite
// (DeletedDuplicatesTest.cpp) and over MariaDB (mariadb/DeletedDuplicatesMariaDbTest.cpp).
#pragma once

#include "datastores/DbConnection.h"
#include "datastores/DbReader.h"
#include "datastores/DbValues.h"
#include "datastores/DeepSqlConnection.h"
#include "datastores/SQLDataConnection.h"
#include "files/DelimitedText.h"
#include "host/ScriptedPrompter.h"
#include "host/Win1252.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace DeletedDuplicates {

inline const QString kEssay = QStringLiteral("first line\r\nsecond \"quoted\" line\tafter a tab");
inline const QString kPlain = QStringLiteral("it''s, \"so\"");
inline const QString kPadded = QStringLiteral("  blanks around  ");

// One shape of store: how its tables are made and filled, and what the file and the table hold
// afterwards.
struct StoreCase {
    const char* name;
    bool wide; // SQLDataConnection, else DeepSqlConnection
    QList<QStringList> deleted; // the file's records, read back
    QList<QStringList> kept; // the data table's rows afterwards, ordered
};

inline QList<StoreCase> storeCases()
{
    return {
        // Records 3 and 4 repeat records 1 and 2 (the time submitted and the record's number are
        // no part of a record's values).
        { "wide", true, { { "", "3", "2009-03-07 10:00:00", "A", kEssay }, { "", "4", "", kPlain, kPadded } },
            { { "1", "A" }, { "2", kPlain } } },
        // Answer rows equal in every column, the respondent's number included.
        { "one row per answer", false, { { "", "1", "Q2", "", kEssay, "0" }, { "", "2", "Q3", "", kPadded, "0" } },
            { { "1", "Q1", "5", "" }, { "1", "Q2", "", kEssay }, { "2", "Q2", "", kEssay },
                { "2", "Q3", "", kPadded } } },
    };
}

inline QList<QStringList> textRows(DbConnection& db, const QString& sql)
{
    QList<QStringList> rows;
    DbReader reader = db.read(sql);
    while (reader.next()) {
        QStringList row;
        for (int f = 0; f < reader.fieldCount(); ++f)
            row.append(db_ValueText(reader.value(f)));
        rows.append(row);
    }
    return rows;
}

// Makes a survey of the case's shape ("Survey1" wide, "Survey2" one row per answer) on the connection (a database of
// the kind named as the stores name it: "SQLite", "MySQL"), deletes its duplicates through the store into a file and
// checks the file and the table.
inline void check(const StoreCase& store, std::shared_ptr<DbConnection> db, const QString& kind)
{
    SCOPED_TRACE(store.name);
    const auto table = [&](const QString& name) { return SQLDataConnection::QuoteTableName(kind, name); };
    const auto col = [&](const char* name) { return SQLDataConnection::QuoteColumn(kind, QLatin1String(name)); };
    const QString survey = store.wide ? QStringLiteral("Survey1") : QStringLiteral("Survey2");
    const QString file = TestEnv::freshDir(QStringLiteral("duplicates")) + QLatin1String("/deleted.txt");
    ScriptedPrompter prompter; // handed to the store
    // Installed after it: a message that went around the store's own prompter would land here.
    ScriptedPrompter installed;
    if (store.wide) {
        db->execute(QLatin1String("CREATE TABLE ") + table(survey) + QLatin1String(" (") + col("RecordId")
            + QLatin1String(" INTEGER, ") + col("time_submitted") + QLatin1String(" VARCHAR(40), ") + col("Q1")
            + QLatin1String(" VARCHAR(255), ") + col("Q2") + QLatin1String(" TEXT)"));
        db->execute(SQLDataConnection::RespondentTableStatement(kind, survey + QLatin1String("_RSP")));
        const QList<QVariantList> records { { 1, QVariant(), "A", kEssay }, { 2, QVariant(), kPlain, kPadded },
            { 3, "2009-03-07 10:00:00", "A", kEssay }, { 4, QVariant(), kPlain, kPadded } };
        for (const QVariantList& record : records) {
            db->execute(QLatin1String("INSERT INTO ") + table(survey) + QLatin1String(" VALUES (?, ?, ?, ?)"), record);
            db->execute(QLatin1String("INSERT INTO ") + table(survey + QLatin1String("_RSP")) + QLatin1String(" (")
                    + col("RecordId") + QLatin1String(") VALUES (?)"),
                { record.at(0) });
        }
        // The manager's row that opening the survey checks (four fields: not a wide table).
        db->execute(QLatin1String("CREATE TABLE ") + table(QStringLiteral("SURVEY_TABLE_MANAGER")) + QLatin1String(" (")
            + col("survey_name") + QLatin1String(" VARCHAR(255), ") + col("num_fields") + QLatin1String(" INTEGER)"));
        db->execute(QLatin1String("INSERT INTO ") + table(QStringLiteral("SURVEY_TABLE_MANAGER"))
                + QLatin1String(" VALUES (?, 4)"),
            { survey });
        SQLDataConnection sql(prompter);
        sql.SetConnection(db, kind);
        sql.ForceTableName(survey);
        sql.DeleteDuplicateRecords(file);
    } else {
        db->execute(DeepSqlConnection::DataTableStatement(kind, survey));
        const QList<QVariantList> rows { { 1, "Q1", 5, QVariant(), 0 }, { 1, "Q2", QVariant(), kEssay, 0 },
            { 2, "Q2", QVariant(), kEssay, 0 }, { 1, "Q2", QVariant(), kEssay, 0 }, { 2, "Q3", QVariant(), kPadded, 0 },
            { 2, "Q3", QVariant(), kPadded, 0 } };
        for (const QVariantList& row : rows)
            db->execute(QLatin1String("INSERT INTO ") + table(survey)
                    + QLatin1String(" (response_id, question_name, number_value, text_value, loop_iteration)"
                                    " VALUES (?, ?, ?, ?, ?)"),
                row);
        DeepSqlConnection deep(prompter);
        deep.SetConnection(db, kind);
        deep.ForceTableName(survey);
        deep.DeleteDuplicateRecords(file);
    }
    QStringList told;
    for (const PromptMessage& m : prompter.messages())
        told.append(m.text);
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_EQ(prompter.messages().at(0).text, "Deleted duplicates: 2");
    EXPECT_TRUE(installed.messages().isEmpty());

    // The file of one record per line has no older form: it is read by RFC 4180 alone.
    const QString text = Win1252::decode(TestEnv::readBytes(file));
    DelimitedReader reader(text, u'\t', DelimitedReader::Form::Rfc4180);
    QList<QStringList> deleted;
    QStringList fields;
    while (reader.next(fields))
        deleted.append(fields);
    EXPECT_EQ(deleted, store.deleted) << text.toStdString();

    const QString kept = store.wide ? QLatin1String("SELECT ") + col("RecordId") + QLatin1String(", ") + col("Q1")
            + QLatin1String(" FROM ") + table(survey) + QLatin1String(" ORDER BY ") + col("RecordId")
                                    : QLatin1String("SELECT response_id, question_name, number_value, text_value FROM ")
            + table(survey) + QLatin1String(" ORDER BY response_id, question_name");
    EXPECT_EQ(textRows(*db, kept), store.kept);
}

} // namespace DeletedDuplicates
