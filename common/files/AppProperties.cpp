#include "files/AppProperties.h"

#include "host/HostPaths.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <optional>

namespace {

// One line of the file with the line end that followed it ("\r\n", "\n", or none at the end of
// the file), so an edit puts back exactly what it did not change.
struct Line {
    QString text;
    QString end;
};

QList<Line> splitLines(const QString& content)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype lf = content.indexOf(u'\n', start);
        if (lf < 0) {
            lines.append({ content.mid(start), QString() });
            break;
        }
        const bool crlf = lf > start && content.at(lf - 1) == u'\r';
        lines.append(
            { content.mid(start, lf - start - (crlf ? 1 : 0)), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n") });
        start = lf + 1;
    }
    return lines;
}

QString joinLines(const QList<Line>& lines)
{
    QString out;
    for (const Line& l : lines)
        out += l.text + l.end;
    return out;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// The name of a section header line ("[ Name ]"), or nothing for any other line.
std::optional<QString> sectionName(const QString& line)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimBlanks(t.mid(1, close - 1));
}

// The key of a "key=value" line and where its value begins (after the blanks that follow "=").
struct Entry {
    QString key;
    qsizetype valueStart = 0;
};

std::optional<Entry> entry(const QString& line)
{
    if (trimBlanks(line).startsWith(u';'))
        return std::nullopt;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    Entry e { trimBlanks(line.left(eq)), eq + 1 };
    if (e.key.isEmpty())
        return std::nullopt;
    while (e.valueStart < line.size() && isBlank(line.at(e.valueStart)))
        ++e.valueStart;
    return e;
}

// Where a key stands in the first section of its name.
struct Place {
    int section = -1; // the header line
    int key = -1; // the key's line
    int lastEntry = -1; // the section's last key line
    qsizetype valueStart = 0;
};

Place locate(const QList<Line>& lines, const QString& section, const QString& key)
{
    Place p;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines.at(i).text)) {
            if (p.section >= 0)
                break;
            if (name->compare(section, Qt::CaseInsensitive) == 0)
                p.section = i;
            continue;
        }
        if (p.section < 0)
            continue;
        if (const auto e = entry(lines.at(i).text)) {
            p.lastEntry = i;
            if (p.key < 0 && e->key.compare(key, Qt::CaseInsensitive) == 0) {
                p.key = i;
                p.valueStart = e->valueStart;
            }
        }
    }
    return p;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// The value as it is written: a value that reading would change (blanks at its ends, or a pair
// of matching quotes around it, which reading drops) goes inside one more pair of double quotes.
QString encodeValue(const QString& v)
{
    const bool needsQuotes = !v.isEmpty()
        && (isBlank(v.front()) || isBlank(v.back()) || (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front()));
    return needsQuotes ? u'"' + v + u'"' : v;
}

} // namespace

void AppProperties::Initialize(const QString& Filepath_zs)
{
    mPath = Filepath_zs;
}

QString AppProperties::GetValue(
    const QString& SectionName_zs, const QString& Key_zs, const QString& DefaultValue_ls) const
{
    if (mPath.isEmpty())
        return DefaultValue_ls;
    QFile f(mPath);
    if (!f.open(QIODevice::ReadOnly))
        return DefaultValue_ls;
    const QList<Line> lines = splitLines(Win1252::decode(f.readAll()));
    const Place p = locate(lines, trimBlanks(SectionName_zs), trimBlanks(Key_zs));
    if (p.key < 0)
        return DefaultValue_ls;
    QString value = trimBlanks(lines.at(p.key).text.mid(p.valueStart));
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(kMaxValueLength);
}

bool AppProperties::SetValue(const QString& SectionName_zs, const QString& Key_zs, const QString& NewValue_ls)
{
    if (mPath.isEmpty())
        return false;
    const QString section = trimBlanks(SectionName_zs);
    const QString key = trimBlanks(Key_zs);
    // What cannot stand on one line would break the file into other keys and sections.
    if (section.isEmpty() || hasLineBreak(section) || section.contains(u']'))
        return false;
    if (key.isEmpty() || hasLineBreak(key) || key.contains(u'=') || key.startsWith(u'[') || key.startsWith(u';'))
        return false;
    if (hasLineBreak(NewValue_ls))
        return false;

    QByteArray before;
    QFile f(mPath);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            return false;
        before = f.readAll();
        f.close();
    }
    QList<Line> lines = splitLines(Win1252::decode(before));
    QString lineEnd = QStringLiteral("\r\n");
    for (const Line& l : lines) {
        if (!l.end.isEmpty()) {
            lineEnd = l.end;
            break;
        }
    }
    const QString value = encodeValue(NewValue_ls);
    const Place p = locate(lines, section, key);
    if (p.key >= 0) {
        Line& l = lines[p.key];
        l.text = l.text.left(p.valueStart) + value;
    } else if (p.section >= 0) {
        const int after = p.lastEntry >= 0 ? p.lastEntry : p.section;
        if (lines[after].end.isEmpty())
            lines[after].end = lineEnd;
        lines.insert(after + 1, { key + u'=' + value, lineEnd });
    } else {
        if (!lines.isEmpty()) {
            if (lines.last().end.isEmpty())
                lines.last().end = lineEnd;
            if (!trimBlanks(lines.last().text).isEmpty())
                lines.append({ QString(), lineEnd });
        }
        lines.append({ u'[' + section + u']', lineEnd });
        lines.append({ key + u'=' + value, lineEnd });
    }

    const QByteArray after = Win1252::encode(joinLines(lines));
    if (f.exists() && after == before)
        return true;
    QSaveFile out(mPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // The file may hold a password: in the user's private settings folder it stays private.
    HostPaths::limitToFolderAccess(out, mPath);
    if (out.write(after) != after.size())
        return false;
    return commitWhole(out);
}

AppProperties& appProperties()
{
    static AppProperties instance;
    return instance;
}
