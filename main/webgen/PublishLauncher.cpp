/*
 * Prepares the text that outside publishing tools are given and runs a post-processing program
 * over the finished pages. The three builders depend on their arguments alone; QD_PostProcess
 * reads its program from the settings and needs pages already written to disk.
 */
#include "webgen/PublishLauncher.h"

#include "appenv/ApplicationData.h"
#include "files/Shell_Execute.h"
#include "host/Debug.h"
#include "host/SettingsStore.h"

#include <QFileInfo>
#include <QRegularExpression>

QStringList PublishArguments(const QString& folder)
{
    return { QStringLiteral("-fiwnup"), folder };
}

QString FtpSiteFromLocation(const QString& PublishLocation)
{
    static const QRegularExpression scheme(
        QStringLiteral("[a-z][a-z0-9+.-]*://"), QRegularExpression::CaseInsensitiveOption);
    QString site = PublishLocation.trimmed();
    if (!site.contains(QLatin1Char('.')) && !site.contains(scheme))
        return QString();
    site.remove(scheme);
    const qsizetype slash = site.indexOf(QLatin1Char('/'));
    return slash >= 0 ? site.left(slash) : site;
}

QString CuteFtpMacro(
    const QString& FtpSite, const QString& PublishingDirectory, const QString& folder, const QStringList& files)
{
    QStringList lines { QStringLiteral("Host ") + FtpSite, QStringLiteral("FilterLocal"),
        QStringLiteral("Login Normal"), QStringLiteral("Connect"), QStringLiteral("RemoteCwd ") + PublishingDirectory,
        QStringLiteral("LocalCwd ") + folder, QStringLiteral("LocalClearSelection") };
    for (const QString& file : files)
        lines.append(QStringLiteral("LocalSelect ") + file);
    lines << QStringLiteral("Upload") << QStringLiteral("Disconnect") << QStringLiteral("SHUTDOWN");
    // join sets breaks between the lines only, so the one after SHUTDOWN is added here.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void QD_PostProcess(Prompter& prompts, const HtmlPageList& pages)
{
    guarded(QStringLiteral("QD_PostProcess"), 0, [&] {
        const QString program = appData().settings().getStr(QStringLiteral("Web Formatting Postprocessor"), QString());
        // A set program that is not an existing file ends the step quietly, with no message.
        if (program.isEmpty() || !QFileInfo(program).isFile())
            return 0;
        for (const auto& page : pages)
            Shell_ExecuteWait(prompts, program, QStringList { page->SaveLocation() }, SW_SHOWNORMAL);
        return 0;
    });
}
