// Delimited text as the record import reads it (either form, either separator), and the writer's
// promise: every table it writes reads back as the same values.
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
        QString again;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QStringList cells;
            for (const QString& cell : rows.at(r))
                cells.append(r == 0 && mark ? Delimited_MarkedName(cell) : Delimited_Field(cell, written));
            again += cells.join(written) + QLatin1String("\r\n");
        }
        fuzz::require(readAll(again, sep) == rows, "a written table reads back as the same values");
    }
    return 0;
}
