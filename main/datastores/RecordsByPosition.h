// Records given by position, for bulk imports that add many records of the same fields (the
// record import's quick way for tab-separated files). A store that takes records this way names
// the columns its AddRecord fills, per table, and what it binds for a record-table item in each
// of them; it then takes records whose values are already converted, in that order, a group at a
// time.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstddef>
#include <vector>

class Questionnaire;

class IRecordsByPosition {
public:
    struct InsertColumn {
        QString folded; // the record-table name the column is filled from, case-folded
        int type = 0;
        QString name;
    };

    virtual ~IRecordsByPosition() = default;

    // The columns AddRecord fills for records of the questionnaire, per table in the store's
    // order; empty when such records must go through AddRecord (one at a time, checked each).
    virtual std::vector<std::vector<InsertColumn>> InsertColumns(Questionnaire* questionnaire) = 0;
    // What AddRecord binds for a record-table item in the column (throws as AddRecord would).
    virtual QVariant ColumnValue(const InsertColumn& column, const QString& item) const = 0;
    // Whether the store writes a record's values under the names of their columns and in the
    // columns' order, as AddRecord writes a record table's items under their names in the table's
    // order (a store of one row per answer). Such records come by position only where the import
    // would have filled the record table with the same names in the same order.
    virtual bool WritesColumnNames() const { return false; }
    // How many records the store writes best together (1: one at a time).
    virtual size_t RecordsPerGroup() const { return 1; }
    // Adds the first `count` records in order, each as AddRecord without a key would (all its rows
    // or none of them): records[i][t] holds table t's values, every table's list but the first
    // starting with a place for the key, which the store fills. Returns how many were added
    // before the first one the store refused (that refusal reported as AddRecord reports it).
    virtual size_t AddRecords(
        std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire)
        = 0;
    // As AddRecords, but the store may go on writing this call's records after it returns (a
    // store that writes a group while the caller makes the next one ready; the values are taken
    // before it returns). Returns how many records were added before the first one refused,
    // counting first those an earlier call left being written, then this call's; records still
    // being written are not counted: RecordsInFlight tells how many they are. A refusal ends
    // the records being written with it: none after the refused one is added.
    virtual size_t AddRecordsAhead(
        std::vector<std::vector<QVariantList>>& records, size_t count, Questionnaire* questionnaire)
    {
        return AddRecords(records, count, questionnaire);
    }
    virtual size_t RecordsInFlight() const { return 0; }
    // Waits for the records still being written: how many of them were added before the first
    // one refused (that refusal reported as AddRecord reports it).
    virtual size_t SettleRecords() { return 0; }
};
