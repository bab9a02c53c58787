/*
 * Builds the text script of an export wizard and turns the format picked in it into a file
 * extension and a separator. The script grows line by line in one string builder. An empty message
 * drops the whole MessageBody question, and the master-panel flag decides what the URL question
 * shows. The format number ties the functions together: the position of a choice under FileFormat
 * is the number that `extension` and `separator` take.
 */
#include "invitations/core/ThirdPartyExport.h"

#include "host/CoreStringBuilder.h"

namespace ThirdPartyExport {

QString wizardScript(const QString& message, bool masterPanel, const QString& surveyAddress)
{
    CoreStringBuilder s;
    s.AppendLine(QStringLiteral("N:Send invitation with third-party software"));
    s.AppendLine(QStringLiteral(
        "I:This wizard will help you send out survey invitations and reminders using third-party mailing mailing "
        "software"));
    s.AppendLine(QStringLiteral("Q:InviteType"));
    s.AppendLine(QStringLiteral("E:Select the invitation you wish to send."));
    s.AppendLine(QStringLiteral("C:Initial Invitation"));
    s.AppendLine(QStringLiteral("C:First Reminder"));
    s.AppendLine(QStringLiteral("C:Second Reminder"));
    s.AppendLine(QStringLiteral("C:Third Reminder"));
    s.AppendLine(QStringLiteral("A:CHOOSEONE"));
    if (!message.isEmpty()) {
        s.AppendLine(QStringLiteral("Q:MessageBody"));
        s.AppendLine(QStringLiteral("E:If you have created an invitation message in Quorvex, you can begin by copying "
                                    "and pasting it into your mail software."));
        // `replace` works in place, so it runs on a copy of the const argument. Turning each line
        // feed into two paragraph marks also keeps the message on its one script line: "Hi\nAnn"
        // becomes "V:Hi^p^pAnn".
        QString text = message;
        s.AppendLine(QLatin1String("V:") + text.replace(u'\n', QLatin1String("^p^p")));
        s.AppendLine(QStringLiteral("A:ESSAYQST"));
    }
    s.AppendLine(QStringLiteral("Q:URL"));
    if (masterPanel) {
        // The three samples share this start and differ just in how they write the placeholder;
        // `surveyAddress` goes unused for a master panel.
        const QString page = QLatin1String(kExamplePage) + QLatin1String("?id=");
        s.AppendLine(QStringLiteral("E:Your URL contains a placeholder for the Panel ID.")
            + QStringLiteral("^p^pBelow are some generic URL\u2019s for your survey.^pSee your mail programs "
                             "instructions for the correct format to use.")
            + QLatin1String("^p^p") + page + QLatin1String("%Panel Id%") + QLatin1String("^p") + page
            + QLatin1String("<%[Panel Id]%>") + QLatin1String("^p") + page + QLatin1String("[[Panel Id]]"));
    } else {
        s.AppendLine(QLatin1String("E:The URL for your survey is:^p") + surveyAddress);
    }
    s.AppendLine(QStringLiteral("A:"));
    s.AppendLine(QStringLiteral("Q:FileFormat"));
    s.AppendLine(QStringLiteral("E:Select the format you wish to save your respondent list in."));
    // The order of these four choices has to match enum Format: comma 0, tab 1, workbook 2, status
    // only 3.
    s.AppendLine(QStringLiteral("C:Comma separated values"));
    s.AppendLine(QStringLiteral("C:Tab separated values"));
    s.AppendLine(QStringLiteral("C:Microsoft Excel workbook"));
    s.AppendLine(QStringLiteral("C:Do not export a respondent list; just update invitation status"));
    s.AppendLine(QStringLiteral("A:CHOOSEONE"));
    s.AppendLine(QStringLiteral("Q:DecideToExit"));
    s.AppendLine(QStringLiteral("E:This completes the Survey Invitation Export Wizard. Press Back to review any "
                                "settings or press Finish to apply these new settings."));
    s.AppendLine(QStringLiteral("A:"));
    s.AppendLine(QStringLiteral("X:"));
    return s.Text();
}

QString extension(int format)
{
    switch (format) {
    case CommaSeparated:
        return QStringLiteral("csv");
    case TabSeparated:
        return QStringLiteral("tsv");
    case Workbook:
        return QStringLiteral("xlsx");
    // StatusOnly ends here, as does a number outside the enum, so an empty result means there is
    // no file type to name.
    default:
        return QString();
    }
}

QString separator(int format)
{
    return format == TabSeparated ? QStringLiteral("\t") : QStringLiteral(", ");
}

} // namespace ThirdPartyExport
