// Scanner list files read by the one list reader under each of the four list definitions, with
// the separators the lists are read and saved with: whatever the bytes, every record read has one
// field per column, each free of blanks at its ends, and a record passing a rule holds its value.
#include "FuzzSupport.h"
#include "handheld/ACScannerProperties.h"
#include "handheld/ListBuilderDefinition.h"
#include "handheld/ListRecords.h"
#include "host/ScriptedPrompter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const std::unique_ptr<ListBuilderDefinition> definitions[] = { ACScannerProperties::UPCListDef(),
        ACScannerProperties::CBKListDef(), ACScannerProperties::StoreListDef(), ACScannerProperties::PanelListDef() };
    for (const auto& definition : definitions) {
        for (const QString& separator : { QStringLiteral(","), QStringLiteral("\t"), QStringLiteral(", ") }) {
            const ListRecords read = ReadListRecords(bytes, *definition, separator);
            fuzz::require(read.count == (read.count == 0 ? 0 : read.table.Rows()), "one row per record");
            for (int32_t row = 0; row < read.count; ++row) {
                for (int column = 1; column <= definition->ColumnCount(); ++column) {
                    const QString value = read.table.Cell(row, column - 1);
                    fuzz::require(value == value.trimmed(), "fields are trimmed");
                    fuzz::require(definition->Columns()->Item(column)->Validate(value), "records pass their rules");
                }
            }
        }
    }
    // The file check reads the same records from a file.
    const QString path = fuzz::writeInput(data, size, QStringLiteral("list.txt"));
    ScriptedPrompter quiet; // no user: a fault's box is answered at once
    ACScannerProperties::PanelListDef()->ValidateFile(path, quiet);
    return 0;
}
