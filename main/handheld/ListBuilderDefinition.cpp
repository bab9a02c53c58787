/*
 * Holds the columns of a list format and checks a file against them. ValidateFile() hands the
 * definition itself to ReadListFile(), which applies each column's fixed value and rule, then
 * turns the reader's stop reason into a verdict and at most one message. The columns must be added
 * before a file is checked, because their count decides where a record ends.
 */
#include "handheld/ListBuilderDefinition.h"

#include "handheld/ListRecords.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/Prompter.h"

namespace {

const QLatin1String kCrLf("\r\n");

} // namespace

ListBuilderDefinition::ListBuilderDefinition()
    : mColumns(std::make_shared<KeyedList<ListBuilderItem>>())
{
}

void ListBuilderDefinition::addColumn(const ListBuilderItem& item)
{
    // The definition keeps its own copy, so later changes to the caller's item do not reach it.
    mColumns->Add(std::make_shared<ListBuilderItem>(item));
}

int16_t ListBuilderDefinition::ColumnCount() const
{
    return int16_t(mColumns->Count());
}

bool ListBuilderDefinition::HasFixedColumns() const
{
    for (const auto& entry : *mColumns)
        if (!entry.item->FixedValue.isEmpty())
            return true;
    return false;
}

bool ListBuilderDefinition::ValidateFile(const QString& FileName, Prompter& prompter) const
{
    return guarded(QStringLiteral("ListBuilderDefinition.ValidateFile"), false, [&] {
        ListRecords records;
        {
            // The inner block destroys the progress object before the verdict, so it is gone when
            // a message comes up.
            AppProgress progress(QStringLiteral("Validating File"), QStringLiteral("Loading File."), true);
            records = ReadListFile(FileName, *this, Seperator, &progress);
        }
        QString message;
        switch (records.stop) {
        case ListRecords::Stop::None:
            return true;
        case ListRecords::Stop::Cancelled:
            return false;
        case ListRecords::Stop::TooManyFields:
            message = QStringLiteral("File does not match required format.");
            break;
        case ListRecords::Stop::FixedValueDiffers:
            message = QStringLiteral("Validation fields do not match.");
            break;
        case ListRecords::Stop::InvalidValue:
            message = QLatin1String("Invalid data on line ") + QString::number(records.faultRecord)
                + QLatin1String(" Column ") + QString::number(records.faultColumn) + QLatin1String(" \"")
                + records.faultValue + u'"';
            break;
        }
        prompter.message({ message + kCrLf + FileName, QStringLiteral("Invalid File"), PromptIcon::Warning });
        return false;
    });
}
