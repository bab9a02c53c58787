// The style sheets the property pane offers, and how a questionnaire's stored style sheet is
// shown: as an entry of the list (a local style sheet of the styles folders) or as an address.
#pragma once

#include <QString>
#include <QStringList>

// The base names of the ".css" files (the extension in any letter case) of the folders, in the
// order of the names ignoring case, each name once (the first folder's spelling wins). A folder
// that does not exist gives nothing.
QStringList Pane_StyleNames(const QStringList& folders);

// The entry to select in a list of `names` after a refill: the text shown before, else
// "Default", matched ignoring case; -1 when the list has no such entry.
int Pane_StyleSelection(const QStringList& names, const QString& shownBefore);

struct PaneStyleSheetShown {
    int option = 0; // 0 "Local File", 1 "URL"
    int entry = -1; // the list's entry selected for a local style sheet; -1 none
    QString address; // the address box's text
};

// How the stored style sheet is shown. A local one is the list's entry of its name (ignoring
// case); an empty local one selects "Default" when the list has it. A local style sheet the list
// does not hold (a full path, a file that has gone) is shown as an address, so that it is seen
// and nothing else is taken for it; an address is shown as it is.
PaneStyleSheetShown Pane_StyleSheetShown(bool local, const QString& styleSheet, const QStringList& names);
