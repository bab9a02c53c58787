#include "appenv/SettingsFileStore.h"

#include "appenv/FileCopy.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

constexpr QChar kEscape(0x1B);
const QLatin1String kCrLf("\r\n");

bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The reason for a failure as the user reads it: "error 70: Permission denied".
QString reasonOf(int number)
{
    return QLatin1String("error ") + QString::number(number) + QLatin1String(": ") + Rt::errorText(number);
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

SettingsFileStore::SettingsFileStore(Prompter& prompts, const QString& path)
    : mPrompts(prompts)
    , mPath(path)
{
}

QString SettingsFileStore::backupPath() const
{
    const QFileInfo info(mPath);
    return info.dir().filePath(info.completeBaseName() + QLatin1String(".IN1"));
}

QString SettingsFileStore::encodeLine(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == u'\r') {
            out += kEscape;
            out += u'r';
        } else if (c == u'\n') {
            out += kEscape;
            out += u'n';
        } else if (c == kEscape) {
            out += kEscape;
            out += u'e';
        } else if (!Win1252::isEncodable(c)) {
            out += kEscape;
            out += u'u';
            out += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

QString SettingsFileStore::decodeLine(const QString& line)
{
    if (!line.contains(kEscape))
        return line;
    QString out;
    out.reserve(line.size());
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (c != kEscape || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar code = line.at(i + 1);
        if (code == u'r') {
            out += u'\r';
            ++i;
        } else if (code == u'n') {
            out += u'\n';
            ++i;
        } else if (code == u'e') {
            out += kEscape;
            ++i;
        } else if (code == u'u' && i + 5 < n) {
            int value = 0;
            bool ok = true;
            for (qsizetype k = i + 2; k < i + 6 && ok; ++k) {
                const int d = hexDigit(line.at(k));
                ok = d >= 0;
                value = value * 16 + d;
            }
            if (ok) {
                out += QChar(char16_t(value));
                i += 5;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

int SettingsFileStore::readLines(StrList& list)
{
    // Read here rather than through the list reader, which reports its failures itself: the
    // store tells the user what a failure means for the settings, once.
    try {
        QFile file(mPath);
        errno = 0;
        if (QFileInfo(mPath).isDir() || !file.open(QIODevice::ReadOnly))
            throw FileErrors::openError(mPath, false, errno);
        errno = 0;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
        // A line ends at CR LF or at a lone CR; an empty file is one empty line.
        const QString text = Win1252::decode(bytes);
        QStringList lines;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) != u'\r')
                continue;
            lines.append(text.mid(start, i - start));
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        if (start < text.size() || lines.isEmpty())
            lines.append(text.mid(start));
        list = StrList(lines);
        return 0;
    } catch (const AppError& e) {
        list = StrList { QString() };
        return e.number();
    } catch (const std::bad_alloc&) {
        list = StrList { QString() };
        return Rt::ErrOutOfMemory;
    }
}

void SettingsFileStore::load()
{
    mKeepFile = false;
    if (!entryExists(mPath)) {
        QFile created(mPath);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            setLines({});
            throw AppError(Rt::ErrPathFileAccess,
                QLatin1String("The settings file ") + mPath + QLatin1String(" cannot be created: ")
                    + created.errorString());
        }
        HostPaths::limitToFolderAccess(created, mPath);
    }

    StrList list;
    const int status = readLines(list);
    if (status == 0) {
        QStringList lines = list.items();
        for (QString& line : lines)
            line = decodeLine(line);
        // An empty file holds no setting, not one empty line: saved again it would start with a
        // blank line (the sort puts it first) and keep it for ever.
        if (lines == QStringList { QString() } && QFileInfo(mPath).size() == 0)
            lines.clear();
        setLines(lines);
        newGeneration(); // the run's settings: values kept from earlier ones are read again
        return;
    }

    // The run starts from the defaults. Its settings replace the file at exit, so what the file
    // held must survive beside it first, and the user must know where it went.
    setLines({ QString() });
    const QString told = QLatin1String("Your settings could not be read from the file ") + mPath + QLatin1String(" (")
        + reasonOf(status) + QLatin1String(").\r\n\r\nThe program starts with its default settings.");
    const QString title = QStringLiteral("Settings Reset");
    if (AppEnvFiles::copyReplacing(mPath, backupPath())
        || std::rename(QFile::encodeName(mPath).constData(), QFile::encodeName(backupPath()).constData()) == 0) {
        mPrompts.message(
            { told + QLatin1String(" The old file is kept as ") + backupPath() + u'.', title, PromptIcon::Warning });
        return;
    }
    mKeepFile = true;
    mPrompts.message({ told
            + QLatin1String(" The old file could not be set aside, so it is left as it is, and the settings "
                            "changed in this session will not be saved."),
        title, PromptIcon::Warning });
    Debug_WriteDiagnostics(QStringLiteral("AppCon_Init"), status,
        QLatin1String("The settings file ") + mPath + QLatin1String(" cannot be read, and no copy of it can be made; ")
            + QLatin1String("it is left as it is and the settings of this run will not be saved."));
}

void SettingsFileStore::save(bool sort)
{
    if (mKeepFile)
        throw AppError(Rt::ErrPathFileAccess,
            QLatin1String("The settings file ") + mPath
                + QLatin1String(
                    " could not be read at start-up and is kept as it is; the settings of this run are not saved."));
    QStringList lines = this->lines();
    if (sort) {
        // Upper-cased text, code unit by code unit (blank lines first). Stable, so a sorted file
        // sorts to itself and saving it again writes the same bytes.
        QStringList keys;
        keys.reserve(lines.size());
        for (const QString& line : lines)
            keys.append(line.toUpper());
        std::vector<qsizetype> order(size_t(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i)
            order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return QStringView(keys.at(a)).compare(QStringView(keys.at(b)), Qt::CaseSensitive) < 0;
        });
        QStringList sorted;
        sorted.reserve(lines.size());
        for (const qsizetype i : order)
            sorted.append(lines.at(i));
        lines = sorted;
        setLines(lines);
    }
    QString text;
    for (const QString& line : lines)
        text += encodeLine(line) + kCrLf;
    try {
        const QByteArray bytes = Win1252::encode(text);
        QSaveFile file(mPath);
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw FileErrors::openError(mPath, true, errno);
        HostPaths::limitToFolderAccess(file, mPath);
        FileErrors::writeAll(file, bytes); // a throw discards the temporary file
        errno = 0;
        if (!commitWhole(file))
            throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
    } catch (const AppError& e) {
        if (!mSaveFailureTold) {
            mSaveFailureTold = true;
            mPrompts.message({ QLatin1String("Your settings could not be saved to the file ") + mPath
                    + QLatin1String(" (") + reasonOf(e.number())
                    + QLatin1String(").\r\n\r\nThe settings changed in this session are lost; the file keeps the "
                                    "settings it held before."),
                QStringLiteral("Settings Not Saved"), PromptIcon::Warning });
        }
        // The user has been told: the failure goes to the diagnostics file only.
        Debug_WriteDiagnostics(
            QStringLiteral("AppCon_Save"), e.number(), QLatin1String("The settings could not be written to ") + mPath);
    }
}
