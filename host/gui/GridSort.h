// The order in which a grid's data rows are sorted by the texts of some of its columns.
#pragma once

#include <vector>

class GridStore;

// The rows of the store in their sorted order (entry i is the row that goes to position i): the
// fixed rows stay first, the data rows follow ordered by the texts of the columns col1..col2
// (the first column first), numbers by their value before texts, texts without regard to case,
// empty texts last (first when descending); rows of equal texts keep their order.
std::vector<int> gridSortedRows(const GridStore& store, int col1, int col2, bool ascending);
