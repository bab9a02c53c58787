/*
 * Gives access to registry keys and values that are kept in two hive files, one for the user and
 * one for the machine. Root and Key choose a key; a read or write then sets mRequestedAccess and
 * calls EnsureKeyOpen, which opens the key through OpenKey and handleFor when needed. Changes run
 * as a callback inside the hive's update, where returning false means nothing is to be written.
 * Values are read through a cache filled by LoadValueCache, and a successful write clears it and
 * renews the matching count.
 */
#include "registry/RegAccess.h"

#include "host/AppError.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"

#include <QProcessEnvironment>

namespace {

// Both hives use this file name; the directory tells them apart.
const QLatin1String kHiveFileName("registry.reg");

QString userHiveFile()
{
    return HostPaths::configDir() + u'/' + kHiveFileName;
}

QString machineHiveFile()
{
    return HostPaths::installDataDir() + u'/' + kHiveFileName;
}

// The text as a DWORD: the number it reads as, rounded half to even. Texts that are no number
// fail with the type-mismatch error, numbers beyond 32 bits with the overflow error.
int32_t toDword(const QString& text)
{
    if (!Rt::isNumeric(text))
        throw AppError(Rt::ErrTypeMismatch);
    // Commas that group digits are taken out before the number is read, so "1,234" is passed on as
    // "1234".
    QString t = text.trimmed();
    t.remove(u',');
    return Rt::toInt32(Rt::val(t));
}

// The bytes of a text value given as hex(n) in the file: UTF-16, low byte first, as the registry
// stores texts. An odd last byte is no character and is left out.
QString utf16Text(const QByteArray& bytes)
{
    // The division drops an odd last byte: 5 bytes give 2 characters.
    QString s(bytes.size() / 2, Qt::Uninitialized);
    // The bytes 41 00 give "A". Without uchar, a byte of 0x80 or more could be negative and would
    // overwrite the high byte with ones.
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QChar(char16_t(uchar(bytes.at(2 * i)) | (uchar(bytes.at(2 * i + 1)) << 8)));
    return s;
}

QString foldedName(const QString& name)
{
    return name.toCaseFolded();
}

// Handed out in place of a value that cannot be shown, so a reader gets this text and no error.
const QString kUnsupported = QStringLiteral("(unsupported data format)");

// A registry text ends at its first zero character.
QString upToZero(const QString& s)
{
    const qsizetype z = s.indexOf(QChar(0));
    return z < 0 ? s : s.left(z);
}

// An exact match wins; after that the first name Rt::textEquals accepts is taken. The value is
// left untouched when nothing is found.
bool lookupVariable(const QProcessEnvironment& env, const QString& name, QString& value)
{
    if (env.contains(name)) {
        value = env.value(name);
        return true;
    }
    const QStringList keys = env.keys();
    for (const QString& k : keys) {
        if (Rt::textEquals(k, name)) {
            value = env.value(k);
            return true;
        }
    }
    return false;
}

} // namespace

RegAccess::RegAccess() = default;

RegAccess::~RegAccess()
{
    CloseKey();
}

// With no key path yet, the root is only noted. Otherwise the key is reopened at once, and a
// failure here is not reported: the handle stays empty and the next EnsureKeyOpen tries again.
void RegAccess::Root(uint32_t lProp)
{
    if (lProp == mRoot)
        return;
    mRoot = lProp;
    if (!mKeyPath.isEmpty())
        OpenKey();
}

// The first path is only stored and opened on first use. A later, different path opens straight
// away, and an empty one is ignored.
void RegAccess::Key(const QString& strProp)
{
    if (strProp.isEmpty())
        return;
    if (mKeyPath.isEmpty()) {
        mKeyPath = strProp;
        return;
    }
    if (Rt::textEquals(strProp, mKeyPath))
        return;
    mKeyPath = strProp;
    OpenKey();
}

// Only the four lowest option bits are accepted; a number outside 0 to 15 leaves the options as
// they were.
void RegAccess::Options(int32_t lProp)
{
    if (lProp >= 0 && lProp <= 15)
        mOptions = lProp;
}

// Returns null for an empty path or a root not listed here, which OpenKey takes as a failure.
// Under HKEY_CLASSES_ROOT, the path "A\B" is looked up in the user hive as Software, Classes, A,
// B.
std::unique_ptr<RegAccess::Handle> RegAccess::handleFor(uint32_t root, const QString& path) const
{
    const QStringList parts = RegistryHive::splitPath(path);
    if (parts.isEmpty())
        return nullptr;
    switch (root) {
    case HKEY_CURRENT_USER:
        return std::make_unique<Handle>(Handle { RegistryHive(userHiveFile(), true), parts });
    case HKEY_CLASSES_ROOT:
        // The per-user classes, as the registry keeps them under the user's Software\Classes.
        return std::make_unique<Handle>(Handle { RegistryHive(userHiveFile(), true),
            QStringList { QStringLiteral("Software"), QStringLiteral("Classes") } + parts });
    case HKEY_LOCAL_MACHINE:
        return std::make_unique<Handle>(Handle { RegistryHive(machineHiveFile(), false), parts });
    default:
        return nullptr;
    }
}

// The old handle is dropped first and the new one stored only at the end, so after a failure the
// key counts as closed.
bool RegAccess::OpenKey()
{
    CloseKey();
    if (mRoot == 0)
        mRoot = HKEY_CURRENT_USER;
    std::unique_ptr<Handle> h = handleFor(mRoot, mKeyPath);
    if (!h)
        return false;
    // The machine hive is read-only for the program, as it is for a user without rights to it.
    const bool wantsWrite = (mRequestedAccess & ~KEY_READ) != 0;
    // A request with any bit outside KEY_READ counts as writing and is refused here for a hive
    // that is not writable.
    if (wantsWrite && !h->hive.isWritable())
        return false;
    // A hive that cannot be loaded ends the attempt here; it must not be mistaken for one in which
    // the key is missing and has to be created.
    std::unique_ptr<RegistryKey> root = h->hive.load();
    if (!root)
        return false;
    int32_t subKeys = 0;
    int32_t values = 0;
    if (RegistryKey* key = root->find(h->path)) {
        subKeys = static_cast<int32_t>(key->subKeys().size());
        values = static_cast<int32_t>(key->values().size());
    } else {
        // Opening creates a missing key with its missing parents.
        if (!h->hive.isWritable())
            return false;
        // The counts are taken inside the callback, because that is where the tree holding the new
        // key is at hand.
        const bool created = h->hive.update([&](RegistryKey& r) {
            RegistryKey& key = r.ensure(h->path);
            subKeys = static_cast<int32_t>(key.subKeys().size());
            values = static_cast<int32_t>(key.values().size());
            return true;
        });
        if (!created)
            return false;
    }
    mSubKeyCount = subKeys;
    mValueCount = values;
    clearCache();
    // Remembered so that EnsureKeyOpen can tell when a later call asks for another kind of access.
    mOpenAccess = mRequestedAccess;
    mHandle = std::move(h);
    return true;
}

// Callers set mRequestedAccess before this call and may use mHandle only if it returns true.
bool RegAccess::EnsureKeyOpen()
{
    if (mKeyPath.isEmpty()) {
        ShowError(QStringLiteral("No Key name specified!"));
        return false;
    }
    // A write after a read closes the key and opens it again, so the check for a writable hive is
    // made for the new access. An mOpenAccess of 0 means no key has been opened yet.
    if (mOpenAccess != 0 && mOpenAccess != mRequestedAccess)
        CloseKey();
    if (mHandle)
        return true;
    if (OpenKey())
        return true;
    // OpenKey only says that it failed, so the depth is tested again here to choose the message.
    if (RegistryHive::isTooDeep(mKeyPath))
        ShowError(QLatin1String("Registry Key path has more than ") + QString::number(RegistryHive::kMaxKeyDepth)
            + QLatin1String(" levels!"));
    else
        ShowError(QStringLiteral("Could not open Registry Key!"));
    return false;
}

void RegAccess::CloseKey()
{
    mHandle.reset();
}

// The index holds positions in mCache, so the two have to be emptied together.
void RegAccess::clearCache()
{
    mCache.clear();
    mCacheIndex.clear();
}

// Nothing is shown unless the option is set and there is a prompter, so callers must still act on
// the return value.
void RegAccess::ShowError(const QString& text) const
{
    if ((mOptions & OptShowErrors) && mErrorPrompts)
        mErrorPrompts->message({ text, QStringLiteral("Registry Error"), PromptIcon::Warning, PromptButtons::Ok });
}

// Turns a stored value into what the cache holds: a text, an int, or a list for several texts. The
// options for expanding and for lists are applied here, when the cache is filled, and not when a
// value is asked for.
QVariant RegAccess::cachedForm(const RegistryValue& v) const
{
    switch (v.type) {
    case RegType::Text:
        return upToZero(v.raw ? utf16Text(v.bytes) : v.text);
    case RegType::ExpandText: {
        const QString text = upToZero(v.raw ? utf16Text(v.bytes) : v.text);
        return (mOptions & OptExpandOnRead) ? ExpandEnvironmentStrings(text) : text;
    }
    case RegType::Dword:
        if (!v.raw)
            return QVariant(static_cast<int>(v.number));
        // A number given as raw bytes must have exactly four of them.
        if (v.bytes.size() != 4)
            return kUnsupported;
        // Low byte first: 2C 01 00 00 gives 300. The top byte is widened to unsigned before the
        // shift, so that it does not run into the sign bit of an int.
        return QVariant(static_cast<int>(uchar(v.bytes.at(0)) | (uchar(v.bytes.at(1)) << 8)
            | (uchar(v.bytes.at(2)) << 16) | (uint32_t(uchar(v.bytes.at(3))) << 24)));
    case RegType::MultiText: {
        // The stored form is every item followed by a zero and one more zero at the end; the
        // text runs to the first pair of zeros, so an empty item ends the list.
        QString raw;
        if (v.raw) {
            // Bytes need not end in the pair of zeros; the registry's read buffer is zero-filled.
            raw = utf16Text(v.bytes) + QChar(0);
        } else {
            // The items "a" and "b" become a, zero, b, zero, zero. Cut at the pair and split at
            // the zero, they are two items again.
            for (const QString& item : v.items)
                raw += item + QChar(0);
            raw += QChar(0);
        }
        const qsizetype pair = raw.indexOf(QString(2, QChar(0)));
        const QString text = pair < 0 ? raw : raw.left(pair);
        if (!(mOptions & OptMultiAsArray))
            return text;
        // Splitting an empty text would give a list with one empty item, so an empty list is
        // returned instead.
        return text.isEmpty() ? QStringList() : text.split(QChar(0));
    }
    default:
        return kUnsupported;
    }
}

int RegAccess::cacheIndex(const QString& name) const
{
    return mCacheIndex.value(foldedName(name), -1);
}

// Asks for read access, so a key last opened for writing is opened again first. A key without
// values leaves the cache empty, and the next read comes here once more.
void RegAccess::LoadValueCache()
{
    mRequestedAccess = KEY_READ;
    if (!EnsureKeyOpen() || mValueCount == 0)
        return;
    clearCache();
    std::unique_ptr<RegistryKey> root = mHandle->hive.load();
    RegistryKey* key = root ? root->find(mHandle->path) : nullptr;
    if (!key)
        return;
    // The count is the one read when the key was opened: values another process added since are
    // not enumerated, indexes it removed are skipped.
    const auto& values = key->values();
    for (int32_t i = 0; i < mValueCount && i < static_cast<int32_t>(values.size()); ++i) {
        // Names that differ only in case count as the same, and the first one is kept.
        if (cacheIndex(values[i].name) < 0) {
            // The size before the append is the position the new entry will get, so this line has
            // to come first.
            mCacheIndex.insert(foldedName(values[i].name), int(mCache.size()));
            mCache.append({ values[i].name, cachedForm(values[i]) });
        }
    }
}

// The type of the existing value decides how the text is stored: a number stays a number unless
// the options or an empty name ask for text. A value that does not exist yet is stored as text,
// even if it looks like a number.
void RegAccess::Value(const QString& ValueName, const QString& vValue)
{
    mRequestedAccess = KEY_WRITE_VALUES;
    if (!EnsureKeyOpen())
        return;
    // The callback can only return false, so these two flags carry the reason out of it.
    bool unsupported = false;
    bool declined = false;
    int32_t count = mValueCount;
    const bool written = mHandle->hive.update([&](RegistryKey& root) {
        // A key deleted by someone else since it was opened is created again: the write lands.
        RegistryKey& key = root.ensure(mHandle->path);
        const RegistryValue* existing = key.value(ValueName);
        bool asNumber = false;
        int32_t number = 0;
        if (existing) {
            switch (existing->type) {
            case RegType::Text:
            case RegType::ExpandText:
            case RegType::MultiText: // written back as one text
                break;
            case RegType::Dword:
                if (vValue.isEmpty()) {
                    declined = true; // an empty text leaves a number as it was
                    return false;
                }
                // Throws for a text that is no number or is too large, before setValue is reached,
                // so the stored number is not replaced.
                number = toDword(vValue);
                asNumber = true;
                break;
            default:
                unsupported = declined = true;
                return false;
            }
        }
        QString text = vValue;
        // The text is made from the converted number and not from the input, so "2.5" is stored as
        // "2".
        if (asNumber && ((mOptions & OptNumbersAsText) || ValueName.isEmpty())) {
            asNumber = false;
            text = QString::number(number);
        }
        RegistryValue v;
        v.name = ValueName;
        if (asNumber) {
            v.type = RegType::Dword;
            v.number = number;
        } else {
            // A text that names an existing variable, such as "%PATH%", is stored as expandable;
            // "50%" stays plain text.
            v.type = ContainsEnvironmentVariable(text) ? RegType::ExpandText : RegType::Text;
            v.text = text;
        }
        key.setValue(v);
        count = static_cast<int32_t>(key.values().size());
        return true;
    });
    if (unsupported) {
        ShowError(QStringLiteral("Existing value has unsupported data type and will not be overwritten"));
        return;
    }
    // A refused change is not a failure: an empty text for a number ends quietly, while an update
    // that could not be written throws.
    if (!written && !declined)
        throw AppError(Rt::ErrPathFileAccess);
    if (written) {
        mValueCount = count;
        clearCache();
    }
}

// A missing value and an empty text both give an empty string. Numbers come back in decimal, and a
// list, which OptMultiAsArray produces, is a type mismatch because it is no single text.
QString RegAccess::Value(const QString& ValueName)
{
    if (mCache.isEmpty())
        LoadValueCache();
    const int i = cacheIndex(ValueName);
    if (i < 0)
        return QString();
    const QVariant& v = mCache.at(i).second;
    if (v.typeId() == QMetaType::QStringList)
        throw AppError(Rt::ErrTypeMismatch);
    if (v.typeId() == QMetaType::Int)
        return QString::number(v.toInt());
    return v.toString();
}

RegAccess::ValueList RegAccess::AllValues()
{
    mRequestedAccess = KEY_READ;
    if (!EnsureKeyOpen())
        return {};
    if (mCache.isEmpty())
        LoadValueCache();
    return mCache;
}

// The list has as many places as there were subkeys when the key was opened or last changed here.
// Keys added since are left out, and places without a key stay empty texts.
QStringList RegAccess::AllKeys()
{
    mRequestedAccess = KEY_READ;
    if (!EnsureKeyOpen() || mSubKeyCount == 0)
        return {};
    QStringList names(mSubKeyCount);
    std::unique_ptr<RegistryKey> root = mHandle->hive.load();
    if (RegistryKey* key = root ? root->find(mHandle->path) : nullptr) {
        int32_t i = 0;
        for (auto it = key->subKeys().begin(); it != key->subKeys().end() && i < mSubKeyCount; ++it, ++i)
            names[i] = it->second->name();
    }
    return names;
}

// False covers a key that cannot be opened, a value that is not there and an update that fails; in
// each of these the count stays as it was.
bool RegAccess::DeleteValue(const QString& ValueName)
{
    mRequestedAccess = KEY_ALL_ACCESS;
    if (!EnsureKeyOpen())
        return false;
    int32_t count = 0;
    const bool deleted = mHandle->hive.update([&](RegistryKey& root) {
        RegistryKey* key = root.find(mHandle->path);
        if (!key || !key->removeValue(ValueName))
            return false;
        count = static_cast<int32_t>(key->values().size());
        return true;
    });
    if (!deleted)
        return false;
    mValueCount = count;
    clearCache();
    return true;
}

// A key is removed through its parent: for "A\B\C" the path becomes "A\B", which is opened, and
// "C" is removed from it. The object goes on pointing to the parent afterwards.
bool RegAccess::DeleteKey()
{
    if (mKeyPath.isEmpty()) {
        ShowError(QStringLiteral("No Key name specified!"));
        return false;
    }
    const qsizetype slash = mKeyPath.lastIndexOf(u'\\');
    // A path with one level has no parent to open, and one that ends in a backslash names no
    // child, so both are refused.
    if (slash < 0 || slash == mKeyPath.size() - 1)
        return false;
    const QString child = mKeyPath.mid(slash + 1);
    // OpenKey works on mKeyPath, so the path must be shortened before the call.
    mKeyPath = mKeyPath.left(slash);
    mRequestedAccess = KEY_ALL_ACCESS;
    if (!OpenKey())
        return false;
    int32_t count = 0;
    const bool deleted = mHandle->hive.update([&](RegistryKey& root) {
        RegistryKey* parent = root.find(mHandle->path);
        if (!parent || !parent->removeSubKey(child))
            return false;
        count = static_cast<int32_t>(parent->subKeys().size());
        return true;
    });
    if (!deleted)
        return false;
    mSubKeyCount = count;
    clearCache();
    return true;
}

// The number is the one from opening the key or from the last change made here. A 0 can also mean
// that the key could not be opened.
int32_t RegAccess::ValueCount()
{
    return EnsureKeyOpen() ? mValueCount : 0;
}

int32_t RegAccess::KeyCount()
{
    return EnsureKeyOpen() ? mSubKeyCount : 0;
}

// True only if the text refers to a variable that exists now, in any letter case. Fewer than two
// percent signs cannot form a reference, which spares reading the environment.
bool RegAccess::ContainsEnvironmentVariable(const QString& text)
{
    if (text.count(u'%') < 2)
        return false;
    const QStringList names = QProcessEnvironment::systemEnvironment().keys();
    for (const QString& name : names) {
        // An empty name would search for "%%" and take that for a reference.
        if (!name.isEmpty() && text.contains(u'%' + name + u'%', Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Replaces references from left to right and keeps unknown ones as they are. In "100% of %TEMP%"
// the first pair encloses " of ", which is no variable, so its first sign is kept and the second
// one starts "%TEMP%".
QString RegAccess::ExpandEnvironmentStrings(const QString& text)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != u'%') {
            out += text.at(i++);
            continue;
        }
        const qsizetype close = text.indexOf(u'%', i + 1);
        // A percent sign with no partner cannot start a reference, so the rest is copied
        // unchanged.
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        QString value;
        const QString name = text.mid(i + 1, close - i - 1);
        if (!name.isEmpty() && lookupVariable(env, name, value)) {
            // The value goes straight to the output and the scan continues after the closing sign,
            // so percent signs inside a value are not expanded again.
            out += value;
            i = close + 1;
        } else {
            // Not a variable: keep this "%" and let the closing one start the next reference.
            out += u'%';
            ++i;
        }
    }
    return out;
}
