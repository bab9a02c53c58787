// A handheld's results file: read, every record's fields read by name, type and value, every
// record deleted and the file written back, as the Pocket PC import does.
#include "FuzzSupport.h"
#include "datastores/HandheldDb.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("results.pdb"));
    HandheldDb db;
    const int handle = db.Open(path.chopped(4));
    if (handle == 0)
        return 0;
    db.MoveFirst(handle);
    while (!db.AtEnd(handle)) {
        const int n = db.FieldCount(handle);
        for (int i = 0; i < n; ++i) {
            db.ReadField(handle, i + HandheldDb::kName);
            db.ReadField(handle, i + HandheldDb::kType);
            db.ReadField(handle, i);
        }
        db.DeleteRecord(handle);
        db.MoveFirst(handle);
    }
    db.Close(handle);
    return 0;
}
