/*
 * Carries a questionnaire's web publishing settings between the object's fields, the WebProperties
 * element, the older pair file and a shared web environment. The readers fill the fields one after
 * another inside guarded(), so a failure part way leaves the earlier fields already changed.
 * Publish location, response handling, script address and configuration id are not held here:
 * their accessors go through env() to the bound environment. The style-sheet and template methods
 * turn stored names into paths in the styles folder. CheckPublishTarget runs before publishing and
 * may replace the binding with the manager's default environment.
 */
#include "websettings/WebProperties.h"

#include "appenv/ApplicationData.h"
#include "files/AppProperties.h"
#include "files/FileName.h"
#include "host/AppError.h"
#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/xml/XML_Extensions.h"
#include "textlib/LstPair_PairList.h"
#include "websettings/WebSettingsXml.h"

#include <QFileInfo>
#include <QLatin1String>
#include <algorithm>

using WebSettingsXml::readInt;

namespace {

// The last component of a path, after the last "/" or "\".
QString fileNamePart(const QString& path)
{
    // A search that finds nothing gives -1, so a bare name has cut -1 and comes back whole from
    // mid(0). "C:\styles\a.css" has its last separator at 9 and gives "a.css"; a path that ends in
    // a separator gives an empty text.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// A style-sheet name with the extension "css" (kept in its own case when it is that already).
QString withCssExtension(const QString& name)
{
    // The comparison is case-sensitive, so the rule that "css" counts in any case rests on
    // FileName_Ext returning the extension in upper case.
    return FileName_Ext(name) == QLatin1String("CSS") ? name : FileName_NewExt(name, QStringLiteral("css"));
}

bool fileExists(const QString& path)
{
    // A folder of that name does not count as a file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

WebProperties::WebProperties(const WebEnvironmentManager& manager)
{
    mEnvironment = manager.DefaultEnvironment;
    // The manager has no default until one is chosen, so null is an ordinary value here. After the
    // three steps a binding exists, and only setEnvironment with a null pointer can take it away
    // again.
    if (!mEnvironment)
        mEnvironment = manager.NamedEnvironment(WebEnvironmentManager::EasyEnvironmentName());
    if (!mEnvironment)
        mEnvironment = std::make_shared<WebEnvironment>();
}

// ---- The environment values -------------------------------------------------------------------

WebEnvironment& WebProperties::env() const
{
    // This const method returns a writable reference, because the object's constness covers the
    // pointer and not the shared environment behind it. Getters and setters all pass this check,
    // which turns a missing binding into an error instead of a null dereference.
    if (!mEnvironment)
        throw AppError(91, QStringLiteral("The web properties are bound to no environment"));
    return *mEnvironment;
}

QString WebProperties::EnvironmentName() const
{
    return env().Name;
}

void WebProperties::setEnvironmentName(const QString& name)
{
    // ReloadEnvironment searches by this name afterwards, so after a rename it may find a
    // different environment or none.
    env().Name = name;
}

QString WebProperties::ConfigId() const
{
    return env().ConfigId;
}

void WebProperties::setConfigId(const QString& value)
{
    env().ConfigId = value;
}

QString WebProperties::PerlPath() const
{
    // The environment works this value out: under the forwarder handling it is the brand's script
    // address and not the stored one. A path set through setPerlPath may therefore not read back
    // until the handling is another.
    return env().PerlPath();
}

void WebProperties::setPerlPath(const QString& value)
{
    env().setPerlPath(value);
}

QString WebProperties::PublishLocation() const
{
    return env().PublishLocation;
}

void WebProperties::setPublishLocation(const QString& value)
{
    env().PublishLocation = value;
}

int32_t WebProperties::ResponseHandling() const
{
    return env().ResponseHandling;
}

void WebProperties::setResponseHandling(int32_t value)
{
    env().ResponseHandling = value;
}

void WebProperties::ReloadEnvironment(const WebEnvironmentManager& manager)
{
    if (!mEnvironment)
        return;
    // When the manager does not know the name, the present binding stays, so a private environment
    // is not lost. When it does, values that only the private copy held go with that copy.
    if (WebEnvironmentPtr known = manager.NamedEnvironment(mEnvironment->Name))
        mEnvironment = known;
}

// ---- Resolution -------------------------------------------------------------------------------

QString WebProperties::PublishPrefix() const
{
    // Nothing here is guarded, so an object without a binding raises error 91 to the caller.
    if (ResponseHandling() != ResponseSurveyProcessor)
        return QString();
    return CoreStringUtil::ServerFolderPath(PublishLocation());
}

bool WebProperties::LocalStyleSheet() const
{
    if (StyleSheet.isEmpty())
        return true;
    try {
        // A text equal to its own last component has no folder. "blue" is looked for as "blue.css"
        // in the styles folder, while "C:\web\blue" is tested exactly so, with no extension added.
        const QString path
            = StyleSheet == fileNamePart(StyleSheet) ? appData().StyleFile(withCssExtension(StyleSheet)) : StyleSheet;
        return fileExists(path);
    } catch (const AppError&) {
        // A name the styles folder refuses ("..") is not found there.
        return false;
    }
}

QString WebProperties::QualifiedStyleSheet() const
{
    if (StyleSheet.isEmpty())
        return appData().DefaultStyleSheet();
    if (StyleSheet != fileNamePart(StyleSheet))
        return StyleSheet;
    // Unlike in LocalStyleSheet, a name that the styles folder refuses is not caught here, and its
    // AppError reaches the caller.
    return appData().StyleFile(withCssExtension(StyleSheet));
}

QString WebProperties::TemplatePath() const
{
    return guarded(QStringLiteral("TemplatePath"), QString(), [&] {
        if (fileExists(mTemplatePath))
            return mTemplatePath;
        // Only the base name counts: "C:\web\blue.css" leads to "blue.htm" in the styles folder,
        // not beside the style sheet. Without a style sheet the base is empty, and the step is
        // skipped so that no file called just ".htm" is looked for.
        const QString base = FileName_NoExt(fileNamePart(StyleSheet));
        if (!base.isEmpty()) {
            const QString own = appData().StyleFile(base + QLatin1String(".htm"));
            if (fileExists(own))
                return own;
        }
        // This last choice is not tested, so the returned path may name a file that does not
        // exist.
        return appData().StyleFile(QStringLiteral("default.htm"));
    });
}

QString WebProperties::TableName() const
{
    // The prefix is joined on at each call and never stored. With prefix "ent_" and stored name
    // "answers" the result is "ent_answers"; passing that result to setTableName would make the
    // next call give "ent_ent_answers".
    return appProperties().GetValue(QStringLiteral("Enterprise"), QStringLiteral("TablePrefix"), QString())
        + mTableName;
}

// ---- The older web-settings file --------------------------------------------------------------

bool WebProperties::ReadQuw(const QString& QuwFilename)
{
    return guarded(QStringLiteral("WebProperties.ReadQuw"), false, [&] {
        // Without its file every key would read as missing, and missing flags read as set:
        // importing nothing must not switch on every storage and e-mail option.
        const QFileInfo info(QuwFilename);
        if (!info.isFile() || !info.isReadable())
            throw AppError(53, QuwFilename);
        StrList keys;
        StrList values;
        LstPair_Read(QuwFilename, keys, values);
        // ReadQuwPairs has its own guard, so its failure arrives here as false and not as an
        // exception.
        return ReadQuwPairs(keys, values);
    });
}

bool WebProperties::ReadQuwPairs(const StrList& keys, const StrList& values)
{
    return guarded(QStringLiteral("WebProperties.ReadQuw"), false, [&] {
        const auto num = [&](const char* key) { return LstPair_LookupInt(keys, values, QLatin1String(key)); };
        const auto str = [&](const char* key) { return LstPair_LookupStr(keys, values, QLatin1String(key)); };
        const auto set = [&](const char* key) { return num(key) != 0; };

        SurveyTitle = str("FmtSurTtl");
        ShowSurveyTitle = set("FmtShowSurTtl");
        // Dropping the folder makes the style-sheet methods look in this computer's styles folder:
        // "D:\old\blue.css" is kept as "blue.css".
        StyleSheet = fileNamePart(str("FmtClrSchTxt"));
        AutoJump = set("FmtAutoJump");
        ShowProgressBar = set("ShowMultiProgress");
        ProjectID = str("ProjectID");
        AdminEmail = str("CctAdminEmlAdr");
        // The handling goes to the shared environment: a value that names no handling (the -1
        // of a missing key) would break that environment for every questionnaire bound to it.
        const int32_t handling = num("CctRspHdl");
        if (handling >= ResponseForwarder && handling <= ResponseMailto)
            setResponseHandling(handling);
        // These two also go to the shared environment. A missing text key reads empty, so writing
        // them for the other handlings could blank an address and id that other questionnaires
        // use.
        if (handling == ResponseSurveyProcessor) {
            setPerlPath(str("CctScpPath"));
            setConfigId(str("ConfigId"));
        }
        SendEmailResponse = set("LivSndEml");
        StoreToTSV = set("CctStoreFil");
        StoreToTable = set("CctStoreTable");
        EmailAddress = str("CctSndEmlAdr");
        TsvFilename = str("CctStoreFilNam");
        mTableName = str("CctStoreTableName");

        // The first key that reads as set wins. A missing key reads -1 and so counts as set, which
        // means a later choice is reached only when each key before it is present with 0. If all
        // five are 0, the option and page held before stay.
        if (set("LivStdCnfPag")) {
            ConfirmationPageOption = ConfirmStandard;
        } else if (set("LivCustomCnfPag")) {
            ConfirmationPageOption = ConfirmCustomPage;
            ConfirmationPage = str("LivCustomCnfPagFil");
        } else if (set("LivStdLivResPag")) {
            // Only 1 selects the tables; any other number, the -1 of a missing key included,
            // selects the charts.
            ConfirmationPageOption = num("LivStdLivResPagTyp") == 1 ? ConfirmResultsTables : ConfirmResultsCharts;
        } else if (set("LivCustomLivResPag")) {
            ConfirmationPageOption = ConfirmCustomPage;
            ConfirmationPage = str("LivCustomLivResPagFil");
        } else if (set("LivRedirect")) {
            ConfirmationPageOption = ConfirmRedirect;
            ConfirmationPage = str("LivRedirectURL");
        }

        SendRespondentEmail = set("LivSndEml");
        if (SendRespondentEmail)
            RespondentEmailQuestion = str("LivSndEmlQstHdg");
        return true;
    });
}

// ---- The WebProperties element ----------------------------------------------------------------

bool WebProperties::XmlLoad(const ::XmlNode& element, const WebEnvironmentManager& manager)
{
    return guarded(QStringLiteral("XmlLoad"), false, [&] {
        // The binding is settled before any attribute is read, so a malformed attribute further
        // down leaves the new binding in place. An element without this child keeps the present
        // binding.
        for (const ::XmlNode& child : element.childElements(QStringLiteral("WebEnvironment"))) {
            // The name is repaired before the lookup; otherwise a name needing repair would miss
            // the manager's environment and end up as a private copy.
            const QString name
                = WebEnvironment::RepairName(XML_GetStrAttribute(child, QStringLiteral("name"), QString()));
            if (WebEnvironmentPtr known = manager.NamedEnvironment(name)) {
                mEnvironment = known;
            } else {
                // The child is read into a new object, never into the one bound so far, which the
                // manager and other questionnaires may share.
                auto own = std::make_shared<WebEnvironment>();
                own->XmlLoad(child);
                mEnvironment = own;
            }
        }
        // The second argument is what a missing attribute gives. Passing the field itself keeps
        // its value, while passing a constant resets it, so the choice at each line below is part
        // of the file format.
        const auto text = [&](const char* name, const QString& held) {
            return XML_GetStrAttribute(element, QLatin1String(name), held);
        };
        const auto flag
            = [&](const char* name, bool held) { return XML_GetBoolAttribute(element, QLatin1String(name), held); };
        // A number that does not fit 16 bits, such as 40000, ends the reading here, with the
        // fields above already replaced.
        const auto number = [&](const char* name, int32_t held) { return readInt(element, QLatin1String(name), held); };

        SurveyTitle = text("title", SurveyTitle);
        ProjectID = text("projectid", ProjectID);
        TsvFilename = text("tsvfilename", TsvFilename);
        mTableName = text("tablename", mTableName);
        SurveyType = number("surveytype", SurveyType);
        // This has to follow the surveytype line so that the older attribute wins: surveytype 1
        // with infusedata true gives 2. XmlNode writes no infusedata, so a full save keeps the
        // result as surveytype 2.
        if (flag("infusedata", false))
            SurveyType = SurveyListMember;
        mTemplatePath = text("templatepath", mTemplatePath);
        // These two fall back to false and not to the held value, so nothing held before the load
        // can mark this questionnaire as published or its tables as created.
        Published = flag("published", false);
        TablesCreated = flag("tablescreated", false);
        SurveyAuthor = text("author", appData().CustomerName);
        SurveyCompany = text("company", appData().CustomerCompany);
        Language = text("language", QStringLiteral("English (U.S.)"));
        ShowSurveyTitle = flag("showtitle", ShowSurveyTitle);
        StyleSheet = text("stylesheet", StyleSheet);
        ScriptPath = text("scriptpath", ScriptPath);
        AccessibleHtml = flag("accessibility", AccessibleHtml);
        AutoJump = flag("autojump", AutoJump);
        ShowProgressBar = flag("showprogress", ShowProgressBar);
        AdminEmail = text("adminemail", AdminEmail);
        SendEmailResponse = flag("sendemail", SendEmailResponse);
        StoreToTSV = flag("storetsv", StoreToTSV);
        StoreToTable = flag("storetable", StoreToTable);
        EmailAddress = text("emailaddress", EmailAddress);
        LastPageResume = flag("lastpageresume", LastPageResume);
        SubmissionOption = number("submission", SubmissionOption);
        TagLineOption = number("taglineoption", TagLineOption);
        CustomTagLine = text("customtagline", QString());
        ConfirmationPageOption = number("confirmationoption", ConfirmationPageOption);
        ConfirmationPage = text("confirmationpage", ConfirmationPage);
        SendRespondentEmail = flag("sendrespondentemail", SendRespondentEmail);
        // The switch has to be read first. While it is off, a question held from before stays in
        // the field unused by XmlNode.
        if (SendRespondentEmail)
            RespondentEmailQuestion = text("emailquestion", RespondentEmailQuestion);
        UseGlossary = flag("useglossary", UseGlossary);
        GlossaryPath = text("glossarypath", GlossaryPath);
        PreventMultipleCompletes = flag("preventmultiplecompletes", PreventMultipleCompletes);
        AllowUserKeys = flag("allowuserkeys", AllowUserKeys);
        return true;
    });
}

::XmlNode WebProperties::XmlNode(XmlDocument& XmlDoc, bool SaveAll) const
{
    return guarded(QStringLiteral("XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XmlDoc.createElement(QStringLiteral("WebProperties"));
        // Empty texts are written as well. If they were left out, the next load would see a
        // missing attribute and bring back the value held before in place of the emptied one.
        const auto text = [&](const char* name, const QString& value) { e.setAttribute(QLatin1String(name), value); };
        const auto flag = [&](const char* name, bool value) { XML_SetBoolAttribute(e, QLatin1String(name), value); };
        const auto number
            = [&](const char* name, int32_t value) { e.setAttribute(QLatin1String(name), QString::number(value)); };
        // Only this part touches the environment, so an object without a binding can still be
        // written when SaveAll is false.
        if (SaveAll) {
            text("title", SurveyTitle);
            text("projectid", ProjectID);
            text("tsvfilename", TsvFilename);
            text("tablename", mTableName);
            number("surveytype", SurveyType);
            text("templatepath", mTemplatePath);
            flag("published", Published);
            flag("tablescreated", TablesCreated);
            const ::XmlNode environment = env().XmlNode(XmlDoc);
            // Raising an error makes the whole call give a null node. An element without its
            // environment child would load later with whatever binding was held at that time.
            if (environment.isNull())
                throw AppError(5, QStringLiteral("The web environment could not be written"));
            e.appendChild(environment);
        }
        text("author", SurveyAuthor);
        text("company", SurveyCompany);
        text("language", Language);
        flag("showtitle", ShowSurveyTitle);
        text("stylesheet", StyleSheet);
        text("scriptpath", ScriptPath);
        flag("accessibility", AccessibleHtml);
        flag("autojump", AutoJump);
        flag("showprogress", ShowProgressBar);
        text("adminemail", AdminEmail);
        flag("sendemail", SendEmailResponse);
        flag("storetsv", StoreToTSV);
        flag("storetable", StoreToTable);
        text("emailaddress", EmailAddress);
        flag("lastpageresume", LastPageResume);
        number("submission", SubmissionOption);
        number("taglineoption", TagLineOption);
        text("customtagline", CustomTagLine);
        number("confirmationoption", ConfirmationPageOption);
        text("confirmationpage", ConfirmationPage);
        flag("sendrespondentemail", SendRespondentEmail);
        if (SendRespondentEmail)
            text("emailquestion", RespondentEmailQuestion);
        flag("useglossary", UseGlossary);
        text("glossarypath", GlossaryPath);
        flag("preventmultiplecompletes", PreventMultipleCompletes);
        flag("allowuserkeys", AllowUserKeys);
        return e;
    });
}

// ---- Before publishing ------------------------------------------------------------------------

namespace {

// The reason the environment cannot take a survey's answers; empty when it can.
QString unpublishable(const WebEnvironmentPtr& env)
{
    if (!env)
        return QStringLiteral("no web address receives their answers");
    // This test comes before the one for a missing address, so that the user is told which example
    // address is in use.
    const QString example = env->ExampleAddress();
    if (!example.isEmpty())
        return QLatin1String("their answers would go to ") + example
            + QLatin1String(", an example address where nobody receives them");
    // Only these two handlings send answers through a script; the others pass without a script
    // address.
    const bool needsScript
        = env->ResponseHandling == ResponseForwarder || env->ResponseHandling == ResponseSurveyProcessor;
    // An address of blanks alone counts as none. For the forwarder, PerlPath() gives the brand's
    // address, so a stored path makes no difference there.
    if (needsScript && env->PerlPath().trimmed().isEmpty())
        return QStringLiteral("no web address receives their answers");
    return QString();
}

} // namespace

PublishTarget CheckPublishTarget(
    Prompter& prompts, EnvironmentSetupPage& setup, WebEnvironmentManager& manager, WebProperties& props)
{
    const QString reason = unpublishable(props.Environment());
    if (reason.isEmpty())
        return PublishTarget::Ready;
    // The reason is set into the middle of a sentence, which is why unpublishable returns clauses
    // in lower case without a full stop.
    const PromptAnswer answer = prompts.message({ QLatin1String("Where your surveys are published has not been set "
                                                                "up yet: ")
            + reason + QLatin1String(".\r\n\r\nSet up where your surveys are published now?"),
        QStringLiteral("Publish To Web"), PromptIcon::Question, PromptButtons::YesNo });
    // The set-up page opens only after a Yes, because the second test is not evaluated otherwise.
    if (answer != PromptAnswer::Yes || !RunEnvironmentSetup(setup, manager))
        return PublishTarget::NotSetUp;
    // The default is read only now because the set-up may have just replaced it. It is tested
    // again since a finished set-up can still leave an example address or none; the survey then
    // keeps its old binding, though the manager's default may have changed.
    const WebEnvironmentPtr chosen = manager.DefaultEnvironment;
    if (!unpublishable(chosen).isEmpty())
        return PublishTarget::NotSetUp;
    // Only the pointer changes, so the previous environment keeps its values for other
    // questionnaires bound to it.
    props.setEnvironment(chosen);
    return PublishTarget::Rebound;
}
