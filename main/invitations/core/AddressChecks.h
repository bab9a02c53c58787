// The rules of the mailing list's checks, without a window: whether a cell holds one well-formed
// e-mail address, which rows repeat an earlier row's value, and which row each bounced address
// belongs to. Values are compared without regard to case; each check is one pass over the list.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace AddressChecks {

// True when the whole cell is one address of the form name[%|+name]@host.domain: word
// characters (ASCII letters, digits and "_"), hyphens and points before the "@", a host of
// letters, digits and hyphens, a point, and a domain ending in a letter or digit. Blanks around
// the address, a second address and an empty cell make it badly formed.
bool isWellFormed(const QString& cell);

// The positions of the values that repeat an earlier value (the first of each group of equal
// values is left out, every later one is listed once), in ascending order. Empty values are
// equal to each other.
std::vector<int> repeats(const QStringList& values);

// For each address, the position of the first value equal to it, or -1 when none is.
std::vector<int> firstPositions(const QStringList& values, const QStringList& addresses);

} // namespace AddressChecks
