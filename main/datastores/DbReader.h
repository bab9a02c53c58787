// The rows a statement gives, read once, forward only, in the statement's order. Values come as
// the database holds them (null, 64-bit integers, doubles, texts, bytes); db_ValueText
// (DbValues.h) turns one into the text a grid shows. The rows come through QtSql, or from a
// source of the connection's own (DbConnection::readBlocks: rows read in blocks from an ODBC
// driver).
#pragma once

#include <QSqlField>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// Rows a connection reads without QtSql.
class DbRowSource {
public:
    virtual ~DbRowSource() = default;
    // As DbReader's.
    virtual bool next() = 0;
    virtual QVariant value(int field) const = 0;
    // As value(field).isNull().
    virtual bool isNull(int field) const { return value(field).isNull(); }
    // The field as a whole number where the source keeps it as one; otherwise as value(field)
    // converts to one, none for null or a value that is no number.
    virtual std::optional<qlonglong> whole(int field) const;
    // The field's text as the UTF-8 bytes the source keeps, valid until next(); false where the
    // field is null or not a text.
    virtual bool utf8(int field, QByteArrayView& text) const { return false; }
    // The value's type (of the field's values, whichever row).
    virtual QMetaType type(int field) const = 0;
    virtual const QStringList& names() const = 0;
};

class DbReader {
public:
    explicit DbReader(QSqlQuery&& query);
    explicit DbReader(std::unique_ptr<DbRowSource> source);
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
    // Without a QVariant: as value(field).isNull(); as value(field).toLongLong(&ok), none for
    // null or where it is not ok; and as value(field).toString() (empty for null) into `text`,
    // whose room is used again.
    bool isNull(int field) const;
    std::optional<qlonglong> whole(int field) const;
    void text(int field, QString& text) const;

private:
    std::unique_ptr<QSqlQuery> mQuery; // null once moved from or with a source
    std::unique_ptr<DbRowSource> mSource;
    QStringList mNames;
    int mFieldCount = 0;
};
