/*
 * Runs Qt's dialogs from the properties of one shared object and writes the user's choice back
 * into them. The Show methods fill a dialog, pass it to a helper that runs it, and copy results
 * only after acceptance: a cancelled colour or font dialog leaves its values alone, while a
 * cancelled file dialog empties FileName. Checks on a chosen file run in a callback, and the
 * dialog comes up again when the callback gives no name. Flags serves all dialogs with overlapping
 * bits (0x1 is RgbInit for colours, Selection for printing), so set it for the dialog about to be
 * shown.
 */
#include "platform/CommonDialog.h"

#include "files/FileFilterTable.h"
#include "host/AppError.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/gui/QtPrompter.h"
#include "platform/CommonDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <functional>
#include <optional>

namespace {

[[noreturn]] void cancelled()
{
    throw AppError(Rt::ErrCancel);
}

// Runs before a dialog is built, so a caller can clear the name and try again, as FileInvoker
// does.
void checkInitialName(const QString& name)
{
    if (!CommonDialog::isValidFileName(name))
        throw AppError(Rt::ErrInvalidFileName);
}

// The folder NUL name NUL name ... form of a multi-selection, or the one full path.
QString selectionText(const QStringList& files)
{
    if (files.size() == 1)
        return files.first();
    // Needs at least one file, which runFileDialog ensures. Choosing /a/x.txt and /a/y.txt gives
    // "/a", NUL, "x.txt", NUL, "y.txt"; the folder is taken from the first file and holds for them
    // all.
    const QString folder = QFileInfo(files.first()).absolutePath();
    QString text = folder;
    for (const QString& f : files)
        text += QChar(0) + QFileInfo(f).fileName();
    return text;
}

void setUpFileDialog(QFileDialog& dlg, const CommonDialog& cd)
{
    // Qt's own dialog on every desktop: it matches the filters without regard to case, as the
    // program's file lookups do, and behaves the same everywhere.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setWindowTitle(cd.DialogTitle);
    if (!cd.InitDir.isEmpty())
        dlg.setDirectory(cd.InitDir);
    const QStringList filters = FilterText_ToQt(cd.Filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // FilterIndex counts from 1, the list from 0. Values out of range are clamped: with three
        // filters, 0 selects the first and 9 the third.
        const int index = qBound(1, cd.FilterIndex, int(filters.size()));
        dlg.selectNameFilter(filters.at(index - 1));
    }
    if (!cd.FileName.isEmpty())
        dlg.selectFile(cd.FileName);
}

int chosenFilterIndex(const QFileDialog& dlg, int previous)
{
    // Back to the 1-based row. The previous index stays when the selected filter is not in the
    // list, as when no filters were set; of two rows with the same text the first is reported.
    const qsizetype i = dlg.nameFilters().indexOf(dlg.selectedNameFilter());
    return i >= 0 ? int(i) + 1 : previous;
}

// Shows the colour, font or printer dialog under the caller's title, when one is set. False when
// the user cancels; with CancelError set a cancel raises the cancel error instead.
bool runDialog(QDialog& dlg, const CommonDialog& cd)
{
    if (!cd.DialogTitle.isEmpty())
        dlg.setWindowTitle(cd.DialogTitle);
    if (dlg.exec() == QDialog::Accepted)
        return true;
    // The callers write nothing back after false, and the exception skips their write-back in the
    // same way.
    if (cd.CancelError)
        cancelled();
    return false;
}

// Shows the file dialog until the user cancels or `take` accepts the chosen files: `take` gives
// the text for FileName, or nothing to show the dialog again (after telling the user why).
void runFileDialog(
    QFileDialog& dlg, CommonDialog& cd, const std::function<std::optional<QString>(const QStringList&)>& take)
{
    for (;;) {
        if (dlg.exec() != QDialog::Accepted) {
            // Cleared before the cancel error is raised, so the initial name cannot be taken for a
            // choice with or without CancelError.
            cd.FileName.clear();
            if (cd.CancelError)
                cancelled();
            return;
        }
        const QStringList files = dlg.selectedFiles();
        // `take` and selectionText read the first entry, so an empty list must not reach them.
        if (files.isEmpty())
            continue;
        // FileName and FilterIndex change only once a name is accepted; until then `take` still
        // sees the values the caller set.
        if (const std::optional<QString> name = take(files)) {
            cd.FileName = *name;
            cd.FilterIndex = chosenFilterIndex(dlg, cd.FilterIndex);
            return;
        }
    }
}

} // namespace

bool CommonDialog::isValidFileName(const QString& name)
{
    for (QChar c : name) {
        if (c.unicode() < 32 || c == u'/' || c == u'*' || c == u'?')
            return false;
    }
    // The limit counts UTF-8 bytes, not characters: 127 letters "é" take 254 bytes and pass, 128
    // take 256 and fail.
    return name.toUtf8().size() <= 255;
}

void CommonDialog::ShowOpen(Prompter& prompts)
{
    checkInitialName(FileName);
    QFileDialog dlg(QtPrompter::parentWindow());
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // Multiple selection wins over FileMustExist. Both "existing" modes make the dialog itself
    // turn down a missing file; only AnyFile lets a new name through to the CreatePrompt question
    // below.
    if (Flags & AllowMultiSelect)
        dlg.setFileMode(QFileDialog::ExistingFiles);
    else if (Flags & FileMustExist)
        dlg.setFileMode(QFileDialog::ExistingFile);
    else
        dlg.setFileMode(QFileDialog::AnyFile);
    setUpFileDialog(dlg, *this);
    runFileDialog(dlg, *this, [this, &prompts](const QStringList& files) -> std::optional<QString> {
        if ((Flags & CreatePrompt) && files.size() == 1 && !QFileInfo::exists(files.first())) {
            PromptMessage ask { files.first() + QLatin1String("\rThis file does not exist.\rDo you want to create it?"),
                DialogTitle.isEmpty() ? QStringLiteral("Open") : DialogTitle, PromptIcon::Question,
                PromptButtons::YesNo };
            // Any answer but Yes brings the dialog back instead of cancelling the open.
            if (prompts.message(ask) != PromptAnswer::Yes)
                return std::nullopt;
        }
        return selectionText(files);
    });
}

void CommonDialog::ShowSave(Prompter& prompts)
{
    checkInitialName(FileName);
    QFileDialog dlg(QtPrompter::parentWindow());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A save dialog names a file that need not exist yet, whatever FileMustExist says.
    dlg.setFileMode(QFileDialog::AnyFile);
    // Replacing is asked below, about the name with its extension.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    setUpFileDialog(dlg, *this);
    const QString title = DialogTitle.isEmpty() ? QStringLiteral("Save As") : DialogTitle;
    runFileDialog(dlg, *this, [this, &prompts, &dlg, &title](const QStringList& files) -> std::optional<QString> {
        // The extension is added before any check, so the checks see the name that will be
        // returned. With a row extension "inv", typing "survey" tests "survey.inv". The row is
        // read from the dialog because the user may have changed the type; FilterIndex is not
        // updated until the name is accepted.
        const QString name = FileSave_NameWithType(
            files.first(), FilterText_RowExtension(Filter, chosenFilterIndex(dlg, FilterIndex)), DefaultExt);
        const QFileInfo chosen(name);
        const QString folder = chosen.absolutePath();
        if ((Flags & PathMustExist) && !QFileInfo(folder).isDir()) {
            prompts.message({ QDir::toNativeSeparators(folder)
                    + (QFileInfo::exists(folder)
                            ? QLatin1String("\rThis is a file, not a folder.\rChoose a folder to save in.")
                            : QLatin1String("\rThis folder does not exist.\rChoose a folder that exists, or make "
                                            "this one first with Create New Folder.")),
                title, PromptIcon::Warning });
            return std::nullopt;
        }
        // Tested whatever the flags say, and before the replace question, since exists() is also
        // true for a folder.
        if (chosen.isDir()) {
            prompts.message(
                { QDir::toNativeSeparators(name) + QLatin1String("\rThis is a folder.\rType a name for the file."),
                    title, PromptIcon::Warning });
            return std::nullopt;
        }
        // Comes before the replace question, so the user is not asked to replace a file that would
        // then be refused.
        if ((Flags & NoReadOnlyReturn) && chosen.exists() && !chosen.isWritable()) {
            prompts.message(
                { name + QLatin1String("\rThis file is set to read-only.\rTry again with a different file name."),
                    title, PromptIcon::Warning });
            return std::nullopt;
        }
        if ((Flags & OverwritePrompt) && chosen.exists()
            && prompts.message({ chosen.fileName() + QLatin1String(" already exists.\rDo you want to replace it?"),
                   title, PromptIcon::Warning, PromptButtons::YesNo })
                != PromptAnswer::Yes)
            return std::nullopt;
        return name;
    });
}

void CommonDialog::ShowColor()
{
    int r = 0, g = 0, b = 0;
    // Without RgbInit the dialog starts at black, whatever Color holds.
    if (Flags & RgbInit)
        CommonDialog_ColorToRgb(Color, r, g, b);
    QColorDialog dlg(QColor(r, g, b), QtPrompter::parentWindow());
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (!runDialog(dlg, *this))
        return;
    const QColor c = dlg.selectedColor();
    Color = CommonDialog_ColorFromRgb(c.red(), c.green(), c.blue());
}

void CommonDialog::ShowFont()
{
    QFont initial;
    if (!FontName.isEmpty())
        initial.setFamily(FontName);
    // Zero means no size was set, and QFont reports -1 for a font sized in pixels; both keep the
    // default font's size.
    if (FontSize > 0)
        initial.setPointSizeF(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    initial.setStrikeOut(FontStrikethru);
    initial.setUnderline(FontUnderline);
    QFontDialog dlg(initial, QtPrompter::parentWindow());
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (!runDialog(dlg, *this))
        return;
    const QFont f = dlg.selectedFont();
    FontName = f.family();
    FontSize = f.pointSizeF();
    FontBold = f.bold();
    FontItalic = f.italic();
    FontStrikethru = f.strikeOut();
    FontUnderline = f.underline();
}

void CommonDialog::ShowPrinter()
{
    QPrinter& p = printer();
    // Page set-up works directly on the shared printer, so Copies, FromPage, ToPage and the range
    // bits of Flags stay as they were.
    if (Flags & PrintSetup) {
        QPageSetupDialog dlg(&p, QtPrompter::parentWindow());
        runDialog(dlg, *this);
        return;
    }
    QPrintDialog dlg(&p, QtPrompter::parentWindow());
    dlg.setOption(QAbstractPrintDialog::PrintSelection, !(Flags & NoSelection));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, !(Flags & NoPageNums));
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Printing the selection can be preset only when it is also offered; NoSelection overrides
    // Selection.
    if ((Flags & Selection) && !(Flags & NoSelection))
        dlg.setPrintRange(QAbstractPrintDialog::Selection);
    else
        dlg.setPrintRange(QAbstractPrintDialog::AllPages);
    if (!runDialog(dlg, *this))
        return;
    // Both range bits are cleared first so that the caller's preset does not survive: with 0x1
    // going in and a page range chosen, 0x2 comes out. Neither bit set means the user chose
    // neither a selection nor a page range.
    Flags &= ~(Selection | PageNums);
    if (dlg.printRange() == QAbstractPrintDialog::Selection)
        Flags |= Selection;
    else if (dlg.printRange() == QAbstractPrintDialog::PageRange)
        Flags |= PageNums;
    Copies = p.copyCount();
    FromPage = p.fromPage();
    ToPage = p.toPage();
}

void CommonDialog::setAction(Prompter& prompts, int action)
{
    switch (action) {
    case 1:
        ShowOpen(prompts);
        break;
    case 2:
        ShowSave(prompts);
        break;
    case 3:
        ShowColor();
        break;
    case 4:
        ShowFont();
        break;
    case 5:
        ShowPrinter();
        break;
    default:
        throw AppError(Rt::ErrInvalidPropertyValue);
    }
}

QPrinter& CommonDialog::printer()
{
    // Created on first use and kept to the very end of the process: print jobs may still refer
    // to it while the program shuts down, after the application object is gone.
    static QPrinter* const thePrinter = new QPrinter(QPrinter::HighResolution);
    return *thePrinter;
}

// Properties outlive each call, so a prompt finds whatever the previous one left there.
CommonDialog& CmnDlg()
{
    static CommonDialog theDialog;
    return theDialog;
}

// Red 0x33, green 0x66 and blue 0x99 give 0x00996633. Each part is cut to its low byte, so 256
// becomes 0, and the top byte stays zero.
int32_t CommonDialog_ColorFromRgb(int red, int green, int blue)
{
    return int32_t((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}

// The inverse for the three low bytes; the top byte is ignored.
void CommonDialog_ColorToRgb(int32_t color, int& red, int& green, int& blue)
{
    red = color & 0xFF;
    green = (color >> 8) & 0xFF;
    blue = (color >> 16) & 0xFF;
}
