/*
 * Decides what may be edited, typed, saved and imported under a list definition, working on plain
 * texts and not on the grid. The functions keep no state between calls. For a save, the caller
 * runs emptyRequiredCells and firstUnwritableCell on the rows before listFileText turns them into
 * the file's text. For an import, importRecords wraps the file reader and turns its outcome into
 * either complete rows or a message and no value. Definition columns count from 1, while the texts
 * inside a row count from 0.
 */
#include "handhelddialogs/ListBuilderRules.h"

#include "appenv/ApplicationBranding.h"
#include "handheld/ListBuilderDefinition.h"
#include "handheld/ListRecords.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Win1252.h"

#include <QFileInfo>

namespace {

const QLatin1String kCrLf("\r\n");

// Null stands for a column the definition does not have, such as grid column 0, and the callers
// then apply no rule. The pointer stays owned by the definition.
const ListBuilderItem* column(const ListBuilderDefinition& definition, int column)
{
    if (column < 1 || column > definition.ColumnCount())
        return nullptr;
    return definition.Columns()->Item(column).get();
}

// Makes a cell fit on one line of the file. Double quotes are replaced before the enclosing pair
// is added, so that pair is the only one in the result: with a comma separator, 5" pipe, long is
// written as "5' pipe, long". With a TAB separator the same cell gets no enclosing quotes. The
// grid's own text is not changed.
QString cleanCell(const QString& text, const QString& separator)
{
    QString cell = text;
    cell.replace(u'"', u'\'');
    cell.replace(u'\r', u' ');
    cell.replace(u'\n', u' ');
    cell.replace(u'\t', u' ');
    if (separator.contains(u',') && cell.contains(u','))
        return u'"' + cell + u'"';
    return cell;
}

} // namespace

namespace ListBuilderRules {

bool editAllowed(const ListBuilderDefinition& definition, int col)
{
    const ListBuilderItem* item = column(definition, col);
    return !item || item->FixedValue.isEmpty();
}

bool valueAccepted(const ListBuilderDefinition& definition, int col, const QString& typed)
{
    const ListBuilderItem* item = column(definition, col);
    return !item || item->Validate(typed);
}

// Gives one text per column, empty ones included, so the values line up with the grid's columns
// when AddRow joins them.
QStringList newRecord(const ListBuilderDefinition& definition)
{
    QStringList record;
    for (int c = 1; c <= definition.ColumnCount(); ++c)
        record.append(definition.Columns()->Item(c)->FixedValue);
    return record;
}

// Goes column by column and down the rows within each. With columns 1 and 3 required and both
// empty in two rows, the result is (1, 0), (1, 1), (3, 0), (3, 1).
QList<QPoint> emptyRequiredCells(const ListBuilderDefinition& definition, const QList<QStringList>& rows)
{
    QList<QPoint> cells;
    for (int c = 1; c <= definition.ColumnCount(); ++c) {
        if (!definition.Columns()->Item(c)->Required)
            continue;
        // value() gives an empty text for a row shorter than the definition, so a missing cell
        // counts as empty and does not fail.
        for (int r = 0; r < rows.size(); ++r)
            if (rows.at(r).value(c - 1).isEmpty())
                cells.append(QPoint(c, r));
    }
    return cells;
}

// Searches row by row and stops at the first hit. It sees the cells before cleanCell, which brings
// in nothing but apostrophes, blanks and double quotes, so the result also holds for the cleaned
// cells.
std::optional<QPoint> firstUnwritableCell(const QList<QStringList>& rows)
{
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            for (const QChar ch : rows.at(r).at(c))
                if (!Win1252::isEncodable(ch))
                    return QPoint(c + 1, r);
    return std::nullopt;
}

QString separatorForName(const QString& fileName, const QString& definitionSeparator)
{
    // suffix() is the part after the last dot, so "list.csv.txt" counts as TXT and keeps the
    // definition's separator.
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == QLatin1String("TSV"))
        return QStringLiteral("\t");
    if (extension == QLatin1String("CSV"))
        return QStringLiteral(",");
    return definitionSeparator;
}

// With a comma, the rows (A; x,y) and (B; empty) become the lines A,"x,y" and B, where the
// trailing comma keeps the empty cell's place. No rows give an empty text.
QString listFileText(const QList<QStringList>& rows, const QString& separator)
{
    QString text;
    for (const QStringList& row : rows) {
        for (int c = 0; c < row.size(); ++c) {
            if (c > 0)
                text.append(separator);
            text.append(cleanCell(row.at(c), separator));
        }
        text.append(kCrLf);
    }
    return text;
}

std::optional<QList<QStringList>> importRecords(
    Prompter& prompter, const QString& fileName, const ListBuilderDefinition& definition, const QString& separator)
{
    // The second argument is the result when the reading throws. The returns inside spell out the
    // optional type because a lambda's return statements must all agree on one type.
    return guarded(QStringLiteral("ListBuilder.AddFileSeperated"), std::optional<QList<QStringList>>(), [&] {
        ListRecords records;
        {
            // The inner block closes the progress window before any message below is shown.
            AppProgress progress(QStringLiteral("List Builder"), QStringLiteral("Loading File."), true);
            records = ReadListFile(fileName, definition, separator, &progress);
        }
        const QString invalidData = QLatin1String("Invalid data on line ") + QString::number(records.faultRecord)
            + QLatin1String(" Column ") + QString::number(records.faultColumn) + QLatin1String(" \"")
            + records.faultValue + u'"';
        // Every outcome but None leaves without a value, so no partly read list gets out. A Cancel
        // shows no message, as the user asked for it.
        switch (records.stop) {
        case ListRecords::Stop::None:
            break;
        case ListRecords::Stop::Cancelled:
            return std::optional<QList<QStringList>>();
        case ListRecords::Stop::TooManyFields:
            prompter.message({ QLatin1String("File does not match required format.") + kCrLf + fileName,
                QStringLiteral("Import to List Builder"), PromptIcon::Information });
            return std::optional<QList<QStringList>>();
        case ListRecords::Stop::FixedValueDiffers:
            prompter.message(
                { QLatin1String("Invalid File.") + kCrLf + QLatin1String("Validation fields do not match."),
                    appBranding().ProductNameLong, PromptIcon::Information });
            return std::optional<QList<QStringList>>();
        case ListRecords::Stop::InvalidValue:
            prompter.message({ QLatin1String("Invalid File.") + kCrLf + invalidData, appBranding().ProductNameLong,
                PromptIcon::Critical });
            return std::optional<QList<QStringList>>();
        }
        QList<QStringList> rows;
        rows.reserve(records.count);
        const int columns = definition.ColumnCount();
        for (int r = 0; r < records.count; ++r) {
            QStringList row;
            row.reserve(columns);
            // Each row gets exactly as many cells as the definition has columns, which is what the
            // grid and the checks by column count on.
            for (int c = 0; c < columns; ++c)
                row.append(records.table.Cell(r, c));
            rows.append(std::move(row));
        }
        return std::optional<QList<QStringList>>(std::move(rows));
    });
}

} // namespace ListBuilderRules
