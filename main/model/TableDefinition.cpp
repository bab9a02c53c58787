/*
 * Grows a table definition by one checked column at a time; the name checks run before the append,
 * so a refused column leaves the list as it was.
 */
#include "model/TableDefinition.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"

void AddColumn(TableDefinition& table, const QString& Name, int Type, int DefinedSize)
{
    guarded(QStringLiteral("AddColumn"), [&] {
        if (Name.isEmpty())
            throw AppError(Rt::ErrInvalidCall, QStringLiteral("A column needs a name."));
        for (const ColumnDefinition& column : std::as_const(table.Columns))
            if (Rt::textEquals(column.Name, Name))
                throw AppError(Rt::ErrKeyExists, QStringLiteral("The table already has a column ") + Name + u'.');
        ColumnDefinition column;
        column.Name = Name;
        column.Type = Type;
        // VarWChar with 80 stores 80; with 50, or for a type such as Integer, DefinedSize stays
        // unset.
        if (Type == AdoType::VarWChar && DefinedSize != 50)
            column.DefinedSize = DefinedSize;
        column.Nullable = true;
        table.Columns.append(column);
    });
}
