// Helpers of the store tests: a database file of the test's own inside the test root, the rows a
// statement gives as texts, and the grid's texts row by row.
#pragma once

#include "datastores/DbConnection.h"
#include "datastores/DbValues.h"
#include "host/GridStore.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace StoreTest {

// The rows of the statement, each value as the grid would show it.
inline QList<QStringList> rowsOf(DbConnection& db, const QString& sql, const QVariantList& values = {})
{
    QList<QStringList> rows;
    DbReader reader = db.read(sql, values);
    while (reader.next()) {
        QStringList row;
        for (int f = 0; f < reader.fieldCount(); ++f)
            row.append(db_ValueText(reader.value(f)));
        rows.append(row);
    }
    return rows;
}

// The grid's texts, row by row, every column.
inline QList<QStringList> gridTexts(const GridStore& grid)
{
    QList<QStringList> rows;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.cols(); ++c)
            row.append(grid.text(r, c));
        rows.append(row);
    }
    return rows;
}

inline QStringList columnKeys(const GridStore& grid)
{
    QStringList keys;
    for (int c = 0; c < grid.cols(); ++c)
        keys.append(grid.column(c).key);
    return keys;
}

// A fresh database file, open, for each test.
class DatabaseFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = TestEnv::freshDir(QStringLiteral("store")) + QLatin1String("/responses.mdb");
        db.openFile(path, true);
    }

    QString path;
    DbConnection db;
};

} // namespace StoreTest
