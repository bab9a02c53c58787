// Workbooks read for their cells: .xlsx files (zip archive, relationships, workbook, shared
// strings, sheets) and .xls files. A damaged file is an AppError; a file read gives sheets whose
// cells lie inside their stated size.
#include "FuzzSupport.h"
#include "files/WorkbookReader.h"
#include "host/AppError.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput(data, size, QStringLiteral("book.xlsx"));
    try {
        const WorkbookSheets sheets = readWorkbook(path);
        for (const auto& sheet : sheets) {
            fuzz::require(sheet->rowCount() <= kWorkbookMaxRow && sheet->columnCount() <= kWorkbookMaxColumn,
                "a sheet inside a worksheet's size");
            fuzz::require(sheet->cellCount() == 0 || (sheet->rowCount() > 0 && sheet->columnCount() > 0),
                "cells give the sheet its size");
            (void)sheet->text(sheet->rowCount(), sheet->columnCount());
        }
    } catch (const AppError&) {
    }
    return 0;
}
