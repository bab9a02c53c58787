// The data-dictionary rows of the four classes: the exact statements, and every class's rows run
// against an SQLite table of the dictionary's twelve columns and read back, with quotes, accents
// and tags in bodies and labels.
#include "QuestionsTestSupport.h"

#include "host/CoreCollection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace QuestionsTest;

namespace {

class DataDictionary : public QuestionsFixture {
protected:
    // Collects the statements of one question as texts. The index is passed by reference: it goes
    // in as the number of the first row and comes back as the next free one, so successive calls
    // continue a single numbering.
    QStringList statements(IQuestion& q, int& index)
    {
        CoreCollection list;
        q.AddDataDictionaryCmd(QStringLiteral("survey_DD"), list, index);
        QStringList texts;
        for (int n = 1; n <= list.Count(); ++n)
            texts << list.Item(n).toString();
        return texts;
    }
};

} // namespace

TEST_F(DataDictionary, WorkedExamplesAreWrittenExactly)
{
    auto q = chooseOne({ "Friend's advice", "Radio" });
    q->setBody(QStringLiteral("How did you <b>hear</b> of us?"));
    // A stored code replaces the choice's own number: choice 1 stays 1 and choice 2 gives 7, hence
    // "1|7|".
    q->Choices()->Item(2)->setDbValue(7);
    int index = 3;
    // The tags are gone from the body, the apostrophe in "Friend's" is doubled for SQL, and each
    // choice and value is followed by "|", the last one included.
    EXPECT_EQ(statements(*q, index),
        QStringList({ "INSERT INTO survey_DD (sequence, question_type, heading, body, choices, choice_values) VALUES "
                      "(3, 'single', 'Q5', 'How did you hear of us?', 'Friend''s advice|Radio|', '1|7|')" }));
    EXPECT_EQ(index, 4);

    auto many = chooseMany({ "Yes", "Other" });
    many->setBody(QStringLiteral("Anything else?"));
    // A specify field adds a second row with a heading of its own, "Q5Specified_2", the question's
    // body and the choice's label as topic, here without a closing "|".
    many->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
    EXPECT_EQ(statements(*many, index),
        QStringList({ "INSERT INTO survey_DD (sequence, question_type, heading, body, choices, choice_values) VALUES "
                      "(4, 'multiple', 'Q5', 'Anything else?', 'Yes|Other|', '1|2|')",
            "INSERT INTO survey_DD (sequence, question_type, heading, body, topics) VALUES "
            "(5, 'text', 'Q5Specified_2', 'Anything else?', 'Other')" }));
    // The question took 4 and its specify field 5, so the index moved on by two.
    EXPECT_EQ(index, 6);
}

TEST_F(DataDictionary, EdgeCasesOfTheChoiceQuestions)
{
    // No choices: two empty literals.
    auto none = chooseOne({});
    int index = 1;
    EXPECT_EQ(statements(*none, index).value(0),
        QStringLiteral("INSERT INTO survey_DD (sequence, question_type, heading, body, choices, choice_values) VALUES "
                       "(1, 'single', 'Q5', '', '', '')"));

    // Specify fields on choices 2 and 4: their rows follow the question's, in choice order.
    auto q = chooseOne({ "A", "B", "C", "D" });
    // Choice 4 gets its field before choice 2, so the order of the rows has to come from the
    // choices and not from the order of assignment.
    q->Choices()->Item(4)->TextField = std::make_shared<TextResponse>();
    q->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
    // The question without choices used number 1, so this one takes 2 and its two fields 3 and 4,
    // which leaves the index at 5.
    const QStringList rows = statements(*q, index);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.at(1).contains(QLatin1String("(3, 'text', 'Q5Specified_2', '', 'B')")));
    EXPECT_TRUE(rows.at(2).contains(QLatin1String("(4, 'text', 'Q5Specified_4', '', 'D')")));
    EXPECT_EQ(index, 5);

    // The running number is not a 16-bit count: past 32767 it goes on.
    index = 32767;
    // The question takes 32767 itself, and its two fields get 32768 and 32769.
    const QStringList late = statements(*q, index);
    ASSERT_EQ(late.size(), 3);
    EXPECT_TRUE(late.at(2).contains(QLatin1String("(32769, 'text'")));
    EXPECT_EQ(index, 32770);
}

TEST_F(DataDictionary, RowsOfEveryClassRunAgainstSqlite)
{
    // Besides the apostrophes and tags, the text holds a backtick pair and acute accents; all of
    // these marks are expected back from the table as plain apostrophes.
    const QString quoted = QStringLiteral("Rock 'n' <b>roll</b>, `tick` and \u00B4acute\u00B4");
    auto one = chooseOne({ "It's <i>fine</i>", "N`o" });
    one->setHeading(QStringLiteral("1"));
    one->setBody(quoted);
    // A special code is written as it is, so the values of this question become "1|-2|".
    one->Choices()->Item(2)->setDbValue(-2);
    one->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
    auto many = chooseMany({ "A\u00B4", "B" });
    many->setHeading(QStringLiteral("2"));
    many->setBody(QStringLiteral("<b>Pick</b> any"));
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->setHeading(QStringLiteral("3"));
    essay->setBody(QStringLiteral("Say what's <u>on</u> your mind"));
    auto fill = fillIn({ "First 'name'", "<b>Age</b>" });
    fill->setHeading(QStringLiteral("4"));
    fill->setBody(QStringLiteral("About you"));

    CoreCollection list;
    int index = 1;
    // One list and one index run through all four questions. The specify field of the first adds a
    // row, so four questions give five rows, numbered 1 to 5, and the index ends at 6.
    for (IQuestion* q : std::initializer_list<IQuestion*> { one.get(), many.get(), essay.get(), fill.get() })
        q->AddDataDictionaryCmd(QStringLiteral("survey_DD"), list, index);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(index, 6);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dictionary"));
        db.setDatabaseName(TestEnv::freshDir(QStringLiteral("dd")) + QLatin1String("/dd.sqlite"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        // The columns carry no constraints, so a column that a statement does not name simply
        // stays NULL, which the checks below rely on.
        ASSERT_TRUE(query.exec(QStringLiteral(
            "CREATE TABLE survey_DD (sequence INTEGER, question_type TEXT, heading TEXT, body TEXT, choices TEXT, "
            "choice_values TEXT, topics TEXT, column_types TEXT, heading_alias TEXT, choice_aliases TEXT, "
            "topic_aliases TEXT, column_aliases TEXT)")));
        // Each statement runs exactly as it was written, so a quote that was not doubled would
        // fail here as a syntax error.
        for (int n = 1; n <= list.Count(); ++n)
            ASSERT_TRUE(query.exec(list.Item(n).toString()))
                << list.Item(n).toString().toStdString() << query.lastError().text().toStdString();

        struct Row {
            int sequence;
            const char* type;
            const char* heading;
            QString body;
            // QVariant rather than text, so that a column never written (NULL) can be told from
            // one holding an empty text.
            QVariant choices, values, topics;
        };
        // A default QVariant is null, and its toString gives an empty text, so the text
        // comparisons below also hold for NULL columns.
        const QVariant null;
        // The topics of the fill-in question end with "|" after each label, unlike the single
        // label in the row of a specify field.
        const Row expected[] = {
            { 1, "single", "Q1", QStringLiteral("Rock 'n' roll, 'tick' and 'acute'"), QStringLiteral("It's fine|N'o|"),
                QStringLiteral("1|-2|"), null },
            { 2, "text", "Q1Specified_2", QStringLiteral("Rock 'n' roll, 'tick' and 'acute'"), null, null,
                QStringLiteral("N'o") },
            { 3, "multiple", "Q2", QStringLiteral("Pick any"), QStringLiteral("A'|B|"), QStringLiteral("1|2|"), null },
            { 4, "textarea", "Q3", QStringLiteral("Say what's on your mind"), null, null, null },
            { 5, "text", "Q4", QStringLiteral("About you"), null, null, QStringLiteral("First 'name'|Age|") },
        };
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT sequence, question_type, heading, body, choices, choice_values, "
                                              "topics, column_types FROM survey_DD ORDER BY sequence")));
        for (const Row& row : expected) {
            SCOPED_TRACE(row.heading);
            // Ends the test if a row is missing, since the values read below need a current
            // record.
            ASSERT_TRUE(query.next());
            EXPECT_EQ(query.value(0).toInt(), row.sequence);
            EXPECT_EQ(query.value(1).toString(), QString::fromLatin1(row.type));
            EXPECT_EQ(query.value(2).toString(), QString::fromLatin1(row.heading));
            EXPECT_EQ(query.value(3).toString(), row.body);
            EXPECT_EQ(query.value(4).isNull(), row.choices.isNull());
            EXPECT_EQ(query.value(4).toString(), row.choices.toString());
            EXPECT_EQ(query.value(5).toString(), row.values.toString());
            EXPECT_EQ(query.value(6).isNull(), row.topics.isNull());
            EXPECT_EQ(query.value(6).toString(), row.topics.toString());
            // None of the four classes fills column_types.
            EXPECT_TRUE(query.value(7).isNull());
        }
        // No sixth row may follow the five expected ones.
        EXPECT_FALSE(query.next());
    }
    // Done after the inner block has destroyed the query and the database object, because Qt
    // requires that a connection is no longer in use when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("dictionary"));
}
