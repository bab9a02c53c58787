// Delimited text as the record import reads it (either form, either separator), and the writer's
// promise: every table it writes reads back as the same values, by the text's form or, without
// names, by RFC 4180 alone.
#include "FuzzSupport.h"
#include "files/DelimitedText.h"

#include <QList>
#include <QStringList>

namespace {

QList<QStringList> readAll(const QString& text, QChar separator)
{
    QList<QStringList> rows;
    DelimitedReader reader(text, separator);
    QStringList fields;
    while (reader.next(fields))
        rows.append(fields);
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    for (const char* separator : { "\t", ",", ", " }) {
        const QString written = QString::fromLatin1(separator);
        const QChar sep = written.at(0);
        QList<QStringList> rows = readAll(text, sep);
        // A line of one empty field is an empty line, which holds no field at all.
        for (QStringList& row : rows)
            if (row.size() == 1 && row.first().isEmpty())
                row.clear();
        // A file without names (the deleted records) read by RFC 4180 alone gives back every
        // table, whatever its cells hold.
        DelimitedWriter plain(written, DelimitedWriter::Separators::BeforeEach);
        for (const QStringList& row : rows)
            plain.line(row);
        QList<QStringList> back;
        DelimitedReader forced(plain.text(), sep, DelimitedReader::Form::Rfc4180);
        QStringList fields;
        while (forced.next(fields))
            back.append(fields.isEmpty() ? fields : fields.mid(1));
        fuzz::require(back == rows, "a table written without names reads back by RFC 4180 alone");
        // Names never hold two apostrophes in a row: the mark of a file that holds them cannot
        // stand on such a name.
        bool apostrophesInNames = false;
        for (const QString& name : rows.value(0))
            apostrophesInNames = apostrophesInNames || Delimited_NeedsMark(name);
        if (apostrophesInNames)
            continue;
        bool mark = false;
        for (qsizetype r = 1; r < rows.size(); ++r)
            for (const QString& cell : rows.at(r))
                mark = mark || Delimited_NeedsMark(cell);
        if (mark && rows.first().isEmpty())
            continue; // the mark stands on the names: a table without them cannot carry it
        DelimitedWriter writer(written);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (r == 0 && mark)
                writer.names(rows.at(r), true);
            else
                writer.line(rows.at(r));
        }
        fuzz::require(readAll(writer.text(), sep) == rows, "a written table reads back as the same values");
    }
    return 0;
}
