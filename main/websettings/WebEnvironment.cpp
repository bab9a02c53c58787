/*
 * Holds the named publishing environments in memory, moves them to and from their XML file, and
 * runs the set-up that picks a default. ReInit empties the set, settles the file path and loads
 * through XmlLoad, which passes the parsed root to XmlLoadElement; XmlSave writes the same set
 * back to that path. The set and DefaultEnvironment point at shared objects, so an environment's
 * Default flag and the manager's pointer have to change together. The set-up works through the
 * manager: find or add an environment, make it the default, save.
 */
#include "websettings/WebEnvironment.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/xml/XML_Extensions.h"
#include "websettings/WebSettingsXml.h"

#include <QLatin1String>
#include <QUrl>

using WebSettingsXml::readInt;

namespace {

const QString kFileError = QStringLiteral("File Error");
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// ---- WebEnvironment ---------------------------------------------------------------------------

QString WebEnvironment::PerlPath() const
{
    // A stored path is hidden under response handling 0, not lost: it shows again once
    // ResponseHandling changes to another code.
    return ResponseHandling == ResponseForwarder ? appBranding().PerlPath() : mPerlPath;
}

QString WebEnvironment::ExampleAddress() const
{
    // Collects just the addresses the handling uses: code 0 tests the script address, 2 the
    // publish location, 1 both with the script first, and 3 neither, which gives the empty text
    // whatever the fields hold.
    QStringList addresses;
    if (ResponseHandling == ResponseForwarder || ResponseHandling == ResponseSurveyProcessor)
        addresses << PerlPath();
    if (ResponseHandling == ResponseSurveyProcessor || ResponseHandling == ResponseFormHandler)
        addresses << PublishLocation;
    for (const QString& address : addresses)
        if (IsExampleAddress(address))
            return address.trimmed();
    return QString();
}

QString WebEnvironment::RepairName(const QString& name)
{
    QString repaired = name;
    repaired.replace(QLatin1String("Vlemora"), QLatin1String("Velmora"), Qt::CaseSensitive);
    return repaired;
}

bool WebEnvironment::XmlLoad(const ::XmlNode& element)
{
    return guarded(QStringLiteral("XmlLoad"), false, [&] {
        // The repair comes before the manager compares names or uses them as keys, so a file
        // holding one name in both spellings counts as a repeat and the second is skipped.
        Name = RepairName(XML_GetStrAttribute(element, QStringLiteral("name"), QString()));
        Default = XML_GetBoolAttribute(element, QStringLiteral("default"), false);
        PublishLocation = XML_GetStrAttribute(element, QStringLiteral("publishlocation"), QString());
        ResponseHandling = readInt(element, QStringLiteral("responseoption"), ResponseHandling);
        mPerlPath = XML_GetStrAttribute(element, QStringLiteral("perlpath"), mPerlPath);
        ConfigId = XML_GetStrAttribute(element, QStringLiteral("configid"), ConfigId);
        return true;
    });
}

::XmlNode WebEnvironment::XmlNode(XmlDocument& document) const
{
    return guarded(QStringLiteral("XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = document.createElement(QStringLiteral("WebEnvironment"));
        e.setAttribute(QStringLiteral("name"), Name);
        if (Default)
            e.setAttribute(QStringLiteral("default"), XML_BoolText(true));
        e.setAttribute(QStringLiteral("publishlocation"), PublishLocation);
        e.setAttribute(QStringLiteral("responseoption"), QString::number(ResponseHandling));
        // Writes the stored text, not PerlPath(): under response handling 0 that would put the
        // brand's script address in place of the user's own path.
        e.setAttribute(QStringLiteral("perlpath"), mPerlPath);
        e.setAttribute(QStringLiteral("configid"), ConfigId);
        return e;
    });
}

// ---- WebEnvironmentManager --------------------------------------------------------------------

void WebEnvironmentManager::ReInit(Prompter& prompts)
{
    mEnvironments.Clear();
    // XmlLoadElement sets the default only when it meets a flagged element, so without this reset
    // a file with no default would leave the old one in place.
    DefaultEnvironment.reset();
    // Without the application data's folders there is no per-user file to read or write; a
    // relative name would land in whatever the working folder is.
    mFilePath = appData().UserDir.isEmpty() ? QString() : appData().UserFile(QStringLiteral("environment.xml"));
    if (!mFilePath.isEmpty())
        XmlLoad(prompts);
}

void WebEnvironmentManager::AddEnvironment(WebEnvironmentPtr environ)
{
    if (!environ)
        throw AppError(91);
    // Exists also finds an unnamed environment, which has no key in the list, so a second one
    // without a name is refused too.
    if (Exists(environ->Name))
        throw AppError(457, QStringLiteral("An environment named \"%1\" exists already").arg(environ->Name));
    mEnvironments.Add(environ, environ->Name);
}

QString WebEnvironmentManager::EasyEnvironmentName()
{
    return QLatin1String("Easy (") + appBranding().CompanyNameShort + QLatin1String(" Server)");
}

WebEnvironmentPtr WebEnvironmentManager::EasyEnvironment() const
{
    WebEnvironmentPtr easy = NamedEnvironment(EasyEnvironmentName());
    if (!easy)
        throw AppError(5, QStringLiteral("There is no environment named \"%1\"").arg(EasyEnvironmentName()));
    return easy;
}

void WebEnvironmentManager::SetDefaultNamedEnvironment(const QString& DefaultName)
{
    // Looked up before any flag is touched, so an unknown name throws with the old default intact.
    WebEnvironmentPtr chosen = NamedEnvironment(DefaultName);
    if (!chosen)
        throw AppError(5, QStringLiteral("There is no environment named \"%1\"").arg(DefaultName));
    // Clears every flag, not just the current default's, because a loaded file may have flagged
    // several and XmlSave writes each flag it finds.
    for (const auto& entry : mEnvironments)
        entry.item->Default = false;
    DefaultEnvironment = chosen;
    chosen->Default = true;
}

WebEnvironmentPtr WebEnvironmentManager::NamedEnvironment(const QString& name) const
{
    if (!name.isEmpty())
        return mEnvironments.find(name);
    // An environment without a name is held without a key: look for it by its empty name.
    for (const auto& entry : mEnvironments)
        if (entry.item->Name.isEmpty())
            return entry.item;
    return nullptr;
}

bool WebEnvironmentManager::Exists(const QString& name) const
{
    return NamedEnvironment(name) != nullptr;
}

void WebEnvironmentManager::RemoveEnvironment(const QString& name)
{
    const WebEnvironmentPtr env = NamedEnvironment(name);
    if (!env)
        return;
    // Removes by the object's position rather than by key, which also works for an unnamed
    // environment.
    mEnvironments.Remove(mEnvironments.IndexOf(env.get()));
}

QString WebEnvironmentManager::GetMatchingEnvironment(
    const QString& PerlPath, const QString& ConfigId, const QString& PublishLocation, int32_t ResponseHandling) const
{
    for (const auto& entry : mEnvironments) {
        const WebEnvironment& e = *entry.item;
        // PerlPath() gives the brand's address for an entry with response handling 0, so a caller
        // has to pass that address, not a stored path, to match one.
        if (e.ConfigId == ConfigId && e.PerlPath() == PerlPath && e.PublishLocation == PublishLocation
            && e.ResponseHandling == ResponseHandling)
            return e.Name;
    }
    return QString();
}

bool WebEnvironmentManager::XmlLoad(Prompter& prompts, const QString& FileName)
{
    // Loading another file leaves mFilePath alone, so XmlSave still writes the manager's own file.
    // The set is not emptied here either: environments are added to those held, and names already
    // present are skipped.
    const QString path = FileName.isEmpty() ? mFilePath : FileName;
    ::XmlNode root;
    if (!XML_LoadRootElement(prompts, path, root))
        return false;
    return XmlLoadElement(prompts, root);
}

bool WebEnvironmentManager::XmlLoadElement(Prompter& prompts, const ::XmlNode& root)
{
    return guarded(QStringLiteral("XmlLoad"), false, [&] {
        if (root.isNull() || root.name() != QLatin1String("Environments")) {
            prompts.message({ QLatin1String("This file is not a valid ") + appBranding().ProductNameShort
                    + QLatin1String(" environment file.") + kCrLf + kCrLf + QLatin1String("Invalid root element."),
                kFileError, PromptIcon::Warning });
            return false;
        }
        // An environment without a name has no key to be found by; whether one is held is
        // looked up once, so a file of many unnamed elements still reads in linear time.
        bool holdsUnnamed = Exists(QString());
        for (const ::XmlNode& child : root.childElements(QStringLiteral("WebEnvironment"))) {
            auto env = std::make_shared<WebEnvironment>();
            env->XmlLoad(child);
            const bool unnamed = env->Name.isEmpty();
            // A repeated name would make the add fail and every later environment go unread,
            // and the next save would then drop them from the file: skip only the repeat.
            if (unnamed ? holdsUnnamed : mEnvironments.ExistsKey(env->Name)) {
                Debug_Log(457,
                    QStringLiteral("The environment name \"%1\" is repeated; the later one is skipped").arg(env->Name),
                    QStringLiteral("XmlLoad"));
                continue;
            }
            mEnvironments.Add(env, env->Name);
            holdsUnnamed = holdsUnnamed || unnamed;
            // When several elements are flagged, the pointer ends on the last one added. A skipped
            // repeat never gets this far, so it cannot become a default that is missing from the
            // set.
            if (env->Default)
                DefaultEnvironment = env;
        }
        return true;
    });
}

bool WebEnvironmentManager::XmlSave()
{
    return guarded(QStringLiteral("XmlSave"), false, [&] {
        if (mFilePath.isEmpty())
            throw AppError(75, QStringLiteral("There is no environment file"));
        XmlDocument doc = XML_NewDocument(QStringLiteral("windows-1252"));
        ::XmlNode root = doc.createElement(QStringLiteral("Environments"));
        for (const auto& entry : mEnvironments) {
            const ::XmlNode e = entry.item->XmlNode(doc);
            // Never write a file that silently lacks an environment.
            if (e.isNull())
                throw AppError(5, QStringLiteral("The environment \"%1\" could not be written").arg(entry.item->Name));
            root.appendChild(e);
        }
        doc.appendChild(root);
        // Saving comes last, after every element has been built, so a failure above leaves the
        // file untouched.
        doc.save(mFilePath);
        return true;
    });
}

// ---- First-run set-up -------------------------------------------------------------------------

namespace {

// The answer is the number 2 (blanks around it allowed).
bool isTwo(const QString& answer)
{
    bool ok = false;
    // The comparison is numeric, so "2", " 2 " and "2.0" all pass. Empty or non-numeric text
    // clears ok and counts as a different answer.
    const double v = answer.trimmed().toDouble(&ok);
    return ok && v == 2;
}

} // namespace

namespace {

// Shows the set-up page and makes the answer the default, then saves the file. Nothing changes
// when the user closed the page without finishing.
bool runSetupPage(EnvironmentSetupPage& page, WebEnvironmentManager& manager)
{
    EnvironmentSetupRequest request;
    request.pagePath = appData().ReservedFile(QStringLiteral("environmentsetup.htm"));
    request.caption = QLatin1String("Welcome to ") + appBranding().ProductNameLong;
    // The page offers the hosted server only where it is a real one.
    const WebEnvironmentPtr easy = manager.NamedEnvironment(WebEnvironmentManager::EasyEnvironmentName());
    // A missing easy environment also gives "1": choosing it would make SetDefaultNamedEnvironment
    // throw AppError 5.
    request.prefill.Add(QStringLiteral("QEasyExample"),
        !easy || !easy->ExampleAddress().isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    const TextDictionary answers = page.Run(request);
    if (answers.Count() == 0)
        return false;

    QString chosen;
    if (isTwo(answers.Item(QStringLiteral("Q1")))) {
        chosen = WebEnvironmentManager::EasyEnvironmentName();
    } else {
        // An environment "Default" that is not the default (the user's own, or one left by an
        // earlier first run whose save failed) takes the answers instead of blocking the add,
        // which would bring the question back at every document opened.
        WebEnvironmentPtr env = manager.NamedEnvironment(QStringLiteral("Default"));
        if (!env) {
            env = std::make_shared<WebEnvironment>();
            env->Name = QStringLiteral("Default");
            manager.AddEnvironment(env);
        }
        env->ResponseHandling = ResponseSurveyProcessor;
        // PerlPath() returns this text because the handling was set to 1 just above; a new
        // environment starts at 0, where the brand's address would be used.
        env->setPerlPath(answers.Item(QStringLiteral("Q2_1")).trimmed());
        env->PublishLocation = answers.Item(QStringLiteral("Q3_1")).trimmed();
        env->ConfigId = answers.Item(QStringLiteral("Q4_1")).trimmed();
        chosen = env->Name;
    }
    manager.SetDefaultNamedEnvironment(chosen);
    // A failed save does not undo the choice: the new default holds for this run and the result is
    // still true.
    manager.XmlSave();
    return true;
}

} // namespace

void CreateDefaultEnvironment(EnvironmentSetupPage& page, WebEnvironmentManager& manager)
{
    if (manager.DefaultEnvironment)
        return;
    runSetupPage(page, manager);
}

bool RunEnvironmentSetup(EnvironmentSetupPage& page, WebEnvironmentManager& manager)
{
    return runSetupPage(page, manager);
}

bool IsExampleAddress(const QString& address)
{
    const QUrl url(address.trimmed());
    QString host = url.host().toLower();
    // A host may end in the root dot; without this, "example.com." would match none of the names.
    if (host.endsWith(u'.'))
        host.chop(1);
    if (host.isEmpty())
        return false;
    const auto under
        = [&](const QLatin1String& name) { return host == name || host.endsWith(QLatin1Char('.') + name); };
    return under(QLatin1String("example")) || under(QLatin1String("example.com")) || under(QLatin1String("example.net"))
        || under(QLatin1String("example.org")) || under(QLatin1String("invalid"));
}
