// The key=value settings as the program uses them: an ordered list of lines, one per line of the
// user's settings file. A key's line is the first line that starts, after its leading characters
// of code 32 or less, with the key and "=" (spaces around that text dropped, compared in upper
// case): so an indented line is found, a key never finds a longer key that begins with it, and
// "X =" is not found by "X". The value is the text after the first "=", exactly as stored.
// Positions are 16-bit numbers, so the store holds at most 32,767 lines; a lookup that walks
// past the last of them is an overflow (AppError 6).
// The program installs the file-backed store at start-up; before that, and in tests, the
// in-memory store of the same rules serves.
//
// Values that the program reads once and keeps for the rest of a run (the reply markers, the
// diagnostics switch, the designer's default font) remember the settings generation they were
// read at and read again when it moved. It moves when a run starts with other settings: another
// environment (and so another store) installed as appEnv(), a store filled from its file. Changing
// values does not move it: a change of such a setting during a run takes effect at the next
// start, and a second run in the same process (a test, a restart without a new process) sees the
// settings it was started with.
#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <cstdint>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The process-wide settings generation, and the call that moves it.
    static uint64_t generation();
    static void newGeneration();
    // The value of the key's line; when there is none, the key as written, "=" and the default
    // are appended and the default returned.
    virtual QString getStr(const QString& key, const QString& defaultValue) = 0;
    virtual bool isPresent(const QString& key) const = 0;
    // Replaces the whole of the key's line by key "=" value (the key as written), or appends it.
    virtual void setVal(const QString& key, const QString& value) = 0;
    // Fills the store from its file, replacing what it held. A store without a file keeps its
    // lines.
    virtual void load() { }
    // Writes every line back to the file, sorted first when `sort` (upper-cased text, code unit
    // by code unit; blank lines first). A store without a file does nothing.
    virtual void save(bool sort) { }
};

// The store's rules over a list of lines held in memory.
class MemorySettingsStore : public SettingsStore {
public:
    static constexpr qsizetype kMaxLines = 32767;

    MemorySettingsStore() = default;
    explicit MemorySettingsStore(QStringList lines)
        : mLines(std::move(lines))
    {
    }

    QString getStr(const QString& key, const QString& defaultValue) override;
    bool isPresent(const QString& key) const override;
    void setVal(const QString& key, const QString& value) override;

    const QStringList& lines() const { return mLines; }
    void setLines(QStringList lines)
    {
        mLines = std::move(lines);
        mIndex.clear();
        mIndexed = false;
    }

private:
    // The 0-based index of the key's line, -1 when there is none.
    qsizetype find(const QString& key) const;
    void append(const QString& line);
    void indexLine(qsizetype i) const;
    QStringList mLines;
    // The lines by the upper-cased text before their first "=" (leading characters of code 32 or
    // less skipped), each list in line order: the lines a key can find, so a lookup reads those
    // and not every line. Built at the first lookup; a replaced line keeps its key's text, so
    // only appended lines and new lines change it.
    mutable QHash<QString, QList<qsizetype>> mIndex;
    mutable bool mIndexed = false;
};
