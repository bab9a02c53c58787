// The publishing wizard's publication as a program of its own, so that bench/ftp-upload.sh can
// time it (and count its system calls) beside Python's ftplib uploading the same files:
//   quorvex_ftp_publish <host> <port> <user> <password> <remote folder> <local folder> [upload]
// connects as the wizard does, changes to the remote folder and publishes every file of the local
// folder in name order, with the archives and their clean-up as the wizard runs it; with "upload"
// the files are only uploaded. Passive mode, as behind most routers. Every question the session
// would ask is answered No and printed. Exit status 0 when everything was published.
#include "publishwizard/PublishLog.h"
#include "publishwizard/WebServerObject.h"

#include "host/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    // Every folder the libraries would write goes under a temporary root.
    QTemporaryDir root;
    qputenv("QUORVEX_ROOT", root.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7) {
        std::fputs("usage: quorvex_ftp_publish <host> <port> <user> <password> <remote folder> <local folder> "
                   "[upload]\n",
            stderr);
        return 2;
    }
    ScriptedPrompter prompter;
    PublishLog log;
    WebServerObject profile(prompter);
    profile.setServerName(args.at(1));
    profile.setPortNumber(int16_t(args.at(2).toInt()));
    profile.setUserName(args.at(3));
    profile.setPassword(args.at(4));
    profile.setDefaultDirectory(args.at(5));
    profile.setPassiveMode(true);
    profile.setTimeout(60);
    profile.SpecifyLogTextBox(&log);
    const QDir local(args.at(6));
    QStringList files;
    for (const QString& name : local.entryList(QDir::Files, QDir::Name))
        files << local.filePath(name);
    const bool archives = args.value(7) != QLatin1String("upload");
    const bool published = profile.Connect() && profile.PublishFiles(files, archives);
    for (const PromptMessage& m : prompter.messages())
        std::fprintf(stderr, "question: %s\n", qPrintable(m.text));
    if (!published)
        std::fprintf(stderr, "%s\n", qPrintable(log.text()));
    return published ? 0 : 1;
}
