/*
 * Builds the survey's configuration text as Key=Value lines and saves it under the survey's file
 * root. SaveSurveyConfig asks SurveyConfigText for the whole text, which takes its values from the
 * web properties and labels and its key fields from ZazareziKeys. The key fields depend on the
 * survey type and on the first question being a fill-in question. PipesFromPanelTable is read
 * here, so the pages of a run should be generated before the text is made.
 */
#include "webgen/SurveyConfig.h"

#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "host/CoreStringBuilder.h"
#include "host/Debug.h"
#include "model/IFillInQuestion.h"
#include "model/Questionnaire.h"
#include "textlib/MiscHelpers.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

namespace {

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A plain value on one line: CR and LF removed.
QString plain(QString value)
{
    // A line break inside a value would start a new line that reads as a setting of its own: "12",
    // a break and "VlmObject=x" become the single value "12VlmObject=x".
    value.remove(u'\r');
    value.remove(u'\n');
    return value;
}

// The first question when it is a fill-in question, else null.
IFillInQuestion* firstFillIn(Questionnaire& questionnaire)
{
    const auto& questions = questionnaire.Questions();
    if (questions->Count() == 0)
        return nullptr;
    // Items count from 1. The pointer is borrowed from the question list and must not be kept
    // beyond a change to it.
    return dynamic_cast<IFillInQuestion*>(questions->Item(1).get());
}

} // namespace

void AddConfigLine(CoreStringBuilder& Buffer, const QString& Key, const QString& Value)
{
    // Nothing is escaped here, so callers must pass a value that holds no line break.
    Buffer.AppendLine(Key + u'=' + Value);
}

bool UsesZazarezi(Questionnaire& questionnaire)
{
    const WebProperties& props = *questionnaire.Properties();
    // With response handling 1, an open survey counts only when user keys are allowed; every other
    // survey type counts without them.
    return props.ResponseHandling() == 1 && (props.SurveyType != WebProperties::SurveyOpen || props.AllowUserKeys);
}

bool HasPasswordField(Questionnaire& questionnaire)
{
    return guarded(QStringLiteral("HasPasswordField"), false, [&] {
        if (questionnaire.Properties()->SurveyType != WebProperties::SurveyMasterPanel)
            return false;
        // The first question must consist of exactly one field and that field must be a password;
        // a password among several fields does not count.
        IFillInQuestion* fillIn = firstFillIn(questionnaire);
        return fillIn && fillIn->FieldCount() == 1
            && fillIn->FieldXmlType(1).compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
    });
}

QString ZazareziKeys(Questionnaire& questionnaire)
{
    return guarded(QStringLiteral("ZazareziKeys"), QString(), [&] {
        const WebProperties& props = *questionnaire.Properties();
        if (questionnaire.Questions()->Count() == 0)
            return QString();
        // With a password question headed "Q1" the keys are "VlmPanelId;Q1_1", otherwise
        // "VlmPanelId" alone. This case returns before AllowUserKeys is looked at.
        if (props.SurveyType == WebProperties::SurveyMasterPanel) {
            if (HasPasswordField(questionnaire))
                return QLatin1String("VlmPanelId;") + questionnaire.Questions()->Item(1)->XmlHeading()
                    + QLatin1String("_1");
            return QStringLiteral("VlmPanelId");
        }
        if (props.SurveyType != WebProperties::SurveyListMember && !props.AllowUserKeys)
            return QString();
        IFillInQuestion* fillIn = firstFillIn(questionnaire);
        if (!fillIn)
            return QString();
        const QString heading = questionnaire.Questions()->Item(1)->XmlHeading();
        QStringList names;
        // Fields count from 1: a first question "Q1" with three fields gives "Q1_1;Q1_2;Q1_3".
        for (int n = 1; n <= fillIn->FieldCount(); ++n)
            names.append(heading + u'_' + QString::number(n));
        return names.join(u';');
    });
}

QString SurveyConfigText(Questionnaire& questionnaire)
{
    const WebProperties& props = *questionnaire.Properties();
    const WebLabels& labels = *questionnaire.Labels();
    CoreStringBuilder buffer;
    // The table settings are left out as a group when responses are not stored to a table; the
    // lines from VlmAppVer on do not depend on this.
    if (props.ResponseHandling() == 1 && props.StoreToTable) {
        AddConfigLine(buffer, QStringLiteral("VlmObject"), Base64EncodeString(props.TableName()));
        const QString configId = plain(props.ConfigId());
        if (!configId.isEmpty())
            AddConfigLine(buffer, QStringLiteral("VlmConfigID"), configId);
        if (UsesZazarezi(questionnaire)) {
            AddConfigLine(buffer, QStringLiteral("VlmInfuseKeys"), plain(ZazareziKeys(questionnaire)));
            AddConfigLine(buffer, QStringLiteral("VlmPreventUpdate"), trueFalse(props.PreventMultipleCompletes));
            AddConfigLine(buffer, QStringLiteral("VlmLastPageResume"), trueFalse(props.LastPageResume));
            // Panel and list surveys write False whatever AllowUserKeys says. An open survey
            // reaches this point only with AllowUserKeys on, because UsesZazarezi requires it, so
            // its line reads True. Any other type gets no such line.
            if (props.SurveyType == WebProperties::SurveyMasterPanel
                || props.SurveyType == WebProperties::SurveyListMember)
                AddConfigLine(buffer, QStringLiteral("VlmAllowUserKeys"), trueFalse(false));
            else if (props.SurveyType == WebProperties::SurveyOpen)
                AddConfigLine(buffer, QStringLiteral("VlmAllowUserKeys"), trueFalse(props.AllowUserKeys));
            if (props.SurveyType == WebProperties::SurveyMasterPanel)
                AddConfigLine(buffer, QStringLiteral("VlmGetDemoInfo"), trueFalse(questionnaire.PipesFromPanelTable));
        }
    }
    AddConfigLine(buffer, QStringLiteral("VlmAppVer"), plain(appData().FormattedVersion()));
    AddConfigLine(buffer, QStringLiteral("VlmAdminEmlAdr"), Base64EncodeString(props.AdminEmail));
    if (props.SendEmailResponse)
        AddConfigLine(buffer, QStringLiteral("VlmEmailAddress"), Base64EncodeString(props.EmailAddress));
    if (props.StoreToTSV)
        AddConfigLine(buffer, QStringLiteral("VlmSvrFil"), plain(props.TsvFilename));
    // The two respondent lines belong together: the question that holds the address and the
    // subject of the mail.
    if (props.SendRespondentEmail) {
        AddConfigLine(buffer, QStringLiteral("VlmRspEmlAdrQstHdg"), plain(props.RespondentEmailQuestion));
        AddConfigLine(buffer, QStringLiteral("VlmRspEmlSub"), plain(labels.RespondentEmailSubject));
    }
    return buffer.Text();
}

bool SaveSurveyConfig(Questionnaire& questionnaire, const QString& RootPath, const QString& RootFilename)
{
    return guarded(QStringLiteral("SaveSurveyConfig"), false, [&] {
        // The text is complete before the file is touched, so a failure while building it leaves
        // an existing configuration file as it was.
        const QString text = SurveyConfigText(questionnaire);
        QString path = RootPath;
        // An empty root path gets no slash; adding one would turn a name relative to the current
        // directory into one at the root of the drive.
        if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
            path += u'/';
        return File_Output(path + RootFilename + QLatin1String(".vlm"), text, true);
    });
}
