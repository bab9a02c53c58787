// The values a matrix stores for its cells and its data-dictionary rows: the worked example
// exactly, and the rows of a questionnaire with every question class and each kind of column
// group run against an SQLite table of the dictionary's twelve columns and read back.
#include "MatrixTestSupport.h"

#include "host/CoreCollection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace MatrixTest;

namespace {

// The generated INSERT statements are checked in two ways: as exact text, and by running them in a
// database and reading the rows back, which also proves the quoting. AddDataDictionaryCmd appends
// its statements to the caller's list and moves the caller's index on by one per row, so one list
// and one index passed through several questions number the whole dictionary. The last test leaves
// the dictionary aside and checks what FieldValue makes of an imported value for each kind of
// cell.
class MatrixDictionary : public MatrixFixture {
protected:
    static QStringList texts(const CoreCollection& list)
    {
        QStringList all;
        // A CoreCollection counts from 1, so the loop includes Count itself.
        for (int n = 1; n <= list.Count(); ++n)
            all << list.Item(n).toString();
        return all;
    }
};

} // namespace

TEST_F(MatrixDictionary, WorkedExampleIsWrittenExactly)
{
    auto m = matrix(QStringLiteral("8"), { "Price", "Service" });
    m->setBody(QStringLiteral("How <b>was</b> it?"));
    auto group = choiceGroup(QStringLiteral("single"), { "Good", "Bad" });
    group->setCategory(QStringLiteral("Rating"));
    m->AddTables(groups({ group }));
    CoreCollection list;
    int index = 12;
    m->AddDataDictionaryCmd(QStringLiteral("survey_DD"), list, index);
    // The group's category becomes the heading_alias, and the body loses its tags. Choices, choice
    // values and topics are lists in which each entry, the last one too, is closed by "|".
    EXPECT_EQ(texts(list),
        QStringList({ "INSERT INTO survey_DD (sequence, question_type, heading, heading_alias, body, choices, "
                      "choice_values, topics) VALUES (12, 'matrix-single', 'Q8_A', 'Rating', 'How was it?', "
                      "'Good|Bad|', '1|2|', 'Price|Service|')" }));
    EXPECT_EQ(index, 13);
}

TEST_F(MatrixDictionary, AMatrixWithoutRowsStillWritesOneRowPerGroup)
{
    auto m = matrix(QStringLiteral("8"));
    m->AddTables(groups({ textGroup(QStringLiteral("Note")), choiceGroup(QStringLiteral("multiple"), { "A" }) }));
    CoreCollection list;
    int index = 32767; // past a 16-bit count
    m->AddDataDictionaryCmd(QStringLiteral("dd"), list, index);
    // The statement of a text group leaves the choices and choice_values columns out altogether,
    // while the missing topics are written as an empty text. In the table the first reads as null,
    // the second does not.
    EXPECT_EQ(texts(list),
        QStringList({ "INSERT INTO dd (sequence, question_type, heading, heading_alias, body, topics) VALUES "
                      "(32767, 'matrix-text', 'Q8_A', '', '', '')",
            "INSERT INTO dd (sequence, question_type, heading, heading_alias, body, choices, choice_values, topics) "
            "VALUES (32768, 'matrix-multiple', 'Q8_B', '', '', 'A|', '1|', '')" }));
    EXPECT_EQ(index, 32769);
    // The same matrix has no cells without rows: the dictionary describes groups, the field
    // catalogue describes cells.
    FieldCatalogue fields;
    m->AddFieldData(fields);
    EXPECT_EQ(fields.Count(), 0);
}

TEST_F(MatrixDictionary, RowsOfEveryClassAndGroupKindRunAgainstSqlite)
{
    // One text with everything the statement has to cope with: an apostrophe, backquotes, acute
    // accents, a tag and an entity. It serves as the body of a choice question and of the matrix,
    // so both ways of writing a row meet it.
    const QString tricky = QStringLiteral("It's <b>`odd`</b> \u00B4here\u00B4 &amp; there");
    auto one = chooseOne({ "Friend's <i>advice</i>", "Radio" });
    one->setHeading(QStringLiteral("1"));
    one->setBody(tricky);
    doc().AddQuestion(one);
    auto many = chooseMany({ "Yes", "Other" });
    many->setHeading(QStringLiteral("2"));
    // The text field on the second choice brings a row of its own, Q2Specified_2, with the
    // choice's label as its topic.
    many->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
    doc().AddQuestion(many);
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->setHeading(QStringLiteral("3"));
    essay->setBody(QStringLiteral("Say <u>more</u>"));
    doc().AddQuestion(essay);
    auto fill = fillIn({ "Name's" });
    fill->setHeading(QStringLiteral("4"));
    doc().AddQuestion(fill);
    auto m = matrix(QStringLiteral("8"), { "Price's", "<b>Service</b>" });
    m->setBody(tricky);
    auto text = textGroup(QStringLiteral("Why"));
    text->setCategory(QStringLiteral("<b>Comment</b>"));
    auto single = choiceGroup(QStringLiteral("single"), { "Good", "Don't know" });
    single->setCategory(QStringLiteral("Rate `it`"));
    // The -1 has to come back in choice_values as "1|-1|", in the order of the choices and not
    // sorted.
    single->Choices()->Item(2)->setDbValue(-1);
    auto multiple = choiceGroup(QStringLiteral("multiple"), { "Fast\u00B4", "Cheap" });
    m->AddTables(groups({ text, single, multiple }));
    doc().AddQuestion(m);

    CoreCollection list;
    int index = 1;
    const auto questions = doc().Questions();
    for (int n = 1; n <= questions->Count(); ++n)
        questions->Item(n)->AddDataDictionaryCmd(QStringLiteral("survey_DD"), list, index);
    // One row for question 1, two for question 2 with its text field, one each for the essay and
    // the fill-in, and three for the matrix groups: 1 + 2 + 1 + 1 + 3 = 8.
    ASSERT_EQ(list.Count(), 8);

    {
        // The connection and the query live in this inner block so that both are gone before
        // removeDatabase is called below; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("matrixdd"));
        db.setDatabaseName(TestEnv::freshDir(QStringLiteral("dd")) + QLatin1String("/dd.sqlite"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral(
            "CREATE TABLE survey_DD (sequence INTEGER, question_type TEXT, heading TEXT, body TEXT, choices TEXT, "
            "choice_values TEXT, topics TEXT, column_types TEXT, heading_alias TEXT, choice_aliases TEXT, "
            "topic_aliases TEXT, column_aliases TEXT)")));
        // Run one by one, so a statement that SQLite refuses is shown with its own text and error.
        for (const QString& statement : texts(list))
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << query.lastError().text().toStdString();

        // What the body must read back as: backquotes and acute accents have become plain
        // apostrophes, the tag is gone and the entity is decoded.
        const QString plain = QStringLiteral("It's 'odd' 'here' & there");
        // clang-format off
        const QStringList expected = {
            "1|single|Q1|" + plain + "|Friend's advice|Radio||1|2||<null>|<null>",
            "2|multiple|Q2||Yes|Other||1|2||<null>|<null>",
            "3|text|Q2Specified_2||<null>|<null>|Other|<null>",
            "4|textarea|Q3|Say more|<null>|<null>|<null>|<null>",
            "5|text|Q4||<null>|<null>|Name's||<null>",
            "6|matrix-text|Q8_A|" + plain + "|<null>|<null>|Price's|Service||Comment",
            "7|matrix-single|Q8_B|" + plain + "|Good|Don't know||1|-1||Price's|Service||Rate 'it'",
            "8|matrix-multiple|Q8_C|" + plain + "|Fast'|Cheap||1|2||Price's|Service||",
        };
        // clang-format on
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT sequence, question_type, heading, body, choices, choice_values, "
                                              "topics, heading_alias FROM survey_DD ORDER BY sequence")));
        QStringList rows;
        while (query.next()) {
            QStringList cells;
            // Null gets a marker of its own, because toString would turn it into the same empty
            // text as a column that was written empty.
            for (int c = 0; c < 8; ++c)
                cells << (query.value(c).isNull() ? QStringLiteral("<null>") : query.value(c).toString());
            // The cells are joined with the same "|" that closes each list entry, hence the double
            // bars in the expected rows: "Good|Don't know|" followed by the separator gives
            // "Good|Don't know||".
            rows << cells.join(u'|');
        }
        EXPECT_EQ(rows, expected);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("matrixdd"));
}

TEST_F(MatrixDictionary, StoredValuesOfTheCells)
{
    auto m = matrix(QStringLiteral("8"), { "Price", "Service" });
    auto numeric = textGroup(QStringLiteral("Amount"));
    // Only this text group gets a numeric input type, so "abc" is dropped for Q8_A_1 but kept for
    // Q8_B_1.
    numeric->TextField->setInputType(doc().InputTypes()->Item(QStringLiteral("float")));
    auto text = textGroup(QStringLiteral("Why"));
    auto single = choiceGroup(QStringLiteral("single"), { "Good", "Bad" });
    // Three choices over two rows give the cells Q8_D_1 to Q8_D_6. Q8_D_4 is the first choice in
    // the second row, and a tick is stored as the choice's number within its row: the running
    // number 4 becomes 1, while 2 belongs to another choice and gives an empty text.
    auto multiple = choiceGroup(QStringLiteral("multiple"), { "Good", "Fair", "Bad" });
    m->AddTables(groups({ numeric, text, single, multiple }));
    // clang-format off
    const struct { const char* field; const char* value; const char* stored; } cases[] = {
        { "Q8_A_1", "12.5",   "12.5" },
        { "Q8_A_1", "abc",    "" },       // a numeric text field keeps only numbers
        { "Q8_A_2", "%Q3%",   "" },
        { "Q8_B_1", "abc",    "abc" },
        { "Q8_B_1", "%Q3%",   "" },       // an unreplaced piping placeholder
        { "Q8_B_1", "%Q3",    "%Q3" },
        { "Q8_C_2", "2",      "2" },
        { "Q8_C_2", "Good",   "" },       // a label is no number
        { "Q8_D_4", "Good",   "1" },      // any choice's label, exactly
        { "Q8_D_4", "good",   "" },
        { "Q8_D_4", "4",      "1" },      // the cell's running number
        { "Q8_D_4", "1",      "1" },
        { "Q8_D_4", "2",      "" },
        { "Q8_D_4", "0",      "0" },
        { "Q9_A_1", "1",      "" },       // a field of no group of this matrix
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(
            m->FieldValue(QString::fromLatin1(c.field), QString::fromLatin1(c.value)), QString::fromLatin1(c.stored))
            << c.field << " " << c.value;
}
