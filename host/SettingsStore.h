// The key=value settings as the lower layers use them. A key's line is the first line that begins
// with the key and "=" (compared without regard to case); its value is the text after the first
// "=". The program installs the file-backed store at start-up; before that, and in tests, an
// in-memory store of the same rules serves.
#pragma once

#include <QStringList>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value of the key's line; when there is none, "key=default" is appended and the
    // default returned.
    virtual QString getStr(const QString& key, const QString& defaultValue) = 0;
    virtual bool isPresent(const QString& key) const = 0;
    // Replaces the key's line, or appends one.
    virtual void setVal(const QString& key, const QString& value) = 0;
};

// The store's rules over a list of lines held in memory.
class MemorySettingsStore : public SettingsStore {
public:
    MemorySettingsStore() = default;
    explicit MemorySettingsStore(QStringList lines) : mLines(std::move(lines)) {}

    QString getStr(const QString& key, const QString& defaultValue) override;
    bool isPresent(const QString& key) const override;
    void setVal(const QString& key, const QString& value) override;

    const QStringList& lines() const { return mLines; }
    void setLines(QStringList lines) { mLines = std::move(lines); }

private:
    qsizetype find(const QString& key) const;
    QStringList mLines;
};
