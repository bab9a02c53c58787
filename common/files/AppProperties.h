// Reads and writes keys of one INI file ("[Section]" lines and "key=value" lines, Windows-1252).
// Section and key names match without regard to case. A write edits the file in place: every
// other byte (comments, blank lines, other sections, line ends) stays as it was, and the file is
// replaced atomically, so a failed write leaves the old file.
#pragma once

#include <QString>

class AppProperties {
public:
    // Values longer than this are read cut to it.
    static constexpr int kMaxValueLength = 999;

    // The value of the key in the section; the default when the file, section or key is missing.
    // Blanks around the value are dropped, and one pair of matching quotes (" or ') around it.
    QString GetValue(const QString& SectionName_zs, const QString& Key_zs, const QString& DefaultValue_ls) const;
    // The file that later calls use. Nothing is opened or checked.
    void Initialize(const QString& Filepath_zs);
    // Writes the value, creating the file, the section and the key as needed. False when nothing
    // was written: no file set, a name or value that cannot stand on one INI line (line breaks,
    // "]" in a section name, "=" in a key name), or a file that cannot be read or replaced.
    bool SetValue(const QString& SectionName_zs, const QString& Key_zs, const QString& NewValue_ls);

    const QString& filePath() const { return mPath; }

private:
    QString mPath;
};

// The program's instance, created on first use; start-up points it at the per-user
// "enterprise.ini".
AppProperties& appProperties();
