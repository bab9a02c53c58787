/*
 * Sorts row numbers instead of rows: the store is only read, and the caller gets a permutation to
 * apply.
 */
#include "host/gui/GridSort.h"

#include "host/GridStore.h"

#include <algorithm>
#include <numeric>

std::vector<int> gridSortedRows(const GridStore& store, int col1, int col2, bool ascending)
{
    std::vector<int> order(static_cast<size_t>(store.rows()));
    std::iota(order.begin(), order.end(), 0);
    auto less = [&](int a, int b) {
        for (int c = col1; c <= col2; ++c) {
            const QString ta = store.text(a, c);
            const QString tb = store.text(b, c);
            // Ascending, the row with text goes first; descending, the empty one does.
            if (ta.isEmpty() != tb.isEmpty())
                return !ta.isEmpty() == ascending;
            bool na = false;
            bool nb = false;
            const double va = ta.toDouble(&na);
            const double vb = tb.toDouble(&nb);
            int cmp = 0;
            // As numbers 9 comes before 10, where text order would reverse them.
            if (na && nb)
                cmp = va < vb ? -1 : va > vb ? 1 : 0;
            else if (na != nb)
                cmp = na ? -1 : 1;
            else
                cmp = ta.compare(tb, Qt::CaseInsensitive);
            // Descending flips the test, so equal rows still compare as not less and stable_sort
            // keeps their order.
            if (cmp != 0)
                return ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    };
    // The bound keeps the start within the vector when there are fewer rows than fixed rows.
    std::stable_sort(order.begin() + std::min(store.fixedRows(), store.rows()), order.end(), less);
    return order;
}
