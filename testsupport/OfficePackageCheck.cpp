/*
 * Checks that the parts of a zipped XML package agree with one another and returns the faults as
 * text, an empty list meaning none was found. The XML and .rels entries are parsed first into a
 * map by entry name; the content type and relationship checks then read from that map. A part that
 * does not parse is therefore reported once and its contents play no part in the later checks.
 * Names are compared without a leading slash, the form resolve() produces.
 */
#include "testsupport/OfficePackageCheck.h"

#include "files/ZipArchive.h"
#include "host/AppError.h"
#include "host/xml/XmlDocument.h"

#include <QHash>
#include <QSet>

namespace TestEnv {

namespace {

// "xl/worksheets/sheet1.xml" gives "xl/worksheets"; a name without a slash lies at the package
// root and gives an empty folder.
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// A target with a leading slash counts from the package root and ignores `folder`.
// "../media/a.png" seen from "xl/worksheets" becomes "xl/media/a.png"; a ".." at the root is
// dropped.
QString resolve(const QString& folder, const QString& target)
{
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/')))
        parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (piece != QLatin1String(".")) {
            parts.append(piece);
        }
    }
    return parts.join(QLatin1Char('/'));
}

// The part whose relationships a .rels part lists: "xl/_rels/workbook.xml.rels" → "xl/workbook.xml".
QString sourceOfRels(const QString& rels)
{
    QString folder = folderOf(rels);
    folder.chop(QStringLiteral("_rels").size());
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    QString name = rels.mid(rels.lastIndexOf(QLatin1Char('/')) + 1);
    name.chop(QStringLiteral(".rels").size());
    // For "_rels/.rels" both folder and name end up empty, which stands for the package itself.
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

} // namespace

QStringList officePackageFaults(const QString& path)
{
    QStringList faults;
    ZipArchive zip;
    try {
        zip.openRead(path);
    } catch (const AppError& error) {
        return { QStringLiteral("not a zip archive: ") + error.text() };
    }
    const QStringList entries = zip.entryNames();
    const QSet<QString> present(entries.begin(), entries.end());
    QHash<QString, XmlDocument> documents;
    for (const QString& entry : entries) {
        if (entry.endsWith(QLatin1Char('/')))
            continue;
        if (!entry.endsWith(QLatin1String(".xml")) && !entry.endsWith(QLatin1String(".rels")))
            continue;
        XmlDocument document;
        // Only documents with a root element enter the map, so the loops below use
        // documentElement() without testing it.
        if (!document.loadBytes(zip.read(entry), entry) || !document.documentElement())
            faults << entry + QLatin1String(" is not well-formed: ") + document.parseError().reason;
        else
            documents.insert(entry, document);
    }

    const QString typesPart = QStringLiteral("[Content_Types].xml");
    if (!present.contains(typesPart))
        faults << QStringLiteral("[Content_Types].xml is missing");
    QSet<QString> defaults;
    QSet<QString> overrides;
    if (documents.contains(typesPart)) {
        for (const XmlNode& node : documents.value(typesPart).documentElement().childElements()) {
            if (node.name() == QLatin1String("Default"))
                defaults.insert(node.attribute(QStringLiteral("Extension")).value_or(QString()).toLower());
            if (node.name() == QLatin1String("Override")) {
                const QString part = node.attribute(QStringLiteral("PartName")).value_or(QString());
                // Part names are written from the root, as "/xl/workbook.xml"; resolving them
                // takes off the slash that entry names lack.
                overrides.insert(resolve(QString(), part));
                if (!present.contains(resolve(QString(), part)))
                    faults << QStringLiteral("[Content_Types].xml lists ") + part + QLatin1String(", which is missing");
            }
        }
    }
    for (const QString& entry : entries) {
        if (entry == typesPart || entry.endsWith(QLatin1Char('/')))
            continue;
        // "_rels/.rels" yields "rels". When the content types part is missing or malformed, both
        // sets are empty and every other file is reported here.
        const QString extension = entry.mid(entry.lastIndexOf(QLatin1Char('.')) + 1).toLower();
        if (!overrides.contains(entry) && !defaults.contains(extension))
            faults << entry + QLatin1String(" has no content type");
    }

    if (!present.contains(QStringLiteral("_rels/.rels")))
        faults << QStringLiteral("_rels/.rels is missing");
    // The hash has no fixed order, so neither have the faults added from here on.
    for (auto it = documents.cbegin(); it != documents.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".rels")))
            continue;
        const QString source = sourceOfRels(it.key());
        if (!source.isEmpty() && !present.contains(source))
            faults << it.key() + QLatin1String(" belongs to ") + source + QLatin1String(", which is missing");
        for (const XmlNode& relation : it.value().documentElement().childElements()) {
            if (relation.attribute(QStringLiteral("TargetMode")).value_or(QString()) == QLatin1String("External"))
                continue;
            const QString target = relation.attribute(QStringLiteral("Target")).value_or(QString());
            // Targets are relative to the folder of the source part, not of the .rels entry:
            // "worksheets/sheet1.xml" in "xl/_rels/workbook.xml.rels" means
            // "xl/worksheets/sheet1.xml".
            const QString part = resolve(folderOf(source), target);
            if (!present.contains(part))
                faults << it.key() + QLatin1String(": the target ") + target + QLatin1String(" is missing");
        }
    }
    return faults;
}

} // namespace TestEnv
