// The designer's file output: saving the questionnaire file and the exports, the checks before
// previewing and publishing, publishing with the offer to create the response tables, the pages
// handed to the web page editor, a view handed to the word processor, and sending by mail.
#include "DesignerOutput.h"

#include "DesignerServices.h"
#include "MissingPropertiesDialog.h"
#include "QuestionnaireDesigner.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/FileName.h"
#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/SettingsStore.h"
#include "mainwindow/RecentFiles.h"
#include "model/IQuestion.h"
#include "model/ISurveyImage.h"
#include "model/Questionnaire.h"
#include "platform/CommonDialogs.h"
#include "platform/ListDialog.h"
#include "richtext/TX9_Editing.h"
#include "webgen/OstrunMLOutput.h"
#include "webgen/PublishLauncher.h"
#include "webgen/QuestionnaireWebOutput.h"
#include "webgen/RichTextViews.h"
#include "webgen/TextOutputs.h"
#include "websettings/WebProperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// The value names the program itself: QD_FormatWithFrontpage trims it and hands it to
// findExecutable, so either a bare program name found on the search path or a full path works.
const char* const kDesignerWebEditorSetting = "Web Page Editor";
// Read only when the user picks the hosting way in QD_FileSend; the address written there as the
// default applies while the setting is not stored.
const char* const kDesignerHostingMailboxSetting = "Survey Hosting Mailbox";

namespace {

// The list dialog splits this at "|" and returns the chosen text, which chooseView compares with
// the same literals. Change a name here and there together, or the choice matches nothing and
// counts as cancelled.
const QString kViews = QStringLiteral("Normal View|E-mail View|Paper View");
// Each of these texts is both the line the user sees and the key QD_FileSend compares with. None
// may contain "|", because DesignerSendWays joins them with it.
const QString kSendText = QStringLiteral("Send as a text e-mail survey");
const QString kSendHtml = QStringLiteral("Send as an HTML e-mail survey");
const QString kSendAdministrator = QStringLiteral("Send as a web page for an administrator to post on a site");
const QString kSendCoAuthor = QStringLiteral("Send as a questionnaire to a co-author");
const QString kSendHosting = QStringLiteral("Send as a web page for Velmora Development to host");
const QString kSendHandheld = QStringLiteral("Send survey to a Fieldtally user");

void inform(Prompter& prompts, const QString& text)
{
    prompts.message({ text, appBranding().ProductNameLong, PromptIcon::Information });
}

// For QD_FileSave, which catches AppError itself instead of running inside guarded; the prefix
// gives its log entries the same form of name the guarded methods use.
void reportError(const AppError& e, const char* procedure)
{
    Debug_Log(e.number(), e.text(), QLatin1String("frmQstWri_Ex.") + QLatin1String(procedure));
}

// The questionnaire file's name without folder and extension (the root of generated pages).
QString baseName(const QString& path)
{
    // completeBaseName takes off the last extension only: "C:/work/poll.v2.que" gives "poll.v2".
    return QFileInfo(path).completeBaseName();
}

// A new folder in the temporary folder with the extension; empty when it cannot be made.
QString newTempFolder(const QString& extension)
{
    // There are two ways to fail: no name from RandomFile gives an empty string, on which the
    // callers stop quietly, while a folder that cannot be made throws, and the caller's guarded
    // block deals with it.
    const QString folder = appData().RandomFile(extension);
    if (folder.isEmpty())
        return QString();
    if (!QDir().mkpath(folder))
        throw AppError(75, QStringLiteral("The folder ") + folder + QStringLiteral(" cannot be created."));
    return folder;
}

// Every file directly in the folder, by name.
QStringList filesOf(const QString& folder)
{
    QStringList paths;
    // entryList returns bare names, so filePath puts the folder in front of each. Subfolders and
    // what lies in them are not listed.
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

} // namespace

// --- The rules ---------------------------------------------------------------------------------

bool DesignerIsQuestionnaireExtension(const QString& ext)
{
    // `ext` must come in upper case, as QD_FileSave passes it; only the brand's extension is
    // converted here. The check for an empty brand extension keeps a name without any extension
    // from passing as a questionnaire.
    const QString brand = appBranding().FileExtension.toUpper();
    return ext == QLatin1String("QUE") || ext == QLatin1String("XML") || (!brand.isEmpty() && ext == brand);
}

// This shapes the save dialog only. What a name leads to is decided in QD_FileSave by its
// extension, which also takes XML, HTML and ASC although they are not offered here.
DesignerSaveTypes DesignerSaveExtensions()
{
    if (appBranding().IsVelmora())
        return { QStringLiteral("que|doc|rtf|htm|txt|pml|oml"), QStringLiteral("que") };
    return { QStringLiteral("que|doc|rtf|htm"), appBranding().FileExtension };
}

// The hosting way appears only under the Velmora brand, before the last entry. QD_FileSend goes by
// the chosen text and not by its position, so the extra entry shifts nothing.
QString DesignerSendWays()
{
    QString ways = kSendText + QLatin1Char('|') + kSendHtml + QLatin1Char('|') + kSendAdministrator + QLatin1Char('|')
        + kSendCoAuthor;
    if (appBranding().IsVelmora())
        ways += QLatin1Char('|') + kSendHosting;
    return ways + QLatin1Char('|') + kSendHandheld;
}

// Makes a file name out of free text the user typed as project ID. "Panel\North/Poll 7" becomes
// "Poll 7.PML"; an ID that leaves nothing usable, such as "Panel/" or "..", becomes "Survey.PML".
// A "|" is not taken out here: QD_FileSend refuses it with a message before mailing.
QString DesignerHandheldFileName(const QString& projectId)
{
    QString name = projectId;
    // With both separators made one, the last section is the part after the final separator of
    // either kind. An ID that ends in a separator yields an empty part, which the fallback below
    // replaces.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    QString kept;
    for (const QChar c : name) {
        // Drops the control characters below the blank and the delete character; blanks inside the
        // name stay.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            kept += c;
    }
    // Trimmed only after the control characters are gone, since taking them out can leave a blank
    // at either end.
    kept = kept.trimmed();
    if (kept.isEmpty() || kept == QLatin1String(".") || kept == QLatin1String(".."))
        kept = QStringLiteral("Survey");
    return kept + QLatin1String(".PML");
}

QString DesignerHandheldInstructions()
{
    // One entry is one line of the mail. The entry about the Conduit directory is two adjacent
    // literals without a comma between them, which the language joins into one; a comma there
    // would break the sentence in two. The texts are read as Latin-1, so other characters would
    // come out garbled.
    static const char* const lines[] = {
        "From your Pocket PC:",
        "--------------------",
        "",
        "If a gray arrow appears next to the attachment, select Edit|Mark for Download and perform another ActiveSync.",
        "Select the attachment and select Save As...",
        "Change the Folder to \"My Surveys\" and select OK.",
        "",
        "From your Desktop:",
        "------------------",
        "",
        "Pocket PC Users",
        "Establish an ActiveSync connection with your Pocket PC",
        "Save the attachment to a location on your hard drive.",
        "Using Explorer select the file you saved to your hard drive and select Edit|Copy.",
        "Double Click My Computer on your desktop, then Double Click Mobile Device.",
        "If no Folders appear, hit F5 to refresh the display.",
        "Double Click \"My Surveys\", then select Copy|Paste.",
        "",
        "",
        "PalmOS Users",
        "Save the attachment to the Fieldtally Conduit directory on your hard drive.",
        "This directory is either located at C:\\program files\\palm\\VLFT or C:\\palm\\VLFT depending on your "
        "Operating System.",
        "After saving the attachment, then perform a HotSync operation.",
    };
    QString body;
    // The lines end in CR LF, the line end of mail text, including the last one.
    for (const char* line : lines)
        body += QLatin1String(line) + QLatin1String("\r\n");
    return body;
}

// --- Saving and exports ------------------------------------------------------------------------

bool QuestionnaireDesigner::QD_FileSave(const QString& path)
{
    // Parses the text into the questionnaire, then lets the extension choose the writer. Only the
    // questionnaire formats make the target the survey's own file and clear its changed state; the
    // exports leave path, caption and IsDirty alone, so a survey exported as HTM still counts as
    // unsaved.
    if (!mQuestionnaire)
        return false;
    bool result = false;
    try {
        QString target = path;
        // An empty path means "ask the user", as QD_ValidForPublishing does for a survey never
        // saved. A cancelled dialog returns before the parse.
        if (target.isEmpty()) {
            target = services().askSaveName(QString());
            if (target.isEmpty())
                return false;
        }
        // Must come before the reference below is taken: a parse can put a new questionnaire into
        // mQuestionnaire, and a reference from before it would point to the old one.
        QD_Parse();
        Questionnaire& questionnaire = *mQuestionnaire;
        // Upper case makes the comparisons below independent of how the user typed the extension.
        const QString type = FileName_Ext(target).toUpper();
        if (DesignerIsQuestionnaireExtension(type)) {
            // Leaving here on failure keeps the old path, caption and changed state, so the survey
            // stays tied to the file it had and still asks to be saved.
            if (!questionnaire.XmlSave(prompts(), target, true))
                return false;
            // Set as soon as the file is written: an AppError from the bookkeeping that follows is
            // reported, but the result remains true.
            result = true;
            questionnaire.QueFilepath = target;
            setCaption(target);
            RecentFiles_Add(target);
            questionnaire.IsDirty = false;
            mTextChanged = false;
            UpdateFileMenu();
        } else if (type == QLatin1String("HTM") || type == QLatin1String("HTML")) {
            // A survey whose pages were not all written whole is no saved web page.
            const MultiPageOutput output = GenHtml_MultiPage(prompts(), questionnaire, target, false, false);
            // Without pages there is nothing to post-process. Pages from an incomplete run are
            // still post-processed, but the result then comes from Complete and is false.
            if (!output.Pages)
                return false;
            QD_PostProcess(prompts(), *output.Pages);
            result = output.Complete;
        } else if (type == QLatin1String("DOC")) {
            result = saveViewAs(target, RichTextFormat::Word, QStringLiteral("Save As Word"));
        } else if (type == QLatin1String("RTF")) {
            result = saveViewAs(target, RichTextFormat::Rtf, QStringLiteral("Save As RTF"));
        } else if (type == QLatin1String("TXT") || type == QLatin1String("ASC")) {
            result = saveViewAs(target, RichTextFormat::PlainText, QStringLiteral("Save As Text"));
        } else if (type == QLatin1String("PML")) {
            // The handheld file needs the project ID. The properties are opened for the user to
            // enter it, but this save ends with false even when they do; saving has to be started
            // again.
            if (questionnaire.Properties()->ProjectID.isEmpty()) {
                inform(prompts(), QStringLiteral("Please specify a Project ID"));
                services().webProperties(*this, 0);
                return false;
            }
            result = services().writeHandheldFile(questionnaire, target);
        } else if (type == QLatin1String("OML")) {
            result = File_Output(target, GenerateOstrunML(questionnaire), true);
        } else {
            prompts().message({ QStringLiteral("Invalid File Extension"), QString() });
        }
    } catch (const AppError& e) {
        reportError(e, "QD_FileSave");
    }
    return result;
}

// Returns the view the user picks, filled and ready to save or hand over, or null when none was
// chosen. The view belongs to the designer, so the caller must not delete it. `parseFirst` is for
// callers that have not parsed yet: QD_FileSave parses before it gets here through saveViewAs,
// QD_PublishWithWord does not.
RichText* QuestionnaireDesigner::chooseView(const QString& caption, bool parseFirst)
{
    const QString view = ListDialog::GetChoiceString(prompts(), kViews, 14, caption, QString(), false);
    // Needs no parse whatever `parseFirst` says: this view holds the very text a parse reads from.
    if (view == QLatin1String("Normal View"))
        return &mTXNormal;
    if (view == QLatin1String("E-mail View")) {
        // Parsed only once this view is chosen, so cancelling changes nothing. mQuestionnaire is
        // dereferenced after it, because the parse can replace the object.
        if (parseFirst)
            QD_Parse();
        // The survey as the model holds it now, not what the view showed last.
        const QString text = GenText(prompts(), *mQuestionnaire, false);
        RichTextBracket quiet(mViews->TXEmail());
        mViews->TXEmail().setText(text);
        return &mViews->TXEmail();
    }
    if (view == QLatin1String("Paper View")) {
        if (parseFirst)
            QD_Parse();
        // Written anew from the questionnaire for the same reason as the e-mail text above; what
        // the view held before is not relied on.
        GenTX_Paper(*mQuestionnaire, mViews->TXPaper());
        return &mViews->TXPaper();
    }
    return nullptr;
}

bool QuestionnaireDesigner::saveViewAs(const QString& path, RichTextFormat format, const QString& caption)
{
    // False for `parseFirst`, since QD_FileSave has just parsed. A cancelled choice returns false
    // and leaves the target file untouched.
    RichText* view = chooseView(caption, false);
    if (!view)
        return false;
    view->Save(path, format);
    return true;
}

void QuestionnaireDesigner::QD_PublishWithWord()
{
    guarded(QStringLiteral("frmQstWri_Ex.QD_PublishWithWord"), [&] {
        if (!mQuestionnaire)
            return;
        // Here nothing has parsed yet, so chooseView is told to do it before it builds the e-mail
        // or paper view.
        if (RichText* view = chooseView(QStringLiteral("Publish With Word"), true))
            TX9_PublishWithWord(prompts(), *view);
    });
}

// --- Checks and publishing ---------------------------------------------------------------------

bool QuestionnaireDesigner::QD_ValidForPreviewing()
{
    // Two checks in order: rule values the user has to correct in the survey, then properties that
    // can be filled in on the spot. QD_ValidForPublishing builds on both.
    return guarded(QStringLiteral("frmQstWri_Ex.QD_ValidForPreviewing"), false, [&] {
        if (!mQuestionnaire)
            return false;
        // A rule whose value is no number would be written into the pages as a condition that
        // is never true: the user corrects it first.
        const QStringList ruleValues = mQuestionnaire->VerifyRuleValues();
        // All faulty rules are listed in one message, each on its own indented line, so the user
        // can correct them in one go.
        if (!ruleValues.isEmpty()) {
            QString text = QStringLiteral("These rules compare an answer with a value that is not a number, so they "
                                          "could never be taken. Please correct them before previewing or "
                                          "publishing:\r\n");
            for (const QString& problem : ruleValues)
                text += QLatin1Char('\t') + problem + QLatin1String("\r\n");
            inform(prompts(), text);
            return false;
        }
        WebProperties& props = *mQuestionnaire->Properties();
        if (MissingPropertiesDialog::missingFields(props) == 0)
            return true;
        // Everything missing is asked for together, once.
        const std::shared_ptr<Questionnaire> questionnaire = mQuestionnaire;
        // The dialog works directly on `props`, which belongs to the questionnaire. The shared
        // pointer taken above keeps that object alive even if the window takes another one while
        // the dialog is open.
        if (!MissingPropertiesDialog::askFor(props, this))
            return false;
        // The properties just entered are part of the saved file, so the survey now has something
        // to save.
        questionnaire->IsDirty = true;
        UpdateFileMenu();
        // True only if the window still holds the questionnaire that was completed; another one
        // has not been through these checks.
        return mQuestionnaire == questionnaire;
    });
}

// Adds to the preview checks what publishing needs: a first question that can serve as key, and a
// saved file. Once it returns true, QueFilepath is not empty, and the callers name the generated
// pages after it.
bool QuestionnaireDesigner::QD_ValidForPublishing()
{
    return guarded(QStringLiteral("frmQstWri_Ex.QD_ValidForPublishing"), false, [&] {
        if (!QD_ValidForPreviewing())
            return false;
        const WebProperties& props = *mQuestionnaire->Properties();
        // The first question is the respondents' key when responses are stored for listed
        // respondents or for resuming; a key takes at most 3 fields.
        const auto& questions = mQuestionnaire->Questions();
        // Applies only when responses are stored and there is more than one question. Items count
        // from 1, so Item(1) is the first. With SurveyType 2, a first question of type "text" with
        // 4 topics is refused and one with 3 passes; questions of other types are not limited
        // here.
        if (props.StoreToTable && (props.SurveyType == 2 || props.AllowUserKeys) && questions->Count() > 1) {
            const std::shared_ptr<IQuestion> first = questions->Item(1);
            const auto topics = first ? first->Topics() : nullptr;
            if (first && first->XMLType() == QLatin1String("text") && topics && topics->Count() > 3) {
                inform(prompts(),
                    QStringLiteral("Zazarezi Question ") + first->XmlHeading()
                        + QStringLiteral(" may contain at most 3 topics.\r\nPlease go back and correct."));
                return false;
            }
        }
        if (!mQuestionnaire->QueFilepath.isEmpty())
            return true;
        inform(prompts(), QStringLiteral("Please save your Questionnaire"));
        QD_FileSave(QString());
        // Tests the path, not the result of QD_FileSave: an export, say to RTF, succeeds as well
        // but gives the survey no file of its own. The pointer is tested again because saving
        // parses and can replace the questionnaire.
        return mQuestionnaire && !mQuestionnaire->QueFilepath.isEmpty();
    });
}

bool QuestionnaireDesigner::QD_PublishTargetReady()
{
    return guarded(QStringLiteral("frmQstWri_Ex.QD_PublishTargetReady"), false, [&] {
        if (!mQuestionnaire)
            return false;
        // Ready and Rebound both let publishing go on. Rebound also marks the survey as changed,
        // so that the next save takes the new binding along; NotSetUp ends in false.
        switch (CheckPublishTarget(prompts(), *services().environmentSetup, mQuestionnaire->webEnvironments(),
            *mQuestionnaire->Properties())) {
        case PublishTarget::Ready:
            return true;
        case PublishTarget::Rebound:
            mQuestionnaire->IsDirty = true;
            UpdateFileMenu();
            return true;
        case PublishTarget::NotSetUp:
            break;
        }
        return false;
    });
}

// Publishes, then offers to create the response tables. The offer is made only for a survey that
// names a table, has none created yet and has not been asked before; Published is the mark for the
// last of these.
void QuestionnaireDesigner::QD_Publish()
{
    guarded(QStringLiteral("frmQstWri_Ex.QD_Publish"), [&] {
        if (!mQuestionnaire)
            return;
        const DesignerServices& services = this->services();
        services.publishToWeb(*this);
        // Taken after publishToWeb, so it is the questionnaire the window holds by then. Holding
        // it shared keeps `props` valid through the dialog and the creation of the tables.
        const std::shared_ptr<Questionnaire> questionnaire = mQuestionnaire;
        WebProperties& props = *questionnaire->Properties();
        if (props.TableName().isEmpty() || props.TablesCreated || props.Published)
            return;
        // The answer is the position of the choice counted from 1. Any other value, as when the
        // user cancels, creates no tables but still goes on to set the mark, so declining also
        // ends the asking.
        const int answer = ListDialog::GetChoiceIndex(prompts(), QStringLiteral("using the Web|using ODBC"), 15,
            QStringLiteral("Do you want to create the tables now?"), 0, false);
        if (answer == 1)
            services.createDataDictionaryHTTP(*this);
        else if (answer == 2)
            services.createTablesODBC(*this);
        // The question is asked once; the flag goes to the file with the next save, which the
        // changed state asks for.
        questionnaire->Properties()->Published = true;
        questionnaire->IsDirty = true;
        UpdateFileMenu();
    });
}

void QuestionnaireDesigner::QD_FormatWithFrontpage()
{
    guarded(QStringLiteral("frmQstWri_Ex.QD_FormatWithFrontpage"), [&] {
        if (!QD_ValidForPublishing())
            return;
        // The editor is looked for before anything is parsed or written.
        const QString named
            = appData().settings().getStr(QLatin1String(kDesignerWebEditorSetting), QString()).trimmed();
        // An empty setting is not searched for at all. findExecutable returns an empty string for
        // a program it cannot find, so both cases end in the same message.
        const QString program = named.isEmpty() ? QString() : QStandardPaths::findExecutable(named);
        if (program.isEmpty()) {
            inform(prompts(), QStringLiteral("Microsoft FrontPage must be installed to use this feature"));
            return;
        }
        QD_Parse();
        const QString folder = newTempFolder(QStringLiteral("PUB"));
        if (folder.isEmpty())
            return;
        // The folder is new, so it holds just this survey's pages, named after the questionnaire
        // file. The editor is then given the folder and not a single page.
        GenHtml_MultiPage(prompts(), *mQuestionnaire, folder + QLatin1Char('/') + baseName(mQuestionnaire->QueFilepath),
            false, false);
        // The folder stays for the editor; the temporary folder's clean-up removes it later.
        if (!QProcess::startDetached(program, { folder }))
            throw AppError(
                53, QStringLiteral("The web page editor ") + program + QStringLiteral(" could not be started."));
    });
}

// --- Sending by mail ---------------------------------------------------------------------------

void QuestionnaireDesigner::QD_FileSend()
{
    // Runs in stages: check, let the user choose the way, refresh, gather subject, body and
    // attachments for that way, check the attachment names, send. Each early return comes before
    // sendMail, so a stage that fails or is cancelled sends nothing.
    guarded(QStringLiteral("frmQstWri_Ex.QD_FileSend"), [&] {
        if (!QD_ValidForPublishing())
            return;
        const QString way = ListDialog::GetChoiceString(
            prompts(), DesignerSendWays(), 24, QStringLiteral("Send Questionnaire"), QString(), false);
        if (way.isEmpty())
            return;
        // Comes before the questionnaire is taken, so that everything below, including the
        // reference `props`, works on the one the window holds after the refresh.
        QD_Refresh();
        const std::shared_ptr<Questionnaire> questionnaire = mQuestionnaire;
        const WebProperties& props = *questionnaire->Properties();
        const QString root = baseName(questionnaire->QueFilepath);

        // All four start empty and each way fills only what it needs. Except for hosting, the
        // address stays empty.
        QString address;
        QString subject;
        QString body;
        QStringList attachments;
        // The survey itself is the message here: its text goes into the body and its title becomes
        // the subject, without attachments.
        if (way == kSendText) {
            subject = props.SurveyTitle;
            body = GenText(prompts(), *questionnaire, false);
        } else if (way == kSendHtml) {
            const QString folder = newTempFolder(QStringLiteral("PUB"));
            if (folder.isEmpty())
                return;
            // A single page in place of the multi-page output used for posting on a site, so the
            // survey travels as one attachment.
            const std::shared_ptr<HtmlPage> page
                = GenHtml_SinglePage(prompts(), *questionnaire, folder + QLatin1Char('/') + root, false, false, true);
            if (!page)
                return;
            QD_PostProcess(prompts(), { page });
            attachments << page->SaveLocation();
        } else if (way == kSendAdministrator || way == kSendHosting) {
            const QString folder = newTempFolder(QStringLiteral("PUB"));
            if (folder.isEmpty())
                return;
            const MultiPageOutput output
                = GenHtml_MultiPage(prompts(), *questionnaire, folder + QLatin1Char('/') + root, false, false);
            if (!output.Pages)
                return;
            QD_PostProcess(prompts(), *output.Pages);
            // Gathered from the folder after post-processing, not from the list of pages, so other
            // files written directly beside the pages go along too.
            attachments = filesOf(folder);
            if (way == kSendHosting)
                address = appData().settings().getStr(
                    QLatin1String(kDesignerHostingMailboxSetting), QStringLiteral("hosting@velmora-development.com"));
        } else if (way == kSendCoAuthor) {
            attachments << questionnaire->QueFilepath;
            const QString style = appData().StyleFile(props.StyleSheet + QLatin1String(".css"));
            // The style name is tested as well as the file: with no style sheet the path above was
            // built from ".css" alone.
            if (!props.StyleSheet.isEmpty() && QFileInfo(style).isFile())
                attachments << style;
            const QString templ = props.TemplatePath();
            if (!templ.isEmpty() && QFileInfo(templ).isFile())
                attachments << templ;
            // Images without a path or whose file is not on disk are left out; they do not stop
            // the sending.
            for (const auto& item : questionnaire->Images()->items()) {
                if (item && !item->ImagePath().isEmpty() && QFileInfo(item->ImagePath()).isFile())
                    attachments << item->ImagePath();
            }
        } else if (way == kSendHandheld) {
            const QString folder = newTempFolder(QStringLiteral("PPC"));
            if (folder.isEmpty())
                return;
            // The writer gets the cleaned name, because the project ID may hold folder separators
            // that would lead out of the new folder.
            const QString file = folder + QLatin1Char('/') + DesignerHandheldFileName(props.ProjectID);
            // The writer tells the user itself why the file was not written.
            if (!services().writeHandheldFile(*questionnaire, file))
                return;
            body = DesignerHandheldInstructions();
            attachments << file;
        } else {
            return;
        }
        // The mail program takes the attachments as one list split at "|": a path holding one
        // would be split into files that do not exist.
        for (const QString& attachment : attachments) {
            // Covers the attachments of every way. The first path that holds the character ends
            // the whole send, so no mail goes out with part of its files.
            if (attachment.contains(QLatin1Char('|'))) {
                inform(prompts(),
                    QStringLiteral("The file \"") + attachment
                        + QStringLiteral("\" cannot be attached: its name or folder holds the character \"|\". "
                                         "Please rename it and send again."));
                return;
            }
        }
        services().sendMail(address, subject, body, attachments);
    });
}

// Only asks for a name and writes nothing. The extensions offered and the default one come from
// DesignerSaveExtensions and so depend on the brand.
QString Designer_AskSaveName(Prompter& prompts, const QString& suggested)
{
    const DesignerSaveTypes types = DesignerSaveExtensions();
    return Prompt_FileSave(prompts, QStringLiteral("Save File"), types.extensions, types.defaultExtension, suggested);
}
