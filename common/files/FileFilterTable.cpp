/*
 * Builds filter texts for file dialogs from a fixed table and takes such texts apart again. An
 * extension is looked up in lower case, its short entry is completed with the word for files and a
 * default pattern, and the rows are joined and closed by the row for all files. The other
 * direction splits a finished text at each "|" into pairs of description and patterns, either for
 * Qt or to find the extension of one row. Rows without a fixed entry are put together from the
 * branding at each call.
 */
#include "files/FileFilterTable.h"

#include "host/AppEnvironment.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "textlib/String_Pieces.h"

namespace {

// "~" stands for " Files"; an entry without "|" gets the single pattern "*." + key.
struct FilterRow {
    // Must be in lower case: ExpandFilter lower-cases the extension and the comparison is exact,
    // so a key with a capital would never be found.
    const char* key;
    const char* entry; // nullptr for the rows built from the branding texts
};

// In the order the keys are tested.
constexpr FilterRow kRows[] = {
    { "3ma", "Multi-Message Mail Archives" },
    { "asc", "Text~|*.txt;*.asc" },
    { "asf", "Windows Media Files|*.asf" },
    { "avi", "Windows Video Files|*.avi" },
    { "bmp", "Bitmaps|*.bmp;*.dib" },
    { "cgi", "CGI Scripts" },
    { "chf", "Chart Format~" },
    { "csv", "Comma-Separated Values" },
    { "db", "Paradox~" },
    { "dbf", "dBASE~" },
    { "del", "Deleted Slides" },
    { "dic", "Custom Dictionary|*.dic" },
    { "doc", "Word Documents|*.doc" },
    { "docx", "Word Documents|*.docx" },
    { "eml", "E-mail Text~|*.txt;*.asc" },
    { "exe", "Programs" },
    { "fpd", "FrontPage Databases|*.tsv;*.txt" },
    { "gif", "GIF Pictures" },
    { "gls", "Glossary|*.gls" },
    { "htm", "HTML Web~|*.htm;*.html" },
    { "inv", nullptr },
    { "jpg", "JPEG Images|*.jpg;*.jpeg" },
    { "ico", "Icons" },
    { "ini", "Configuration Settings" },
    { "int", "Interview~|*.int;*.qdb;*.iv?" },
    { "iv?", "Interview Backups" },
    { "mdb", "Databases" },
    { "vlm", nullptr },
    { "pic", "All Pictures|*.bmp;*.tif;*.wmf;*.png;*.jpg;*.jpeg;*.gif" },
    { "pl", "Perl Scripts" },
    { "pml", "Portable Markup Language|*.pml" },
    { "png", "Portable Network Graphics|*.png" },
    { "ppt", "PowerPoint Presentation~" },
    { "pptx", "PowerPoint Presentation~" },
    { "pre", "Presentation~" },
    { "qml", "QML~" },
    { "que", nullptr },
    { "ram", "Real Audio Files|*.ram;*.ra" },
    { "rtf", "Rich Text~" },
    { "sav", "SPSS" },
    { "sld", "Slides" },
    { "slx", "Temporary Slides" },
    { "sur", "Partner Web Survey~|*.sur" },
    { "the", "Thesaurus|*.the" },
    { "tif", "TIFF Pictures" },
    { "tsv", "Tab-Separated Values|*.tsv;*.txt" },
    { "txt", "Text~|*.txt;*.asc" },
    { "wmf", "Windows Metafiles" },
    { "wrd", nullptr },
    { "vid", "Video Files|*.avi;*.asf;*.ram;*.ra" },
    { "xls", "Microsoft Excel" },
    { "xlsx", "Microsoft Excel Workbooks" },
    { "xml", "Questionnaire~|*.xml" },
    { "oml", "Ostrun Markup|*.oml" },
};

// The rows that name the branding's company or document extension, read at each use.
QString brandedEntry(const QString& key)
{
    const QString company = appEnv().companyNameShort();
    if (key == QLatin1String("inv"))
        return company + QLatin1String(" Invitation|*.inv");
    // A questionnaire is a file of the branding's extension or an ".xml" file (the designer and
    // the questionnaire reader take both): every dialog that asks for one lists both.
    const QString questionnaires = QLatin1String("*.") + appEnv().fileExtension()
        + (appEnv().fileExtension().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0 ? QString()
                                                                                            : QStringLiteral(";*.xml"));
    // With the document extension "abc" the patterns are "*.abc;*.xml;*.mdb;*.pre;*.inv"; with
    // "xml" the "*.xml" stands there once.
    if (key == QLatin1String("vlm"))
        return company + QLatin1String("~|") + questionnaires + QLatin1String(";*.mdb;*.pre;*.inv");
    if (key == QLatin1String("que"))
        return QLatin1String("Questionnaire~|") + questionnaires;
    // Reached by whatever key was not tested above, so a new row with a nullptr entry needs its
    // own test or it comes out as this one.
    return company + QLatin1String(" Word Processing File|*.wrd"); // wrd
}

// An empty result means that the key is unknown, and ExpandFilter relies on that; a row must
// therefore not have an empty entry.
QString tableEntry(const QString& key)
{
    for (const FilterRow& row : kRows) {
        if (key == QLatin1String(row.key))
            return row.entry ? QString::fromLatin1(row.entry) : brandedEntry(key);
    }
    return QString();
}

} // namespace

// Traced for "gif": the entry "GIF Pictures" has no "|", so it becomes "GIF Pictures|*.gif" and
// the result is "GIF Pictures (*.gif)|*.gif".
QString ExpandFilter(const QString& extension)
{
    const QString name = QStringLiteral("ExpandFilter");
    Debug_AssertNotEmpty(extension, name);
    const QString key = extension.toLower();
    QString entry = tableEntry(key);
    if (entry.isEmpty()) {
        Debug_IllegalCase(extension, name);
        // Written in the table's own shorthand, so that an unknown extension takes the same steps
        // below as a known one.
        entry = extension.toUpper() + u'~';
    }
    entry.replace(u'~', QLatin1String(" Files"));
    if (!entry.contains(u'|'))
        entry += QLatin1String("|*.") + key;
    const QString patterns = String_RightFrom(entry, QStringLiteral("|"));
    // Only the copy shown in the parentheses gets a blank after each semicolon; the patterns
    // behind the "|" stay as they are.
    QString shown = patterns;
    shown.replace(u';', QLatin1String("; "));
    const qsizetype bar = entry.indexOf(u'|');
    return entry.left(bar) + QLatin1String(" (") + shown + QLatin1String(")|") + patterns;
}

QString ExpandedFilters(const QString& extensions)
{
    // Made ahead of the guarded part because it serves twice: as the end of the normal result and
    // as the whole result after a failure, when the rows built so far are dropped.
    const QString allFiles = QStringLiteral("All Files (*.*)|*.*|");
    return guarded(QStringLiteral("ExpandedFilters"), allFiles, [&] {
        CoreCollection list;
        list.Split(extensions, QStringLiteral("|"));
        QString filters;
        for (const QVariant& item : list)
            filters += ExpandFilter(item.toString()) + u'|';
        return filters + allFiles;
    });
}

QStringList FilterText_ToQt(const QString& filterText)
{
    QStringList parts = filterText.split(u'|');
    // A text closed by "|" splits into an empty last part. Without this step a lone "Text|" would
    // count as a pair and give a row for all files; an empty text is left with no parts at all.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList filters;
    // Steps by pairs, so a last description without patterns is passed over.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // The description shows the patterns in parentheses; Qt wants them there blank-separated.
        if (description.endsWith(u')')) {
            // The last " (" is taken, so parentheses earlier in the description survive: "Text
            // (old) (*.txt)" is cut to "Text (old)".
            const qsizetype open = description.lastIndexOf(QLatin1String(" ("));
            if (open > 0)
                description.truncate(open);
        }
        QStringList patterns;
        for (QString p : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
            if (!p.isEmpty())
                patterns.append(p);
        }
        // A row without usable patterns accepts all files, as empty parentheses would name none.
        if (patterns.isEmpty())
            patterns.append(QStringLiteral("*"));
        filters.append(description + QLatin1String(" (") + patterns.join(u' ') + u')');
    }
    return filters;
}

QString FilterText_RowExtension(const QString& filterText, int row)
{
    const QStringList parts = filterText.split(u'|');
    // The patterns of row 1 are part 1, those of row 2 part 3. Widening the row before multiplying
    // keeps a large number from overflowing int.
    const qsizetype at = qsizetype(row) * 2 - 1;
    if (row < 1 || at >= parts.size())
        return QString();
    const QString first = parts.at(at).section(u';', 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    const QString extension = first.mid(2);
    // One such character refuses the whole extension: "*.*" leaves "*" and "*.tar.gz" leaves
    // "tar.gz", and both give an empty text.
    for (const QChar c : extension) {
        if (c == u'*' || c == u'?' || c == u'.' || c.isSpace())
            return QString();
    }
    return extension;
}
