// Delimited text: the writer's cells read back as written with either separator, RFC 4180 files
// read by RFC 4180, and files of the older form (apostrophe pairs for double quotes, quotes only
// around commas) read as before; which form a file is taken for, decided by what it holds.
#include "files/DelimitedText.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

QList<QStringList> readAll(const QString& text, QChar separator, bool* rfc = nullptr)
{
    DelimitedReader reader(text, separator);
    if (rfc)
        *rfc = reader.rfc4180();
    QList<QStringList> rows;
    QStringList fields;
    while (reader.next(fields))
        rows.append(fields);
    return rows;
}

// The cells a survey's answers hold that delimited text must carry whole.
const QStringList kCells = {
    QStringLiteral("He said \"hi\""),
    QStringLiteral("a, b"),
    QStringLiteral("tab\there"),
    QStringLiteral("line\r\nbreak"),
    QStringLiteral("lf\nonly"),
    QStringLiteral("007"),
    QString(),
    QStringLiteral(" blanks at both ends "),
    QStringLiteral("\""),
    QStringLiteral("plain"),
    QStringLiteral("-1e400"),
};

} // namespace

TEST(DelimitedText, EveryCellWrittenReadsBackWithEitherSeparator)
{
    for (const char* separator : { "\t", ",", ", " }) {
        SCOPED_TRACE(separator);
        const QString written = QString::fromLatin1(separator);
        QStringList fields;
        for (const QString& cell : kCells)
            fields.append(Delimited_Field(cell, written));
        const QString text = QStringLiteral("Q1") + written + QStringLiteral("Q2\r\n") + fields.join(written)
            + QStringLiteral("\r\n") + fields.mid(1).join(written) + written + QStringLiteral("\r\n");
        bool rfc = false;
        const QList<QStringList> rows = readAll(text, written.at(0), &rfc);
        EXPECT_TRUE(rfc);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows.at(1), kCells);
        EXPECT_EQ(rows.at(2), kCells.mid(1) + QStringList { QString() });
    }
    // Cells that need nothing are written as they are; a double quote is written twice.
    EXPECT_EQ(Delimited_Field(QStringLiteral("007"), QStringLiteral(",")), QStringLiteral("007"));
    EXPECT_EQ(Delimited_Field(QStringLiteral("a, b"), QStringLiteral("\t")), QStringLiteral("a, b"));
    EXPECT_EQ(Delimited_Field(QStringLiteral("He said \"hi\""), QStringLiteral(",")),
        QStringLiteral("\"He said \"\"hi\"\"\""));
}

// The one writer of files of a record per line: where the separators stand, the names' mark, and
// a file without names read by RFC 4180 alone.
TEST(DelimitedText, TheWriterPutsTheSeparatorsWhereEachFileHasThem)
{
    const QStringList names { QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3") };
    const QStringList cells { QStringLiteral("it''s"), QStringLiteral("a\r\nb"), QString() };
    const struct {
        DelimitedWriter::Separators separators;
        const char* text;
        QList<QStringList> rows; // read back
    } cases[] = {
        { DelimitedWriter::Separators::Between, "\"Q1\",\"Q2\",\"Q3\"\r\n\"it''s\",\"a\r\nb\",\r\n", { names, cells } },
        { DelimitedWriter::Separators::BeforeEach, ",\"Q1\",\"Q2\",\"Q3\"\r\n,\"it''s\",\"a\r\nb\",\r\n",
            { QStringList { QString() } + names, QStringList { QString() } + cells } },
        { DelimitedWriter::Separators::AfterEach, "\"Q1\",\"Q2\",\"Q3\",\r\n\"it''s\",\"a\r\nb\",,\r\n",
            { names + QStringList { QString() }, cells + QStringList { QString() } } },
    };
    for (const auto& c : cases) {
        DelimitedWriter body(QStringLiteral(","), c.separators);
        body.line(cells);
        EXPECT_TRUE(body.needsMark());
        DelimitedWriter file(QStringLiteral(","), c.separators);
        file.names(names, body.needsMark());
        EXPECT_FALSE(file.needsMark());
        const QString text = file.text() + body.text();
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(readAll(text, u','), c.rows);
    }
    // A file of deleted records has no names to carry the mark: read by its content, two
    // apostrophes in quotes would be taken for a double quote of the older form.
    DelimitedWriter deleted(QStringLiteral("\t"), DelimitedWriter::Separators::BeforeEach);
    deleted.line({ QStringLiteral("it''s") });
    EXPECT_EQ(deleted.text(), QStringLiteral("\t\"it''s\"\r\n"));
    DelimitedReader reader(deleted.text(), u'\t', DelimitedReader::Form::Rfc4180);
    QStringList fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(fields, (QStringList { QString(), QStringLiteral("it''s") }));
    EXPECT_EQ(readAll(deleted.text(), u'\t'), (QList<QStringList> { { QString(), QStringLiteral("it\"s") } }));
}

TEST(DelimitedText, TheFormIsDecidedByWhatTheFileHolds)
{
    // clang-format off
    const struct {
        const char* what;
        const char* text;
        char separator;
        bool rfc;
        QList<QStringList> rows;
    } cases[] = {
        { "a doubled quote", "Q1\n\"He said \"\"hi\"\"\"\n", ',', true, { { "Q1" }, { "He said \"hi\"" } } },
        { "a line break in quotes", "Q1\tQ2\n\"a\r\nb\"\tc\n", '\t', true, { { "Q1", "Q2" }, { "a\r\nb", "c" } } },
        { "blanks kept in quotes", "Q1, Q2\n\" x \", y\n", ',', true, { { "Q1", "Q2" }, { " x ", "y" } } },
        { "the names' mark", "\"Q1\",\"Q2\"\n\"it''s\",b\n", ',', true, { { "Q1", "Q2" }, { "it''s", "b" } } },
        // The older form: two apostrophes for a double quote, quotes only around commas.
        { "apostrophe pairs", "Q1,Q2\n\"x, y\",\"say ''hi''\"\n", ',', false, { { "Q1", "Q2" }, { "x, y", "say \"hi\"" } } },
        { "after the blank of \", \"", "Q1, Q2\n1, \"a, b\"\n", ',', false, { { "Q1", "Q2" }, { "1", "a, b" } } },
        { "a quote never closed", "Q1\tQ2\n\"open\tx\n", '\t', false, { { "Q1", "Q2" }, { "\"open", "x" } } },
        { "a quoted name with apostrophes", "\"''Q1''\"\nv\n", '\t', false, { { "\"Q1\"" }, { "v" } } },
        { "an empty line", "Q1\n\nx\n", '\t', false, { { "Q1" }, {}, { "x" } } },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool rfc = false;
        EXPECT_EQ(readAll(QString::fromUtf8(c.text), QChar(c.separator), &rfc), c.rows);
        EXPECT_EQ(rfc, c.rfc);
    }
    // The older form's names lose their quotes twice.
    DelimitedReader older(QStringLiteral("\"''Q1''\"\n"), u'\t');
    QStringList names;
    ASSERT_TRUE(older.next(names));
    EXPECT_EQ(older.headerName(names.at(0)), QStringLiteral("Q1"));
}

TEST(DelimitedText, ApostrophePairsMarkTheNamesSoTheyComeBack)
{
    const QString cell = QStringLiteral("say ''hi''");
    ASSERT_TRUE(Delimited_NeedsMark(cell));
    EXPECT_FALSE(Delimited_NeedsMark(QStringLiteral("it's")));
    const QString text = Delimited_MarkedName(QStringLiteral("Q1")) + u'\t' + Delimited_MarkedName(QStringLiteral("Q2"))
        + QStringLiteral("\r\n") + Delimited_Field(cell, QStringLiteral("\t")) + QStringLiteral("\tx\r\n");
    bool rfc = false;
    EXPECT_EQ(readAll(text, u'\t', &rfc), (QList<QStringList> { { "Q1", "Q2" }, { cell, "x" } }));
    EXPECT_TRUE(rfc);
}

TEST(DelimitedText, ReadingIsLinear)
{
    // A quote opened and never closed, and two hundred thousand short quoted fields on one line:
    // each was a shape that makes a reader that looks ahead for closing quotes go over the rest
    // of the text again and again.
    const QString unclosed = QStringLiteral("Q1\n\"") + QString(1000000, u'x');
    EXPECT_EQ(readAll(unclosed, u',').size(), 2);
    const QString many = QStringLiteral("\"a\"\"\",").repeated(200000);
    const QList<QStringList> rows = readAll(many, u',');
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).size(), 200001);
    EXPECT_EQ(rows.at(0).at(0), QStringLiteral("a\""));
}
