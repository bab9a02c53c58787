#include "files/DelimitedText.h"

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The separator's character of a written separator: a tab, or a comma for "," and ", ".
QChar separatorChar(const QString& separator)
{
    return separator.contains(u'\t') ? QChar(u'\t') : QChar(u',');
}

bool holdsApostrophePair(QStringView text)
{
    return text.contains(QLatin1String("''"));
}

// A field of the older form: one pair of enclosing double quotes removed (a field of one double
// quote is a blank), then two apostrophes read as a double quote, then the white space at its
// ends. A comma-separated field loses that white space first too, so that one after the ", "
// separator loses its quotes; a tab-separated one keeps quotes that blanks stand around.
QString olderField(QStringView field, bool commas)
{
    QString s = commas ? field.trimmed().toString() : field.toString();
    if (s.contains(u'"') || holdsApostrophePair(s)) {
        if (s == QLatin1String("\""))
            s = QStringLiteral(" ");
        else if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"')
            s = s.mid(1, s.size() - 2);
        s.replace(QLatin1String("''"), QLatin1String("\""));
    }
    return s.trimmed();
}

// Whether the content of a field enclosed in double quotes (between them, as written) is one the
// older form never wrote: a doubled quote, a line break, a tab or white space at either end, none
// of which it keeps. (Two apostrophes in a row it wrote for a double quote.)
bool olderFormNeverWrote(QStringView content)
{
    if (content.isEmpty())
        return false;
    if (content.front().isSpace() || content.back().isSpace())
        return true;
    for (const QChar c : content)
        if (c == u'"' || c == u'\t' || isLineEnd(c))
            return true;
    return false;
}

// Whether the first line's names are all enclosed in double quotes (the empty ones aside, at
// least one), none of them holding two apostrophes: the mark the writer gives a file whose cells
// hold two apostrophes in a row.
bool headerMarked(const QString& text, QChar separator)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool any = false;
    for (;;) {
        while (i < n && text.at(i) == u' ')
            ++i;
        if (i < n && text.at(i) == u'"') {
            // A name in quotes, closed on the line; a doubled quote inside is RFC 4180 anyway.
            const qsizetype open = i++;
            while (i < n && text.at(i) != u'"' && !isLineEnd(text.at(i)))
                ++i;
            if (i >= n || text.at(i) != u'"' || holdsApostrophePair(QStringView(text).mid(open, i - open)))
                return false;
            ++i;
            while (i < n && text.at(i) == u' ')
                ++i;
            any = true;
        }
        // Anything else than the separator or the line's end here is a name not in quotes.
        if (i >= n || isLineEnd(text.at(i)))
            return any;
        if (text.at(i) != separator)
            return false;
        ++i;
    }
}

// Whether the text holds a field enclosed in double quotes that the older form never wrote, or
// the writer's mark. One pass: a field is looked at from its start; a quoted one up to its
// closing quote, which must be followed by the separator, a line end or the end of the text
// (blanks between allowed) to count.
bool holdsRfcQuoting(const QString& text, QChar separator)
{
    if (headerMarked(text, separator))
        return true;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool fieldStart = true;
    while (i < n) {
        const QChar c = text.at(i);
        if (!fieldStart) {
            fieldStart = c == separator || isLineEnd(c);
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && text.at(j) == u' ')
            ++j;
        if (j >= n || text.at(j) != u'"') {
            fieldStart = false;
            i = j;
            continue;
        }
        // A quoted field: its content runs to the first quote that is not written twice.
        qsizetype k = j + 1;
        while (k < n) {
            if (text.at(k) == u'"') {
                if (k + 1 < n && text.at(k + 1) == u'"') {
                    k += 2;
                    continue;
                }
                break;
            }
            ++k;
        }
        if (k >= n)
            return false; // never closed: no field of the RFC 4180 form, nor is any after it
        qsizetype after = k + 1;
        while (after < n && text.at(after) == u' ')
            ++after;
        const bool closed = after >= n || text.at(after) == separator || isLineEnd(text.at(after));
        if (closed && olderFormNeverWrote(QStringView(text).mid(j + 1, k - j - 1)))
            return true;
        fieldStart = false;
        i = k + 1;
    }
    return false;
}

} // namespace

bool Delimited_NeedsMark(const QString& cell)
{
    return holdsApostrophePair(cell);
}

QString Delimited_MarkedName(const QString& name)
{
    QString out = name;
    out.replace(u'"', QLatin1String("\"\""));
    return u'"' + out + u'"';
}

QString Delimited_Field(const QString& cell, const QString& separator)
{
    const QChar sep = separatorChar(separator);
    bool enclose = !cell.isEmpty() && (cell.front().isSpace() || cell.back().isSpace());
    for (qsizetype i = 0; i < cell.size() && !enclose; ++i) {
        const QChar c = cell.at(i);
        enclose = c == sep || c == u'"' || c == u'\t' || isLineEnd(c)
            || (c == u'\'' && i + 1 < cell.size() && cell.at(i + 1) == u'\'');
    }
    if (!enclose)
        return cell;
    QString out;
    out.reserve(cell.size() + 2);
    out += u'"';
    for (const QChar c : cell) {
        out += c;
        if (c == u'"')
            out += c;
    }
    out += u'"';
    return out;
}

DelimitedWriter::DelimitedWriter(QString separator, Separators separators)
    : mSeparator(std::move(separator))
    , mSeparators(separators)
{
}

void DelimitedWriter::append(const QString& field, qsizetype cell)
{
    if (mSeparators == Separators::BeforeEach || (mSeparators == Separators::Between && cell > 0))
        mText += mSeparator;
    mText += field;
    if (mSeparators == Separators::AfterEach)
        mText += mSeparator;
}

void DelimitedWriter::line(const QStringList& cells)
{
    for (qsizetype c = 0; c < cells.size(); ++c) {
        mNeedsMark = mNeedsMark || Delimited_NeedsMark(cells.at(c));
        append(Delimited_Field(cells.at(c), mSeparator), c);
    }
    mText += QLatin1String("\r\n");
}

void DelimitedWriter::names(const QStringList& names, bool marked)
{
    for (qsizetype c = 0; c < names.size(); ++c)
        append(marked ? Delimited_MarkedName(names.at(c)) : names.at(c), c);
    mText += QLatin1String("\r\n");
}

DelimitedReader::DelimitedReader(const QString& text, QChar separator, Form form)
    : mText(text)
    , mSeparator(separator)
    , mRfc(form == Form::Rfc4180 || holdsRfcQuoting(text, separator))
{
}

bool DelimitedReader::nextLine(qsizetype& start, qsizetype& end)
{
    const qsizetype n = mText.size();
    if (mPos >= n)
        return false;
    const QChar* data = mText.constData();
    start = mPos;
    end = mPos;
    while (end < n && !isLineEnd(data[end]))
        ++end;
    mPos = end;
    if (mPos < n)
        mPos += data[mPos] == u'\r' && mPos + 1 < n && data[mPos + 1] == u'\n' ? 2 : 1;
    return true;
}

void DelimitedReader::splitOlderLine(qsizetype start, qsizetype end, QStringList& fields) const
{
    fields.clear();
    if (end == start)
        return;
    QString line = mText.mid(start, end - start);
    if (mSeparator == u',') {
        // Outside double quotes a comma separates (as a tab does), inside a tab is a blank.
        bool inQuotes = false;
        for (QChar& c : line) {
            if (c == u'"')
                inQuotes = !inQuotes;
            else if (!inQuotes && c == u',')
                c = u'\t';
            else if (inQuotes && c == u'\t')
                c = u' ';
        }
    }
    for (const QStringView field : QStringView(line).split(u'\t'))
        fields.append(olderField(field, mSeparator == u','));
}

void DelimitedReader::readRfcLine(QStringList& fields)
{
    fields.clear();
    const qsizetype n = mText.size();
    const QChar* data = mText.constData();
    const qsizetype lineStart = mPos;
    if (isLineEnd(data[mPos])) { // an empty line: no fields
        mPos += data[mPos] == u'\r' && mPos + 1 < n && data[mPos + 1] == u'\n' ? 2 : 1;
        return;
    }
    for (;;) {
        qsizetype i = mPos;
        while (i < n && data[i] == u' ')
            ++i;
        QString field;
        if (i < n && data[i] == u'"') {
            // Enclosed: to the quote that is not written twice (the end of the text when there
            // is none), line ends included; then whatever stands before the separator.
            ++i;
            while (i < n) {
                if (data[i] == u'"') {
                    if (i + 1 < n && data[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += data[i];
                ++i;
            }
            qsizetype rest = i;
            while (rest < n && data[rest] != mSeparator && !isLineEnd(data[rest]))
                ++rest;
            field += QStringView(mText).mid(i, rest - i).trimmed();
            i = rest;
        } else {
            qsizetype end = mPos;
            while (end < n && data[end] != mSeparator && !isLineEnd(data[end]))
                ++end;
            field = QStringView(mText).mid(mPos, end - mPos).trimmed().toString();
            i = end;
        }
        fields.append(field);
        mPos = i;
        if (mPos < n && data[mPos] == mSeparator) {
            ++mPos;
            if (mPos >= n || isLineEnd(data[mPos])) { // a separator ends the line: an empty field
                fields.append(QString());
            } else {
                continue;
            }
        }
        break;
    }
    mCharacters += mPos - lineStart;
    if (mPos < n)
        mPos += data[mPos] == u'\r' && mPos + 1 < n && data[mPos + 1] == u'\n' ? 2 : 1;
}

bool DelimitedReader::next(QStringList& fields)
{
    if (mPos >= mText.size())
        return false;
    if (mRfc) {
        readRfcLine(fields);
        return true;
    }
    qsizetype start = 0;
    qsizetype end = 0;
    nextLine(start, end);
    mCharacters += end - start;
    splitOlderLine(start, end, fields);
    return true;
}

QString DelimitedReader::headerName(const QString& field) const
{
    if (mRfc)
        return field.trimmed();
    return olderField(field, mSeparator == u',');
}
