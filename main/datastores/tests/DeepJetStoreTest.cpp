// The one-row-per-answer response database on real SQLite files: creation and the stored
// questionnaire, records turned into answer rows and back (numbers exact, texts as typed), single
// fields updated and cleared, the answers pivoted into the grid, the undo of a deletion, duplicate
// records, the numeric column aligned with the records, the text export, and hostile names and
// values checked in the file through a second connection.
#include "StoreClassRegistration.h"
#include "StoreTestSupport.h"

#include "answers/AnswerClasses.h"
#include "datastores/DatabaseX.h"
#include "datastores/DeepJetConnection.h"
#include "host/ScriptedProgress.h"
#include "host/ScriptedPrompter.h"
#include "matrix/MatrixClasses.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/tests/QuestionsTestSupport.h"

#include <QDir>
#include <optional>

using StoreTest::gridTexts;
using StoreTest::rowsOf;

namespace {

// Fixture with a questionnaire of three fields and a store opened on a fresh file made from it.
// The tests write through the store and check the file through a connection of their own.
class DeepStore : public QuestionsTest::QuestionsFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it supplies the prompter and the document. The classes are
        // registered before the store is made, and TearDown goes the opposite way.
        QuestionsTest::QuestionsFixture::SetUp();
        mClasses.emplace();
        store.emplace(prompts(), questionnaireServices());
        auto q = fillIn({ QStringLiteral("Age"), QStringLiteral("Name"), QStringLiteral("Town") });
        q->setHeading(QStringLiteral("Q"));
        doc().AddQuestion(q);
        const std::shared_ptr<FieldCatalogue> fields = doc().FieldData();
        ASSERT_TRUE(fields);
        // The tests use f[0] to f[2] without checking. A fatal failure here keeps the test body
        // from running with a shorter list.
        ASSERT_EQ(fields->Count(), 3);
        // The catalogue counts its keys from 1.
        for (int n = 1; n <= 3; ++n)
            f.append(fields->key(n));
        dir = TestEnv::freshDir(QStringLiteral("deep"));
        file = dir + QLatin1String("/answers.mdb");
        // On failure the last message shown to the user is printed, since CreateDatabase itself
        // returns only true or false.
        ASSERT_TRUE(store->CreateDatabase(doc(), file))
            << (prompts().messages().isEmpty() ? std::string() : prompts().messages().last().text.toStdString());
        // Creating does not leave the store open, so it is opened in a step of its own.
        ASSERT_TRUE(store->OpenConnection(file));
    }

    void TearDown() override
    {
        // The store goes first, while the registered classes and the prompter it was given still
        // exist.
        store.reset();
        mClasses.reset();
        QuestionsTest::QuestionsFixture::TearDown();
    }

    // Builds a record from two parallel lists; values must be at least as long as names. Text
    // comparison is the default because AddRecord writes a diagnostic for a record in another
    // mode.
    FieldDictionary record(const QStringList& names, const QStringList& values,
        FieldDictionary::CompareMode mode = FieldDictionary::CompareMode::Text)
    {
        FieldDictionary r(mode);
        for (qsizetype i = 0; i < names.size(); ++i)
            r.Add(names.at(i), values.at(i));
        return r;
    }

    // The answer rows as a second connection reads them from the file.
    QList<QStringList> answerRows()
    {
        // A new connection sees only what has reached the file, so work the store left uncommitted
        // would be missing here.
        DbConnection other;
        other.openFile(file);
        // quote() writes each value as an SQL literal, which keeps the kinds apart: 5.0 is a
        // number, '5' a text and NULL no value. The order of rowid is the order of insertion.
        return rowsOf(other,
            QStringLiteral("SELECT response_id, question_name, quote(number_value), quote(text_value) "
                           "FROM VlmResponseData ORDER BY rowid"));
    }

    QList<QStringList> grid()
    {
        // A new grid for each call, so nothing from an earlier filling can show. Row 0 holds the
        // headings, and column 1 the record's key.
        GridStore g;
        store->FillGrid(g, &doc());
        return gridTexts(g);
    }

    QStringList f; // the questionnaire's three field names
    QString dir;
    QString file;
    std::optional<DeepJetConnection> store; // made in SetUp, with the fixture's prompter
    // As the later member this would be destroyed before the store, so TearDown resets both by
    // hand in the order they need.
    std::optional<StoreTest::StoreClassRegistration> mClasses;
};

TEST_F(DeepStore, TheFileHoldsTheThreeTablesAndTheQuestionnaireInOrder)
{
    DbConnection other;
    other.openFile(file);
    // The names come in the order the tables were created.
    EXPECT_EQ(other.tables(), (QStringList { "VlmQuestions", "VlmResponseData", "VlmRespondentData" }));
    QStringList respondentColumns;
    for (const DbColumn& c : other.columns(QStringLiteral("VlmRespondentData")))
        respondentColumns.append(c.name);
    EXPECT_EQ(respondentColumns,
        (QStringList { "response_id", "time_submitted", "browser_string", "remote_addr", "remote_host", "remote_name",
            "remote_user" }));
    // Counts only the rows that carry a question name; rows without one would not be noticed here.
    EXPECT_EQ(rowsOf(other, QStringLiteral("SELECT count(*) FROM VlmQuestions WHERE question_name IS NOT NULL")),
        (QList<QStringList> { { "0" } }));

    // The questionnaire is read into an empty object from the file alone, so equal keys in equal
    // order show that the stored form is complete in this respect.
    auto back = std::make_shared<Questionnaire>(ModelTest::testServices());
    ASSERT_TRUE(store->GetQuestionnaire(*back));
    const std::shared_ptr<FieldCatalogue> fields = back->FieldData();
    ASSERT_TRUE(fields);
    QStringList names;
    for (int n = 1; n <= fields->Count(); ++n)
        names.append(fields->key(n));
    EXPECT_EQ(names, f);
    EXPECT_EQ(store->Label(), QStringLiteral("answers.mdb"));

    // Creating over the file replaces it; the creating store stays closed.
    ASSERT_TRUE(store->AddRecord(record({ f[0] }, { "1" })));
    DeepJetConnection creator(prompts(), ModelTest::testServices());
    ASSERT_TRUE(creator.CreateDatabase(doc(), file));
    EXPECT_TRUE(creator.DataSource().isEmpty());
    // Cleared so that the entry found below can only come from the next call.
    TestEnv::clearDiagnostics();
    // On a closed store the question is answered with false and a diagnostic naming the method;
    // nothing is thrown.
    EXPECT_FALSE(creator.DoesTableExist(QStringLiteral("VlmQuestions")));
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("DeepJetConnection.DoesTableExist")));
    DeepJetConnection reopened(prompts(), ModelTest::testServices());
    ASSERT_TRUE(reopened.OpenConnection(file));
    // The record added just before the file was created again is gone, so the old contents were
    // not kept.
    EXPECT_EQ(reopened.GetRecordCount(), 0);
    // Hidden files are listed as well, so a journal or temporary file left beside the database
    // would fail the test.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList { "answers.mdb" });
}

// A value that reads as a number goes into number_value and any other into text_value, with the
// other column NULL. Thus "1,250.5" is kept as 1250.5 and comes back without its comma, while "3,5
// km" stays a text as typed.
TEST_F(DeepStore, AnswersAreStoredAsNumbersOrTextsAndComeBackExactly)
{
    // clang-format off
    const struct { const char* value; const char* number; const char* text; const char* back; } cases[] = {
        { "5", "5.0", "NULL", "5" },
        { "123456789.25", "123456789.25", "NULL", "123456789.25" },
        { "99999999", "99999999.0", "NULL", "99999999" },
        { "1,250.5", "1250.5", "NULL", "1250.5" },
        { "O'Brien", "NULL", "'O''Brien'", "O'Brien" },
        { "3,5 km", "NULL", "'3,5 km'", "3,5 km" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(store->AddRecord(record({ f[0], f[1] }, { QString::fromUtf8(c.value), "" })));
        // Keys count up from 1 and nothing is deleted here, so the number of records is also the
        // key of the newest.
        const QString key = QString::number(store->GetRecordCount());
        const QList<QStringList> rows = answerRows();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.last(), (QStringList { key, f[0], c.number, c.text })) << "the empty answer gets no row";
        EXPECT_EQ(store->GetRecord(key)->Item(f[0]), QString::fromUtf8(c.back));
        EXPECT_EQ(store->GetFieldValue(key, f[0]), QString::fromUtf8(c.back));
    }
    // One row for each of the six cases, none for the empty second answers.
    EXPECT_EQ(answerRows().size(), 6);

    // A numeric, an empty and a text answer: two rows, read back by every read.
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[1], f[2] }, { "42", "", "it's \"here\"" })));
    // The first six rows belong to the cases above, so mid(6) leaves those of record 7.
    EXPECT_EQ(answerRows().mid(6),
        (QList<QStringList> { { "7", f[0], "42.0", "NULL" }, { "7", f[2], "NULL", "'it''s \"here\"'" } }));
    const std::optional<FieldDictionary> seven = store->GetRecord(QStringLiteral("7"));
    ASSERT_TRUE(seven);
    // The field answered with an empty text is absent from the record, not present with an empty
    // value.
    EXPECT_EQ(seven->Keys(), (QStringList { f[0], f[2] }));
    EXPECT_EQ(seven->Items(), (QStringList { "42", "it's \"here\"" }));
    const CoreCollection data = store->GetRecordData(QStringLiteral("7"));
    ASSERT_EQ(data.Count(), 2);
    // The collection counts from 1, so item 2 is the last of the two answers.
    EXPECT_EQ(data.Item(2).toString(), QStringLiteral("it's \"here\""));
    const std::optional<CoreCollection> column = store->GetFieldData(f[2]);
    ASSERT_TRUE(column);
    EXPECT_EQ(column->toStringList(), (QStringList { "", "", "", "", "", "", "it's \"here\"" }))
        << "one text per record, empty where the record has no answer";
    EXPECT_EQ(store->GetRecordCount(), 7);
}

// The cases work on one record, one after the other, and the later checks build on what they
// leave. UpdateField with an empty value clears the field, while UpdateFields passes over an empty
// value.
TEST_F(DeepStore, SingleFieldsAreUpdatedClearedAndAdded)
{
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[1] }, { "text", "7" })));
    TestEnv::clearDiagnostics();
    // clang-format off
    const struct { QString field; const char* value; QStringList row; const char* shown; } cases[] = {
        { f[0], "12.5", { "1", f[0], "12.5", "NULL" }, "12.5" },        // a number on a text answer
        { f[1], "", { "1", f[1], "NULL", "NULL" }, nullptr },           // cleared: row kept, field gone
        { f[2], "", { "1", f[2], "NULL", "NULL" }, nullptr },           // a missing one: a row without value
        { "Extra", "x'y", { "1", "Extra", "NULL", "'x''y'" }, "x'y" },  // a field the questionnaire lacks
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString() + " = " + c.value);
        ASSERT_TRUE(store->UpdateField(QStringLiteral("1"), c.field, QString::fromUtf8(c.value)));
        // All rows of the field are gathered, so a second row added beside the old one would show
        // as well as a wrong value.
        QList<QStringList> matching;
        for (const QStringList& row : answerRows())
            if (row.at(1) == c.field)
                matching.append(row);
        EXPECT_EQ(matching, QList<QStringList> { c.row });
        const std::optional<FieldDictionary> back = store->GetRecord(QStringLiteral("1"));
        ASSERT_TRUE(back);
        // A row with NULL in both columns counts as no answer when the record is read, although
        // the row remains in the table.
        EXPECT_EQ(back->Exists(c.field), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(back->Item(c.field), QString::fromUtf8(c.shown));
        }
    }
    // Only the number 12.5 is left to show: the other two questionnaire fields were cleared or
    // never had a value.
    EXPECT_EQ(grid().at(1), (QStringList { "", "1", "12.5", "", "" })) << "the extra field is not shown";

    EXPECT_FALSE(store->UpdateFields(QStringLiteral("9"), record({ f[0] }, { "1" }))) << "a key without answers";
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("DeepJetConnection.UpdateFields")));
    // The first field keeps its 12.5 because its new value is empty. The other two had rows
    // without a value, and these are filled.
    ASSERT_TRUE(store->UpdateFields(QStringLiteral("1"), record({ f[0], f[1], f[2] }, { "", "abc", "3" })));
    EXPECT_EQ(grid().at(1), (QStringList { "", "1", "12.5", "abc", "3" })) << "an empty value leaves the field";

    EXPECT_TRUE(store->DeleteRecord(QStringLiteral("99"))) << "an unknown key deletes nothing";
    // A key that is not a number is refused with false, unlike the unknown number 99 above, which
    // is a valid request that finds nothing.
    EXPECT_FALSE(store->DeleteRecord(QStringLiteral("1 OR 1=1"))) << "a key is a number or nothing";
    EXPECT_FALSE(store->UpdateField(QStringLiteral("1; DELETE FROM VlmResponseData"), f[0], QStringLiteral("1")));
    EXPECT_EQ(store->GetRecordCount(), 1);
    // One row each for the three fields and for Extra; the refused calls added and removed none.
    EXPECT_EQ(answerRows().size(), 4);
}

TEST_F(DeepStore, TheGridPivotsTheAnswersOfEveryRespondent)
{
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[2] }, { "1", "first" })));
    // A blank record has a respondent but no answers. It must still get a line in the grid.
    ASSERT_EQ(store->AddBlankRecord(), QStringLiteral("2"));
    ASSERT_TRUE(store->AddRecord(record({ f[1] }, { "b" })));
    // A second row of one field of record 1, later in the table: the later one is shown.
    ASSERT_TRUE(store->AddRecord(record({ f[2] }, { "second" }), QStringLiteral("1")));
    // Answers whose respondent has no row are not shown anywhere.
    store->connection().execute(QStringLiteral("INSERT INTO VlmResponseData VALUES (77, ?, 5, NULL)"), { f[0] });

    // Key 77 is absent, since the lines come from the respondents and not from the answers.
    const QList<QStringList> expected {
        { "", "response_id", f[0], f[1], f[2] },
        { "", "1", "1", "", "second" },
        { "", "2", "", "", "" },
        { "", "3", "", "b", "" },
    };
    EXPECT_EQ(grid(), expected);
    EXPECT_EQ(grid(), expected) << "filled twice, the same grid";
    // The single reads must settle two rows of one field as the grid does, with the later one
    // winning.
    EXPECT_EQ(store->GetRecord(QStringLiteral("1"))->Item(f[2]), QStringLiteral("second"));
    EXPECT_EQ(store->GetFieldValue(QStringLiteral("1"), f[2]), QStringLiteral("second"));

    // Cancel pressed while the first answer row is shown: every key and the two rows read.
    ScriptedProgress progress;
    // The answer rows lie in the order written: two of record 1, the one of record 3, then the
    // second value for record 1. The cancel takes effect after two of them.
    progress.cancelAfter(1);
    GridStore g;
    store->FillGrid(g, &doc());
    const QList<QStringList> cancelled = gridTexts(g);
    // The headings and the three keys are there, since the keys are filled in before the answers.
    EXPECT_EQ(cancelled.size(), 4);
    // The third field still shows "first" because the later row that replaces it was not read any
    // more.
    EXPECT_EQ(cancelled.at(1), (QStringList { "", "1", "1", "", "first" }));
    EXPECT_EQ(cancelled.at(3), (QStringList { "", "3", "", "", "" }));
    ASSERT_FALSE(progress.openings().isEmpty());
    EXPECT_EQ(progress.openings().at(0).title, QStringLiteral("Database"));
    EXPECT_EQ(progress.openings().at(0).message, QStringLiteral("Loading Database"));
}

TEST_F(DeepStore, AnUndoneDeletionIsCountedAndShownAgain)
{
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[1] }, { "1", "one" })));
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[1] }, { "2", "two" })));
    // The record has to be read before the deletion, as this copy is all the undo has to work
    // with.
    const std::optional<FieldDictionary> saved = store->GetRecord(QStringLiteral("1"));
    ASSERT_TRUE(saved);
    ASSERT_TRUE(store->DeleteRecord(QStringLiteral("1")));
    EXPECT_EQ(store->GetRecordCount(), 1);
    // The undo gives the record table back with its old key (in the read's binary mode).
    TestEnv::clearDiagnostics();
    ASSERT_TRUE(store->AddRecord(*saved, QStringLiteral("1")));
    // The copy's comparison mode causes a diagnostic, but the record is added all the same.
    EXPECT_TRUE(TestEnv::diagnostics().contains(QStringLiteral("Must use text compare for field lookup.")));
    EXPECT_EQ(store->GetRecordCount(), 2);
    // The restored record stands in its old place before record 2, although its rows were written
    // last.
    EXPECT_EQ(grid().mid(1), (QList<QStringList> { { "", "1", "1", "one", "" }, { "", "2", "2", "two", "" } }));
    // The next new record does not take the restored key.
    ASSERT_TRUE(store->AddRecord(record({ f[0] }, { "3" })));
    EXPECT_EQ(grid().last().at(1), QStringLiteral("3"));
}

TEST_F(DeepStore, AFailedAnswerLeavesNoTraceOfTheRecord)
{
    // The trigger makes SQLite refuse one particular text. The number before it has then already
    // been written, which gives a failure in the middle of a record.
    store->connection().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VlmResponseData "
                       "WHEN NEW.text_value = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(store->AddRecord(record({ f[0], f[1] }, { "1", "boom" })));
    // The respondent's row must go together with the answers, otherwise an empty record would be
    // left and counted.
    EXPECT_EQ(store->GetRecordCount(), 0);
    EXPECT_TRUE(answerRows().isEmpty());
    // The trigger is still in place; a record without the refused text is stored as usual after
    // the failure.
    ASSERT_TRUE(store->AddRecord(record({ f[0] }, { "1" })));
    EXPECT_FALSE(store->UpdateFields(QStringLiteral("1"), record({ f[0], f[1] }, { "2", "boom" })));
    EXPECT_EQ(store->GetRecord(QStringLiteral("1"))->Item(f[0]), QStringLiteral("1")) << "the first field rolled back";
}

// Records are compared by their answers, field by field, whatever the order. The first of equal
// records is not listed, only those after it. Here 2, 5 and 6 equal record 1, while 3 has another
// value and 4 has the value under another field.
TEST_F(DeepStore, DuplicatesAreTheLaterOfEqualRespondents)
{
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[1] }, { "1", "a" })));
    ASSERT_TRUE(store->AddRecord(record({ f[1], f[0] }, { "a", "1.0" }))); // equal, fields in another order
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[1] }, { "1", "b" })));
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[2] }, { "1", "a" }))); // the value under another field
    // Equal to record 1, because the empty answer leaves no row to compare.
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[1], f[2] }, { "1", "a", "" })));
    // The time of submission does not take part in the comparison, so this record still equals the
    // first.
    ASSERT_TRUE(store->AddRecord(record({ f[0], "TIME_SUBMITTED", f[1] }, { "1", "2009-03-07", "a" })));
    const CoreCollection duplicates = store->DuplicateRecords();
    QStringList keys;
    // Items count from 1, and each is the key of a duplicate record.
    for (int n = 1; n <= duplicates.Count(); ++n)
        keys.append(duplicates.Item(n).toString());
    EXPECT_EQ(keys, (QStringList { "2", "5", "6" }));
}

TEST_F(DeepStore, TheNumbersOfAFieldAreAlignedWithTheRecords)
{
    ASSERT_TRUE(store->AddRecord(record({ f[0], f[1] }, { "5", "9" })));
    ASSERT_TRUE(store->AddRecord(record({ f[1] }, { "8" })));
    ASSERT_TRUE(store->AddRecord(record({ f[0] }, { "abc" })));
    ASSERT_TRUE(store->AddRecord(record({ f[0] }, { "0" })));
    ASSERT_TRUE(store->AddRecord(record({ f[0] }, { "2.5" })));
    // Each record gives one entry. Record 2 has no answer, record 3 has a text and record 4 has 0;
    // all three become kNoNumericValue, so a zero cannot be told from a missing answer here.
    EXPECT_EQ(store->GetFieldDataAsDoubleArray(f[0]),
        (std::vector<double> { 5, kNoNumericValue, kNoNumericValue, kNoNumericValue, 2.5 }));
    // An unknown field is not an error; the result still has one entry for each of the five
    // records.
    EXPECT_EQ(store->GetFieldDataAsDoubleArray(QStringLiteral("none")), std::vector<double>(5, kNoNumericValue));
}

TEST_F(DeepStore, TheRecordsAreSavedAsTextInTheQuestionnairesColumns)
{
    // The fields are given out of order and with one the questionnaire lacks. The columns follow
    // the questionnaire, and Extra appears nowhere in the text.
    ASSERT_TRUE(store->AddRecord(record({ f[2], f[0], "Extra" }, { "a, b", "5", "x" })));
    ASSERT_TRUE(store->AddBlankRecord().size() > 0);
    const QString tsv = dir + QLatin1String("/records.tsv");
    store->SaveAsTSV(tsv);
    // Headings and records end with a carriage return and line feed. The unanswered second field
    // leaves its place empty, and the blank record is a line of two separators alone.
    EXPECT_EQ(QString::fromUtf8(TestEnv::readBytes(tsv)), f.join(u'\t') + QLatin1String("\r\n5\t\ta, b\r\n\t\t\r\n"));
    const QString csv = dir + QLatin1String("/records.csv");
    store->SaveAs(csv, QStringLiteral(","));
    // The answer "a, b" contains the separator now, so it is put in quotes. With tabs above it
    // needed none.
    EXPECT_EQ(QString::fromUtf8(TestEnv::readBytes(csv)), f.join(u',') + QLatin1String("\r\n5,,\"a, b\"\r\n,,\r\n"));
}

TEST_F(DeepStore, HostileNamesAndValuesAreKeptAsTyped)
{
    // Each text is used both as a field name and as a value. They hold quotes of both kinds, ends
    // of statements, comment marks and a line break, so one pasted into a statement would break or
    // change it.
    const QStringList hostile {
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE VlmResponseData; --",
        "\" OR \"\"=\"",
        "1; DELETE FROM VlmRespondentData",
        "Robert'); --\nline two",
    };
    FieldDictionary r;
    // The values are the same list backwards, so the first name gets the last text and no name is
    // stored with itself.
    for (qsizetype i = 0; i < hostile.size(); ++i)
        r.Add(hostile.at(i), hostile.at(hostile.size() - 1 - i));
    ASSERT_TRUE(store->AddRecord(r));
    for (const QString& name : hostile)
        ASSERT_TRUE(store->UpdateField(QStringLiteral("1"), name, name + QLatin1String(" again")));
    // This field has no row yet, so the update adds one, and its condition-like name must match no
    // existing row.
    ASSERT_TRUE(store->UpdateField(QStringLiteral("1"), QStringLiteral("' OR 1=1 --"), QStringLiteral("'")));

    DbConnection other;
    other.openFile(file);
    // All three tables are still there, in the same order.
    EXPECT_EQ(other.tables(), (QStringList { "VlmQuestions", "VlmResponseData", "VlmRespondentData" }));
    QList<QStringList> expected;
    // The updates changed the rows in place, so there is still one row for each name, in the order
    // of the first writing.
    for (const QString& name : hostile)
        expected.append({ "1", name, name + QLatin1String(" again") });
    expected.append({ "1", "' OR 1=1 --", "'" });
    EXPECT_EQ(rowsOf(other,
                  QStringLiteral("SELECT response_id, question_name, text_value FROM VlmResponseData "
                                 "ORDER BY rowid")),
        expected);
    EXPECT_EQ(store->GetFieldValue(QStringLiteral("1"), hostile.at(3)), hostile.at(3) + QLatin1String(" again"));
    // The name is used here to search for answers, not to store them, and must again be matched as
    // plain text.
    const std::optional<CoreCollection> column = store->GetFieldData(hostile.at(2));
    ASSERT_TRUE(column);
    ASSERT_EQ(column->Count(), 1);
    // The respondent is still there too, although one of the texts would delete all of them.
    EXPECT_EQ(store->GetRecordCount(), 1);
}

} // namespace
