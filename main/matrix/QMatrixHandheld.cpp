// What the handheld form writers need of a matrix.
#include "matrix/QMatrix.h"

#include "model/ITableElement.h"

// Gives form writers the column groups in column order, or only the last, from the list that
// TableElements() creates when first read.
std::shared_ptr<ITableElement> QMatrix::LastTableElement()
{
    const std::shared_ptr<TableElementList>& groups = TableElements();
    // Positions start at 1, so the count is also the last position.
    return groups->isEmpty() ? nullptr : groups->Item(groups->Count());
}

std::vector<std::shared_ptr<ITableElement>> QMatrix::OrderedTableElements()
{
    const std::shared_ptr<TableElementList>& groups = TableElements();
    std::vector<std::shared_ptr<ITableElement>> result;
    result.reserve(size_t(groups->Count()));
    for (int i = 1; i <= groups->Count(); ++i)
        result.push_back(groups->Item(i));
    return result;
}
