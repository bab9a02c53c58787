#include "handheld/ListRecords.h"

#include "handheld/ListBuilderDefinition.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/FileErrors.h"
#include "host/Win1252.h"

#include <QFile>
#include <cerrno>

namespace {

// The record being read: its complete fields and the open last one, which the next line goes on.
class PendingRecord {
public:
    explicit PendingRecord(const QString& separator)
        : mSeparator(separator)
    {
    }

    bool isEmpty() const { return mFields.isEmpty(); }
    qsizetype fieldCount() const { return mFields.size(); }
    const QStringList& fields() const { return mFields; }
    void clear() { mFields.clear(); }

    // Appends the line and splits what it added; stops splitting once the record has more than
    // `limit` fields. A separator may begin in the text the record already held, so the search
    // starts that many characters before the line.
    void append(QStringView line, qsizetype limit)
    {
        if (mFields.isEmpty())
            mFields.append(QString());
        QString& open = mFields.last();
        const qsizetype reach = mSeparator.isEmpty() ? 0 : mSeparator.size() - 1;
        qsizetype from = qMax<qsizetype>(0, open.size() - reach);
        open.append(line);
        if (mSeparator.isEmpty())
            return;
        // Cut the open field at each separator; the piece after the last one stays open.
        QString rest = mFields.takeLast();
        qsizetype start = 0;
        for (qsizetype at = rest.indexOf(mSeparator, from); at >= 0; at = rest.indexOf(mSeparator, from)) {
            mFields.append(rest.mid(start, at - start));
            start = at + mSeparator.size();
            from = start;
            if (mFields.size() > limit)
                break;
        }
        mFields.append(start == 0 ? std::move(rest) : rest.mid(start));
    }

    // A short record goes on on the next line after four blanks.
    void carryOver() { mFields.last().append(QLatin1String("    ")); }

private:
    QString mSeparator;
    QStringList mFields;
};

} // namespace

ListRecords ReadListRecords(
    const QByteArray& bytes, const ListBuilderDefinition& definition, const QString& separator, AppProgress* progress)
{
    ListRecords result;
    const qsizetype columns = definition.ColumnCount();
    const KeyedList<ListBuilderItem>& items = *definition.Columns();
    const QString text = Win1252::decode(bytes);
    PendingRecord pending(separator);
    int32_t recordNumber = 0;
    qsizetype readSoFar = 0;
    QString line;
    qsizetype position = 0;
    while (position < text.size()) {
        qsizetype end = text.indexOf(u'\n', position);
        if (end < 0)
            end = text.size();
        line.clear();
        for (qsizetype i = position; i < end; ++i)
            if (text.at(i) != u'\r')
                line.append(text.at(i));
        readSoFar += end - position;
        position = end + 1;

        pending.append(line, columns);
        if (progress) {
            progress->step(readSoFar, bytes.size());
            if (progress->cancelled()) {
                result.stop = ListRecords::Stop::Cancelled;
                return result;
            }
        }
        if (pending.fieldCount() < columns) {
            pending.carryOver();
            continue;
        }
        if (pending.fieldCount() > columns) {
            result.stop = ListRecords::Stop::TooManyFields;
            return result;
        }
        ++recordNumber;
        // The whole record is checked before any of it goes into the table: a record that fails
        // in a later column leaves no row.
        QStringList values;
        values.reserve(columns);
        for (int column = 1; column <= columns; ++column) {
            const QString value = pending.fields().at(column - 1).trimmed();
            const ListBuilderItem& item = *items.Item(column);
            const bool fixedDiffers = !item.FixedValue.isEmpty() && value != item.FixedValue;
            if (fixedDiffers || !item.Validate(value)) {
                result.stop = fixedDiffers ? ListRecords::Stop::FixedValueDiffers : ListRecords::Stop::InvalidValue;
                result.faultRecord = recordNumber;
                result.faultColumn = column;
                result.faultValue = value;
                return result;
            }
            values.append(value);
        }
        for (int column = 0; column < columns; ++column)
            result.table.SetCell(result.count, column, values.at(column));
        ++result.count;
        pending.clear();
    }
    return result;
}

ListRecords ReadListFile(
    const QString& path, const ListBuilderDefinition& definition, const QString& separator, AppProgress* progress)
{
    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileErrors::openError(path, false, errno);
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw FileErrors::ioError(errno, 62);
    }
    return ReadListRecords(bytes, definition, separator, progress);
}
