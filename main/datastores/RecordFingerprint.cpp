/*
 * Turns each record into one string, so that comparing records becomes comparing strings.
 * CalculateRecordFingerprint appends a part per row through FingerprintMap::addPart, and running
 * it for several tables with the same map joins their parts under one key. DuplicateKeys then
 * walks the finished map once. The statements must run in the same order for all records, as the
 * parts are simply joined.
 */
#include "datastores/RecordFingerprint.h"

#include "datastores/DbConnection.h"
#include "datastores/DbValues.h"
#include "host/Debug.h"

#include <QSet>

namespace {

// The length marks where a text ends: "ab" and "c" give T2:abT1:c, while "a" and "bc" give
// T1:aT2:bc.
QString tagged(QChar tag, const QString& text)
{
    return tag + QString::number(text.size()) + QLatin1Char(':') + text;
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return db_IsWholeNumber(value);
    }
}

} // namespace

void FingerprintMap::addPart(const QString& key, const QString& part)
{
    const auto found = mIndex.constFind(key);
    if (found != mIndex.constEnd()) {
        mEntries[size_t(*found)].second += part;
        return;
    }
    // The index stores the entry's position, which is the size before the entry is appended, so
    // this line must come first. Entries must not be removed or reordered, or the stored positions
    // would point at other keys.
    mIndex.insert(key, int(mEntries.size()));
    mEntries.emplace_back(key, part);
}

QString FingerprintMap::fingerprint(const QString& key) const
{
    const int position = mIndex.value(key, -1);
    return position < 0 ? QString() : mEntries[size_t(position)].second;
}

QString db_FingerprintChar(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("~");
    if (value.typeId() == QMetaType::QByteArray)
        return tagged(u'B', QString::fromLatin1(value.toByteArray().toHex()));
    // Tested before isNumber, which accepts Bool too; true becomes N2:-1 and false N1:0.
    if (value.typeId() == QMetaType::Bool)
        return tagged(u'N', value.toBool() ? QStringLiteral("-1") : QStringLiteral("0"));
    if (isNumber(value))
        return tagged(u'N', db_ValueText(value));
    return tagged(u'T', db_ValueText(value));
}

void CalculateRecordFingerprint(DbConnection& connection, const QString& sql, FingerprintMap& map)
{
    guarded(QStringLiteral("CalculateRecordFingerprint"), [&] {
        DbReader rows = connection.read(sql);
        enum class Role { Key, Left, Value };
        // Roles are settled once per statement, so names are not compared again for each row.
        std::vector<Role> roles;
        for (int f = 0; f < rows.fieldCount(); ++f) {
            const QString name = rows.fieldName(f).toUpper();
            roles.push_back(name == QLatin1String("RECORDID") ? Role::Key
                    : name == QLatin1String("TIME_SUBMITTED") || name == QLatin1String("EMAIL_DATE_RECEIVED")
                    ? Role::Left
                    : Role::Value);
        }
        // The statement has to select RecordId: without it the key stays empty and all rows would
        // join under one entry.
        QString key;
        QString part;
        while (rows.next()) {
            part.clear();
            for (int f = 0; f < rows.fieldCount(); ++f) {
                if (roles[size_t(f)] == Role::Key)
                    key = db_ValueText(rows.value(f));
                else if (roles[size_t(f)] == Role::Value)
                    part += db_FingerprintChar(rows.value(f));
            }
            map.addPart(key, part);
        }
    });
}

std::optional<CoreCollection> DuplicateKeys(const FingerprintMap& map)
{
    return guarded(QStringLiteral("DuplicateKeys"), std::optional<CoreCollection>(), [&] {
        CoreCollection duplicates;
        QSet<QString> seen;
        seen.reserve(map.count());
        // Goes by position, so the earliest record of a group is the one kept: if records 1, 3 and
        // 4 are equal, 3 and 4 are listed.
        for (int i = 0; i < map.count(); ++i) {
            const QString& fingerprint = map.fingerprint(i);
            if (seen.contains(fingerprint))
                duplicates.Add(QVariant(map.key(i)));
            else
                seen.insert(fingerprint);
        }
        return std::optional<CoreCollection>(std::move(duplicates));
    });
}
