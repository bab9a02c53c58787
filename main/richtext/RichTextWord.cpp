/*
 * Turns a Word document into RTF by running LibreOffice as a separate process and reading the file
 * it writes. toRtf blocks until the process ends or its time is up, and a failure leaves rtf empty
 * with a text in error. A missing LibreOffice is told apart by noOffice as well.
 */
#include "richtext/RichTextWord.h"

#include "host/HostPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace RichTextWord {

QString officeProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

Conversion toRtf(const QString& path, int timeLimitMs)
{
    Conversion result;
    const QString soffice = officeProgram();
    if (soffice.isEmpty()) {
        result.noOffice = true;
        result.error = QStringLiteral("LibreOffice (soffice) is not installed");
        return result;
    }
    // The conversion's own folder, removed with its profile and output when it is done.
    QTemporaryDir folder(HostPaths::tempDir() + QLatin1String("/word-XXXXXX"));
    if (!folder.isValid()) {
        result.error = QStringLiteral("no folder for the conversion in ") + HostPaths::tempDir();
        return result;
    }
    const QString work = folder.path();
    const QString out = work + QLatin1String("/out");
    QDir().mkpath(out);
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of its own keeps this run apart from a LibreOffice the user has open, which could
    // otherwise take the request over.
    office.start(soffice,
        { QLatin1String("-env:UserInstallation=") + QUrl::fromLocalFile(work + QLatin1String("/profile")).toString(),
            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
            QStringLiteral("rtf:Rich Text Format"), QStringLiteral("--outdir"), out,
            QFileInfo(path).absoluteFilePath() });
    if (!office.waitForStarted(30000)) {
        result.error = QStringLiteral("LibreOffice did not start: ") + office.errorString();
    } else if (!office.waitForFinished(timeLimitMs)) {
        // The killed process is waited for, so that it no longer writes in the folder when that is
        // removed.
        office.kill();
        office.waitForFinished(5000);
        result.error = QStringLiteral("LibreOffice did not finish the conversion in time");
    } else {
        // LibreOffice names the output after the input with the last suffix replaced: "a.b.doc"
        // gives "a.b.rtf".
        QFile converted(QDir(out).filePath(QFileInfo(path).completeBaseName() + QLatin1String(".rtf")));
        if (converted.open(QIODevice::ReadOnly))
            result.rtf = converted.readAll();
        else
            result.error
                = QStringLiteral("LibreOffice made no RTF: ") + QString::fromLocal8Bit(office.readAll()).trimmed();
    }
    return result;
}

} // namespace RichTextWord
