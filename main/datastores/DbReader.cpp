#include "datastores/DbReader.h"

#include "datastores/DbErrors.h"

#include <QSqlError>
#include <QSqlRecord>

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
    if (mQuery->lastError().isValid())
        throw dbError(mQuery->lastError());
    return false;
}

QString DbReader::fieldName(int field) const
{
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

QSqlField DbReader::field(int field) const
{
    if (mSource)
        return field >= 0 && field < mFieldCount ? QSqlField(mNames.at(field), mSource->type(field)) : QSqlField();
    return mQuery ? mQuery->record().field(field) : QSqlField();
}
