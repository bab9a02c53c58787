/*
 * Turns the text of a hive file into a tree of RegistryKey objects and back, and changes the file
 * under a lock. Reading goes from load() through parse(), which hands value lines to
 * parseValueLine and its LineReader cursor; writing goes from serialize() through writeKeys and
 * valueLine. update() joins the halves: lock, load, run the caller's change, serialize, replace.
 * The two sides mirror each other, so a new value form or escape has to be added to both. Comment
 * lines and lines the reader cannot use are dropped, and the next successful update writes the
 * file without them.
 */
#include "registry/RegistryHive.h"
#include "host/HostPaths.h"
#include "host/SaveFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>
#include <algorithm>

namespace {

// Milliseconds, shared by every RegistryHive in the process. update() reads it once to set its
// deadline, so a new setting does not change a wait already under way.
int gLockTimeoutMs = 10000;

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// A half of a surrogate pair without its other half: UTF-8 cannot hold it, so the file would
// turn it into a replacement character.
bool isLoneSurrogate(const QString& s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !s.at(i - 1).isHighSurrogate();
    return false;
}

// Section headers carry key names without escapes, so a name has to survive as plain text: a line
// break would split the header, and a lone surrogate would come back as another name. Value names
// need no such rule because quoted() escapes both.
bool isStorableName(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i)
        if (isControl(s.at(i)) || isLoneSurrogate(s, i))
            return false;
    return true;
}

// The types the file writes in a form of its own (text, expand:, dword:, multi:).
bool hasOwnForm(uint32_t type)
{
    return type == RegType::Text || type == RegType::ExpandText || type == RegType::Dword || type == RegType::MultiText;
}

// ---- writing -------------------------------------------------------------------------------

QString quoted(const QString& s)
{
    // LineReader::quotedText undoes these escapes. A raw line break must not reach the file, since
    // parse() splits the text at line breaks before it looks at quotes.
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case 0:
            out += QLatin1String("\\0");
            break;
        default:
            if (isControl(c) || isLoneSurrogate(s, i))
                out += QLatin1String("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0');
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString hexBytes(const QByteArray& bytes)
{
    QStringList parts;
    // Where char is signed, 0xff would be formatted as a negative number without the cast. The
    // bytes 1 and 255 give 01,ff.
    for (char b : bytes)
        parts << QString::number(static_cast<uint8_t>(b), 16).rightJustified(2, u'0');
    return parts.join(u',');
}

QString valueLine(const RegistryValue& v)
{
    QString line = v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
    line += u'=';
    // A raw value has to leave before the switch: its contents are in bytes, and the parser did
    // not fill text, number or items, so the switch would write an empty value.
    if (v.raw && hasOwnForm(v.type))
        return line + QLatin1String("hex(") + QString::number(v.type, 16) + QLatin1String("):") + hexBytes(v.bytes);
    switch (v.type) {
    case RegType::Text:
        line += quoted(v.text);
        break;
    case RegType::ExpandText:
        line += QLatin1String("expand:") + quoted(v.text);
        break;
    case RegType::Dword:
        // The cast writes the bit pattern of the signed number: -1 becomes ffffffff and 5 becomes
        // 00000005. parseValueLine casts back.
        line += QLatin1String("dword:") + QString::number(static_cast<uint32_t>(v.number), 16).rightJustified(8, u'0');
        break;
    case RegType::MultiText: {
        QStringList parts;
        for (const QString& item : v.items)
            parts << quoted(item);
        // No items give a bare multi: while one empty item gives multi:"", so the reader can tell
        // the two apart.
        line += QLatin1String("multi:") + parts.join(u',');
        break;
    }
    case RegType::Binary:
        line += QLatin1String("hex:") + hexBytes(v.bytes);
        break;
    default:
        line += QLatin1String("hex(") + QString::number(v.type, 16) + QLatin1String("):") + hexBytes(v.bytes);
    }
    return line;
}

// Every key below the root in depth-first order, each as a section with its values. The walk
// keeps its own stack, so a tree of any depth is written without recursion.
void writeKeys(const RegistryKey& root, QString& out)
{
    struct Pending {
        const RegistryKey* key;
        QString path;
    };
    std::vector<Pending> stack;
    // Children are pushed in reverse so that they are popped in enumeration order. With A holding
    // A1 beside a sibling B, the stack takes B and A; A is written and pushes A1, then A1 and B
    // follow.
    auto pushChildren = [&stack](const RegistryKey& key, const QString& path) {
        const auto& subs = key.subKeys();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
            const QString& name = it->second->name();
            stack.push_back({ it->second.get(), path.isEmpty() ? name : path + u'\\' + name });
        }
    };
    pushChildren(root, QString());
    while (!stack.empty()) {
        Pending p = std::move(stack.back());
        stack.pop_back();
        // A key without values gets its section too, which is how an empty key survives a reload.
        out += u'\n' + (u'[' + p.path + u']') + u'\n';
        for (const RegistryValue& v : p.key->values())
            out += valueLine(v) + u'\n';
        pushChildren(*p.key, p.path);
    }
}

// ---- reading -------------------------------------------------------------------------------

// A small cursor over one line of the file.
class LineReader {
public:
    explicit LineReader(const QString& line)
        : mLine(line)
    {
    }

    bool atEnd() const { return mPos >= mLine.size(); }
    bool take(QChar c)
    {
        if (!atEnd() && mLine.at(mPos) == c) {
            ++mPos;
            return true;
        }
        return false;
    }
    bool takeWord(QLatin1String word)
    {
        if (QStringView(mLine).mid(mPos).startsWith(word)) {
            mPos += word.size();
            return true;
        }
        return false;
    }
    // A quoted text with the escapes the writer uses.
    bool quotedText(QString& out)
    {
        if (!take(u'"'))
            return false;
        out.clear();
        while (!atEnd()) {
            const QChar c = mLine.at(mPos++);
            if (c == u'"')
                return true;
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return false;
            const QChar e = mLine.at(mPos++);
            switch (e.unicode()) {
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case '0':
                out += QChar(0);
                break;
            case 'u': {
                bool ok = false;
                const uint code = mLine.mid(mPos, 4).toUInt(&ok, 16);
                // Near the end of the line mid() gives fewer than four characters, which could
                // still convert, hence the length check beside ok.
                if (!ok || mPos + 4 > mLine.size())
                    return false;
                out += QChar(static_cast<char16_t>(code));
                mPos += 4;
                break;
            }
            default:
                // A backslash or quote stands for itself, and so does a character that has no
                // meaning after a backslash.
                out += e;
            }
        }
        return false;
    }
    QString rest() const { return mLine.mid(mPos); }

private:
    // A reference, so the line has to outlive the reader.
    const QString& mLine;
    qsizetype mPos = 0;
};

bool parseHex(const QString& text, QByteArray& out)
{
    out.clear();
    const QString t = text.trimmed();
    // Blank text is a valid value of zero bytes. A blank part between two commas is not, and fails
    // the whole value.
    if (t.isEmpty())
        return true;
    for (const QString& part : t.split(u',')) {
        bool ok = false;
        const uint b = part.trimmed().toUInt(&ok, 16);
        if (!ok || b > 255)
            return false;
        out.append(static_cast<char>(b));
    }
    return true;
}

bool parseValueLine(const QString& line, RegistryValue& v)
{
    // Expects a fresh v, since list items are appended and the fields of other types are left
    // alone. After false, v may be half filled and must be dropped, as parse() does. The default
    // value is spelled @, so an empty quoted name is refused.
    LineReader r(line);
    if (r.take(u'@'))
        v.name.clear();
    else if (!r.quotedText(v.name) || v.name.isEmpty())
        return false;
    if (!r.take(u'='))
        return false;
    if (r.takeWord(QLatin1String("expand:"))) {
        v.type = RegType::ExpandText;
        return r.quotedText(v.text) && r.atEnd();
    }
    if (r.takeWord(QLatin1String("dword:"))) {
        bool ok = false;
        const QString digits = r.rest().trimmed();
        const uint32_t n = digits.toUInt(&ok, 16);
        v.type = RegType::Dword;
        v.number = static_cast<int32_t>(n);
        return ok && digits.size() <= 8;
    }
    if (r.takeWord(QLatin1String("multi:"))) {
        v.type = RegType::MultiText;
        if (r.atEnd())
            return true;
        do {
            QString item;
            if (!r.quotedText(item))
                return false;
            v.items << item;
        } while (r.take(u','));
        return r.atEnd();
    }
    if (r.takeWord(QLatin1String("hex:"))) {
        v.type = RegType::Binary;
        return parseHex(r.rest(), v.bytes);
    }
    if (r.takeWord(QLatin1String("hex("))) {
        const QString rest = r.rest();
        const qsizetype close = rest.indexOf(QLatin1String("):"));
        bool ok = false;
        // The type number is hexadecimal. When "):" is missing or nothing stands before it, ok
        // stays false and the line is refused before rest.mid() is reached.
        v.type = close > 0 ? rest.left(close).toUInt(&ok, 16) : 0;
        // A text given as hex(1) is kept raw, while hex(3) is ordinary binary and goes back out as
        // hex:.
        v.raw = hasOwnForm(v.type);
        return ok && parseHex(rest.mid(close + 2), v.bytes);
    }
    v.type = RegType::Text;
    return r.quotedText(v.text) && r.atEnd();
}

} // namespace

// ---- RegistryKey ---------------------------------------------------------------------------

namespace {

QString foldedName(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

RegistryKey::~RegistryKey()
{
    std::vector<std::unique_ptr<RegistryKey>> pending;
    auto takeChildren = [&pending](SubKeyMap& children) {
        for (auto& [name, child] : children)
            pending.push_back(std::move(child));
        children.clear();
    };
    takeChildren(mSubKeys);
    while (!pending.empty()) {
        std::unique_ptr<RegistryKey> k = std::move(pending.back());
        pending.pop_back();
        takeChildren(k->mSubKeys);
        // k goes here with no children left, so its own destructor does not descend.
    }
}

RegistryKey* RegistryKey::subKey(const QString& name) const
{
    const auto it = mSubKeys.find(name);
    return it == mSubKeys.end() ? nullptr : it->second.get();
}

RegistryKey& RegistryKey::ensureSubKey(const QString& name)
{
    // lower_bound gives the first name not less than this one: either the same name or the place
    // where the new one belongs. A key found under another spelling keeps its own.
    auto it = mSubKeys.lower_bound(name);
    if (it == mSubKeys.end() || RegistryNameLess()(name, it->first))
        it = mSubKeys.emplace_hint(it, name, std::make_unique<RegistryKey>(name));
    return *it->second;
}

bool RegistryKey::removeSubKey(const QString& name)
{
    return mSubKeys.erase(name) > 0;
}

RegistryKey* RegistryKey::find(const QStringList& path)
{
    // An empty path yields this key itself. splitPath() answers a malformed path with an empty
    // list, so a caller has to check for that first or it works on the wrong key.
    RegistryKey* k = this;
    for (const QString& part : path) {
        k = k->subKey(part);
        if (!k)
            return nullptr;
    }
    return k;
}

RegistryKey& RegistryKey::ensure(const QStringList& path)
{
    RegistryKey* k = this;
    for (const QString& part : path)
        k = &k->ensureSubKey(part);
    return *k;
}

qsizetype RegistryKey::valuePosition(const QString& name) const
{
    // An empty index means a small key, to be searched directly, and not a key without values.
    if (mValueIndex.isEmpty()) {
        for (size_t i = 0; i < mValues.size(); ++i)
            if (mValues[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return qsizetype(i);
        return -1;
    }
    return mValueIndex.value(foldedName(name), -1);
}

RegistryValue* RegistryKey::value(const QString& name)
{
    // The pointer goes into the vector, so appending or removing a value can leave it dangling.
    const qsizetype i = valuePosition(name);
    return i < 0 ? nullptr : &mValues[size_t(i)];
}

void RegistryKey::setValue(const RegistryValue& v)
{
    if (RegistryValue* old = value(v.name)) {
        // The assignment brings the new spelling of the name along, so the stored one is put back.
        const QString keptName = old->name;
        *old = v;
        old->name = keptName;
        return;
    }
    mValues.push_back(v);
    // An existing index is extended by one entry; the 17th value causes the first full build.
    if (!mValueIndex.isEmpty())
        mValueIndex.insert(foldedName(v.name), qsizetype(mValues.size()) - 1);
    else if (mValues.size() > kValuesWithoutIndex)
        reindexValues();
}

bool RegistryKey::removeValue(const QString& name)
{
    const qsizetype i = valuePosition(name);
    if (i < 0)
        return false;
    mValues.erase(mValues.begin() + i);
    // Values behind the removed one move down a place, so their indexed positions would be wrong.
    // Going from 17 values to 16 drops the index.
    reindexValues();
    return true;
}

void RegistryKey::reindexValues()
{
    mValueIndex.clear();
    if (mValues.size() <= kValuesWithoutIndex)
        return;
    mValueIndex.reserve(qsizetype(mValues.size()));
    for (size_t i = 0; i < mValues.size(); ++i)
        mValueIndex.insert(foldedName(mValues[i].name), qsizetype(i));
}

// ---- RegistryHive --------------------------------------------------------------------------

void RegistryHive::setLockTimeout(int ms)
{
    gLockTimeoutMs = ms;
}

RegistryHive::RegistryHive(const QString& filePath, bool writable)
    : mPath(filePath)
    , mWritable(writable)
{
}

QStringList RegistryHive::splitPath(const QString& path)
{
    // "Software\A\" loses its last backslash and gives two components. A second one at the end, or
    // one at the start, leaves an empty component and the path is refused.
    QString p = path;
    if (p.endsWith(u'\\'))
        p.chop(1);
    if (p.isEmpty() || isTooDeep(p))
        return {};
    const QStringList parts = p.split(u'\\');
    for (const QString& part : parts)
        if (part.isEmpty() || !isStorableName(part))
            return {};
    return parts;
}

bool RegistryHive::isTooDeep(const QString& path)
{
    // Counted before splitting, so a hostile path costs one pass over its text.
    qsizetype components = path.isEmpty() ? 0 : path.count(u'\\') + 1;
    // "A\B\" counts as 3 above, but the last backslash starts no component, so 2 remain.
    if (path.endsWith(u'\\'))
        --components;
    return components > kMaxKeyDepth;
}

std::unique_ptr<RegistryKey> RegistryHive::parse(const QString& text)
{
    auto root = std::make_unique<RegistryKey>();
    RegistryKey* current = nullptr;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
            continue;
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            // A section that names no key (among them one deeper than kMaxKeyDepth) is skipped
            // with its values.
            const QStringList path = splitPath(t.mid(1, t.size() - 2));
            // A section named twice leads to the same key, so its values are merged. Parents
            // without a section of their own are created on the way.
            current = path.isEmpty() ? nullptr : &root->ensure(path);
            continue;
        }
        RegistryValue v;
        // A line that does not parse, or a second value whose name differs only in case, is
        // skipped: a hand-edited machine file must not stop the program.
        if (current && parseValueLine(t, v) && !current->value(v.name))
            current->setValue(v);
    }
    return root;
}

QString RegistryHive::serialize(const RegistryKey& root)
{
    QString out = QStringLiteral("; Quorvex registry hive, format 1\n");
    writeKeys(root, out);
    return out;
}

std::unique_ptr<RegistryKey> RegistryHive::load() const
{
    QFile f(mPath);
    if (!f.exists())
        return std::make_unique<RegistryKey>();
    // An unreadable file must not look like an empty one, or update() would replace it with a tree
    // holding little more than its own change.
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    return parse(QString::fromUtf8(f.readAll()));
}

bool RegistryHive::update(const std::function<bool(RegistryKey& root)>& change)
{
    if (!mWritable)
        return false;
    const QFileInfo info(mPath);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // Asked again every few milliseconds until the time is up: QLockFile's own wait doubles its
    // pauses up to seconds, so among several writers one could wait out the whole time while
    // the others take the lock in turn.
    QLockFile lock(mPath + QLatin1String(".lock"));
    const QDeadlineTimer deadline(gLockTimeoutMs);
    while (!lock.tryLock(0)) {
        // Waiting helps when someone else holds the lock; another error, such as missing
        // permission, ends the attempt at once.
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    // Read after the lock is held, so that the change builds on what the previous writer left. The
    // lock is released on every way out, an exception included.
    std::unique_ptr<RegistryKey> root = load();
    if (!root || !change(*root))
        return false;
    QSaveFile out(mPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    HostPaths::limitToFolderAccess(out, mPath); // private in the user's private folder
    const QByteArray bytes = serialize(*root).toUtf8();
    // Until the commit the old file stays as it is; returning here makes QSaveFile discard what
    // was written.
    if (out.write(bytes) != bytes.size())
        return false;
    return commitWhole(out);
}
