// The rows a statement gives, read once, forward only, in the statement's order. Values come as
// the database holds them (null, 64-bit integers, doubles, texts, bytes); db_ValueText
// (DbValues.h) turns one into the text a grid shows.
#pragma once

#include <QSqlField>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

class DbReader {
public:
    explicit DbReader(QSqlQuery&& query);
    DbReader(DbReader&&) noexcept = default;
    DbReader& operator=(DbReader&&) noexcept = default;
    DbReader(const DbReader&) = delete;
    DbReader& operator=(const DbReader&) = delete;
    ~DbReader();

    // Moves to the next row; false after the last one. Throws AppError when reading fails.
    bool next();
    int fieldCount() const { return mFieldCount; }
    QString fieldName(int field) const;
    // The position of the field of that name (without regard to case), -1 when there is none.
    int indexOf(const QString& name) const;
    // The field as the driver describes it (name, type, precision), for its type code.
    QSqlField field(int field) const;
    // The value of a field of the current row; a null QVariant for null.
    QVariant value(int field) const;

private:
    std::unique_ptr<QSqlQuery> mQuery; // null once moved from
    QStringList mNames;
    int mFieldCount = 0;
};
