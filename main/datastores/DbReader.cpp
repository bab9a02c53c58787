/*
 * Reads the rows of a statement from a QSqlQuery or from a DbRowSource. The constructor settles
 * which one a reader holds, and the calls that fetch rows and values branch on mSource. Field
 * names and their count are taken once at construction and serve for all rows. The caller calls
 * next() before reading the first row and again for each further one, and the value calls then
 * refer to the row it reached.
 */
#include "datastores/DbReader.h"

#include "datastores/DbErrors.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

// The bytes as as many UTF-16 code units (the two never overlap).
void widen(const uchar* __restrict in, char16_t* __restrict out, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        out[i] = in[i];
}

} // namespace

DbReader::DbReader(QSqlQuery&& query)
    : mQuery(std::make_unique<QSqlQuery>(std::move(query)))
{
    const QSqlRecord record = mQuery->record();
    mFieldCount = record.count();
    mNames.reserve(mFieldCount);
    for (int i = 0; i < mFieldCount; ++i)
        mNames.append(record.fieldName(i));
}

DbReader::DbReader(std::unique_ptr<DbRowSource> source)
    : mSource(std::move(source))
{
    mNames = mSource->names();
    mFieldCount = int(mNames.size());
}

DbReader::~DbReader()
{
    if (mQuery && mQuery->isActive())
        mQuery->finish();
}

bool DbReader::next()
{
    if (mSource)
        return mSource->next();
    if (mQuery->next())
        return true;
    // QSqlQuery::next() gives false both after the last row and on a failed read. Without this
    // test a broken read would pass for a short result.
    if (mQuery->lastError().isValid())
        throw dbError(mQuery->lastError());
    return false;
}

QString DbReader::fieldName(int field) const
{
    // An index out of range gives an empty name here, where at() would assert.
    return mNames.value(field);
}

int DbReader::indexOf(const QString& name) const
{
    for (int i = 0; i < mNames.size(); ++i)
        if (mNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DbReader::value(int field) const
{
    return mSource ? mSource->value(field) : mQuery->value(field);
}

std::optional<qlonglong> DbRowSource::whole(int field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong number = v.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(number) : std::nullopt;
}

bool DbReader::isNull(int field) const
{
    return mSource ? mSource->isNull(field) : mQuery->value(field).isNull();
}

std::optional<qlonglong> DbReader::whole(int field) const
{
    if (mSource)
        return mSource->whole(field);
    const QVariant v = mQuery->value(field);
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong number = v.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(number) : std::nullopt;
}

void DbReader::text(int field, QString& text) const
{
    QByteArrayView bytes;
    if (mSource && mSource->utf8(field, bytes)) {
        // ASCII straight into the room the text has; anything else as QString::fromUtf8 makes it.
        const char* const begin = bytes.data();
        const qsizetype size = bytes.size();
        // OR-ing all the bytes keeps the top bit if one of them has it: "é" is C3 A9, so `any`
        // ends at 0x80 or more and the text goes through fromUtf8.
        uchar any = 0;
        for (qsizetype i = 0; i < size; ++i)
            any |= uchar(begin[i]);
        if (any < 0x80) {
            // The resize must come before data() is taken, since it may move the buffer that
            // widen() fills.
            text.resize(size);
            widen(reinterpret_cast<const uchar*>(begin), reinterpret_cast<char16_t*>(text.data()), size);
        } else {
            text = QString::fromUtf8(bytes);
        }
        return;
    }
    const QVariant v = value(field);
    if (v.isNull())
        text.resize(0);
    else
        text = v.toString();
}

QSqlField DbReader::field(int field) const
{
    // The bounds test comes first because mNames.at() needs a valid index.
    if (mSource)
        return field >= 0 && field < mFieldCount ? QSqlField(mNames.at(field), mSource->type(field)) : QSqlField();
    return mQuery ? mQuery->record().field(field) : QSqlField();
}
