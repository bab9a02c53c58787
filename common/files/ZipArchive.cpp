/*
 * Reads and writes zip archives through a table of libzip function pointers that is filled when
 * the first archive is opened or created. One object holds one archive at a time, in either
 * reading or writing state; openRead() and create() first drop whatever was open. Reading lists
 * the names at once and unpacks an entry when read() asks for it. Writing gathers entries with
 * add(), and nothing reaches the target until commit(); closing or destroying the object before
 * that discards them.
 */
#include "files/ZipArchive.h"

#include "host/AppError.h"
#include "host/LibraryOnFirstUse.h"
#include "host/Runtime.h"

#include <QFile>

#include <zip.h>

// The functions of libzip the archive uses; the library is loaded on the first archive.
#define QUORVEX_LIBZIP_FUNCTIONS(X)                                                                                    \
    X(zip_open)                                                                                                        \
    X(zip_close)                                                                                                       \
    X(zip_discard)                                                                                                     \
    X(zip_get_num_entries)                                                                                             \
    X(zip_get_name)                                                                                                    \
    X(zip_name_locate)                                                                                                 \
    X(zip_fopen_index)                                                                                                 \
    X(zip_fread)                                                                                                       \
    X(zip_fclose)                                                                                                      \
    X(zip_file_strerror)                                                                                               \
    X(zip_strerror)                                                                                                    \
    X(zip_error_init_with_code)                                                                                        \
    X(zip_error_strerror)                                                                                              \
    X(zip_error_fini)                                                                                                  \
    X(zip_source_buffer)                                                                                               \
    X(zip_source_free)                                                                                                 \
    X(zip_file_add)

// One pointer per name in the list above, typed from libzip's own declaration, as in
// `decltype(&::zip_open) zip_open = nullptr;`. The leading `::` selects the global function,
// because the member bears the same name. Since decltype does not evaluate its operand, the
// pointers create no link-time need for libzip.
struct ZipArchive::Functions {
#define QUORVEX_MEMBER(name) decltype(&::name) name = nullptr;
    QUORVEX_LIBZIP_FUNCTIONS(QUORVEX_MEMBER)
#undef QUORVEX_MEMBER
};

namespace {

constexpr int kErrLibraryNotLoaded = 48;

// Looks up the same list the members come from, so a function added to the list gains both its
// pointer and its lookup. The `#name` turns the entry into the symbol's text:
// `from.take(table.zip_open, "zip_open")`.
void fillZip(ZipArchive::Functions& table, LibraryResolver& from)
{
#define QUORVEX_TAKE(name) from.take(table.name, #name);
    QUORVEX_LIBZIP_FUNCTIONS(QUORVEX_TAKE)
#undef QUORVEX_TAKE
}

// A static local, so it is built at the first call and shared by all archives; setZipLibrary()
// changes this same object.
LibraryOnFirstUse<ZipArchive::Functions>& zipLibrary()
{
    static LibraryOnFirstUse<ZipArchive::Functions> library(
        QStringLiteral("zip"), 4, QStringLiteral("zip library"), fillZip);
    return library;
}

// Gives the table or throws error 48, so callers can use the result without a null check. An empty
// `failure.function` means the library itself could not be loaded and the message names the
// package; otherwise the library was found but lacks the named function.
const ZipArchive::Functions& zipFunctions()
{
    LibraryFailure failure;
    if (const ZipArchive::Functions* table = zipLibrary().tryFunctions(failure))
        return *table;
    const QString start = QLatin1String("Zip archives (workbooks, presentations, documents) cannot be read or "
                                        "written: the zip library ")
        + failure.fileName;
    if (failure.function.isEmpty())
        throw AppError(kErrLibraryNotLoaded,
            start + QLatin1String(" cannot be loaded (") + failure.reason
                + QLatin1String("). Install the package that provides it (libzip4)."));
    throw AppError(kErrLibraryNotLoaded, start + QLatin1String(" has no function ") + failure.function);
}

// Serves failures that come as a bare libzip code, such as a failed zip_open, where there is no
// archive handle to ask. The text is copied into a QString before zip_error_fini, which releases
// what the error object holds.
QString errorText(const ZipArchive::Functions& z, int code)
{
    zip_error_t error;
    z.zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(z.zip_error_strerror(&error));
    z.zip_error_fini(&error);
    return text;
}

} // namespace

std::pair<QString, int> ZipArchive::setZipLibrary(const QString& name, int version)
{
    // Copied before the change, so that a caller can put the earlier library back afterwards.
    const std::pair<QString, int> before = zipLibrary().library();
    zipLibrary().setLibrary(name, version);
    return before;
}

ZipArchive::~ZipArchive()
{
    close();
}

// Abandons the open archive without writing anything and returns to the idle state; with nothing
// open it does no harm. `mPath` is left alone because commit() still names it in its message after
// calling this.
void ZipArchive::close()
{
    if (mArchive) {
        // Comes before `mPending` is cleared, as the sources inside a new archive point into those
        // bytes. `mZip` is set whenever `mArchive` is, because both opening methods fetch the
        // table first.
        mZip->zip_discard(mArchive);
    }
    mPending.clear();
    mArchive = nullptr;
    mNames.clear();
    mWriting = false;
}

void ZipArchive::openRead(const QString& path)
{
    close();
    mZip = &zipFunctions();
    // Tested apart from zip_open so that a missing file gets its own error number instead of a
    // general access error.
    if (!QFile::exists(path))
        throw AppError(Rt::ErrFileNotFound, QStringLiteral("File not found: ") + path);
    int code = 0;
    mArchive = mZip->zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!mArchive) {
        // These two codes mean that the file could not be opened or read; other codes are reported
        // as a damaged file or one that is no zip archive.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw AppError(Rt::ErrPathFileAccess, path + QLatin1String(": ") + errorText(*mZip, code));
        throw AppError(kErrDamaged,
            QStringLiteral("The file is damaged or is not a zip archive: ") + path + QLatin1String(" (")
                + errorText(*mZip, code) + QLatin1Char(')'));
    }
    mPath = path;
    const zip_int64_t count = mZip->zip_get_num_entries(mArchive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // With this flag libzip hands the name over as UTF-8, converting it from the encoding it
        // detects. A name it cannot give still adds an empty string, so that a position in
        // `mNames` stays equal to libzip's entry index, which read() relies on.
        const char* name = mZip->zip_get_name(mArchive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        mNames.append(name ? QString::fromUtf8(name) : QString());
    }
}

QStringList ZipArchive::entryNames() const
{
    return mNames;
}

bool ZipArchive::contains(const QString& name) const
{
    return mNames.contains(name);
}

// Unpacks in chunks of 64 KB and counts the bytes as they arrive, so the limit holds whatever size
// the archive declares. The entry is closed on each path that leaves after it was opened.
QByteArray ZipArchive::read(const QString& name, qint64 limit) const
{
    if (!mArchive || mWriting)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("No archive is open for reading"));
    // The position found is passed to libzip as the entry index. If two entries share a name, the
    // first is read.
    const qsizetype index = mNames.indexOf(name);
    if (index < 0)
        throw AppError(Rt::ErrFileNotFound, mPath + QLatin1String(" has no part ") + name);
    zip_file_t* file = mZip->zip_fopen_index(mArchive, zip_uint64_t(index), 0);
    if (!file)
        throw AppError(kErrDamaged,
            QStringLiteral("The part ") + name + QLatin1String(" of ") + mPath + QLatin1String(" cannot be read: ")
                + QString::fromUtf8(mZip->zip_strerror(mArchive)));
    QByteArray bytes;
    char chunk[1 << 16];
    for (;;) {
        const zip_int64_t got = mZip->zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            // Copied before zip_fclose, since the text belongs to the open entry.
            const QString why = QString::fromUtf8(mZip->zip_file_strerror(file));
            mZip->zip_fclose(file);
            throw AppError(kErrDamaged,
                QStringLiteral("The part ") + name + QLatin1String(" of ") + mPath + QLatin1String(" is damaged: ")
                    + why);
        }
        if (got == 0)
            break;
        // Tested before the chunk is appended, so `bytes` does not grow past the limit; an entry
        // of exactly `limit` bytes passes. The message shows whole megabytes: the default of
        // 536870912 bytes shifted right by 20 gives 512.
        if (bytes.size() + got > limit) {
            mZip->zip_fclose(file);
            throw AppError(Rt::ErrOverflow,
                QStringLiteral("The part ") + name + QLatin1String(" of ") + mPath
                    + QLatin1String(" is larger than the program reads (") + QString::number(limit >> 20)
                    + QLatin1String(" MB)"));
        }
        bytes.append(chunk, qsizetype(got));
    }
    // Closing can still report an error in the entry's data, so the bytes are returned only after
    // it has succeeded.
    const int closed = mZip->zip_fclose(file);
    if (closed != 0)
        throw AppError(kErrDamaged,
            QStringLiteral("The part ") + name + QLatin1String(" of ") + mPath + QLatin1String(" is damaged: ")
                + errorText(*mZip, closed));
    return bytes;
}

void ZipArchive::create(const QString& path)
{
    close();
    mZip = &zipFunctions();
    int code = 0;
    // libzip writes a temporary file beside the target when the archive is closed and renames it
    // over the target: the target changes only once the archive is whole.
    mArchive = mZip->zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!mArchive)
        throw AppError(Rt::ErrPathFileAccess, path + QLatin1String(": ") + errorText(*mZip, code));
    mPath = path;
    mWriting = true;
}

void ZipArchive::add(const QString& name, const QByteArray& bytes)
{
    if (!mArchive || !mWriting)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("No archive is open for writing"));
    // `mNames` was emptied by create(), so it holds just the names added to this archive. The
    // comparison regards case.
    if (mNames.contains(name))
        throw AppError(Rt::ErrKeyExists, QStringLiteral("The archive already holds ") + name);
    // libzip reads the bytes when the archive is written; they are kept until then.
    mPending.push_back(bytes);
    // libzip gets a pointer into this array's heap data. The vector may move its QByteArray
    // objects as it grows, but that data stays where it is. The final 0 tells libzip not to free
    // it.
    const QByteArray& kept = mPending.back();
    zip_source_t* source = mZip->zip_source_buffer(mArchive, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!source)
        throw AppError(Rt::ErrOutOfMemory);
    // On success the archive takes over the source; on failure it still belongs to the caller and
    // must be freed here.
    if (mZip->zip_file_add(mArchive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        mZip->zip_source_free(source);
        throw AppError(Rt::ErrPathFileAccess, QString::fromUtf8(mZip->zip_strerror(mArchive)));
    }
    // Recorded last, so that a failed add does not block the name for another try.
    mNames.append(name);
}

void ZipArchive::commit()
{
    if (!mArchive || !mWriting)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("No archive is open for writing"));
    // zip_close reads the pending bytes and frees the handle when it succeeds. When it fails the
    // archive stays open, so close() must discard it, and the error text is fetched before that
    // because it belongs to the archive.
    if (mZip->zip_close(mArchive) != 0) {
        const QString why = QString::fromUtf8(mZip->zip_strerror(mArchive));
        close();
        throw AppError(Rt::ErrPathFileAccess, mPath + QLatin1String(": ") + why);
    }
    // The handle is already freed; left set, the next close() would discard it a second time.
    mArchive = nullptr;
    mPending.clear();
    mNames.clear();
    mWriting = false;
}
