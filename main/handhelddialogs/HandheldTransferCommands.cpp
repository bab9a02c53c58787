/*
 * Carries out the transfers as a row of checks, each of which can end the command, followed by
 * generating the survey file and delivering it. The Palm and Pocket PC commands have GenFieldtally
 * write into a TransferFolder and deliver from there, so a failed or oversized result never
 * reaches the target; the scanner command has it write straight to the target. Each body runs as a
 * lambda inside guarded, so a return in it leaves that command alone and an AppError thrown by the
 * helpers surfaces there. Guard objects undo the folder and the link on early returns as well as
 * on exceptions.
 */
#include "handhelddialogs/HandheldTransferCommands.h"

#include "appenv/ApplicationData.h"
#include "handheld/Fieldtally.h"
#include "handheld/FieldtallyLink.h"
#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/CountedText.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/SaveFile.h"
#include "model/Questionnaire.h"
#include "websettings/WebProperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kTransferTitle = QStringLiteral("Transfer To Handheld");

QString programTitle()
{
    return appEnv().productNameLong();
}

// The folder a transfer writes the handheld file and its pictures into, removed with all it
// holds however the transfer ends.
class TransferFolder {
public:
    // The empty path is refused before anything else because QDir takes an empty path as the
    // current directory. Throwing from the constructor also means the destructor does not run, so
    // a folder that was never made is not removed.
    TransferFolder()
        : mPath(appData().RandomFile(QStringLiteral("PPC")))
    {
        if (mPath.isEmpty() || !QDir().mkpath(mPath))
            throw AppError(75, QLatin1String("Cannot make the temporary folder ") + mPath);
    }
    ~TransferFolder() { QDir(mPath).removeRecursively(); }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    TransferFolder(const TransferFolder&) = delete;
    TransferFolder& operator=(const TransferFolder&) = delete;
    QString file(const QString& name) const { return QDir(mPath).filePath(name); }
    // The files in it, by name.
    QFileInfoList files() const { return QDir(mPath).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name); }

private:
    QString mPath;
};

// Replaces the target with the source's bytes, whole or not at all.
void copyReplacing(const QString& source, const QString& target)
{
    // Reads the whole source before the target is opened. QSaveFile collects the bytes in a
    // temporary file and replaces the target on commit, so a failed open, a short write or a
    // failed commit leaves the former file in place.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(53, QLatin1String("Cannot read ") + source + QLatin1String(": ") + in.errorString());
    const QByteArray bytes = in.readAll();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !commitWhole(out))
        throw AppError(75, QLatin1String("Cannot write ") + target + QLatin1String(": ") + out.errorString());
}

// Closes the link however the copying ends.
class LinkGuard {
public:
    // Keeps a reference, so the link must outlive the guard.
    explicit LinkGuard(FieldtallyLink& link)
        : mLink(link)
    {
    }
    ~LinkGuard() { mLink.PPC_Disconnect(); }
    LinkGuard(const LinkGuard&) = delete;
    LinkGuard& operator=(const LinkGuard&) = delete;

private:
    FieldtallyLink& mLink;
};

} // namespace

HandheldTransferCommands::HandheldTransferCommands(Prompter& prompter, HandheldTransferServices services)
    : mPrompts(prompter)
    , mServices(std::move(services))
{
}

bool HandheldTransferCommands::ScannerProjectIdValid(const QString& projectId)
{
    // The length test comes first: it makes the fixed positions read below exist.
    if (projectId.size() != 8 || !HandheldProjectIdUsable(projectId))
        return false;
    // Compares with '0' to '9' directly because QChar's own digit test also accepts digits of
    // other scripts. "AB12301A" passes; "ABC2301A" fails at i = 2.
    for (qsizetype i = 2; i < 5; ++i) {
        if (projectId.at(i) < u'0' || projectId.at(i) > u'9')
            return false;
    }
    return true;
}

QString HandheldTransferCommands::ScannerFileName(const QString& projectId)
{
    // Expects an id that ScannerProjectIdValid accepts and checks nothing itself. "XY98765Z" is
    // cut into "XY", "987", "65" and "Z" and becomes "XY987000.65Z": eight characters before the
    // dot and three after.
    return projectId.mid(0, 2) + projectId.mid(2, 3) + QLatin1String("000.") + projectId.mid(5, 2)
        + projectId.mid(7, 1);
}

bool HandheldTransferCommands::projectIdGiven(Questionnaire& questionnaire)
{
    // Tests the id, opens the properties on their first tab if it is unusable, then tests again,
    // since the user may have closed the dialog without giving one. Without a webProperties
    // service the second test fails as the first did, and the user gets both messages.
    if (HandheldProjectIdUsable(questionnaire.Properties()->ProjectID))
        return true;
    mPrompts.message({ QStringLiteral("Please specify a Project ID"), programTitle(), PromptIcon::Information });
    if (mServices.webProperties)
        mServices.webProperties(questionnaire, 0);
    if (HandheldProjectIdUsable(questionnaire.Properties()->ProjectID))
        return true;
    mPrompts.message({ QStringLiteral("Nothing was transferred: the survey has no Project ID.\r\nGive it one on the "
                                      "first tab of Survey Properties, then transfer it again."),
        kTransferTitle, PromptIcon::Information });
    return false;
}

void HandheldTransferCommands::QD_TransferToHandheld(Questionnaire& questionnaire)
{
    guarded(QStringLiteral("frmQstWri_Ex.QD_TransferToHandheld"), [&] {
        // Values other than 1 and 2 transfer nothing. The chosen command has a guarded call of its
        // own inside this one.
        switch (Handheld_ChoosePlatform(QStringLiteral("Transfer to Handheld"), mPrompts)) {
        case 1:
            QD_TransferToPalm(questionnaire);
            break;
        case 2:
            QD_TransferToPPC(questionnaire);
            break;
        default:
            break;
        }
    });
}

void HandheldTransferCommands::QD_TransferToPalm(Questionnaire& questionnaire)
{
    guarded(QStringLiteral("frmQstWri_Ex.QD_TransferToPalm"), [&] {
        if (!appData().IsFieldtallyInstalled()) {
            mPrompts.message(
                { QStringLiteral("Please ensure that Fieldtally and your Palm desktop have been properly installed."),
                    QStringLiteral("Fieldtally Error"), PromptIcon::Critical });
            return;
        }
        // An empty folder ends the command before the project id is asked for or a file is made.
        const QString palmFolder = appData().FieldtallyDir(mPrompts, true);
        if (palmFolder.isEmpty())
            return;
        if (!projectIdGiven(questionnaire))
            return;
        const QString name = questionnaire.Properties()->ProjectID + QLatin1String(".PML");
        // Made after the checks, so a refused transfer creates no folder. It stays until the
        // lambda ends, which is after the copy below has read from it.
        const TransferFolder folder;
        if (!GenFieldtally(questionnaire, folder.file(name), mPrompts))
            return;
        // The size is known only once the file is generated, hence the test here and not earlier.
        // A file of exactly 64000 bytes still goes; one of 64001 is refused, and the Palm folder
        // is left as it was.
        if (QFileInfo(folder.file(name)).size() <= kPalmLimit) {
            const QString target = QDir(palmFolder).filePath(name);
            copyReplacing(folder.file(name), target);
            mPrompts.message({ QLatin1String("The Questionnaire will be uploaded to your Palm-Powered handheld during "
                                             "your next HotSync.\r\n\r\nWritten to: ")
                    + QDir::toNativeSeparators(target),
                kTransferTitle, PromptIcon::Information });
        } else {
            mPrompts.message({ QStringLiteral("This survey exceeds the size allowed by the Palm Operating System.\r\n"
                                              "Try reducing question count or glossary entries."),
                QStringLiteral("Transfer Failed"), PromptIcon::Warning });
        }
    });
}

void HandheldTransferCommands::QD_TransferToPPC(Questionnaire& questionnaire)
{
    guarded(QStringLiteral("frmQstWri_Ex.QD_TransferToPPC"), [&] {
        if (!projectIdGiven(questionnaire))
            return;
        const QString name = questionnaire.Properties()->ProjectID + QLatin1String(".PML");
        const TransferFolder folder;
        if (!GenFieldtally(questionnaire, folder.file(name), mPrompts))
            return;
        AppProgress progress(kTransferTitle, QStringLiteral("Connecting to Pocket PC"), true);
        // Lets the progress window paint before the connection is attempted.
        QCoreApplication::processEvents();
        const std::shared_ptr<FieldtallyLink> link
            = mServices.pocketPcLink ? mServices.pocketPcLink() : FieldtallyLink::fromSettings(mPrompts);
        // A pocketPcLink service may give no link; the throw keeps the null pointer from being
        // dereferenced below.
        if (!link)
            throw AppError(91, QStringLiteral("No link to the Pocket PC is installed."));
        // Listed after generating, so it holds the survey file together with whatever else the
        // writer put beside it.
        const QFileInfoList files = folder.files();
        QString surveyPath = AppCon_GetStr(kPocketPcSurveyPathKey, kPocketPcSurveyPathDefault);
        qsizetype copied = 0;
        bool cancelled = false;
        {
            // This inner block sets when the link closes: at its end, before the progress window
            // is hidden and the closing message shown. The guard is made before connecting, so
            // PPC_Disconnect also runs after a failed connect.
            const LinkGuard closing(*link);
            // The link and the copy tell the user themselves why they failed.
            if (!link->PPC_Connect())
                return;
            progress.setMessage(QStringLiteral("Copying Files to Pocket PC"));
            for (qsizetype i = 0; i < files.size(); ++i) {
                progress.step(i + 1, files.size());
                // Delivers a click on Cancel, which the next test then sees. Cancelling takes
                // effect between files; a copy under way is finished first.
                QCoreApplication::processEvents();
                if (progress.cancelled()) {
                    cancelled = true;
                    break;
                }
                // The file name is appended to this path as it stands, so the setting has to end
                // with its own separator.
                surveyPath = AppCon_GetStr(kPocketPcSurveyPathKey, kPocketPcSurveyPathDefault);
                link->PPC_CreateDirectory(surveyPath);
                if (!link->PPC_CopyToDevice(files.at(i).filePath(), surveyPath + files.at(i).fileName(), true))
                    return;
                // Counts finished copies only. With three files and a cancel seen at i = 2, the
                // message reports 2 of the 3 as copied.
                ++copied;
            }
            progress.setMessage(QStringLiteral("Disconnecting from Pocket PC"));
        }
        progress.hide();
        if (cancelled) {
            mPrompts.message({ QLatin1String("The transfer was cancelled: ")
                    + (copied == 0
                            ? QLatin1String("nothing was copied to the Pocket PC.")
                            : QString(QString::number(copied) + QLatin1String(" of ")
                                + CountedText(files.size(), u"file", u"files") + QLatin1String(" were copied to ")
                                + surveyPath + QLatin1String(" on the Pocket PC."))),
                kTransferTitle, PromptIcon::Information });
            return;
        }
        // The survey file is itself in the list, so three files mean two pictures, and a single
        // file means none and a message without the picture part.
        const qsizetype pictures = files.size() - 1;
        mPrompts.message({ QLatin1String("The survey was copied to the Pocket PC as ") + surveyPath + name
                + (pictures > 0 ? QLatin1String(", with ") + CountedText(pictures, u"picture", u"pictures")
                            + QLatin1String(" beside it.")
                                : QStringLiteral(".")),
            kTransferTitle, PromptIcon::Information });
    });
}

void HandheldTransferCommands::QD_TransferToRDCHandheld(Questionnaire& questionnaire)
{
    guarded(QStringLiteral("frmQstWri_Ex.QD_TransferToRDCHandheld"), [&] {
        // Unlike a missing project id, a missing folder ends the transfer even if the user sets it
        // in the options opened here; the command has to be started again.
        const QString folder = AppCon_GetStr(QStringLiteral("AC Scanner Publishing Directory"), QString());
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            mPrompts.message({ QLatin1String("Can not find Handheld Publishing Directory\r\n") + folder,
                QStringLiteral("Folder Does Not Exist"), PromptIcon::Information });
            if (mServices.options)
                mServices.options(7);
            return;
        }
        if (!ScannerProjectIdValid(questionnaire.Properties()->ProjectID)) {
            mPrompts.message({ QStringLiteral("RDC Properties Not Set"), programTitle(), PromptIcon::Information });
            if (mServices.rdcProperties)
                mServices.rdcProperties(questionnaire);
            // The id given goes on to the transfer.
            if (!ScannerProjectIdValid(questionnaire.Properties()->ProjectID)) {
                mPrompts.message({ QStringLiteral("Nothing was transferred: the survey has no scanner project id.\r\n"
                                                  "Set it in RDC Survey Properties, then transfer it again."),
                    kTransferTitle, PromptIcon::Information });
                return;
            }
        }
        // The id is read afresh here, so one just entered in the dialog names the file.
        const QString target = QDir(folder).filePath(ScannerFileName(questionnaire.Properties()->ProjectID));
        // The writer tells the user itself why the file was not written.
        if (GenFieldtally(questionnaire, target, mPrompts))
            mPrompts.message({ QLatin1String("Survey Successfully Transferred\r\n\r\nWritten to: ")
                    + QDir::toNativeSeparators(target),
                programTitle(), PromptIcon::None });
    });
}
