// The Notes client as the Notes sender drives it, by the member names of its automation session:
// a session gives the user's name and a mail database, the database makes documents, a document
// takes items and rich-text items with embedded files and is sent. Errors are AppErrors.
// On Linux the session is a drop folder (NotesDropFolder); tests use a recording fake.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class NotesRichTextItem {
public:
    virtual ~NotesRichTextItem() = default;
    // Embeds a file (type 1454: an attachment).
    virtual void EMBEDOBJECT(int32_t type, const QString& className, const QString& source, const QString& name) = 0;
};

class NotesDocument {
public:
    virtual ~NotesDocument() = default;
    // An item by name: a text, a list of texts or a date.
    virtual void setItem(const QString& name, const QVariant& value) = 0;
    virtual void setSAVEMESSAGEONSEND(bool save) = 0;
    virtual std::shared_ptr<NotesRichTextItem> CREATERICHTEXTITEM(const QString& name) = 0;
    virtual void Send(bool attachForm) = 0;
};

class NotesDatabase {
public:
    virtual ~NotesDatabase() = default;
    virtual bool ISOPEN() = 0;
    virtual void OPENMAIL() = 0;
    virtual std::shared_ptr<NotesDocument> CREATEDOCUMENT() = 0;
};

class NotesSession {
public:
    virtual ~NotesSession() = default;
    virtual QString UserName() = 0;
    virtual std::shared_ptr<NotesDatabase> GETDATABASE(const QString& server, const QString& file) = 0;
};

// Makes the session; AppError 429 when there is no Notes client.
using NotesSessionFactory = std::function<std::unique_ptr<NotesSession>()>;
