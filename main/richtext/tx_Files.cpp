/*
 * Loads document files into a RichText control and writes them back, with the extension deciding
 * the format. tx_FileOpen settles the extension and, for scrambled files, may swap the path for an
 * unscrambled temporary copy; tx_FileOpen_Engine then picks the loader and turns load failures
 * into messages or an error dialog. Text files, and native files that load without any text, go
 * through tx_TextImport. The control's formatted switch ties both directions together: a
 * plain-text open turns it off, and tx_FileSave then writes plain text whatever the extension.
 */
#include "richtext/tx_Files.h"

#include "richtext/RichText.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "files/FileHeader.h"
#include "files/FileName.h"
#include "files/File_Backup.h"
#include "files/File_ReadWrite.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppWaitCursor.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kOpenFile = QStringLiteral("Open File");

// The extension must already be in upper case, while the file name is folded here. Of the VLM
// files only TUNEUP.VLM counts, so any other one opens without a question.
bool isScrambled(const QString& path, const QString& extension)
{
    return extension == QLatin1String("WZD") || extension == QLatin1String("VLE")
        || (extension == QLatin1String("VLM") && QFileInfo(path).fileName().toUpper() == QLatin1String("TUNEUP.VLM"));
}

void tellWordNeedsOffice(Prompter& prompts, const QString& path)
{
    prompts.message({ QLatin1String("The file ") + path
            + QLatin1String(" is a Word document. Word documents open here only when LibreOffice is installed.\r\r"
                            "Save the document in your word processor as RTF (Rich Text Format); an RTF copy "
                            "opens everywhere."),
        kOpenFile, PromptIcon::Warning });
}

// Reached in two ways from the native branch: the file has the TX5 header but something else after
// it, or Load itself recognises the earlier editor's format.
void tellEarlierEditor(Prompter& prompts, const QString& path)
{
    prompts.message({ QLatin1String("The file ") + path
            + QLatin1String(" was saved by an earlier version of the questionnaire editor, whose document "
                            "format this version cannot read. It was not opened.\r\r"
                            "Open it in the earlier version and save it as RTF (Rich Text Format); the RTF "
                            "file opens here."),
        kOpenFile, PromptIcon::Warning });
}

void tellLaterVersion(Prompter& prompts, const QString& path)
{
    prompts.message({ QLatin1String("The file ") + path
            + QLatin1String(" was saved by a later version of this program and cannot be opened here."),
        kOpenFile, PromptIcon::Warning });
}

} // namespace

bool tx_FileOpen(Prompter& prompts, RichText& tx, const QString& path)
{
    // Errors thrown in here, such as the missing temporary file below, end as a reported failure
    // and the result false.
    return guarded(QStringLiteral("tx_FileOpen"), false, [&] {
        if (!File_CheckExists(prompts, path))
            return false;
        QString extension = FileName_Ext(path);
        // A web page opens as its source text.
        if (extension == QLatin1String("HTM") || extension == QLatin1String("HTML"))
            extension = QStringLiteral("TXT");
        QString file = path;
        if (isScrambled(path, extension)) {
            PromptInput request;
            request.prompt = QStringLiteral("Please enter the decryption code:");
            request.title = QStringLiteral("File Open");
            // Cancelling the prompt gives no value and counts as a wrong code, so the file still
            // opens, in its stored form.
            const std::optional<QString> code = prompts.input(request);
            const bool right = code && code->trimmed().toUpper() == QLatin1String("POLKAN");
            // The diagnostics file is written plain (the error channel never scrambles it): with
            // the code it opens as it is. The wizard and template files are unscrambled into a
            // temporary file. A wrong code opens the file as stored.
            if (right && extension != QLatin1String("VLM")) {
                const QString plain = appData().RandomFile(QStringLiteral("tmp"));
                if (plain.isEmpty())
                    throw AppError(
                        Rt::ErrPathFileAccess, QStringLiteral("No temporary file for the unscrambled text."));
                File_Endecode(path, plain);
                file = plain;
            }
        }
        // The extension travels apart from the path because the temporary copy has a name of its
        // own; the engine must still choose by the original one. WZD and VLE match no loader there
        // and end up as plain text.
        return tx_FileOpen_Engine(prompts, file, extension, tx);
    });
}

bool tx_FileOpen_Engine(Prompter& prompts, const QString& path, const QString& extension, RichText& tx)
{
    // Checked again because the path may now be the temporary copy, and because this function can
    // be called directly.
    if (!File_CheckExists(prompts, path))
        return false;
    Debug_Assert(!extension.isEmpty(), QStringLiteral("tx_FileOpen_Engine"));
    try {
        const AppWaitCursor wait(
            QLatin1String("Please wait while the file ") + QFileInfo(path).fileName() + QLatin1String(" is loaded..."));
        if (extension == QLatin1String("RTF") || extension == QLatin1String("RTX")
            || extension == QLatin1String("ZBR")) {
            // A load that works but brings no text is refused as well. Only a failed load clears
            // the control, so that no half-read content stays in it.
            const RichText::LoadResult loaded = tx.Load(path, 0, RichTextFormat::Rtf);
            if (!loaded || tx.TextLength() == 0) {
                if (!loaded)
                    tx.clearDocument();
                prompts.message({ QLatin1String("The file ") + path
                        + QLatin1String(" was either empty or not in the RTF format.  It was not opened."),
                    kOpenFile, PromptIcon::Information });
                return false;
            }
            // A file that lies at its reserved path opens without the translation notice. Both
            // sides are lowered first, so a difference in case alone does not bring the notice up.
            if (path.toLower() != appData().ReservedFile(QFileInfo(path).fileName()).toLower())
                prompts.message({ QLatin1String("The file has been translated into ") + appBranding().ProductNameLong
                        + QLatin1String(" format and has been opened into a new, untitled window.  You should save "
                                        "it here if you plan on using it primarily in this application.  If you will "
                                        "be saving it for use by another word processor, you should again save it "
                                        "with the RTF extension."),
                    kOpenFile, PromptIcon::Information });
            return true;
        }
        static const QStringList native = { "TXM", "TEM", "RDR", "ZBW", "CDE", "REP", "QUE" };
        if (native.contains(extension)) {
            QString header;
            {
                // The inner block closes the file before Load opens it again. If it cannot be
                // opened, the header stays empty and the plain Load below reports the failure.
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    header = FileHeader_GetFromOpenFile(file);
            }
            // With the header, loading starts kFileHeaderWidth into the file and insists on the
            // native format; without it, Load gets the path alone.
            const bool withHeader = header == kFileHeaderTx5;
            const RichText::LoadResult loaded
                = withHeader ? tx.Load(path, kFileHeaderWidth, RichTextFormat::Native) : tx.Load(path);
            // Known causes get a message of their own and return false. Whatever is left,
            // including NotThisFormat in a file without the header, is thrown to the handler at
            // the end of this function, which shows the error dialog.
            if (!loaded) {
                // A document of the earlier editor, or a damaged one: never an empty questionnaire.
                if (withHeader && loaded.error == RichText::LoadError::NotThisFormat)
                    tellEarlierEditor(prompts, path);
                else if (loaded.error == RichText::LoadError::EarlierEditor)
                    tellEarlierEditor(prompts, path);
                else if (loaded.error == RichText::LoadError::LaterVersion)
                    tellLaterVersion(prompts, path);
                else
                    throw AppError(Rt::ErrPathFileAccess, loaded.detail);
                return false;
            }
            // TEM and QUE files may rightly be empty. For the other native types no text means the
            // content was not understood, so the raw file is imported as text after a warning.
            if (tx.TextLength() == 0 && extension != QLatin1String("TEM") && extension != QLatin1String("QUE")) {
                prompts.message({ QLatin1String("The file ") + path
                        + QLatin1String(" is not in the proper format or has been corrupted in some way.\r\r"
                                        "It is being opened as a text file.  You may have lost formatting information "
                                        "(bold, italic, underline, etc.) and may need to re-format the file."),
                    kOpenFile, PromptIcon::Warning });
                tx.setFontSize(9);
                tx_TextImport(tx, path);
            }
            if (extension == QLatin1String("RDR")) {
                prompts.message({ QStringLiteral("This file is read only and its text cannot be changed."),
                    appBranding().ProductNameLong, PromptIcon::Warning });
                // Set after the possible text import above, so the control is locked only once its
                // final content is in place.
                tx.setReadOnly(true);
            }
            return true;
        }
        if (extension == QLatin1String("DOC")) {
            const RichText::LoadResult loaded = tx.Load(path, 0, RichTextFormat::Word);
            // Tested ahead of the general failure so that the user reads what to do about it
            // instead of an error dialog.
            if (loaded.error == RichText::LoadError::NeedsOffice) {
                tellWordNeedsOffice(prompts, path);
                return false;
            }
            if (!loaded)
                throw AppError(
                    Rt::ErrPathFileAccess, QLatin1String("The Word document could not be read: ") + loaded.detail);
            return true;
        }
        // Everything without a loader of its own lands here. Plain text carries no font, so the
        // size is set before the import, and turning formatting off afterwards makes a later
        // tx_FileSave write plain text again.
        tx.setFontSize(9);
        tx_TextImport(tx, path);
        tx.setFormatted(false);
        const qint64 bytes = QFileInfo(path).size();
        const int characters = tx.TextLength();
        // tx_TextImport returns no status, so the result is judged by size: a file of 1000 bytes
        // must give at least 800 characters, and 700 would be refused. An empty file passes, since
        // 0 is not more than 0. Above 32767 characters the comparison is not made.
        if (characters <= 32767 && double(bytes) * 0.8 > characters) {
            prompts.message({ QLatin1String("The file ") + path
                    + QLatin1String(
                        " does not appear to be an ASCII text file. The data in it could not be imported as is."),
                kOpenFile, PromptIcon::Warning });
            return false;
        }
        return true;
    } catch (const AppError& e) {
        Debug_ErrorDialog(e.number(), e.text(),
            QLatin1String("trying to open the file ") + path
                + QLatin1String(".  To get around this, open a word processor and either 1) try saving the file in a "
                                "different format (text and RTF) before opening it here or 2) select and copy the "
                                "whole document then paste it here."));
        return false;
    }
}

bool tx_FileSave(RichText& tx, const QString& path)
{
    try {
        const AppWaitCursor wait;
        // The selection is collapsed to the start for the time of the save and put back
        // afterwards, so the user's caret does not move.
        const int start = tx.SelStart(), length = tx.SelLength();
        tx.select(0, 0);
        // An unformatted control is given the type TXT, which matches none of the named types and
        // falls through to the plain branch, even for a path ending in RTF or DOC.
        const QString type = tx.Formatted() ? FileName_Ext(path) : QStringLiteral("TXT");
        if (type == QLatin1String("DOC")) {
            tx.Save(path, RichTextFormat::Word);
        } else if (type == QLatin1String("DOCX")) {
            tx.SaveWordDocument(path);
        } else if (type == QLatin1String("QUE") || type == QLatin1String("REP")) {
            tx.Save(path, RichTextFormat::Native);
            tx.setFormatted(true);
        } else if (type == QLatin1String("RTF")) {
            tx.Save(path, RichTextFormat::Rtf);
            tx.setFormatted(true);
        } else if (type == QLatin1String("HTM") || type == QLatin1String("HTML")) {
            tx.Save(path, RichTextFormat::Html);
            tx.setFormatted(true);
        } else {
            // This also turns the switch off for a control that was formatted until now, so from
            // here on its saves are plain text under any extension, until something sets the
            // switch again.
            tx.Save(path, RichTextFormat::Plain);
            tx.setFormatted(false);
        }
        tx.select(start, length);
    } catch (const AppError& e) {
        // Recorded, then told once, in the words of this operation (the channel's own dialog for
        // a disk or device error would tell it a second time).
        Debug_WriteDiagnostics(QStringLiteral("tx_FileSave"), e.number(), e.text());
        Debug_ErrorDialog(e.number(), e.text(), QLatin1String("trying to save the file ") + path);
        return false;
    }
    // Reached only after a successful save, as the handler above returns first.
    App_SetStatusText(QStringLiteral("File saved"));
    return true;
}

void tx_TextImport(RichText& tx, const QString& path)
{
    // The first failure is silent because it only leads to the repair. The repair works on the
    // file at this path, which the second import then reads again.
    try {
        tx.ImportText(path);
        return;
    } catch (const AppError&) {
    }
    try {
        File_FixTxt(path);
        tx.ImportText(path);
    } catch (const AppError& e) {
        // The error stops here and is not passed on, so callers carry on with whatever the control
        // holds; tx_FileOpen_Engine notices a short result through its size comparison.
        Debug_Log(e.number(), e.text(), QStringLiteral("tx_TextImport"));
    }
}
