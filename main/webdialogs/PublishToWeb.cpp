/*
 * Generates a questionnaire's web pages in a temporary folder, has them post-processed and passes
 * the folder to one of three upload tools. QD_PublishToWeb carries this out;
 * QD_PublishChosenQuestionnaire first lets the user choose a questionnaire and checks its target,
 * and PublishWithFtpClient is the branch that asks for a site through frmCuteFTP and runs a macro.
 * gBusy is raised for the whole of a publication, and a second one is turned away with a message.
 * gToolFolder and gAnswerer stand in for the program's folder and for the dialog when they are
 * set.
 */
#include "webdialogs/PublishToWeb.h"

#include "appenv/ApplicationData.h"
#include "files/FileDir.h"
#include "files/File_Backup.h"
#include "files/File_ReadWrite.h"
#include "files/Shell_Execute.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/SettingsStore.h"
#include "model/Questionnaire.h"
#include "model/QuestionnaireOpen.h"
#include "platform/Browser_Preview.h"
#include "webgen/PublishLauncher.h"
#include "webgen/QuestionnaireWebOutput.h"
#include "websettings/WebProperties.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A plain flag without locking, meant for calls on one thread. A second command can still arrive
// during the first, for example while the FTP dialog runs its own event loop.
bool gBusy = false;
QString gToolFolder;
frmCuteFTP::Answerer gAnswerer;

// The FTP client's place below the add-on programs folder.
const QString kFtpClient = QStringLiteral("GlobalSCAPE/CuteFTP/cutftp32.exe");

QString toolFolder()
{
    // With the folder set to /tmp/tools the wizard is looked for as /tmp/tools/sendwright; with an
    // empty text it is looked for beside the program file.
    return gToolFolder.isEmpty() ? QCoreApplication::applicationDirPath() : gToolFolder;
}

int publishingOption()
{
    // The setting is kept as text. "2" gives 2, while "7", "-1" and "abc" all fall back to 0, so
    // the switch in QD_PublishToWeb meets no value outside 0 to 2.
    bool ok = false;
    const int option
        = appData().settings().getStr(QStringLiteral("Web Publishing Option"), QStringLiteral("0")).toInt(&ok);
    return ok && option >= 0 && option <= 2 ? option : 0;
}

void tellBusy(Prompter& prompts)
{
    prompts.message({ QStringLiteral("A questionnaire is being published. Please finish that publication first."),
        appData().productNameLong(), PromptIcon::Information, PromptButtons::Ok });
}

// After a tool that did not run: nothing was published, and the user is told why.
void tellNotPublished(Prompter& prompts, const QString& why)
{
    prompts.message({ QLatin1String("The survey was not published.\r\n\r\n") + why, appData().productNameLong(),
        PromptIcon::Warning, PromptButtons::Ok });
}

// Removes the generated folder with every file in it.
void removeFolder(const QString& folder)
{
    // The files go first because rmdir removes only an empty folder. Anything still left in it
    // makes rmdir fail, and the caller gets an AppError.
    File_KillAll(folder, QString());
    if (!QDir().rmdir(folder))
        throw AppError(75, QStringLiteral("The folder could not be removed: ") + folder);
}

} // namespace

bool QD_PublishBusy()
{
    return gBusy;
}

QString QD_SetToolFolder(const QString& folder)
{
    QString previous = gToolFolder;
    gToolFolder = folder;
    return previous;
}

void PublishWithFtpClient(Prompter& prompts, Questionnaire& questionnaire, const QString& folder)
{
    // A client the settings already name is used without searching; otherwise it is looked for
    // (asking the user when it is not found) and the answer kept as the setting.
    const QString key = QStringLiteral("CuteFTP Path");
    // A stored path that no longer names a file is treated like a missing setting and leads to a
    // new search.
    QString client = appData().settings().isPresent(key) ? appData().settings().getStr(key, QString()) : QString();
    if (client.isEmpty() || !QFileInfo(client).isFile()) {
        client = File_ProgramPath(prompts, kFtpClient, true);
        if (!client.isEmpty())
            appData().settings().setVal(key, client);
    }
    // Tested again because the search may have come back empty. In that case the function ends
    // before any dialog is shown.
    if (client.isEmpty() || !QFileInfo(client).isFile())
        return;
    WebProperties& props = *questionnaire.Properties();
    // Site and directory are only proposals taken from the questionnaire. The dialog edits these
    // local copies, which go into the macro and are not written back to the properties.
    QString site = FtpSiteFromLocation(props.PublishLocation());
    QString directory = props.PublishPrefix();
    frmCuteFTP dialog;
    if (!dialog.Af_Open(site, directory))
        return;
    // The macro gets the folder and the bare file names separately, so each path is cut down to
    // its name. The collection counts from 1, hence the loop up to and including Count; without a
    // result the list of names stays empty.
    const std::optional<CoreCollection> files = Dir_GetFiles(folder, QString(), false);
    QStringList names;
    if (files)
        for (int i = 1; i <= files->Count(); ++i)
            names.append(QFileInfo(files->Item(i).toString()).fileName());
    const QString macro = appData().RandomFile(QStringLiteral("mcr"));
    if (macro.isEmpty())
        throw AppError(75, QStringLiteral("No temporary file for the FTP macro."));
    if (!File_Output(macro, CuteFtpMacro(site, directory, folder, names), true))
        throw AppError(75, QStringLiteral("The FTP macro could not be written: ") + macro);
    // The wait matters: QD_PublishToWeb deletes the folder as soon as this function returns, and
    // the client reads its files from there.
    Shell_ExecuteWait(prompts, client, QStringList { QStringLiteral("Macro=") + macro }, SW_SHOWNORMAL);
}

void QD_PublishToWeb(Prompter& prompts, Questionnaire& questionnaire)
{
    if (gBusy) {
        tellBusy(prompts);
        return;
    }
    // Raised before the first step and lowered after guarded has returned. The return statements
    // further down leave only the lambda, so they too reach the line that lowers the flag.
    gBusy = true;
    guarded(QStringLiteral("QD_PublishToWeb"), 0, [&] {
        const QString folder = appData().RandomFile(QStringLiteral("PUB"));
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw AppError(75, QStringLiteral("The temporary folder could not be made: ") + folder);
        // completeBaseName drops only the last suffix: "panel.v2.que" becomes "panel.v2" and the
        // page "panel.v2.htm". A questionnaire without a file path gives an empty name, and
        // "survey.htm" is used.
        const QString base = QFileInfo(questionnaire.QueFilepath).completeBaseName();
        const MultiPageOutput output = GenHtml_MultiPage(prompts, questionnaire,
            folder + QLatin1Char('/') + (base.isEmpty() ? QStringLiteral("survey") : base) + ".htm", false, false);
        if (!output.Pages || !output.Complete) {
            prompts.message({ QStringLiteral("The web survey could not be generated completely, so it was not "
                                             "published. The problems have been written to the diagnostics file."),
                appData().productNameLong(), PromptIcon::Warning, PromptButtons::Ok });
            // This exit leaves the lambda before the common removal at its end, so it has to
            // delete the folder itself.
            removeFolder(folder);
            return 0;
        }
        // Pages may be dereferenced here only because the test above has ruled out an empty
        // result. The pages are reworked before any tool gets the folder.
        QD_PostProcess(prompts, *output.Pages);
        const QStringList arguments = PublishArguments(folder);
        switch (publishingOption()) {
        case 0: {
            // The publishing wizard program uploads the survey; without it (an installation that
            // lost it) nothing is published, and the user is told so plainly.
            const QString wizard = toolFolder() + QStringLiteral("/sendwright");
            // Tested before starting, so that a missing wizard and one that cannot be started get
            // different messages.
            if (!QFileInfo(wizard).isFile()) {
                tellNotPublished(prompts,
                    QLatin1String("The publishing wizard, which uploads a survey to your web server, is "
                                  "missing: it was not found at ")
                        + wizard
                        + QLatin1String(
                            ". Reinstall the program to get it back. Meanwhile a survey can be looked at in "
                            "your browser with \"Preview a questionnaire in your browser\" on the Survey "
                            "Home Page."));
                break;
            }
            if (!Shell_ExecuteWait(prompts, wizard, arguments, SW_SHOWNORMAL))
                tellNotPublished(prompts,
                    QLatin1String("The publishing wizard ") + wizard + QLatin1String(" could not be started."));
            break;
        }
        case 1: {
            // The path found by the search serves as the default, and a path in the settings takes
            // precedence over it. The file test below applies to whichever of the two was taken.
            QString wizard = File_ProgramPath(prompts, QStringLiteral("Web Publish/wpwiz.exe"), false);
            if (appData().settings().isPresent(QStringLiteral("Web Publishing Wizard")))
                wizard = appData().settings().getStr(QStringLiteral("Web Publishing Wizard"), wizard);
            if (wizard.isEmpty() || !QFileInfo(wizard).isFile()) {
                // The folder stays for the exit sequence's clean-up of old temporary folders.
                File_DownloadWindowsComponent(
                    prompts, QStringLiteral("Web Publishing Wizard"), QStringLiteral("mwpw.exe"));
                return 0;
            }
            if (!Shell_ExecuteWait(prompts, wizard, arguments, SW_SHOWNORMAL))
                tellNotPublished(prompts,
                    QLatin1String("The web publishing wizard ") + wizard + QLatin1String(" could not be started."));
            break;
        }
        // publishingOption yields only 0, 1 or 2, so this branch stands for 2.
        default:
            PublishWithFtpClient(prompts, questionnaire, folder);
            break;
        }
        // Every break in the switch leads here, also after a tool that did not start or a
        // cancelled FTP dialog. It must stay behind the waiting calls, since the tools read from
        // this folder.
        removeFolder(folder);
        return 0;
    });
    gBusy = false;
}

void QD_PublishChosenQuestionnaire(Prompter& prompts, const QuestionnaireOpening& opening, EnvironmentSetupPage& setup)
{
    // Refused before the choice, so that the user does not pick a file for nothing.
    if (gBusy) {
        tellBusy(prompts);
        return;
    }
    // Select fills this pointer, and the && chain dereferences it only after the selection has
    // succeeded. It keeps the questionnaire alive until QD_PublishToWeb has returned.
    std::shared_ptr<Questionnaire> questionnaire;
    // A survey whose answers would go to an example address is set up first, or not published.
    if (SelectQuestionnaire(prompts, opening, questionnaire)
        && CheckPublishTarget(prompts, setup, questionnaire->webEnvironments(), *questionnaire->Properties())
            != PublishTarget::NotSetUp)
        QD_PublishToWeb(prompts, *questionnaire);
}

frmCuteFTP::frmCuteFTP(QWidget* parent)
    : QDialog(parent)
    , TxtFTPSite(new QLineEdit(this))
    , TxtPublishingDirectory(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("CuteFTP Settings"));
    // Setting the flags as a whole leaves only a title and a close button. The fixed-size hint
    // concerns Windows alone; the layout's SetFixedSize constraint below keeps the size fixed
    // elsewhere too.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("FTP Site (for example ftp.example.com)"), TxtFTPSite);
    layout->addRow(QStringLiteral("Publishing Directory"), TxtPublishingDirectory);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter in either text box presses "OK".
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool frmCuteFTP::Af_Open(QString& FtpSite, QString& PublishingDirectory)
{
    // An answerer replaces the window completely: it gets the caller's own references, and its
    // result counts as "OK" or "Cancel".
    if (gAnswerer)
        return gAnswerer(FtpSite, PublishingDirectory);
    TxtFTPSite->setText(FtpSite);
    TxtPublishingDirectory->setText(PublishingDirectory);
    if (exec() != QDialog::Accepted)
        return false;
    FtpSite = TxtFTPSite->text();
    PublishingDirectory = TxtPublishingDirectory->text();
    return true;
}

frmCuteFTP::Answerer frmCuteFTP::setAnswerer(Answerer answerer)
{
    // Moving leaves gAnswerer in an unspecified state, so the next line must assign it before
    // anything tests it.
    Answerer previous = std::move(gAnswerer);
    gAnswerer = std::move(answerer);
    return previous;
}
