/*
 * Reads the names that tell one build from another out of an XML file into a single object the
 * whole program shares. LoadBrandingXML clears the object, finds and parses the file, checks its
 * root, copies the known child elements into the fields and last checks the two short names that
 * folders are named after. It has to run before ApplicationData::Initialize, which builds registry
 * keys from these names. Whatever stops the load, the result is false; some causes show a message
 * box first.
 */
#include "appenv/ApplicationBranding.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/xml/XML_Extensions.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QLatin1String kCrLf("\r\n");
const QString kFileError = QStringLiteral("File Error");
const QLatin1String kMaker("Velmora");

// The file as named, or an entry of its folder whose name differs only in letter case (the
// installation may come from a system whose file names ignore case).
QString existingFileIgnoringCase(const QString& path)
{
    const QFileInfo info(path);
    // A file with the exact name wins, and the folder is then not listed.
    if (info.isFile())
        return path;
    const QDir dir = info.dir();
    // Only the file name is compared without regard to case, not the folders before it: for
    // "appbranding.xml" an entry "AppBranding.XML" is found.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

// Why the short name cannot name one of the program's folders, empty when it can. The per-user,
// temporary and settings folders are <base>/<CompanyNameShort>/<ProductNameShort>; an empty name
// would make the program's temporary folder the whole of the user's folder, which is emptied at
// exit, and a separator or ".." would leave <base>.
QString folderNameProblem(const QString& value, const QString& what, const QString& element)
{
    if (value.trimmed().isEmpty())
        return QLatin1String("It does not give ") + what + QLatin1String(" (") + element + QLatin1String(").");
    bool control = false;
    for (QChar c : value)
        control = control || c.unicode() < 0x20;
    // Only a whole name of "." or ".." is refused; "a..b" stays usable. The first letter of `what`
    // is raised because it opens the sentence here.
    if (value.contains(u'/') || value.contains(u'\\') || value == QLatin1String(".") || value == QLatin1String("..")
        || control)
        return what.left(1).toUpper() + what.mid(1) + QLatin1String(" (") + element + QLatin1String(") \"") + value
            + QLatin1String("\" cannot be used as a folder name.");
    return QString();
}

} // namespace

// Before a branding file is loaded the name is empty, so this already gives true.
bool ApplicationBranding::IsBranded() const
{
    return CompanyNameShort != kMaker;
}

bool ApplicationBranding::IsVelmora() const
{
    return CompanyNameShort == kMaker;
}

QString ApplicationBranding::PerlPath() const
{
    return DefaultScriptPath;
}

QString ApplicationBranding::brandingFilePath()
{
    return HostPaths::installDataDir() + QLatin1String("/appbranding.xml");
}

bool ApplicationBranding::LoadBrandingXML(Prompter& prompts)
{
    return LoadBrandingXML(prompts, brandingFilePath());
}

// The old values are dropped before anything is read, so a second load cannot mix the names of two
// files.
bool ApplicationBranding::LoadBrandingXML(Prompter& prompts, const QString& path)
{
    *this = ApplicationBranding();
    return guarded(QStringLiteral("LoadBrandingXML"), false, [&] {
        const QString file = existingFileIgnoringCase(path);
        if (file.isEmpty())
            return false;

        XmlDocument doc;
        if (!doc.load(file)) {
            const XmlParseError& e = doc.parseError();
            prompts.message(
                { file + QLatin1String(" is not a valid xml file.") + kCrLf + kCrLf + QString::number(e.code) + kCrLf
                        + e.reason + kCrLf + QLatin1String("Position: ") + e.positionText(),
                    kFileError, PromptIcon::Warning });
            return false;
        }
        const XmlNode root = doc.documentElement();
        if (root.name() != QLatin1String("Branding")) {
            prompts.message(
                { QStringLiteral("This file is not a valid branding file."), kFileError, PromptIcon::Warning });
            return false;
        }

        FileExtension = XML_GetStrAttribute(root, QStringLiteral("fileextension"), QStringLiteral("que"));
        for (const XmlNode& child : root.childNodes()) {
            // Refused by throwing: the guard around the load turns this into false, and the
            // elements after it are not read.
            if (!child.isElement())
                throw AppError(Rt::ErrTypeMismatch,
                    QLatin1String("The branding file holds a node that is not an element: ") + child.xml());
            const QString name = child.name();
            // An element given twice keeps its last text, and a name not in the list is passed
            // over.
            const QString text = XML_GetText(child, QString());
            if (name == QLatin1String("AffiliateEmail"))
                AffiliateEmail = text;
            else if (name == QLatin1String("TechSupportEmailAddress"))
                TechSupportEmailAddress = text;
            else if (name == QLatin1String("TechSupportURL"))
                TechSupportURL = text;
            else if (name == QLatin1String("ProductNameBase"))
                ProductNameBase = text;
            else if (name == QLatin1String("ProductNameLong"))
                ProductNameLong = text;
            else if (name == QLatin1String("ProductNameShort"))
                ProductNameShort = text;
            else if (name == QLatin1String("CompanyNameLong"))
                CompanyNameLong = text;
            else if (name == QLatin1String("CompanyNameShort"))
                CompanyNameShort = text;
            else if (name == QLatin1String("DefaultScriptPath"))
                DefaultScriptPath = text;
            else if (name == QLatin1String("HelpFile"))
                HelpFile = text;
        }

        // Checked after the loop because the elements may come in any order; one that is absent
        // leaves its field empty, which counts as a problem.
        const QString problems[] = {
            folderNameProblem(
                CompanyNameShort, QStringLiteral("the company's short name"), QStringLiteral("CompanyNameShort")),
            folderNameProblem(
                ProductNameShort, QStringLiteral("the product's short name"), QStringLiteral("ProductNameShort")),
        };
        for (const QString& problem : problems) {
            // The first problem ends the load, so with two bad names the user is told only of the
            // company's.
            if (!problem.isEmpty()) {
                prompts.message(
                    { QLatin1String("This file is not a valid branding file.") + kCrLf + kCrLf + file + kCrLf + problem,
                        kFileError, PromptIcon::Warning });
                return false;
            }
        }
        // Reached only when both short names are usable, so the XML helpers get no name from a
        // refused file.
        XML_SetProductNameShort(ProductNameShort);
        return true;
    });
}

ApplicationBranding& appBranding()
{
    static ApplicationBranding branding;
    return branding;
}
