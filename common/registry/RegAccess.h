// One key of the registry: set the hive (Root) and the key's path (Key), then read and write its
// named values, list its values and sub-keys, delete a value or the key with its subtree. The
// key is opened on demand and created when missing; values are read once into a cache that is
// served until this object changes something or opens the key again. The machine hive is the
// installation's read-only file, the user hive a file in the user's settings folder (README.md).
#pragma once

#include "registry/RegistryHive.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class Prompter;
#include <utility>

class RegAccess {
public:
    static constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
    static constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
    static constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;

    // Option bits.
    static constexpr int32_t OptNumbersAsText = 1; // a numeric text replaces a DWORD as text
    static constexpr int32_t OptMultiAsArray = 2; // REG_MULTI_SZ reads as a QStringList
    static constexpr int32_t OptExpandOnRead = 4; // REG_EXPAND_SZ reads expanded
    static constexpr int32_t OptShowErrors = 8; // failures shown in a "Registry Error" box (ShowErrorsTo)

    // Access masks as the registry spells them; an operation asks for the one it needs and the
    // key is opened again when that differs from the one it was opened with.
    static constexpr uint32_t KEY_READ = 0x20019u;
    static constexpr uint32_t KEY_WRITE_VALUES = 0x2001Fu;
    static constexpr uint32_t KEY_ALL_ACCESS = 0xF003Fu;

    using ValueList = QList<std::pair<QString, QVariant>>;

    RegAccess();
    ~RegAccess();
    RegAccess(const RegAccess&) = delete;
    RegAccess& operator=(const RegAccess&) = delete;

    void Root(uint32_t lProp);
    void Key(const QString& strProp);
    void Options(int32_t lProp);
    // The prompter that shows the boxes of OptShowErrors (not owned); none: they are not shown.
    void ShowErrorsTo(Prompter* prompts) { mErrorPrompts = prompts; }

    // Writes the value (empty name: the key's default value). An existing value keeps its type:
    // a DWORD takes the number the text reads as (AppError 13 for a text that is no number, 6
    // for one out of range, nothing written); text types take the text; a new value is text, or
    // expandable text when it names a set environment variable between "%" signs. An empty text
    // clears a text value (it leaves a DWORD as it was). AppError 75 when the hive file cannot be
    // written.
    void Value(const QString& ValueName, const QString& vValue);
    // The value as text; empty when it or the key is missing. AppError 13 for a multi-string
    // value read as an array (OptMultiAsArray).
    QString Value(const QString& ValueName);

    // Name and value (QString, int32 or QStringList) of every value, in enumeration order; empty
    // when the key cannot be opened or has none.
    ValueList AllValues();
    // The names of the direct sub-keys in enumeration order; empty when there are none.
    QStringList AllKeys();
    bool DeleteValue(const QString& ValueName);
    // Deletes the last component of the path with everything under it; the object then stands
    // for the parent key. False for a path without a parent ("Software", "Software\A\").
    bool DeleteKey();
    int32_t ValueCount();
    int32_t KeyCount();

    // True when the text holds "%NAME%" (without regard to case) for a variable set in the
    // environment; a pair of "%" around an unset name does not count.
    static bool ContainsEnvironmentVariable(const QString& text);
    // The text with every "%NAME%" of a set variable replaced by its value (names without regard
    // to case); every other "%" stays as it is.
    static QString ExpandEnvironmentStrings(const QString& text);

private:
    struct Handle {
        RegistryHive hive;
        QStringList path; // full path inside the hive file
    };

    bool OpenKey();
    bool EnsureKeyOpen();
    void CloseKey();
    void LoadValueCache();
    void ShowError(const QString& text) const;

    // The hive file and the path prefix for a root; nullptr for a root without a hive.
    std::unique_ptr<Handle> handleFor(uint32_t root, const QString& path) const;
    QVariant cachedForm(const RegistryValue& v) const;
    int cacheIndex(const QString& name) const;
    void clearCache();

    uint32_t mRoot = HKEY_CURRENT_USER;
    QString mKeyPath;
    int32_t mOptions = 0;
    Prompter* mErrorPrompts = nullptr;
    uint32_t mRequestedAccess = KEY_READ;
    uint32_t mOpenAccess = 0;
    std::unique_ptr<Handle> mHandle;
    int32_t mSubKeyCount = 0;
    int32_t mValueCount = 0;
    ValueList mCache;
    QHash<QString, int> mCacheIndex; // case-folded name -> index into mCache
};
