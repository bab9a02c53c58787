/*
 * Builds the list of style sheet names from the styles folders and finds entries in it. Both
 * selection functions search through find, which ignores letter case just as the merging of the
 * folders does.
 */
#include "PaneStyles.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

QStringList Pane_StyleNames(const QStringList& folders)
{
    QMap<QString, QString> byKey; // case-folded name -> name
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (folder.isEmpty() || !dir.exists())
            continue;
        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            // Filtering on the suffix and naming by completeBaseName keeps inner dots: "a.b.css"
            // is listed as "a.b", while a file called just ".css" has an empty name and is
            // skipped.
            if (file.suffix().compare(QLatin1String("css"), Qt::CaseInsensitive) != 0)
                continue;
            const QString name = file.completeBaseName();
            if (name.isEmpty())
                continue;
            const QString key = name.toCaseFolded();
            if (!byKey.contains(key))
                byKey.insert(key, name);
        }
    }
    return byKey.values();
}

namespace {
int find(const QStringList& names, const QString& text)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

int Pane_StyleSelection(const QStringList& names, const QString& shownBefore)
{
    return find(names, shownBefore.isEmpty() ? QStringLiteral("Default") : shownBefore);
}

PaneStyleSheetShown Pane_StyleSheetShown(bool local, const QString& styleSheet, const QStringList& names)
{
    PaneStyleSheetShown shown;
    if (local) {
        shown.entry = find(names, styleSheet.isEmpty() ? QStringLiteral("Default") : styleSheet);
        // An empty local style sheet stays a list choice even when "Default" is not listed; a
        // named one without an entry goes on to the address form.
        if (shown.entry >= 0 || styleSheet.isEmpty())
            return shown;
    }
    shown.option = 1;
    shown.entry = -1;
    shown.address = styleSheet;
    return shown;
}
