/*
 * Runs soffice as a child process to convert one file, waits for it to end, and reports success
 * only when the expected output file exists afterwards.
 */
#include "testsupport/OfficeConvert.h"

#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace TestEnv {

QString sofficePath()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QString convertWithOffice(
    const QString& file, const QString& filter, const QString& outDir, QString* log, const QString& inFilter)
{
    const QString soffice = sofficePath();
    if (soffice.isEmpty()) {
        if (log)
            *log = QStringLiteral("soffice is not installed");
        return QString();
    }
    insideRoot(outDir); // LibreOffice writes its profile and the converted file there
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of its own keeps this run from being handed to a soffice already open under the
    // user's usual profile.
    QStringList arguments { QLatin1String("-env:UserInstallation=")
            + QUrl::fromLocalFile(outDir + QLatin1String("/lo-profile")).toString(),
        QStringLiteral("--headless") };
    if (!inFilter.isEmpty())
        arguments << QLatin1String("--infilter=") + inFilter;
    arguments << QStringLiteral("--convert-to") << filter << QStringLiteral("--outdir") << outDir << file;
    office.start(soffice, arguments);
    // A failed start skips the second wait; a run that outlasts its four minutes is killed when
    // `office` is destroyed.
    const bool finished = office.waitForStarted(30000) && office.waitForFinished(240000);
    const QString output = QString::fromLocal8Bit(office.readAll());
    if (log)
        *log = output;
    const QString extension = filter.section(u':', 0, 0);
    // Only the last suffix is replaced: "survey.v1.xlsx" with the filter "csv:Text" is looked for
    // as "survey.v1.csv".
    const QString converted = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + u'.' + extension);
    return finished && QFileInfo::exists(converted) ? converted : QString();
}

} // namespace TestEnv
