/*
 * Works on paths as plain text, without checking that a file exists. The last separator marks
 * where the name starts, and the last point after it where the extension starts. FileName_Ext and
 * FileName_NoExt make these cuts; the display forms, the tests by extension and FileName_NewExt
 * build on them. The file-list parser and the size formatter stand apart from that chain.
 */
#include "files/FileName.h"

#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/Case_Conversions.h"

#include <QLocale>

namespace {

// Position of the last folder separator, either kind; -1 when there is none.
qsizetype lastSeparator(const QString& path)
{
    return qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// The entries must be in upper case: FileName_Ext returns upper case and the comparison is exact,
// so a "txt" in the list would not match.
bool extensionIn(const QString& path, std::initializer_list<const char*> extensions)
{
    const QString ext = FileName_Ext(path);
    if (ext.isEmpty())
        return false;
    for (const char* e : extensions)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

// Digits grouped by thousands with the locale's separator; 0 shows no digit at all, as the
// pattern "#,###" does.
QString groupedDigits(qint64 value)
{
    if (value == 0)
        return QString();
    QString sep = QLocale().groupSeparator();
    if (sep.isEmpty())
        sep = QStringLiteral(",");
    // The sign is taken off first so that the grouping below counts digits only.
    const QString digits = QString::number(value < 0 ? -value : value);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: 1234567 gets
        // one at i = 1 (six left) and at i = 4 (three left). The test i > 0 keeps 123 from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += sep;
        out += digits.at(i);
    }
    return value < 0 ? u'-' + out : out;
}

} // namespace

QString FileName_Ext(const QString& path)
{
    // Without a separator the position is -1, so mid(0) takes the whole path. Cutting the folders
    // off first keeps a point in "/data.old/readme" from counting as an extension.
    const QString name = path.mid(lastSeparator(path) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

QString FileName_NoExt(const QString& path)
{
    return guarded(QStringLiteral("FileName_NoExt"), path, [&] {
        const qsizetype dot = path.lastIndexOf(u'.');
        return dot >= 0 && dot > lastSeparator(path) ? path.left(dot) : path;
    });
}

QString FileName_NewExt(const QString& path, const QString& extension)
{
    return guarded(
        QStringLiteral("FileName_NewExt"), QString(), [&] { return FileName_NoExt(path) + u'.' + extension; });
}

QString FileName_Capitalize(const QString& path)
{
    const QString ext = FileName_Ext(path);
    QString shown = Case_CapitalizeWords(FileName_NoExt(path));
    if (!ext.isEmpty())
        shown += u'.' + ext.toLower();
    return shown;
}

QString FileName_DisplayWithPath(const QString& path)
{
    return FileName_Capitalize(path.mid(lastSeparator(path) + 1)) + QString(100, u' ') + QLatin1String(" > ")
        + FileName_Capitalize(path);
}

bool FileName_IsTxtExt(const QString& path)
{
    return guarded(QStringLiteral("FileName_IsTxtExt"), false, [&] {
        return extensionIn(path,
            { "ASC", "CGI", "CLR", "CSV", "HTM", "INI", "PL", "QML", "RTF", "SCP", "SUR", "TMP", "TSV", "TXT", "UTX" });
    });
}

bool FileName_IsImageExt(const QString& path)
{
    return extensionIn(path, { "GIF", "JPG", "JPEG", "PNG", "BMP" });
}

std::optional<CoreCollection> FileName_ParseFileListEx(const QString& selection)
{
    return guarded(QStringLiteral("FileName_ParseFileListEx"), std::optional<CoreCollection>(),
        [&]() -> std::optional<CoreCollection> {
            // A split gives at least one part, so first() below has an element even for an empty
            // selection, which yields one empty path.
            const QStringList parts = selection.split(QChar(0));
            CoreCollection paths;
            if (parts.size() == 1) {
                paths.Add(parts.first());
                return paths;
            }
            // The folder ends in a separator unless it has one already (a root such
            // as "/" or "C:\"); a folder written with backslashes only keeps them.
            QString folder = parts.first();
            if (!folder.isEmpty() && !isSeparator(folder.back()))
                folder += folder.contains(u'\\') && !folder.contains(u'/') ? u'\\' : u'/';
            for (qsizetype i = 1; i < parts.size(); ++i)
                if (!parts.at(i).isEmpty()) // the dialog may end the list with a NUL
                    paths.Add(folder + parts.at(i));
            return paths;
        });
}

QString FormatFileSize(int32_t size)
{
    return guarded(QStringLiteral("FormatFileSize"), QString(), [&] {
        if (size < 1024)
            return groupedDigits(size) + QLatin1String(" bytes");
        // Dividing by 1024.0 keeps the fraction for the rounding: 1536 is 1.5 and shows as "2 KB".
        return groupedDigits(qint64(Rt::roundHalfEven(size / 1024.0))) + QLatin1String(" KB");
    });
}
