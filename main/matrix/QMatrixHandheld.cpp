// What the handheld form writers need of a matrix.
#include "matrix/QMatrix.h"

#include "model/ITableElement.h"

std::shared_ptr<ITableElement> QMatrix::LastTableElement()
{
    const std::shared_ptr<TableElementList>& groups = TableElements();
    return groups->isEmpty() ? nullptr : groups->Item(groups->Count());
}
