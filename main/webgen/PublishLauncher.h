// The rules of publishing a generated survey folder that need no window: the publishing tool's
// arguments, the FTP site taken from the publish location, the FTP client's macro, the
// post-processor run over every page, and the pictures of the question types. The launcher
// itself (webdialogs/PublishToWeb.h) starts the tools.
#pragma once

#include "webgen/QuestionnaireWebOutput.h"

#include <QString>
#include <QStringList>

class Prompter;

// The arguments of the publishing wizard programs: "-fiwnup" and the folder's path exactly as it
// is (letter case and blanks kept), as its own argument; no shell is involved.
QStringList PublishArguments(const QString& folder);

// The FTP site of a publish location: when it holds a "." or a scheme, the scheme ("http://",
// "https://", "ftp://", any "name://", in any letter case) is dropped and the text before the
// first "/" kept; otherwise empty, for the user to fill in.
QString FtpSiteFromLocation(const QString& PublishLocation);

// The FTP client's macro: "Host " site, "FilterLocal", "Login Normal", "Connect", "RemoteCwd "
// directory, "LocalCwd " folder, "LocalClearSelection", "LocalSelect " and each file name, then
// "Upload", "Disconnect", "SHUTDOWN"; every line ends with a line break.
QString CuteFtpMacro(
    const QString& FtpSite, const QString& PublishingDirectory, const QString& folder, const QStringList& files);

// Runs the program set as "Web Formatting Postprocessor" (default empty: nothing runs) on every
// page in order, with the page file's path as its one argument, waiting for each run. A program
// that cannot start is told through `prompts`. Failures end the post-processing and are reported
// as "QD_PostProcess".
void QD_PostProcess(Prompter& prompts, const HtmlPageList& pages);
