/*
 * Confines the tests' writes and deletions to one root folder and puts process state back after
 * each test. adoptRoot must come first: it stores the canonical root, against which root() checks
 * QUORVEX_ROOT on each call, and the path helpers build on that check and abort on a mismatch.
 * Registered savers stay for the whole process, while the restores they return last for one save
 * and restore round. ScopedEnv works apart from these, on its own list of saved variables.
 */
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace TestEnv {

namespace {

// The canonical path of the folder the test main made; empty until it says.
QString& madeRoot()
{
    static QString path;
    return path;
}

[[noreturn]] void refuse(const QString& why)
{
    std::fprintf(
        stderr, "TestEnv: %s; the test program stops so that nothing outside its root is touched.\n", qPrintable(why));
    std::fflush(stderr);
    std::abort();
}

// The path with every link resolved: the deepest part that exists, canonically, and the rest of the
// names after it (which cannot be links, as they do not exist yet).
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // A dangling link does not count as existing, so the isSymLink test stops the walk there; its
    // canonical path is empty and the caller gets an empty result. With only /tmp/r present,
    // /tmp/r/a/b collects "/b", then "/a/b", and yields the canonical /tmp/r plus "/a/b".
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            return QString();
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical + rest;
}

bool within(const QString& path, const QString& folder)
{
    // The added slash keeps /tmp/root2 from passing as inside /tmp/root; the folder itself does
    // not count as within either.
    return path.startsWith(folder + u'/');
}

} // namespace

void adoptRoot(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || canonical == QDir::rootPath())
        refuse(QLatin1String("the test root ") + path + QLatin1String(" is not a folder of its own"));
    madeRoot() = canonical;
}

QString root()
{
    const QString named = qEnvironmentVariable("QUORVEX_ROOT");
    if (madeRoot().isEmpty())
        refuse(QStringLiteral("no test root was made (the test main did not run)"));
    if (named.isEmpty())
        refuse(QStringLiteral("QUORVEX_ROOT is not set (a test took it away and did not put it back)"));
    // Canonical paths are compared, so another spelling of the same folder passes, and callers get
    // the spelling in the variable.
    if (QFileInfo(named).canonicalFilePath() != madeRoot())
        refuse(QLatin1String("QUORVEX_ROOT names ") + named + QLatin1String(", not the test root ") + madeRoot());
    return named;
}

QString insideRoot(const QString& path)
{
    const QString r = QFileInfo(root()).canonicalFilePath();
    // Both the names as written and the names with every link resolved must stay inside: a path
    // such as "<root>/link/../x" or "<root>/link-to-elsewhere/x" is refused.
    const QString written = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString real = resolved(path);
    // The ".." test needs the path as given, because cleanPath has already folded such steps away
    // in `written`. That one may start with either spelling of the root, `real` only with the
    // canonical one.
    if (path.split(u'/').contains(QLatin1String("..")) || real.isEmpty()
        || !(within(written, QDir::cleanPath(root())) || within(written, r)) || !within(real, r))
        refuse(QLatin1String("the path ") + path + QLatin1String(" lies outside the test root ") + r);
    return path;
}

void emptyRoot()
{
    const QString r = root();
    const QStringList entries
        = QDir(r).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries)
        if (name != QLatin1String("xdg-runtime"))
            removeTree(r + u'/' + name);
}

QString freshDir(const QString& name)
{
    const QString path = root() + QLatin1String("/work/") + name;
    removeTree(path);
    QDir().mkpath(insideRoot(path));
    return path;
}

bool removeTree(const QString& path)
{
    const QFileInfo info(path);
    // Links come first because exists() and isDir() look at the target: a dangling link would
    // otherwise be taken for absent and left behind.
    if (info.isSymLink()) {
        // The link itself goes, wherever it points: its folder must be the root or inside it.
        const QString r = QFileInfo(root()).canonicalFilePath();
        // Only the parent is resolved, since insideRoot would follow the link and refuse one that
        // points elsewhere.
        const QString folder = resolved(info.absolutePath());
        if (folder != r && !within(folder, r))
            refuse(QLatin1String("the link ") + path + QLatin1String(" lies outside the test root ") + r);
        return QFile::remove(folder + u'/' + info.fileName());
    }
    if (!info.exists())
        return true;
    if (!info.isDir())
        return QFile::remove(insideRoot(path));
    return QDir(insideRoot(path)).removeRecursively();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Must precede mkpath, which already creates folders on disk.
    insideRoot(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

namespace {

std::vector<StateSaver>& savers()
{
    // Built on first use, so registrations made during static initialisation find the list ready
    // whatever order the source files are initialised in.
    static std::vector<StateSaver> list;
    return list;
}

std::vector<std::function<void()>>& restores()
{
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

bool restoredAfterEveryTest(StateSaver save)
{
    savers().push_back(std::move(save));
    return true;
}

void saveRegisteredState()
{
    restores().clear();
    for (const StateSaver& save : savers())
        restores().push_back(save());
}

void restoreRegisteredState()
{
    // Reverse order undoes nested changes; a saver may return an empty function, which would throw
    // if called.
    for (auto it = restores().rbegin(); it != restores().rend(); ++it)
        if (*it)
            (*it)();
    restores().clear();
}

ScopedEnv::~ScopedEnv()
{
    for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
        if (it->value)
            qputenv(it->name.constData(), *it->value);
        else
            qunsetenv(it->name.constData());
    }
}

void ScopedEnv::remember(const char* name)
{
    // Only the first value counts: setting a variable from 0 to 1 and then 2 still puts back 0.
    for (const Saved& s : mSaved)
        if (s.name == name)
            return;
    Saved s { QByteArray(name), std::nullopt };
    // qgetenv gives an empty array both for an empty and for an unset variable, so the difference
    // is recorded here.
    if (qEnvironmentVariableIsSet(name))
        s.value = qgetenv(name);
    mSaved.push_back(std::move(s));
}

ScopedEnv& ScopedEnv::set(const char* name, const QByteArray& value)
{
    remember(name);
    qputenv(name, value);
    return *this;
}

ScopedEnv& ScopedEnv::set(const char* name, const QString& path)
{
    return set(name, QFile::encodeName(path));
}

ScopedEnv& ScopedEnv::unset(const char* name)
{
    remember(name);
    qunsetenv(name);
    return *this;
}

} // namespace TestEnv
