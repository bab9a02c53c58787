// An e-mail invitation as one document: the message (subject and body with merge placeholders),
// the block merged in for recipients at the AOL service, the survey's address, and the mailing
// list with the state of each recipient's invitation. It is read from and written to an
// invitation file (".inv"): XML in Windows-1252 with the root "SurveyInvites", a "Table" child
// holding the list and a "Message" child holding the body with the subject, address and AOL text
// as attributes.
//
// The body is the message editor's plain text: paragraphs end with CR LF, and the character 11
// breaks a line inside a paragraph. The file writes that character as the two characters "\n",
// and reading turns "\n" back into it, so line breaks inside paragraphs survive a save and an
// open (a body typed with a backslash before an "n" reads back with a line break there).
#pragma once

#include "textlib/VlmTable.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class Prompter;
class XmlDocument;
class XmlNode;

// Statuses of master-panel recipients that are in the window's list but not yet in the panel
// database (it could not be written when they changed). They are written, in this order, before
// the next write to the panel; the document keeps them in an element of its own, "PendingStatus",
// which readers that do not know it pass over.
struct PendingStatus {
    int16_t status = 0;
    int32_t date = 0; // seconds since 1970 on the local clock
    QStringList ids; // panel ids, eight hexadecimal digits each
    bool operator==(const PendingStatus&) const = default;
};

class SurveyInvite {
public:
    // Where the mailing list comes from (DataSource, and the window's list source).
    enum Source : int32_t { NoSource = 0, OwnList = 1, MasterPanel = 2 };

    static const QLatin1String kCurrentVersion; // "6.0"
    static const QLatin1String kOlderVersion; // "5.1": a list in the older column layout
    static const QLatin1String kRootName; // "SurveyInvites"
    static const QLatin1String kDefaultLanguage; // what a file without "language" reads as
    // The eight lines merged at "%AOL%" of a new invitation, each ending in CR LF.
    static QString defaultAOLMessage();

    QString Subject;
    QString Message;
    QString AOLMessage = defaultAOLMessage();
    QString URL;
    QString Language;
    QString Version = kCurrentVersion;
    QString TableName;
    int32_t DataSource = NoSource;
    bool UsesPassword = false;
    // Changed since it was loaded or saved: set and cleared by the window, never by the file
    // operations.
    bool IsDirty = false;
    QString INVFilePath;
    // The master panel's statuses still to be written (in order).
    std::vector<PendingStatus> PendingStatuses;

    // The mailing list, made empty at first use: row 0 the headers, each further row one
    // recipient.
    VlmTable& InviteList();
    bool hasInviteList() const { return mInviteList.has_value(); }
    // Replaces the list.
    void setInviteList(VlmTable list) { mInviteList = std::move(list); }

    // Loads the file. A missing file or one that is not well-formed XML has been told to the user
    // by the loader: false, nothing changed. A value that cannot be read (a "datasource" that is
    // no number) is not caught here: the AppError reaches the caller, and nothing is changed.
    // On success INVFilePath is the path. IsDirty is left as it was. The loader tells through
    // `prompts`.
    bool XmlLoad(Prompter& prompts, const QString& path);
    // Writes the document to the path, replacing the file there only once the new one is whole.
    // A failure is told to `prompts` ("Invitation Error") and gives false with INVFilePath as
    // it was.
    bool XmlSave(Prompter& prompts, const QString& path);

    // The document as XmlSave writes it; AppError when it cannot be built.
    XmlDocument toDocument();
    // Reads a root element of any name as XmlLoad does (the entry point for fuzzing); throws on a
    // value that cannot be read, and then changes nothing.
    void readRoot(const XmlNode& root);

private:
    std::optional<VlmTable> mInviteList;
};
