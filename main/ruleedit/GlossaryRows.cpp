/*
 * Turns glossary entries into plain rows for an editor and back, using a temporary Glossary for
 * each file access. The picture paths of an entry travel as one cell: load joins them and save
 * splits them again, so both must use the same separator.
 */
#include "ruleedit/GlossaryRows.h"

#include "answers/Glossary.h"
#include "host/Debug.h"

namespace GlossaryRows {

QStringList splitImages(const QString& cell)
{
    QStringList paths;
    // Blanks count only for the test: "a.png; ;b.png;" gives "a.png" and "b.png", but a kept path
    // is not trimmed.
    for (const QString& part : cell.split(u';')) {
        if (!part.trimmed().isEmpty())
            paths.append(part);
    }
    return paths;
}

QString joinImages(const QStringList& paths)
{
    return paths.join(u';');
}

std::optional<QList<GlossaryRow>> load(Prompter& prompts, const QString& path)
{
    if (path.isEmpty())
        return QList<GlossaryRow>();
    Glossary glossary;
    if (!glossary.XmlLoad(prompts, path))
        return std::nullopt;
    QList<GlossaryRow> rows;
    for (int i = 1; i <= glossary.Items().Count(); ++i) {
        const std::shared_ptr<GlossaryItem>& item = glossary.Items().Item(i);
        rows.append({ item->Term, item->Definition, joinImages(item->Images) });
    }
    return rows;
}

SaveResult save(const QList<GlossaryRow>& rows, const QString& path)
{
    Glossary glossary;
    for (const GlossaryRow& row : rows) {
        auto item = std::make_shared<GlossaryItem>();
        item->Term = row.term;
        item->Definition = row.definition;
        item->Images = splitImages(row.images);
        glossary.AddItem(item);
    }
    QString failure;
    if (glossary.XmlSave(path, &failure))
        return {};
    // SaveResult takes an empty text as success, so a failure without a reason needs this one.
    return { failure.isEmpty() ? QStringLiteral("The file could not be written.") : failure };
}

} // namespace GlossaryRows
