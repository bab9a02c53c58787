#include "SurveyInvite.h"

#include "host/AppError.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "host/xml/XML_Extensions.h"
#include "host/xml/XmlDocument.h"
#include "host/xml/XmlNode.h"

#include <QSaveFile>
#include <climits>
#include <exception>

namespace {

const QLatin1String kCrLf("\r\n");
const QChar kLineBreak(u'\v'); // the character 11 of the editor's plain text
// A backslash followed by an n, two characters, not a line feed.
const QLatin1String kLineBreakText("\\n");

// A master-panel list keeps only its ids: the panel is read again at every opening.
constexpr int32_t kPanelIdColumn = 1;

// Row 0 goes through the loop like the others, so the header of the id column is kept. Column 0 is
// written empty so that the ids stay in column 1, where they are in the full list.
VlmTable idsOnly(const VlmTable& list)
{
    VlmTable ids;
    for (int32_t row = 0; row < list.Rows(); ++row) {
        ids.SetCell(row, 0, QString());
        ids.SetCell(row, kPanelIdColumn, list.Cell(row, kPanelIdColumn));
    }
    return ids;
}

// A number attribute of a pending status; a missing or unreadable one makes the document unreadable.
int64_t pendingNumber(const XmlNode& element, const char* name, int64_t low, int64_t high)
{
    // A missing attribute becomes an empty string, which toLongLong refuses, so it ends in the
    // same error as text that is no number.
    bool ok = false;
    const int64_t value = element.attribute(QLatin1String(name)).value_or(QString()).toLongLong(&ok);
    // The range is checked before the callers narrow the value: a status of 40000 is refused here,
    // where a cast to int16_t would turn it into -25536.
    if (!ok || value < low || value > high)
        throw AppError(Rt::ErrTypeMismatch,
            QLatin1String("A status waiting for the panel database has no readable ") + QLatin1String(name)
                + QLatin1Char('.'));
    return value;
}

PendingStatus readPending(const XmlNode& element)
{
    PendingStatus pending;
    pending.status = int16_t(pendingNumber(element, "status", 0, 32767));
    pending.date = int32_t(pendingNumber(element, "date", INT32_MIN, INT32_MAX));
    for (const XmlNode& panelist : element.childElements(QStringLiteral("Panelist")))
        pending.ids << panelist.attribute(QStringLiteral("id")).value_or(QString());
    return pending;
}

QString failureText(const std::exception& e)
{
    // An AppError carries its text as a QString, so it is taken directly; the bytes of other
    // exceptions are decoded in the local 8-bit encoding.
    if (const auto* app = dynamic_cast<const AppError*>(&e))
        return app->text();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

const QLatin1String SurveyInvite::kCurrentVersion("6.0");
const QLatin1String SurveyInvite::kOlderVersion("5.1");
const QLatin1String SurveyInvite::kRootName("SurveyInvites");
const QLatin1String SurveyInvite::kDefaultLanguage("English (U.S.)");

QString SurveyInvite::defaultAOLMessage()
{
    // clang-format off
    const QLatin1String lines[] = {
        QLatin1String(""),
        QLatin1String("<b><font color=\"#000099\">AOL USERS:</b>"),
        QLatin1String("We encourage you to minimize the AOL window and to use"),
        QLatin1String("a browser such as Netscape or Internet Explorer"),
        QLatin1String("(non-AOL version). If you would prefer to use the AOL"),
        QLatin1String("browser, however, then please use the following link: "),
        QLatin1String(""),
        QLatin1String("URL for AOL: <A HREF=\"%URL%\">Click here to begin.</A>"),
    };
    // clang-format on
    QString text;
    for (const QLatin1String& line : lines)
        text += line + kCrLf;
    return text;
}

// A mere call makes hasInviteList() true from then on, so ask that first where the difference
// between no list and an empty one matters.
VlmTable& SurveyInvite::InviteList()
{
    if (!mInviteList)
        mInviteList.emplace();
    return *mInviteList;
}

// The copy also carries INVFilePath and IsDirty, which no attribute sets, so both come through the
// final assignment unchanged.
void SurveyInvite::readRoot(const XmlNode& root)
{
    // Read into a copy, so that a value that cannot be read leaves the invitation as it was.
    SurveyInvite read = *this;
    // A root without a version keeps the one the invitation already had, while the attributes
    // below fall back to fixed values.
    read.Version = XML_GetStrAttribute(root, QStringLiteral("version"), Version);
    read.TableName = XML_GetStrAttribute(root, QStringLiteral("tablename"), QString());
    read.DataSource = XML_GetIntAttribute(root, QStringLiteral("datasource"), OwnList);
    read.Language = XML_GetStrAttribute(root, QStringLiteral("language"), kDefaultLanguage);
    read.UsesPassword = XML_GetBoolAttribute(root, QStringLiteral("usespassword"), false);
    // The copy starts with the statuses already held; without this, those of the file would be
    // added behind them.
    read.PendingStatuses.clear();
    // The children may come in any order and unknown elements are passed over. Pending statuses
    // are appended as they are met, which keeps their order.
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement(QStringLiteral("Table"))) {
            read.InviteList().XmlLoad(child);
        } else if (child.isElement(QStringLiteral("Message"))) {
            read.Subject = XML_GetStrAttribute(child, QStringLiteral("subject"), QString());
            // The two characters become CR LF here but the character 11 in the body, so the two
            // replacements are not interchangeable.
            read.AOLMessage
                = XML_GetStrAttribute(child, QStringLiteral("aolmessage"), QString()).replace(kLineBreakText, kCrLf);
            read.URL = XML_GetStrAttribute(child, QStringLiteral("url"), QString());
            read.Message = child.text().replace(kLineBreakText, QString(kLineBreak));
        } else if (child.isElement(QStringLiteral("PendingStatus"))) {
            read.PendingStatuses.push_back(readPending(child));
        }
    }
    *this = std::move(read);
}

bool SurveyInvite::XmlLoad(Prompter& prompts, const QString& path)
{
    XmlNode root;
    if (!XML_LoadRootElement(prompts, path, root))
        return false;
    readRoot(root);
    // Reached only when readRoot did not throw, so after an unreadable value the path still names
    // the earlier file.
    INVFilePath = path;
    return true;
}

// Not const because InviteList() may create the list: an invitation without one holds an empty
// list afterwards, and a table is written in either case.
XmlDocument SurveyInvite::toDocument()
{
    XmlDocument document = XML_NewDocument(QStringLiteral("windows-1252"));
    XmlNode root = document.createElement(kRootName);
    root.setAttribute(QStringLiteral("version"), Version);
    root.setAttribute(QStringLiteral("tablename"), TableName);
    root.setAttribute(QStringLiteral("datasource"), QString::number(DataSource));
    root.setAttribute(QStringLiteral("language"), Language);
    XML_SetBoolAttribute(root, QStringLiteral("usespassword"), UsesPassword);

    const VlmTable& list = InviteList();
    // Only a master-panel list is cut down to its ids; for the other sources the table is the sole
    // record of the recipients and is written in full.
    const XmlNode table = DataSource == MasterPanel ? idsOnly(list).XmlNode(document) : list.XmlNode(document);
    if (table.isNull())
        throw AppError(5, QStringLiteral("The mailing list could not be written."));
    root.appendChild(table);

    QString body = Message;
    // XML 1.0 does not allow the character 11, so it cannot be written as it is. The replacement
    // works on a copy, and Message keeps its own line breaks.
    body.replace(kLineBreak, kLineBreakText);
    XmlNode message = XML_NewTextElement(document, QStringLiteral("Message"), body);
    message.setAttribute(QStringLiteral("url"), URL);
    message.setAttribute(QStringLiteral("subject"), Subject);
    message.setAttribute(QStringLiteral("aolmessage"), AOLMessage);
    root.appendChild(message);
    for (const PendingStatus& pending : PendingStatuses) {
        XmlNode element = root.appendElement(QStringLiteral("PendingStatus"));
        element.setAttribute(QStringLiteral("status"), QString::number(pending.status));
        element.setAttribute(QStringLiteral("date"), QString::number(pending.date));
        for (const QString& id : pending.ids)
            element.appendElement(QStringLiteral("Panelist")).setAttribute(QStringLiteral("id"), id);
    }
    document.appendChild(root);
    return document;
}

bool SurveyInvite::XmlSave(Prompter& prompts, const QString& path)
{
    try {
        // Built inside the try and before the file is opened, so a document that cannot be made is
        // reported like a disk error and leaves the old file alone.
        QByteArray bytes = toDocument().toBytes();
        // The declaration in apostrophes, as invitation documents have always begun; the readers
        // take either quote.
        const QByteArray quoted("<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
        // Only the very start of the bytes is compared, so the same words inside a message stay as
        // they are; a declaration spelled differently is left alone.
        if (bytes.startsWith(quoted))
            bytes.replace(0, quoted.size(), QByteArray("<?xml version='1.0' encoding='windows-1252'?>"));
        // Written to a temporary file beside the old one and renamed over it once whole.
        QSaveFile file(path);
        // The conditions run in order and stop at the first failure; comparing the count also
        // catches a short write. The throw then destroys the QSaveFile uncommitted, which discards
        // its temporary file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
            || !commitWhole(file))
            throw AppError(Rt::ErrDeviceIO, path + QLatin1String(": ") + file.errorString());
    } catch (const std::exception& e) {
        prompts.message({ QLatin1String("Error saving the invitation: ") + kCrLf + failureText(e) + kCrLf
                + QLatin1String("Nothing was changed on disk. Save the invitation again under another name or in "
                                "another folder."),
            QStringLiteral("Invitation Error"), PromptIcon::Critical });
        return false;
    }
    INVFilePath = path;
    return true;
}
