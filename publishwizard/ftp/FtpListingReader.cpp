// The reader of remote directory listings, which knows the long listing of Unix servers
// (permissions, link count, owner, group, size, month, day, year or time, name) and the MS-DOS form
// of Windows servers (date, time, "<DIR>" or size, name).
#include "FtpListingReader.h"

#include "host/Runtime.h"

#include <QRegularExpression>

namespace {

// A whole number in 32 bits (an optional sign and digits), or none.
std::optional<int32_t> wholeNumber(const QString& text, int64_t minimum, int64_t maximum)
{
    const QString t = Rt::trimBlanks(text);
    if (t.isEmpty() || t.size() > 20)
        return std::nullopt;
    qsizetype i = (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return int32_t(value);
}

std::optional<int32_t> int16Number(const QString& text)
{
    return wholeNumber(text, Rt::kInt16Min, Rt::kInt16Max);
}

// Every run of blanks as one blank, carriage returns dropped.
QString shortenBlanks(QStringView line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == u'\r')
            continue;
        if (c == u' ' && out.endsWith(u' '))
            continue;
        out += c;
    }
    return out;
}

// The date and time of an MS-DOS listing line: "03-05-21" or "03-05-2021" (month first), and
// "02:30PM", "02:30 PM" or "14:30". Two-digit years from 30 on are of the 1900s, below 30 of the
// 2000s. Null when either part cannot be read.
QDateTime dosDateTime(const QString& date, const QString& time)
{
    static const QRegularExpression datePattern(QStringLiteral("^(\\d{1,2})[-/](\\d{1,2})[-/](\\d{2}|\\d{4})$"));
    static const QRegularExpression timePattern(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))? ?([AaPp][Mm])?$"));
    const QRegularExpressionMatch d = datePattern.match(date);
    const QRegularExpressionMatch t = timePattern.match(time);
    if (!d.hasMatch() || !t.hasMatch())
        return QDateTime();
    int year = d.captured(3).toInt();
    if (d.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    const QDate day(year, d.captured(1).toInt(), d.captured(2).toInt());
    int hour = t.captured(1).toInt();
    const QString half = t.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return QDateTime();
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QTime clock(hour, t.captured(2).toInt(), t.captured(3).isEmpty() ? 0 : t.captured(3).toInt());
    if (!day.isValid() || !clock.isValid())
        return QDateTime();
    return QDateTime(day, clock);
}

const char* const kMonths[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

} // namespace

namespace FtpListing {

QStringList SplitListingLine(const QString& line)
{
    const QChar first = line.isEmpty() ? QChar() : line[0];
    const int count = (first == u'l' || first == u'-' || first == u'd') ? 9 : 4;
    QStringList fields(count);
    QString rest = line;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype blank = rest.indexOf(u' ');
        if (blank < 0)
            break;
        fields[i] = rest.left(blank);
        rest = Rt::trimBlanks(rest.mid(blank + 1));
    }
    fields[count - 1] = rest;
    return fields;
}

QDateTime ListingDate(const QString& day, const QString& month, const QString& yearOrTime, QDate today)
{
    // A time of day stands for a date within the last months: the year is this year's.
    std::optional<int32_t> year;
    if (yearOrTime.contains(u':'))
        year = today.year();
    else
        year = int16Number(yearOrTime);
    std::optional<int32_t> monthNumber;
    for (int i = 0; i < 12; ++i)
        if (month == QLatin1String(kMonths[i]))
            monthNumber = i + 1;
    if (!monthNumber)
        monthNumber = int16Number(month);
    const std::optional<int32_t> dayNumber = int16Number(day);
    if (!year || !monthNumber || !dayNumber)
        return QDateTime();
    const QDate date(*year, *monthNumber, *dayNumber);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

std::unique_ptr<CFtpFiles> ParseDirectoryListing(const QString& text, QDate today)
{
    auto files = std::make_unique<CFtpFiles>();
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QString line = shortenBlanks(QStringView(text).mid(start, end - start));
        start = end + 1;
        if (line.isEmpty() || line.left(5).toLower() == QLatin1String("total"))
            continue;
        const QStringList fields = SplitListingLine(line);
        CFtpFile file;
        if (fields.size() == 9) {
            file.IsDirectory = fields[0].startsWith(u'd');
            file.Permissions = fields[0];
            file.Owner = fields[2];
            file.Group = fields[3];
            file.FileSize = wholeNumber(fields[4], Rt::kInt32Min, Rt::kInt32Max).value_or(0);
            if (line.startsWith(u'l')) {
                // A link: "name -> target". Whether it leads to a folder is guessed from the
                // target's last part: no point, a folder.
                const qsizetype arrow = fields[8].indexOf(QLatin1String("->"));
                if (arrow >= 0) {
                    file.FileName = fields[8].left(arrow);
                    file.FilePath = fields[8].mid(arrow + 2);
                    file.IsDirectory = !file.FilePath.mid(file.FilePath.lastIndexOf(u'/') + 1).contains(u'.');
                } else {
                    file.FileName = fields[8];
                    file.IsDirectory = false;
                }
            } else {
                file.FileName = fields[8];
            }
            file.LastWriteTime = ListingDate(fields[6], fields[5], fields[7], today);
            if (file.FileName != QLatin1String(".") && file.FileName != QLatin1String(".."))
                files->Add(file, file.FileName);
        } else {
            if (fields[2] == QLatin1String("<DIR>")) {
                file.IsDirectory = true;
                file.FileSize = 0;
            } else {
                file.FileSize = wholeNumber(fields[2], Rt::kInt32Min, Rt::kInt32Max).value_or(0);
            }
            file.FileName = fields[3];
            file.LastWriteTime = dosDateTime(fields[0], fields[1]);
            files->Add(file, file.FileName);
        }
        if (end == text.size())
            break;
    }
    return files;
}

} // namespace FtpListing
