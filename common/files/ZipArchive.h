// A zip archive (the container of .xlsx, .pptx and .docx files) through libzip, loaded on first
// use: an existing archive read entry by entry, or a new one written entry by entry and put in
// place whole when it is committed.
//
// Failures throw AppError: a file that is no zip archive, or one cut short, is 321 ("The file is
// damaged or is not a zip archive"), an entry that is missing 53, a missing library 48 naming
// the package.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct zip;

class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens an existing archive for reading. A file cut short has lost its directory (at the
    // archive's end) and is refused here; damaged data is found when its entry is read (its
    // checksum). The entries' headers are not checked against the directory beyond that: the
    // workbook writer's archives (zip64 fields) would fail that check.
    void openRead(const QString& path);
    // The entries' names in the archive's order.
    QStringList entryNames() const;
    bool contains(const QString& name) const;
    // The uncompressed bytes of the entry. An entry that unpacks to more than `limit` bytes is
    // refused (a small archive may unpack to gigabytes), as is one whose data is damaged.
    QByteArray read(const QString& name, qint64 limit = kDefaultLimit) const;

    // Starts a new archive that replaces `path` when commit() succeeds; until then `path` is
    // left as it was.
    void create(const QString& path);
    // Adds an entry (deflated); a name added twice is refused.
    void add(const QString& name, const QByteArray& bytes);
    // Writes the archive into a temporary file beside the target and renames it over the target.
    void commit();

    // The library, by name and major version as QLibrary takes them (("zip", 4) for
    // libzip.so.4); tests name a missing one. Returns the one named before.
    static std::pair<QString, int> setZipLibrary(const QString& name, int version);

    static constexpr qint64 kDefaultLimit = qint64(512) << 20;
    // The error number of a file that is damaged or no zip archive.
    static constexpr int kErrDamaged = 321;

    struct Functions;

private:
    void close();
    const Functions* mZip = nullptr;
    zip* mArchive = nullptr;
    QString mPath;
    QStringList mNames;
    std::vector<QByteArray> mPending; // entries' bytes, read by libzip when the archive is written
    bool mWriting = false;
};
