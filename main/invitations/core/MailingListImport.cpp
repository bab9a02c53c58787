/*
 * Reads a mailing list from a text file or a worksheet and either appends its records to the grid
 * or removes the grid rows that match them. Both sources take the same path: collect the header
 * fields, let chooseMapping pair them with list columns, ask for the exclude field if needed, then
 * feed records to a Run inside runRows. Run::take adds a record at once but merely marks rows for
 * removal, so Run::finish must follow the last take. Comma-separated text is rewritten with tabs
 * line by line, which lets one splitter serve both text forms.
 */
#include "invitations/core/MailingListImport.h"

#include "appenv/ApplicationBranding.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/Win1252.h"
#include "textlib/MatrixText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>

const QLatin1String kMailingListImportTitle("Import to Invites");

namespace {

// Stands in for the line break when a record continues on the next line.
const QLatin1String kBlanks("    ");

// One pair of enclosing double quotes removed (blanks before and after them passed over, as the
// ", " separator puts one there) and a double quote written twice inside them read as one, as RFC
// 4180 writes them; a lone double quote gives one blank; then every pair of apostrophes, which
// older files wrote for a double quote, turned into a double quote.
QString unquote(QStringView s)
{
    QStringView inner = s;
    // Stopping at one character keeps front() and back() valid, even for a field of nothing but
    // blanks.
    while (inner.size() > 1 && inner.front() == u' ')
        inner = inner.mid(1);
    while (inner.size() > 1 && inner.back() == u' ')
        inner.chop(1);
    // At least two characters are needed, or a lone quote would count as both the opening and the
    // closing one.
    const bool enclosed = inner.size() >= 2 && inner.front() == u'"' && inner.back() == u'"';
    if (!enclosed && s.size() == 1 && s.front() == u'"')
        return QStringLiteral(" ");
    // A field that is not enclosed keeps its outer blanks, because inner served only to find the
    // quotes. The enclosed text "a ""b""" comes out as a "b" after the next step.
    QString out = enclosed ? inner.mid(1, inner.size() - 2).toString() : s.toString();
    if (enclosed && out.contains(QLatin1String("\"\"")))
        out.replace(QLatin1String("\"\""), QLatin1String("\""));
    if (out.contains(QLatin1String("''")))
        out.replace(QLatin1String("''"), QLatin1String("\""));
    return out;
}

// Leading and trailing blanks removed.
QString trimBlanks(const QString& s)
{
    // Only the blank character is trimmed, not tabs or other white space. A string of blanks ends
    // with first equal to last and gives an empty text.
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first) == u' ')
        ++first;
    while (last > first && s.at(last - 1) == u' ')
        --last;
    return first == 0 && last == s.size() ? s : s.mid(first, last - first);
}

// The fields of a line split at tabs, each unquoted.
QStringList headerFields(const QString& line)
{
    QStringList fields;
    // The pieces are not trimmed after unquoting, so a header without quotes keeps its outer
    // blanks, and the mapping must name it exactly so.
    for (const QStringView piece : QStringView(line).split(u'\t'))
        fields << unquote(piece);
    return fields;
}

QString fileName(const QString& file)
{
    return QFileInfo(file).fileName();
}

void tell(Prompter& prompts, const QString& text, const QString& title, PromptIcon icon)
{
    prompts.message({ text, title, icon });
}

// "5, 9-10, 14": lines by their numbers, a record spanning lines as a range.
QString lineList(const std::vector<std::pair<int, int>>& spans)
{
    QStringList parts;
    for (const auto& [first, last] : spans)
        parts << (first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
    return parts.join(QLatin1String(", "));
}

// The list field the user picks to exclude by ("Exclude Field"); "" after Cancel.
QString pickExcludeField(Prompter& prompts, const FieldMapping& mapping)
{
    // Only list fields that the mapping feeds are offered, since a record carries values for no
    // other column.
    PromptList list;
    list.title = QStringLiteral("Exclude Field");
    for (const FieldMapPair& pair : mapping)
        list.choices << pair.listField;
    return prompts.choose(list).text;
}

} // namespace

// The rows of one import: the records added, or the rows marked for removal by the exclude
// column's values, removed together when the run ends.
class MailingListImport::Run {
public:
    // A negative column selects adding, and the index and the marks then stay empty. Otherwise the
    // rows are indexed once here, so the list must not gain, lose or reorder rows until finish().
    Run(MailingListImport& owner, int excludeColumn)
        : mOwner(owner)
        , mExcludeColumn(excludeColumn)
    {
        if (excludeColumn < 0)
            return;
        const GridStore& list = owner.mList;
        // Fixed rows are not indexed, and row 0 never is, so the headers cannot be marked for
        // removal. Case folding on both sides makes "Ann" match "ANN".
        for (int row = std::max(list.fixedRows(), 1); row < list.rows(); ++row)
            mIndex[list.text(row, excludeColumn).toCaseFolded()].push_back(row);
        mRemove.assign(size_t(list.rows()), false);
    }

    // Adds the record, or marks every row holding its value in the exclude column.
    void take(const ImportRecord& record)
    {
        if (mExcludeColumn < 0) {
            mOwner.AddRecord(record);
            return;
        }
        for (const auto& [column, value] : record) {
            if (column != mExcludeColumn)
                continue;
            // A record whose value no row holds changes nothing.
            const auto found = mIndex.find(value.toCaseFolded());
            if (found == mIndex.end())
                return;
            for (int row : *found)
                mRemove[size_t(row)] = true;
            mRemoved += int(found->size());
            // Erasing the entry keeps a second record with the same value from counting its rows
            // again; mRemoved must equal the number of marks, as finish() shortens the list by it.
            mIndex.erase(found);
            return;
        }
    }

    // Removes the marked rows in one pass, the others keeping their order.
    void finish()
    {
        // Also covers the adding mode, where mRemove is empty and must not be indexed.
        if (mRemoved == 0)
            return;
        GridStore& list = mOwner.mList;
        // The rows to keep come first and the marked ones last, so that the resize cuts off
        // exactly the marked ones. With rows 0 to 4 and marks on 1 and 3 the order is 0, 2, 4, 1,
        // 3, and the list shrinks to 3 rows.
        std::vector<int> order;
        order.reserve(size_t(list.rows()));
        for (int row = 0; row < list.rows(); ++row)
            if (!mRemove[size_t(row)])
                order.push_back(row);
        for (int row = 0; row < list.rows(); ++row)
            if (mRemove[size_t(row)])
                order.push_back(row);
        list.reorderRows(order);
        list.resize(list.rows() - mRemoved, list.cols());
    }

private:
    MailingListImport& mOwner;
    // The list column compared by; negative when records are added.
    int mExcludeColumn;
    // The data rows by their case-folded value in the exclude column; a value leaves the index
    // once its rows are marked.
    QHash<QString, std::vector<int>> mIndex;
    // One mark per row of the list as it stood at construction, header included.
    std::vector<bool> mRemove;
    // How many marks are set.
    int mRemoved = 0;
};

MailingListImport::MailingListImport(
    Prompter& prompts, GridStore& list, QHash<QString, int> fieldColumns, MailingListImportServices services)
    : mPrompts(prompts)
    , mList(list)
    , mFieldColumns(std::move(fieldColumns))
    , mServices(std::move(services))
{
}

QStringList MailingListImport::listFields() const
{
    // The hash has no dependable order, so the names are sorted by their column number to follow
    // the list from left to right.
    std::vector<std::pair<int, QString>> columns;
    for (auto it = mFieldColumns.cbegin(); it != mFieldColumns.cend(); ++it)
        columns.emplace_back(it.value(), it.key());
    std::sort(columns.begin(), columns.end());
    QStringList names;
    for (const auto& column : columns)
        names << column.second;
    return names;
}

// Without a mapFields service the result is empty, as it is when that service returns none;
// callers then stop without a message. A mapping with no pairs is reported here and turned into
// the same empty result.
std::optional<FieldMapping> MailingListImport::chooseMapping(const QStringList& fields)
{
    std::optional<FieldMapping> mapping;
    if (mServices.mapFields)
        mapping = mServices.mapFields(fields, listFields());
    if (mapping && mapping->isEmpty()) {
        tell(mPrompts, QStringLiteral("No Import fields have been selected"), QStringLiteral("Survey Invites"),
            PromptIcon::Information);
        return std::nullopt;
    }
    return mapping;
}

// The work captures the caller's locals by reference, and the caller reads its results right
// afterwards, so a changeRows service has to run it before returning.
void MailingListImport::runRows(const std::function<void()>& work)
{
    if (mServices.changeRows)
        mServices.changeRows(work);
    else
        work();
}

// The result tells whether the number of rows changed, not whether the file was read: an import
// that is cancelled before its first record gives false, and one that removes rows gives true.
bool MailingListImport::Import(const QString& file, bool exclude)
{
    const int rowsBefore = mList.rows();
    const QString ext = QFileInfo(file).suffix().toUpper();
    if (ext == QLatin1String("TSV") || ext == QLatin1String("CSV") || ext == QLatin1String("TXT")
        || ext == QLatin1String("ASC") || ext == QLatin1String("UTX")) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            // errno is passed on right after the failed open, before another call can overwrite
            // it.
            const AppError error = FileErrors::openError(file, false, errno);
            tell(mPrompts, QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(file), error.text()),
                kMailingListImportTitle, PromptIcon::Critical);
            return false;
        }
        const QByteArray bytes = in.readAll();
        // readAll() returns what it got even when reading breaks off, so the error is checked
        // before a part of the file could be imported as the whole.
        if (in.error() != QFileDevice::NoError) {
            tell(mPrompts,
                QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(file), in.errorString()),
                kMailingListImportTitle, PromptIcon::Critical);
            return false;
        }
        in.close();
        // TSV and CSV are taken at their word; for TXT, ASC and UTX the content decides.
        bool tabs = ext == QLatin1String("TSV");
        if (ext != QLatin1String("TSV") && ext != QLatin1String("CSV"))
            tabs = looksTabSeparated(bytes);
        AddTextBytes(bytes, file, tabs, exclude);
    } else if ((ext == QLatin1String("XLS") || ext == QLatin1String("XLSX")) && mServices.importWorkbook) {
        guarded(QStringLiteral("Invites.ImportExcel"), [&] { mServices.importWorkbook(file, exclude); });
    } else {
        tell(mPrompts, QStringLiteral("Unknown File Type"), appBranding().ProductNameLong, PromptIcon::Information);
        return false;
    }
    return mList.rows() != rowsBefore;
}

// Takes the separator from the caller, looking neither at the extension nor at the content, and
// joins the path of Import at AddTextBytes.
void MailingListImport::AddFileSeperated(const QString& file, bool tabSeparated, bool exclude)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        const AppError error = FileErrors::openError(file, false, errno);
        tell(mPrompts, QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(file), error.text()),
            kMailingListImportTitle, PromptIcon::Critical);
        return;
    }
    AddTextBytes(in.readAll(), file, tabSeparated, exclude);
}

// Works on the raw bytes, before any decoding. A header and a first record of five fields hold
// four tabs each and pass; four fields hold only three and fail, so such a file is read as
// comma-separated.
bool MailingListImport::looksTabSeparated(const QByteArray& bytes)
{
    // The first two lines (ending at CR LF, CR or LF) must each hold more than three tabs, the
    // first no fewer than the second.
    int counts[2] = { 0, 0 };
    int line = 0;
    for (qsizetype i = 0; i < bytes.size() && line < 2; ++i) {
        const char c = bytes.at(i);
        if (c == '\t') {
            ++counts[line];
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line end; otherwise the LF would end an empty second line.
            if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
            ++line;
        }
    }
    // At least one line end is needed, but the second line may run to the end of the data.
    if (line < 1)
        return false;
    return counts[0] > 3 && counts[1] > 3 && counts[0] >= counts[1];
}

// Tries the encodings from the surest to the most lenient: a UTF-8 byte order mark, plain ASCII,
// valid UTF-8, and last Windows-1252.
QString MailingListImport::decodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        // The three bytes of the mark are cut off first, so it cannot become part of the first
        // field's name.
        return utf8(QByteArrayView(bytes).sliced(3));
    }
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    if (ascii)
        return QString::fromLatin1(bytes);
    // Stateless makes a multi-byte character cut short at the end of the data an error instead of
    // a remainder kept for a next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens while the QString is made, so hasError() has meaning only after this
    // line. A lone byte E9 between ASCII letters is no valid UTF-8 and leads to the fallback.
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Win1252::decode(bytes);
}

void MailingListImport::AddTextBytes(const QByteArray& bytes, const QString& file, bool tabSeparated, bool exclude)
{
    guarded(QStringLiteral("Invites.AddFileSeperated"), [&] {
        const QString text = decodeText(bytes);
        // The reading position and the line number are shared by the header and the record loop
        // through nextLine, so the records start right after the header line.
        qsizetype pos = 0;
        int lineNumber = 0;
        // A comma-separated record whose last line ended inside double quotes goes on inside
        // them on its next line: a quoted line break does not split the fields after it.
        bool quoteOpen = false;
        // Whether the line just read ended inside quotes. The record loop copies it to quoteOpen
        // only if the record goes on.
        bool endsQuoted = false;
        // The next line (LF ends it, every CR is dropped), converted to tabs; false at the end.
        auto nextLine = [&](QString& line) {
            // A text that ends with LF yields no extra empty line.
            if (pos >= text.size())
                return false;
            qsizetype end = text.indexOf(u'\n', pos);
            if (end < 0)
                end = text.size();
            line = text.mid(pos, end - pos);
            pos = end + 1;
            ++lineNumber;
            if (line.contains(u'\r'))
                line.remove(u'\r');
            if (!tabSeparated) {
                bool inQuotes = quoteOpen;
                for (QChar& c : line) {
                    if (!inQuotes) {
                        if (c == u',')
                            c = u'\t';
                        else if (c == u'"')
                            inQuotes = true;
                    } else if (c == u'\t') {
                        // A tab inside quotes would later be taken for a field border, so it
                        // becomes a blank.
                        c = u' ';
                    } else if (c == u'"') {
                        inQuotes = false;
                    }
                }
                endsQuoted = inQuotes;
            }
            return true;
        };

        QString header;
        // The header is one line: quoteOpen is still false here and is not carried over from it.
        if (!nextLine(header) || header.trimmed().isEmpty()) {
            tell(mPrompts, QStringLiteral("No Fields found"), QStringLiteral("Import Mailing List"),
                PromptIcon::Critical);
            return;
        }
        const QStringList fields = headerFields(header);
        const std::optional<FieldMapping> mapping = chooseMapping(fields);
        if (!mapping)
            return;

        // The list column of each header position (-1: not mapped). A list column fed by two
        // positions would take two values of one record: refused before anything is read.
        std::vector<int> target(size_t(fields.size()), -1);
        QHash<int, QString> fedBy;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            for (const FieldMapPair& pair : *mapping) {
                if (pair.fileField != fields.at(i))
                    continue;
                const int column = mFieldColumns.value(pair.listField, -1);
                // A list field without a column leaves this header position unmapped, and the
                // import goes on.
                if (column < 0)
                    break;
                if (fedBy.contains(column)) {
                    tell(mPrompts,
                        QStringLiteral("The column \"%1\" stands more than once in the header of %2, so its "
                                       "values cannot be told apart. Nothing was imported.")
                            .arg(fields.at(i), fileName(file)),
                        kMailingListImportTitle, PromptIcon::Warning);
                    return;
                }
                fedBy.insert(column, fields.at(i));
                target[size_t(i)] = column;
                // The first pair naming the field decides, so one header position feeds at most
                // one list column.
                break;
            }
        }
        const int headerCount = int(fields.size());

        AppProgress progress(QStringLiteral("Importing Mailing List"), QStringLiteral("Importing Mailing List"));
        int excludeColumn = -1;
        if (exclude) {
            const QString field = pickExcludeField(mPrompts, *mapping);
            // An empty choice means Cancel; going on with column -1 would add the records instead
            // of excluding by them.
            if (field.isEmpty())
                return;
            excludeColumn = mFieldColumns.value(field, -1);
            if (excludeColumn < 0)
                return;
        }

        // Both are filled inside runRows and reported after it, when the rows are done.
        std::vector<std::pair<int, int>> tooLong;
        std::optional<int> shortLast;
        runRows([&] {
            Run run(*this, excludeColumn);
            // Holds the lines of a record still short of fields. With a header of five fields, a
            // line with two tabs waits (3 fields), and a next line with two more completes it (4
            // tabs, 5 fields).
            QString pending;
            int pendingTabs = 0;
            int recordStart = 0;
            QString line;
            ImportRecord record;
            auto take = [&](const QString& joined) {
                record.clear();
                qsizetype start = 0;
                for (int i = 0; i < headerCount; ++i) {
                    qsizetype end = joined.indexOf(u'\t', start);
                    // The last field has no tab after it and runs to the end of the text.
                    if (end < 0)
                        end = joined.size();
                    if (target[size_t(i)] >= 0)
                        record.emplace_back(
                            target[size_t(i)], trimBlanks(unquote(QStringView(joined).mid(start, end - start))));
                    start = end + 1;
                    // For "a", tab, "b" the start after "b" is 4, past the size 3, and the loop
                    // ends. After "a", tab it is 2, equal to the size, so one more empty field is
                    // read.
                    if (start > joined.size())
                        break;
                }
                run.take(record);
            };
            while (nextLine(line)) {
                // The blanks appended below keep pending from being empty while a record is open,
                // even after an empty line, so this is true just at a record's first line.
                if (pending.isEmpty())
                    recordStart = lineNumber;
                const int tabs = int(line.count(u'\t'));
                pending += line;
                pendingTabs += tabs;
                if (pendingTabs + 1 < headerCount) {
                    pending += kBlanks;
                    quoteOpen = endsQuoted;
                } else {
                    // A finished record closes its quotes whatever its text says, so a stray quote
                    // cannot swallow the commas of the next record.
                    quoteOpen = false;
                    // A short line joined with a full one can overshoot: 2 tabs and 4 tabs make 7
                    // fields against 5, and both lines are left out as one span.
                    if (pendingTabs + 1 > headerCount)
                        tooLong.emplace_back(recordStart, lineNumber);
                    else
                        take(pending);
                    pending.clear();
                    pendingTabs = 0;
                }
                // After the last line pos can stand one past the end, hence the limit.
                progress.step(std::min(pos, text.size()), text.size());
                if (progress.cancelled()) {
                    // Drops the unfinished record, so that it is not taken below as a short last
                    // one.
                    pending.clear();
                    break;
                }
            }
            // Empty lines at the end leave only blanks in pending and are no record.
            if (!trimBlanks(pending).isEmpty()) {
                shortLast = recordStart;
                take(pending);
            }
            // Runs after a cancel too: rows marked up to then are removed, and records already
            // added stay.
            run.finish();
        });
        // Hidden before the report below opens its message box.
        progress.hide();

        if (tooLong.empty() && !shortLast)
            return;
        QStringList parts;
        if (!tooLong.empty())
            parts << QStringLiteral("Mismatched Headers in ") + QDir::toNativeSeparators(file)
                    + QStringLiteral("\n\nThese lines hold more fields than the header and were left out: ")
                    + lineList(tooLong) + u'.';
        if (shortLast)
            parts << QStringLiteral("The last record, from line %1 of %2, holds fewer fields than the header; it "
                                    "was taken with its missing fields empty.")
                         .arg(*shortLast)
                         .arg(fileName(file));
        tell(mPrompts, parts.join(QLatin1String("\n\n")), kMailingListImportTitle, PromptIcon::Information);
    });
}

void MailingListImport::ImportWorksheet(const WorksheetCells& sheet, const QString& file, bool exclude)
{
    guarded(QStringLiteral("Invites.ImportExcel"), [&] {
        constexpr int kHeaderColumns = 100;
        QStringList fields;
        QHash<QString, int> fieldColumn;
        // Rows and columns of the sheet count from 1. An empty header cell is skipped and does not
        // end the search, so columns after a gap are found, up to the hundredth.
        for (int column = 1; column <= kHeaderColumns; ++column) {
            const QString name = sheet.text(1, column);
            if (name.isEmpty())
                continue;
            // Any repeated name stops the import, even one the user would not have mapped, because
            // fieldColumn can hold one column per name.
            if (fieldColumn.contains(name)) {
                tell(mPrompts,
                    QStringLiteral("The column \"%1\" stands more than once in the first row of %2, so its "
                                   "values cannot be told apart. Nothing was imported.")
                        .arg(name, fileName(file)),
                    kMailingListImportTitle, PromptIcon::Warning);
                return;
            }
            fieldColumn.insert(name, column);
            fields << name;
        }
        if (fields.isEmpty()) {
            tell(mPrompts, QStringLiteral("No Fields found"), QStringLiteral("Import Mailing List"),
                PromptIcon::Critical);
            return;
        }
        const std::optional<FieldMapping> mapping = chooseMapping(fields);
        if (!mapping)
            return;
        // (sheet column, list column) of every mapped field, in the mapping's order.
        std::vector<std::pair<int, int>> columns;
        for (const FieldMapPair& pair : *mapping) {
            const int listColumn = mFieldColumns.value(pair.listField, -1);
            // Pairs whose list field has no column or whose file field is not in the sheet are
            // dropped.
            if (listColumn >= 0 && fieldColumn.contains(pair.fileField))
                columns.emplace_back(fieldColumn.value(pair.fileField), listColumn);
        }
        int excludeColumn = -1;
        if (exclude) {
            const QString field = pickExcludeField(mPrompts, *mapping);
            if (field.isEmpty())
                return;
            // As in the text import, a field without a column must end here, since -1 would switch
            // Run to adding.
            excludeColumn = mFieldColumns.value(field, -1);
            if (excludeColumn < 0)
                return;
        }
        AppProgress progress(QStringLiteral("Importing Mailing List"), QStringLiteral("Importing Mailing List"));
        runRows([&] {
            Run run(*this, excludeColumn);
            ImportRecord record;
            const int64_t total = int64_t(sheet.usedRows.size());
            int64_t done = 0;
            for (int row : sheet.usedRows) {
                ++done;
                // Row 1 holds the headers. It still counts in done, so the progress can reach the
                // total.
                if (row < 2)
                    continue;
                record.clear();
                for (const auto& [sheetColumn, listColumn] : columns) {
                    QString value = sheet.text(row, sheetColumn);
                    // Empty cells stay out of the record, so a row with no mapped value yields no
                    // record and adds no blank row. Other values are taken as the sheet gives
                    // them, without unquoting or trimming.
                    if (!value.isEmpty())
                        record.emplace_back(listColumn, std::move(value));
                }
                if (!record.empty())
                    run.take(record);
                progress.step(done, total);
                if (progress.cancelled())
                    break;
            }
            // Needed after a cancel as well, to carry out the removals marked so far.
            run.finish();
        });
    });
}

// Appends one row and fills it from column 0 in a single call. Columns 2 and 5 in a record give
// six texts, with 0, 1, 3 and 4 empty. Column numbers must not be negative; if a column occurs
// twice, its last value stays. An empty record still adds a row.
void MailingListImport::AddRecord(const ImportRecord& record)
{
    const int row = mList.rows();
    mList.resize(row + 1, mList.cols());
    QStringList texts;
    int last = -1;
    for (const auto& entry : record)
        last = std::max(last, entry.first);
    for (int c = 0; c <= last; ++c)
        texts << QString();
    for (const auto& [column, value] : record)
        texts[column] = value;
    mList.setRowTexts(row, 0, texts);
}
