// One hive of the program's registry: a tree of keys holding named, typed values, kept in one
// text file (format in README.md). Every read takes the file as it is now; every change locks the
// file against other processes, re-reads it, applies the change and replaces the file atomically.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Value types, numbered as the registry numbers them (they appear in the file as hex(n)).
namespace RegType {
constexpr uint32_t None = 0;
constexpr uint32_t Text = 1; // REG_SZ
constexpr uint32_t ExpandText = 2; // REG_EXPAND_SZ
constexpr uint32_t Binary = 3; // REG_BINARY
constexpr uint32_t Dword = 4; // REG_DWORD
constexpr uint32_t MultiText = 7; // REG_MULTI_SZ
} // namespace RegType

struct RegistryValue {
    QString name; // empty: the key's default value
    uint32_t type = RegType::Text;
    QString text; // Text, ExpandText
    int32_t number = 0; // Dword
    QStringList items; // MultiText
    QByteArray bytes; // every other type, and a value held as bytes (below)
    // True for a Text, ExpandText, Dword or MultiText value that the file gave as hex(n) bytes:
    // the bytes are kept as they were and written back the same way, whatever they hold.
    bool raw = false;

    bool operator==(const RegistryValue&) const = default;
};

// Orders key names as the registry enumerates them: without regard to case.
struct RegistryNameLess {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

class RegistryKey {
public:
    explicit RegistryKey(const QString& name = QString())
        : mName(name)
    {
    }
    // Takes the subtree apart with an explicit stack: a tree of any depth is freed without
    // recursion.
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    using SubKeyMap = std::map<QString, std::unique_ptr<RegistryKey>, RegistryNameLess>;

    const QString& name() const { return mName; }

    // Names compare without regard to case; a key keeps the spelling it was created with.
    RegistryKey* subKey(const QString& name) const;
    RegistryKey& ensureSubKey(const QString& name);
    bool removeSubKey(const QString& name);
    // Sub-keys in enumeration order (sorted without regard to case, as the registry lists them),
    // keyed by name; lookups take logarithmic time.
    const SubKeyMap& subKeys() const { return mSubKeys; }

    // The key at `path` below this one; nullptr when a component is missing.
    RegistryKey* find(const QStringList& path);
    RegistryKey& ensure(const QStringList& path);

    RegistryValue* value(const QString& name);
    // Replaces a value of the same name in its place, or appends a new one (values enumerate in
    // the order they were first written). Lookups by name go through a hash of the case-folded
    // names once a key holds more than a few values, so a key with many values loads in linear
    // time; small keys, the usual case, compare names directly and carry no hash.
    void setValue(const RegistryValue& v);
    bool removeValue(const QString& name);
    const std::vector<RegistryValue>& values() const { return mValues; }

private:
    static constexpr size_t kValuesWithoutIndex = 16;
    qsizetype valuePosition(const QString& name) const;
    void reindexValues();

    QString mName;
    std::vector<RegistryValue> mValues;
    QHash<QString, qsizetype> mValueIndex; // case-folded name -> index into mValues; empty
                                           // while there are kValuesWithoutIndex values or fewer
    SubKeyMap mSubKeys;
};

class RegistryHive {
public:
    RegistryHive(const QString& filePath, bool writable);

    const QString& filePath() const { return mPath; }
    bool isWritable() const { return mWritable; }

    // The tree as the file holds it now; an absent file is an empty hive. nullptr when the file
    // exists but cannot be read.
    std::unique_ptr<RegistryKey> load() const;

    // Locks the file against other writers, reads it, runs `change` on the tree and, when it
    // returns true, replaces the file. False when the hive is read-only, the lock cannot be had,
    // the file cannot be read or written, or `change` returned false. An exception thrown by
    // `change` leaves the file untouched and reaches the caller.
    bool update(const std::function<bool(RegistryKey& root)>& change);

    // How long a writer waits for another process's write to finish (10 s unless changed).
    static void setLockTimeout(int ms);

    static std::unique_ptr<RegistryKey> parse(const QString& text);
    static QString serialize(const RegistryKey& root);

    // Key paths deeper than this are refused, in files and from callers: no program of the suite
    // comes near it, and it bounds the work a hostile file can ask for.
    static constexpr qsizetype kMaxKeyDepth = 512;

    // A key path ("Software\Company\Product") split into its components; a single trailing "\"
    // is allowed. An empty list for a path that names no key (empty, leading "\", an empty or
    // control-character component, a lone half of a surrogate pair, more than kMaxKeyDepth
    // components).
    static QStringList splitPath(const QString& path);
    static bool isTooDeep(const QString& path);

private:
    QString mPath;
    bool mWritable;
};
