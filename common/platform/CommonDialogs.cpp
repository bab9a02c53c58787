/*
 * Wraps the shared common dialog in calls that load its properties, show it and return plain
 * results. The open and save prompts go through FileInvoker, which chooses default flags and
 * retries once without a rejected name. File, colour and font prompts set CancelError, so that a
 * cancel arrives as an AppError and becomes an empty text or false. Values set on CmnDlg() stay
 * for the next prompt. Saving and multi-file opening share a remembered folder through a settings
 * key built from the dialog title.
 */
#include "platform/CommonDialogs.h"

#include "files/FileFilterTable.h"
#include "files/FileName.h"
#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "platform/CommonDialog.h"
#include "platform/TextPrompter.h"
#include "textlib/String_Transforms.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>

namespace {

// FileMustExist, PathMustExist and HideReadOnly.
constexpr int32_t kOpenFlags = 0x1804;
// CreatePrompt in place of FileMustExist: ShowOpen then accepts a missing name and asks whether to
// create it.
constexpr int32_t kOpenOrCreateFlags = 0x2804;
// NoReadOnlyReturn, FileMustExist, PathMustExist, HideReadOnly and OverwritePrompt. ShowSave
// ignores FileMustExist, so new names are still accepted.
constexpr int32_t kSaveFlags = 0x9806;
// LongNames, Explorer, FileMustExist and AllowMultiSelect.
constexpr int32_t kMultiOpenFlags = 0x281200;
constexpr int32_t kFontFlags = 0x10401;

PromptIcon iconOfStyle(int style)
{
    // The icon is a value within these bits, not a bit of its own: 48 is 16 and 32 together, so
    // the masked value is compared whole. Style 36 masks to 32, a question.
    switch (style & 0x70) {
    case vbCritical:
        return PromptIcon::Critical;
    case vbQuestion:
        return PromptIcon::Question;
    case vbExclamation:
        return PromptIcon::Warning;
    case vbInformation:
        return PromptIcon::Information;
    default:
        return PromptIcon::None;
    }
}

// The name without its folder (either separator) and without its extension.
QString baseName(const QString& path)
{
    const QString noExt = FileName_NoExt(path);
    // Without a separator both searches give -1, and the whole name is kept from position 0.
    const qsizetype cut = std::max(noExt.lastIndexOf(u'/'), noExt.lastIndexOf(u'\\'));
    return noExt.mid(cut + 1);
}

// Prompt_FileSave writes this key and Prompt_MulitFileOpen reads it. Changing its form, or a
// dialog's title, loses the folders remembered so far.
QString initDirKey(const QString& title)
{
    return QLatin1String("InitDir(") + title + u')';
}

QString showAndRead(Prompter& prompts, CommonDialog& cd, int mode)
{
    // The file modes 1 and 2 are also the action numbers of setAction.
    cd.setAction(prompts, mode);
    return cd.FileName;
}

} // namespace

int Prompt_YesNo(Prompter& prompts, const QString& message, int iconStyle, int defaultAnswer, const QString& title)
{
    const QString name = QStringLiteral("Prompt_YesNo");
    return guarded(name, 0, [&] {
        Debug_AssertNotEmpty(message, name);
        Debug_AssertNotEmpty(title, name);
        PromptMessage m { String_CapitalizeFilename(message), title, iconOfStyle(iconStyle), PromptButtons::YesNo };
        // Any value other than vbNo makes Yes the default.
        m.defaultAnswer = defaultAnswer == vbNo ? PromptAnswer::No : PromptAnswer::Yes;
        return prompts.message(m) == PromptAnswer::No ? vbNo : vbYes;
    });
}

QString FileInvoker(Prompter& prompts, int mode, const QString& title, const QString& extensions,
    const QString& initialFolder, int32_t flags, const QString& fileName, const QString& defaultExtension)
{
    const QString name = QStringLiteral("FileInvoker");
    return guarded(name, QString(), [&] {
        CommonDialog& cd = CmnDlg();
        cd.DialogTitle = title;
        cd.InitDir = initialFolder;
        // The extension is dropped so that a save can add the one of the type chosen in the
        // dialog.
        cd.FileName = fileName.isEmpty() ? QString() : baseName(fileName);
        cd.Filter = ExpandedFilters(extensions);
        cd.FilterIndex = 1;
        cd.MaxFileSize = 20000;
        // Emptied for other modes, so an extension from an earlier save does not linger on the
        // shared object.
        cd.DefaultExt = mode == 2 ? defaultExtension : QString();
        // Flags from the caller replace the mode's defaults entirely; nothing is merged in.
        if (flags != 0)
            cd.Flags = flags;
        else if (mode == 1)
            cd.Flags = kOpenFlags;
        else if (mode == 2)
            cd.Flags = kSaveFlags;
        else
            Debug_IllegalCase(mode, name);
        cd.CancelError = true;
        try {
            return showAndRead(prompts, cd, mode);
        } catch (const AppError& e) {
            if (e.number() == Rt::ErrCancel)
                return QString();
            // Only a rejected initial name goes on to the second try; other errors leave for
            // `guarded` to report.
            if (e.number() != Rt::ErrInvalidFileName)
                throw;
        }
        // The name check fails before a dialog appears, so the user has seen nothing yet. An empty
        // name passes that check, and the title, folder and filter set above still hold.
        cd.FileName.clear();
        try {
            return showAndRead(prompts, cd, mode);
        } catch (const AppError& e) {
            if (e.number() == Rt::ErrCancel)
                return QString();
            throw;
        }
    });
}

QString Prompt_FileOpen(
    Prompter& prompts, const QString& title, const QString& extensions, const QString& initialFolder)
{
    return FileInvoker(prompts, 1, title, extensions, initialFolder, 0, QString());
}

QString Prompt_FileOpenOrCreate(
    Prompter& prompts, const QString& title, const QString& extensions, const QString& initialFolder)
{
    return FileInvoker(prompts, 1, title, extensions, initialFolder, kOpenOrCreateFlags, QString());
}

std::optional<CoreCollection> Prompt_MulitFileOpen(
    Prompter& prompts, const QString& title, const QString& extensions, const QString& defaultFolder)
{
    return guarded(QStringLiteral("CommonDialogs.Prompt_MulitFileOpen"), std::optional<CoreCollection>(),
        [&]() -> std::optional<CoreCollection> {
            const QString folder = AppCon_GetStr(initDirKey(title), defaultFolder);
            const QString chosen = FileInvoker(prompts, 1, title, extensions, folder, kMultiOpenFlags, QString());
            if (chosen.isEmpty())
                return CoreCollection();
            return FileName_ParseFileListEx(chosen);
        });
}

QString Prompt_FileSave(Prompter& prompts, const QString& title, const QString& extensions,
    const QString& defaultExtension, const QString& fileName)
{
    return guarded(QStringLiteral("Prompt_FileSave"), QString(), [&] {
        // Where to start: the folder the caller names, or the given file's own folder.
        QString folder;
        QString name = fileName;
        const QFileInfo given(fileName);
        // Only absolute paths count here, since a relative one would be tested against the working
        // folder. For /data/a.txt with /data present, the dialog starts in /data and FileInvoker
        // shows "a" in the name box.
        if (given.isAbsolute() && given.isDir()) {
            folder = given.absoluteFilePath();
            name.clear();
        } else if (given.isAbsolute() && QFileInfo(given.absolutePath()).isDir()) {
            folder = given.absolutePath();
        }
        // Else where this dialog saved last, or the user's documents: never the program's own
        // working folder, which may be gone or may not be written.
        if (folder.isEmpty() && AppCon_IsPresent(initDirKey(title))) {
            // Read only when the key is present, because AppCon_GetStr would add a missing key
            // with the empty default. The folder may have been deleted since, hence the test.
            const QString remembered = AppCon_GetStr(initDirKey(title), QString());
            if (QFileInfo(remembered).isDir())
                folder = remembered;
        }
        if (folder.isEmpty()) {
            const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        }
        const QString chosen = FileInvoker(prompts, 2, title, extensions, folder, 0, name, defaultExtension);
        // The folder, not the file: the multi-file open of the same title starts there.
        if (!chosen.isEmpty())
            AppCon_SetVal(initDirKey(title), QFileInfo(chosen).absolutePath());
        return chosen;
    });
}

QString FileSave_NameWithType(const QString& chosen, const QString& typeExtension, const QString& defaultExtension)
{
    const QString extension = typeExtension.isEmpty() ? defaultExtension : typeExtension;
    if (chosen.isEmpty() || extension.isEmpty())
        return chosen;
    // Only the last part is searched, so the dot in "/a.b/survey" does not count as an extension.
    const QString name = chosen.mid(chosen.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot counts too: ".profile" has text without a blank after its dot and stays as it
    // is.
    if (dot >= 0 && dot + 1 < name.size() && !name.mid(dot + 1).contains(u' '))
        return chosen;
    QString named = chosen;
    if (named.endsWith(u'.'))
        named.chop(1);
    return named + u'.' + extension;
}

bool Prompt_ColorDialog(int32_t& color)
{
    return guarded(QStringLiteral("Prompt_ColorDialog"), false, [&] {
        CommonDialog& cd = CmnDlg();
        cd.Color = color;
        cd.Flags = CommonDialog::RgbInit;
        cd.CancelError = true;
        // ShowColor returns nothing, but with CancelError set a normal return means confirmed. An
        // AppError leaves before `color` is written.
        try {
            cd.ShowColor();
        } catch (const AppError&) {
            return false;
        }
        color = cd.Color;
        return true;
    });
}

bool Prompt_FontDialog(QFont& font)
{
    return guarded(QStringLiteral("Prompt_FontDialog"), false, [&] {
        CommonDialog& cd = CmnDlg();
        cd.FontName = font.family();
        cd.FontSize = font.pointSizeF();
        cd.FontBold = font.bold();
        cd.FontItalic = font.italic();
        cd.FontStrikethru = font.strikeOut();
        cd.FontUnderline = font.underline();
        cd.Flags = kFontFlags;
        cd.CancelError = true;
        try {
            cd.ShowFont();
        } catch (const AppError&) {
            return false;
        }
        font.setFamily(cd.FontName);
        // A size that is not positive, as QFont gives for fonts sized in pixels, must not be
        // passed to setPointSizeF.
        if (cd.FontSize > 0)
            font.setPointSizeF(cd.FontSize);
        font.setBold(cd.FontBold);
        font.setItalic(cd.FontItalic);
        font.setStrikeOut(cd.FontStrikethru);
        font.setUnderline(cd.FontUnderline);
        return true;
    });
}

int32_t Prompt_PrinterFlags()
{
    return CommonDialog::NoPageNums | CommonDialog::UseDevModeCopies | CommonDialog::HidePrintToFile;
}

// The two print prompts tell their callers only whether the user confirmed: a dialog that could
// not be shown counts as not confirmed and is not reported.
bool Prompt_Printer()
{
    try {
        // Without this a cancelled print dialog would return normally and count as confirmed.
        CmnDlg().CancelError = true;
        CmnDlg().ShowPrinter();
        return true;
    } catch (const AppError&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

void Prompt_PrinterSetup()
{
    try {
        // These flags stay on CmnDlg(). Set Flags again before Prompt_Printer, or PrintSetup makes
        // ShowPrinter open the page set-up once more.
        CmnDlg().Flags = Prompt_PrinterFlags() | CommonDialog::PrintSetup;
        CmnDlg().DialogTitle = QStringLiteral("Printer Setup");
        CmnDlg().ShowPrinter();
    } catch (const AppError&) {
    } catch (const std::exception&) {
    }
}

void Prompt_Text(Prompter& prompts, const QString& title, const QString& text, int32_t height)
{
    TextPrompter window(prompts);
    // Af_Open takes the text before the title, the reverse of this function's order; both are
    // QString, so a swap would still compile.
    window.Af_Open(text, title, height);
}
