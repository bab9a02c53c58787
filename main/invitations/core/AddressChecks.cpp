/*
 * Judges a single cell by a pattern, and finds repeated or matching values through hash tables
 * keyed by the case-folded text, built anew in each call.
 */
#include "invitations/core/AddressChecks.h"

#include <QHash>
#include <QRegularExpression>

namespace AddressChecks {

bool isWellFormed(const QString& cell)
{
    // \w without Unicode properties reads ASCII letters, digits and "_" only.
    static const QRegularExpression pattern(
        QStringLiteral(R"([\w\-\.]+[\%\+]?[\w\-\.]*\@[0-9a-zA-Z\-]+\.[0-9a-zA-Z\-\.]+[0-9a-zA-Z])"));
    if (cell.isEmpty())
        return false;
    const QRegularExpressionMatch first = pattern.match(cell);
    return first.hasMatch() && first.capturedStart() == 0 && first.capturedLength() == cell.size();
}

std::vector<int> repeats(const QStringList& values)
{
    std::vector<int> out;
    QHash<QString, bool> seen;
    seen.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QString key = values.at(i).toCaseFolded();
        // "A", "b", "a", "a" gives 2 and 3.
        if (seen.contains(key))
            out.push_back(i);
        else
            seen.insert(key, true);
    }
    return out;
}

std::vector<int> firstPositions(const QStringList& values, const QStringList& addresses)
{
    QHash<QString, int> first;
    first.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QString key = values.at(i).toCaseFolded();
        // insert() would replace a stored position, so this test keeps the lowest: with values
        // "x", "y", "X", address "X" gets 0.
        if (!first.contains(key))
            first.insert(key, i);
    }
    std::vector<int> out;
    out.reserve(size_t(addresses.size()));
    for (const QString& address : addresses)
        out.push_back(first.value(address.toCaseFolded(), -1));
    return out;
}

} // namespace AddressChecks
