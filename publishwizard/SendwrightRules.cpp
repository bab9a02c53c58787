/*
 * Turns the program's arguments into a publishing folder with its file list, and checks what the
 * user typed for a server profile. CommandLineText builds the quoted text that checkCommandLine
 * takes apart again, so the two must agree on how quotes are used. The three profile checks share
 * no state; each returns its first refusal, with the field it concerns, or nullopt when the input
 * passes. Nothing here shows a message or changes the input.
 */
#include "SendwrightRules.h"
#include "CommonRoutines.h"

#include "host/Runtime.h"

#include <QDir>
#include <QFileInfo>

namespace SendwrightRules {

QString CommandLineText(const QStringList& arguments)
{
    QStringList parts;
    // The arguments "-fiwnup" and "C:\Site" become -fiwnup "C:\Site", with the two quotes
    // checkCommandLine needs. An argument that already holds a quote goes in unchanged, since
    // another pair would spoil that count.
    for (const QString& a : arguments)
        parts << (a.contains(u'"') || a.startsWith(u'-') ? a : u'"' + a + u'"');
    return parts.join(u' ');
}

Start checkCommandLine(const QString& text)
{
    Start start;
    const QString line = Rt::trimBlanks(text);
    if (line.isEmpty() || CommonRoutines::CountOccurrences(line, QStringLiteral("\""), true) != 2) {
        start.message = QStringLiteral("A directory to publish must be passed on the command line to ")
            + CommonRoutines::kProgramName + QLatin1String(" in order to publish files to the web.");
        return start;
    }
    // With exactly two quotes counted, both searches succeed. In -fiwnup "C:\Site" the quotes
    // stand at 8 and 16, so mid takes 16 - 8 - 1 = 7 characters from position 9.
    const qsizetype open = line.indexOf(u'"');
    start.folder = line.mid(open + 1, line.indexOf(u'"', open + 1) - open - 1);
    const QFileInfo info(start.folder);
    // An empty pair of quotes must stop here, because QDir takes an empty path as the current
    // directory. A path that names a file is refused too.
    if (start.folder.isEmpty() || !info.isDir()) {
        start.message = QStringLiteral("The publishing directory ") + start.folder + QLatin1String(" does not exist.");
        return start;
    }
    const QDir dir(start.folder);
    // QDir::Hidden adds hidden files to the listing, which would otherwise leave them out; without
    // QDir::Dirs no subfolder appears.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        start.files << file.absoluteFilePath();
    if (start.files.isEmpty())
        start.message = QStringLiteral("No files found in ") + start.folder + QLatin1String(" to publish");
    return start;
}

std::optional<Refusal> checkName(const QString& name, const QStringList& otherLabels)
{
    if (name.isEmpty())
        return Refusal { QStringLiteral("Please specify the name of the server you are adding."), Field::Name };
    for (const QChar c : name)
        if (c == u'\\' || c.category() == QChar::Other_Control)
            return Refusal { QStringLiteral("A Web Server Profile name cannot hold a backslash (\\) or a control "
                                            "character. Please specify another name."),
                Field::Name };
    // The caller leaves the edited profile's own label out of the list; otherwise saving it under
    // its old name would be refused here.
    for (const QString& other : otherLabels)
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return Refusal { QStringLiteral("A Web Server Profile with that name already exists."), Field::Name };
    return std::nullopt;
}

namespace {

// The number a field holds, when it is a whole number at all (any size).
std::optional<long long> wholeNumber(const QString& text)
{
    bool ok = false;
    // Empty text, "2.5" and numbers beyond 64 bits all fail to convert and give nullopt.
    const long long n = Rt::trimBlanks(text).toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

} // namespace

std::optional<Refusal> checkServer(const QString& server, const QString& timeout, const QString& port)
{
    if (Rt::trimBlanks(server).isEmpty())
        return Refusal { QStringLiteral("Please specify the name of the FTP server you would like to connect to."),
            Field::Server };
    const auto seconds = wholeNumber(timeout);
    // The limit is that of the int16_t in which the store reads the time-out back. "40000" is
    // refused here like text that is no number, while "0" and "-5" pass on to the next check and
    // its own message.
    if (!seconds || *seconds > INT16_MAX)
        return Refusal { QStringLiteral("Please specify the timeout time to use when connecting to the server."),
            Field::Timeout };
    if (*seconds < 1)
        return Refusal { QStringLiteral("Please specify a positive timeout time to use when connecting to the server."),
            Field::Timeout };
    const auto number = wholeNumber(port);
    if (!number)
        return Refusal { QStringLiteral("Please specify a port number for use when connecting to the server."),
            Field::Port };
    if (*number < 1 || *number > INT16_MAX)
        return Refusal { QStringLiteral("Please specify a port number in the range of 1 and 32767."), Field::Port };
    return std::nullopt;
}

std::optional<Refusal> checkUser(const QString& userName, const QString& password, const QString& confirmation)
{
    if (Rt::trimBlanks(userName).isEmpty())
        return Refusal { QStringLiteral("Please specify the user name corresponding to the server you are adding."),
            Field::UserName };
    // The passwords are compared exactly, with case and blanks counting; two empty entries match
    // and are accepted.
    if (password != confirmation)
        return Refusal { QStringLiteral("Your two entries for your password did not match. Please re-enter your "
                                        "passwords."),
            Field::Password };
    return std::nullopt;
}

} // namespace SendwrightRules
