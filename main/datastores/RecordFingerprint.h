// Duplicate records: each record's fingerprint is made from its values, and a record whose
// fingerprint an earlier record has already is a duplicate.
//
// A fingerprint holds every value exactly: each value as a type tag, its length and its text
// ("~" for null, "T<length>:<text>" for a text, "N<length>:<number>" for a number written as
// db_NumberText writes it, "B<length>:<hex>" for bytes), one after the other. So two records
// have the same fingerprint only when they hold the same values in the same columns, whatever
// the values are (3 and 97, 1.2 and 1, a null and the text "|", "ab" + "c" and "a" + "bc" all
// differ), and no value stops the pass. Left out: the key column RecordId, and the columns
// TIME_SUBMITTED and EMAIL_DATE_RECEIVED (names compared without regard to case), which differ
// between two sendings of the same answers.
#pragma once

#include "host/CoreCollection.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class DbConnection;

// Record keys with their fingerprints, in the order the keys were first added; keys compared
// exactly.
class FingerprintMap {
public:
    // Appends the part to the key's fingerprint, adding the key when it is new: a record spread
    // over several rows or tables gets its parts in the order they were read.
    void addPart(const QString& key, const QString& part);
    int count() const { return int(mEntries.size()); }
    const QString& key(int position) const { return mEntries[size_t(position)].first; }
    const QString& fingerprint(int position) const { return mEntries[size_t(position)].second; }
    // The key's fingerprint; empty when the key is absent.
    QString fingerprint(const QString& key) const;

private:
    std::vector<std::pair<QString, QString>> mEntries;
    QHash<QString, int> mIndex;
};

// One value's share of a fingerprint (see above).
QString db_FingerprintChar(const QVariant& value);
// Runs the statement and adds one fingerprint part per row to the map, keyed by the row's
// RecordId. A failure is reported as "CalculateRecordFingerprint"; the map keeps what was added.
void CalculateRecordFingerprint(DbConnection& connection, const QString& sql, FingerprintMap& map);
// The keys whose fingerprint an earlier key of the map has, in the map's order (the first of
// each group of equal records is not listed), as texts. No value after a failure (reported as
// "DuplicateKeys").
std::optional<CoreCollection> DuplicateKeys(const FingerprintMap& map);
