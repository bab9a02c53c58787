/*
 * Keeps one list of glossary items that can be filled from a file, searched against a text and
 * written back. Loading and adding both append to the list, and nothing here removes from it or
 * sorts it, so list order is also match order and file order. A search hands out the same item
 * objects the list holds, and the content of each element is left to GlossaryItem.
 */
#include "answers/Glossary.h"

#include "appenv/ApplicationBranding.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/xml/XML_Extensions.h"

#include <QRegularExpression>

void Glossary::AddItem(const std::shared_ptr<GlossaryItem>& GlosItem)
{
    mItems.Add(GlosItem);
}

Glossary::ItemList Glossary::MatchingItems(const QString& SourceString) const
{
    return guarded(QStringLiteral("MatchingItems"), ItemList(), [&] {
        ItemList found;
        for (int i = 1; i <= mItems.Count(); ++i) {
            const std::shared_ptr<GlossaryItem>& item = mItems.Item(i);
            if (!item || item->Term.isEmpty())
                continue;
            // Made for each term with its options spelt out: letter case counts, and without
            // Unicode properties "\b" divides at ASCII letters, digits and the underscore.
            const QRegularExpression pattern(
                QLatin1String("\\b") + QRegularExpression::escape(item->Term) + QLatin1String("\\b"),
                QRegularExpression::NoPatternOption);
            // Throwing here ends the whole search: the guard then returns its empty fallback list,
            // and matches found for earlier terms are dropped.
            if (!pattern.isValid())
                throw AppError(5, pattern.errorString());
            if (pattern.match(SourceString).hasMatch())
                found.Add(item);
        }
        return found;
    });
}

bool Glossary::XmlLoad(Prompter& prompts, const QString& FileName)
{
    XmlNode root;
    if (!XML_LoadRootElement(prompts, FileName, root))
        return false;
    // The comparison is exact, letter case included. Both early returns come before an item is
    // added, so the list is still unchanged.
    if (root.name() != QLatin1String("Glossary")) {
        prompts.message({ QLatin1String("This file is not a valid ") + appBranding().ProductNameShort
                + QLatin1String(" property file."),
            QStringLiteral("File Error"), PromptIcon::Warning });
        return false;
    }
    return guarded(QStringLiteral("XmlLoad"), false, [&] {
        int count = 0;
        for (const XmlNode& child : root.childNodes()) {
            if (!child.isElement())
                throw AppError(13, QStringLiteral("The glossary holds something other than elements."));
            if (child.name() != QLatin1String("GlossaryItem"))
                continue;
            auto item = std::make_shared<GlossaryItem>();
            item->XmlLoad(child);
            // Counts only the GlossaryItem elements of this load, not the list position: with
            // three items already held, a file of two gives Index 1 and 2 at positions 4 and 5.
            item->Index = ++count;
            mItems.Add(item);
        }
        return true;
    });
}

bool Glossary::XmlSave(const QString& FileName, QString* failure) const
{
    return guarded(QStringLiteral("XmlSave"), false, [&] {
        XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
        XmlNode root = doc.createElement(QStringLiteral("Glossary"));
        for (int i = 1; i <= mItems.Count(); ++i) {
            const XmlNode element = mItems.Item(i)->XmlNode(doc);
            // GlossaryItem reports its failure as a null node. Turning that into an exception
            // before the save keeps a glossary lacking an item from replacing the file.
            if (element.isNull())
                throw AppError(
                    5, QLatin1String("Glossary item ") + QString::number(i) + QLatin1String(" cannot be written."));
            root.appendChild(element);
        }
        doc.appendChild(root);
        try {
            doc.save(FileName);
        } catch (const AppError& e) {
            // The reason must be copied here, because the guard around this code reduces the
            // rethrown error to a plain false.
            if (failure)
                *failure = e.text();
            throw;
        }
        return true;
    });
}
