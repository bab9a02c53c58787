/*
 * Turns the lines of a delimited file into record tables for the store. The header's names are
 * matched to targets once, when the builder is made. Each line then goes through join, which
 * gathers fields in mFields until they number as many as the columns and keeps a short line in
 * mCarry for the next call. A whole record's fields go on to table, or to convert and put column
 * by column. When the file ends, end tells of any text still waiting in mCarry. The helpers below
 * open the file and hold a store batch around the reading.
 */
#include "datastores/DBImportRecords.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/IDataConnection.h"
#include "model/IQuestion.h"

#include <exception>
#include <utility>

namespace {

const QString kFourBlanks = QStringLiteral("    ");
const QString kImportTitle = QStringLiteral("Import to Database");

} // namespace

DBImport::RecordBuilder::RecordBuilder(DBImport& import, const QString& fileName, QStringList names)
    : mImport(import)
    , mFileName(fileName)
    , mNames(std::move(names))
    , mTargets(size_t(mNames.size()), nullptr)
{
    // A column whose name is empty keeps the nullptr it was given above, so targeted is false for
    // it.
    for (qsizetype c = 0; c < mNames.size(); ++c)
        if (!mNames.at(c).isEmpty())
            mTargets[size_t(c)] = mImport.columnTarget(mNames.at(c));
}

DBImport::RecordBuilder::Fit DBImport::RecordBuilder::join(QStringList line)
{
    if (mCarry.isEmpty()) {
        mFields = std::move(line);
    } else {
        // A value's ends have lost their blanks, so the four blanks stand only between two texts.
        mFields = std::exchange(mCarry, QStringList());
        // With three columns, a line of "a", "b" is carried; a next line of "c", "d" then gives
        // "a", "b    c", "d", which is a whole record.
        if (!line.isEmpty()) {
            QString& before = mFields.last();
            if (before.isEmpty())
                before = line.first();
            else if (!line.first().isEmpty())
                before.append(kFourBlanks).append(line.first());
            for (qsizetype f = 1; f < line.size(); ++f)
                mFields.append(std::move(line[f]));
        }
    }
    const auto columns = qsizetype(mTargets.size());
    if (mFields.size() == columns)
        return Fit::Record;
    if (mFields.size() > columns)
        return Fit::TooMany;
    // A line without fields is carried as one empty field, because an empty mCarry means that
    // nothing waits and last() above needs an element. The next line's first text then simply
    // takes the empty field's place.
    mCarry = mFields.isEmpty() ? QStringList { QString() } : std::exchange(mFields, QStringList());
    return Fit::Short;
}

bool DBImport::RecordBuilder::convert(
    size_t c, const QString& value, QString& stored, const std::function<bool()>& beforeTelling)
{
    FieldTarget& target = *mTargets[c];
    if (!target.question)
        return false;
    try {
        stored = mImport.convertedValue(target, value);
        return true;
    } catch (...) {
        // The failure is kept so that it can be thrown again inside guarded, under the procedure
        // name AddToRecord. When beforeTelling returns false it is dropped without being told.
        const std::exception_ptr failure = std::current_exception();
        if (!beforeTelling || beforeTelling())
            guarded(QStringLiteral("AddToRecord"), [&] { std::rethrow_exception(failure); });
        return false;
    }
}

void DBImport::RecordBuilder::put(FieldDictionary& table, size_t c, const QString& stored) const
{
    guarded(QStringLiteral("AddToRecord"), [&] { table.Add(mTargets[c]->name, mTargets[c]->folded, stored); });
}

FieldDictionary DBImport::RecordBuilder::table(const QStringList& fields)
{
    FieldDictionary record(FieldDictionary::CompareMode::Text);
    record.reserve(fields.size());
    for (size_t c = 0; c < mTargets.size(); ++c) {
        if (!named(c))
            continue;
        // The fields must number as many as the columns, which holds for those that join found to
        // be a Record.
        const QString& value = fields.at(qsizetype(c));
        if (mTargets[c]) {
            QString stored;
            if (convert(c, value, stored))
                put(record, c, stored);
        } else {
            QString name = mNames.at(qsizetype(c));
            mImport.AddToRecord(record, name, value);
        }
    }
    return record;
}

void DBImport::RecordBuilder::tooMany()
{
    mImport.mPrompter.message({ QStringLiteral("Mismatched Headers in ") + mFileName, kImportTitle,
        PromptIcon::Information, PromptButtons::Ok });
}

void DBImport::RecordBuilder::end()
{
    // Fields that are all blank leave only tabs, which trimmed removes, so blank lines at the end
    // of a file bring no message.
    const QString shown = mCarry.join(u'\t').trimmed();
    if (shown.isEmpty())
        return;
    mImport.mPrompter.message({ QStringLiteral("The end of ") + mFileName
            + QStringLiteral(" has fewer fields than its header, so it was not added as a record:\r\n")
            + (shown.size() > 200 ? shown.left(200) + QStringLiteral("...") : shown),
        kImportTitle, PromptIcon::Warning, PromptButtons::Ok });
}

namespace DBImportFiles {

void open(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(53, QStringLiteral("File not found: ") + file.fileName());
}

void unreadable(const QFile& file)
{
    throw AppError(57, QStringLiteral("The file cannot be read: ") + file.fileName());
}

StoreBatch::StoreBatch(IDataConnection& store)
    : mStore(store)
{
    // If this throws, the object was never made and its destructor does not run, so EndBatch is
    // called only for a batch whose start returned normally.
    mStore.BeginBatch();
}

StoreBatch::~StoreBatch()
{
    mStore.EndBatch();
}

} // namespace DBImportFiles
