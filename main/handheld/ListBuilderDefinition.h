// The description of one kind of scanner list file: its columns in order, the separator its files
// are read with, and the check of a whole file against it.
#pragma once

#include "handheld/ListBuilderItem.h"
#include "host/KeyedList.h"

#include <QString>
#include <cstdint>
#include <memory>

class Prompter;

class ListBuilderDefinition {
public:
    ListBuilderDefinition();

    // The columns in column order, 1-based; the definition owns them.
    const std::shared_ptr<KeyedList<ListBuilderItem>>& Columns() const { return mColumns; }
    void addColumn(const ListBuilderItem& item);

    QString Seperator = QStringLiteral(",");
    // No definition has a heading row: every line of a list file is data.
    bool HeadersFirstRow = false;

    int16_t ColumnCount() const;
    // True when any column has a fixed value.
    bool HasFixedColumns() const;

    // True when the whole file is a valid list of this definition (an empty file is). Otherwise
    // the first fault is shown titled "Invalid File" and the result is false; a press of the
    // progress window's Cancel gives false without a message. A file that cannot be read is
    // reported as "ListBuilderDefinition.ValidateFile" and gives false. The fault is shown
    // through `prompter`.
    bool ValidateFile(const QString& FileName, Prompter& prompter) const;

private:
    std::shared_ptr<KeyedList<ListBuilderItem>> mColumns;
};
