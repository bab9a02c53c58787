// Response database files (datastores): every table of the file loaded into the grid, its
// records fingerprinted for duplicates, and each of its columns read as texts and as numbers.
#include "FuzzSupport.h"
#include "datastores/DatabaseX.h"
#include "datastores/DbConnection.h"
#include "datastores/RecordFingerprint.h"
#include "host/AppError.h"
#include "host/GridStore.h"
#include "host/ScriptedPrompter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("input.mdb"));
    ScriptedPrompter quiet; // no user: the load's error boxes are only recorded
    try {
        DbConnection db;
        db.openFile(path);
        FingerprintMap map;
        for (const QString& table : db.tables()) {
            GridStore grid;
            AddTableToGrid(quiet, grid, db, table);
            QString quoted;
            try {
                quoted = db.quote(table);
            } catch (const AppError&) {
                continue; // a name the stores never read
            }
            CalculateRecordFingerprint(db, QLatin1String("SELECT * FROM ") + quoted, map);
            for (const DbColumn& column : db.columns(table)) {
                try {
                    const QString name = db.quote(column.name);
                    GetFieldData(db, column.name, QLatin1String("SELECT ") + name + QLatin1String(" FROM ") + quoted);
                    GetFieldDataAsDoubleArray(db, name, table);
                } catch (const AppError&) {
                }
            }
        }
        DuplicateKeys(map);
    } catch (const AppError&) {
    }
    return 0;
}
