/*
 * Carries out editing commands on a rich-text control passed in by the caller. A command typically
 * checks a guard, asks the user through a dialog or prompt, stops without a change when the answer
 * is empty, and then edits the control or its tables, fields, pictures or paragraphs. Small
 * helpers read the clipboard, report failed loads and work out cell selections for several
 * commands. The format painter is the one part that keeps state: a format is copied first, applied
 * later, and applying it ends the mode.
 */
#include "richtextui/TxEditing.h"
#include "richtextui/RichTextView.h"
#include "richtextui/SymbolPicker.h"
#include "richtextui/TxDateTimeFormat.h"
#include "richtextui/TxHyperlinkDialog.h"
#include "richtextui/TxTableDialog.h"

#include "appenv/ApplicationBranding.h"
#include "files/Shell_Execute.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"
#include "platform/ControlHelpers.h"
#include "platform/ListDialog.h"
#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "richtext/TX9_Editing.h"
#include "richtext/TX9_TextHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSaveFile>
#include <memory>

namespace {

// Runs the command of the control (or of its part) when its can-do test allows it.
template <typename Object, typename Test, typename Command> void whenAllowed(Object& object, Test test, Command command)
{
    // The result of the test is used as a truth value, so a count such as UndoCount serves as a
    // guard too: 0 skips the command.
    if ((object.*test)())
        (object.*command)();
}

QWidget* dialogParent()
{
    // Null when no window of the program is active; the dialog then opens without a parent.
    return QApplication::activeWindow();
}

const QMimeData* clipboardData()
{
    // The data belongs to the clipboard and must not be deleted or kept, since it goes away when
    // the clipboard changes. It can be null, which the helpers below check.
    return QGuiApplication::clipboard()->mimeData();
}

bool clipboardHasBitmap()
{
    const QMimeData* data = clipboardData();
    return data && data->hasImage();
}

// The clipboard's RTF, empty when it holds none.
QByteArray clipboardRtf()
{
    const QMimeData* data = clipboardData();
    if (!data)
        return {};
    // The types are tried in this order and the first one present wins, even if its data is empty.
    for (const QString& type :
        { QStringLiteral("text/rtf"), QStringLiteral("application/rtf"), QStringLiteral("text/richtext") })
        if (data->hasFormat(type))
            return data->data(type);
    return {};
}

QString clipboardText()
{
    const QMimeData* data = clipboardData();
    return data && data->hasText() ? data->text() : QString();
}

// Writes the picture as a bitmap file in one step (the old file stays whole until it is done).
bool saveBitmap(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A picture that cannot be encoded discards the temporary file, which leaves an existing file
    // at the path as it was.
    if (!image.save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    return commitWhole(file);
}

QString chooseInsertFile(Prompter& prompts)
{
    return Prompt_FileOpen(prompts, QStringLiteral("Insert File"), QStringLiteral("doc|htm|rtf|txt"), QString());
}

void tellNotLoaded(Prompter& prompts, const QString& path, const RichText::LoadResult& result)
{
    QString why;
    switch (result.error) {
    case RichText::LoadError::Missing:
        why = QStringLiteral("The file does not exist.");
        break;
    case RichText::LoadError::Unreadable:
        why = QStringLiteral("The file cannot be read.");
        break;
    case RichText::LoadError::NeedsOffice:
        why = QStringLiteral("Word documents are read through LibreOffice, which is not installed.");
        break;
    // Takes in every load error not named above.
    default:
        why = QStringLiteral("Its content is not in the format its name says.");
        break;
    }
    prompts.message(
        { QStringLiteral("The file ") + QFileInfo(path).fileName() + QStringLiteral(" could not be inserted.\n") + why,
            appBranding().ProductNameShort, PromptIcon::Warning });
}

void selectCellRange(RichText& tx, int id, int row, int fromColumn, int toColumn)
{
    // Cell starts count from 1 and selections from 0, hence the - 1. If the first cell starts at
    // 11 and the last at 21 with 4 characters, start is 10 and length is 21 + 4 - 10 = 15, which
    // ends one position past the last cell's text.
    const int start = tx.tables().CellStart(id, row, fromColumn) - 1;
    const int length = tx.tables().CellStart(id, row, toColumn) + tx.tables().CellLength(id, row, toColumn) - start;
    tx.select(start, length);
}

} // namespace

RichText& TxEditing_ControlOf(QWidget* control)
{
    // The cast gives null for another kind of widget and for a null pointer alike, so both end in
    // the error.
    if (auto* view = qobject_cast<RichTextView*>(control))
        return *view->control();
    throw AppError(438, QStringLiteral("This command works on rich text only."));
}

// --- Edit family ---------------------------------------------------------------------------------

void TX9_EditUndo(RichText& tx)
{
    whenAllowed(tx, &RichText::UndoCount, &RichText::Undo);
}

void TX9_EditRedo(RichText& tx)
{
    whenAllowed(tx, &RichText::RedoCount, &RichText::Redo);
}

void TX9_EditCut(RichText& tx)
{
    whenAllowed(tx, &RichText::CanCopy, &RichText::Cut);
}

void TX9_EditCopy(RichText& tx)
{
    whenAllowed(tx, &RichText::CanCopy, &RichText::Copy);
}

void TX9_EditPaste(Prompter& prompts, RichText& tx)
{
    // A bitmap is let through even when the control itself reports that it cannot paste, because
    // it takes the route through a file below.
    if (!tx.CanPaste() && !clipboardHasBitmap())
        return;
    RichTextBracket bracket(tx);
    if (clipboardHasBitmap()) {
        // The image is taken before the save dialog opens, so a clipboard that changes meanwhile
        // does not alter what is saved.
        const QImage image = qvariant_cast<QImage>(clipboardData()->imageData());
        const QString file = Prompt_FileSave(
            prompts, QStringLiteral("Save File"), QStringLiteral("bmp"), QStringLiteral("bmp"), QString());
        if (file.isEmpty())
            return;
        // A null image means the clipboard's data did not convert to a picture; it is reported
        // like a failed save.
        if (image.isNull() || !saveBitmap(image, file)) {
            prompts.message({ QStringLiteral("The picture could not be saved as ") + file + u'.',
                appBranding().ProductNameShort, PromptIcon::Warning });
            return;
        }
        // The picture is inserted from the file just written, so this has to come after the save
        // has succeeded.
        tx.pictures().ImageInsert(file, 100, 100);
        return;
    }
    tx.Paste();
}

void TX9_EditPasteSpecial(RichText& tx)
{
    if (!tx.CanPaste())
        return;
    RichTextBracket bracket(tx);
    tx.setSelText(clipboardText());
}

void TX9_EditClear(RichText& tx)
{
    tx.Clear();
}

void TX9_EditSelectAll(RichText& tx)
{
    // Qt stacks override cursors, so each one set needs its restore; a return added between the
    // two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tx.select(0, -1);
    QApplication::restoreOverrideCursor();
}

// --- Zoom, date and time, symbols ----------------------------------------------------------------

void TX9_ViewZoom(Prompter& prompts, RichText& tx)
{
    static const QString list = QStringLiteral("10%|25%|50%|75%|100%|150%|200%|400%");
    const QString current = QString::number(tx.ZoomFactor()) + u'%';
    const QString preselect = list.contains(current) ? current : QString();
    const QString chosen = ListDialog::GetChoiceString(prompts, list, 7, QStringLiteral("Zoom"), preselect, false);
    if (chosen.isEmpty())
        return;
    // The digits before the percent sign are the factor: "150%" gives 150.
    tx.setZoomFactor(chosen.left(chosen.indexOf(u'%')).toInt());
}

void TX9_InsertDateTime(Prompter& prompts, RichText& tx, const QDateTime& moment, const QLocale& locale)
{
    CoreCollection choices;
    // The list holds finished texts, not patterns, so the choice can be inserted as it comes back.
    // All of them show the same moment.
    for (const QString& pattern : TxDateTime_Patterns())
        choices.Add(TxDateTime_Format(pattern, moment, locale));
    const QString chosen
        = ListDialog::GetChoiceString(prompts, choices, 4, QStringLiteral("Insert Date and Time"), QString(), false);
    if (chosen.isEmpty())
        return;
    RichTextBracket bracket(tx);
    tx.setSelText(chosen);
}

void TX9_InsertSymbol(Prompter& prompts, RichText& tx)
{
    // Trimmed, so that a setting of blanks counts as empty and leads to the built-in picker.
    const QString program = AppCon_GetStr(QString::fromLatin1(kCharacterMapSetting), QString()).trimmed();
    if (program.isEmpty()) {
        // The font name is empty when the selection mixes fonts; the default family then stands
        // in.
        SymbolPicker picker(tx.FontName().isEmpty() ? RichText_DefaultFamily() : tx.FontName(), dialogParent());
        const QString chosen = picker.Af_Open();
        if (chosen.isEmpty())
            return;
        RichTextBracket bracket(tx);
        tx.setSelText(chosen);
        return;
    }
    // The text is remembered so that a change can be noticed once the program has closed.
    const QString before = clipboardText();
    if (!Shell_ExecuteWait(prompts, program, QStringList(), SW_SHOWNORMAL)) {
        Message_AccessoryMissing(
            prompts, QStringLiteral("Character Map utility (") + QFileInfo(program).fileName() + u')');
        return;
    }
    const QString after = clipboardText();
    // The same text as before counts as nothing picked, and the selection stays.
    if (after == before)
        return;
    RichTextBracket bracket(tx);
    const QByteArray rtf = clipboardRtf();
    // RTF comes first because it can carry the symbol's font; the plain text is used when there is
    // no RTF or it does not load.
    if (rtf.isEmpty() || !tx.loadRtf(rtf, true))
        tx.setSelText(after);
}

// --- Hyperlinks, pictures, files -----------------------------------------------------------------

void TX9_InsertHyperlink(RichText& tx)
{
    TxHyperlinkDialog dialog(dialogParent());
    const int current = tx.fields().FieldAtCaret();
    // 0 means that no field is at the caret, and a new link is inserted further down.
    if (current != 0) {
        tx.fields().setCurrentField(current);
        QString display = tx.fields().FieldText(current);
        QString address = tx.fields().FieldData(current);
        if (!dialog.Af_Edit(display, address))
            return;
        // An emptied text shows the address instead. This comes before the address test, but has
        // no effect when both are empty.
        if (display.isEmpty())
            display = address;
        // An emptied address removes the field instead of leaving a link without a target.
        if (address.isEmpty()) {
            tx.fields().FieldRemove(current, true);
            return;
        }
        tx.fields().setFieldText(current, display);
        // The kind is set here as well, so a field of another kind at the caret becomes a
        // hyperlink.
        tx.fields().setFieldKind(current, RichTextFields::FieldHyperlink);
        tx.fields().setFieldData(current, address);
        return;
    }

    QString display = tx.SelText();
    QString address;
    if (!dialog.Af_Insert(display, address) || address.isEmpty())
        return;
    if (display.isEmpty())
        display = address;
    // A blank after a link at the very end, so typing after it does not extend the link.
    const int start = tx.SelStart(), length = tx.SelLength();
    // With 20 characters in all and 5 selected from 15, 15 + 5 reaches the end: the blank goes in
    // at 20, and the selection is then restored because the steps below replace it.
    if (start + length >= tx.TextLength()) {
        tx.select(tx.TextLength(), 0);
        tx.setSelText(QStringLiteral(" "));
        tx.select(start, length);
    }
    // The selected text is what the dialog started from, so it has to go before the field brings
    // in the display text, or it would stand there twice.
    if (tx.SelLength() > 0)
        tx.Clear();
    const int id = tx.fields().FieldInsert(display);
    // An id of 0 means no field was made, so there is nothing to set up or colour.
    if (id != 0) {
        tx.fields().setFieldKind(id, RichTextFields::FieldHyperlink);
        tx.fields().setFieldAttribute(id, 161);
        tx.fields().setFieldData(id, address);
        tx.fields().setFieldEditable(id, true);
        tx.fields().setFieldDeletable(id, true);
        // Colour and underline act on the selection, so the link's text is selected for them; the
        // end is kept to put the caret there afterwards.
        const int first = tx.fields().FieldStart(id), end = tx.fields().FieldEnd(id);
        tx.select(first, end - first);
        tx.setTextColor(RichText_ColorValue(QColor(0, 0, 255)));
        tx.setFontUnderline(true);
        tx.setSelStart(end);
    }
    // Out of the field and back, so the caret stands after the link rather than inside it.
    const int caret = tx.SelStart();
    tx.setSelStart(caret + 1);
    tx.setSelStart(caret);
}

bool TX9_InsertImage(Prompter& prompts, RichText& tx)
{
    CommonDialog& dlg = CmnDlg();
    dlg.DialogTitle = QStringLiteral("Insert Image");
    // The dialog object is not created here and may hold an earlier name. Clearing it makes an
    // empty name afterwards mean that nothing was chosen.
    dlg.FileName = QString();
    dlg.Filter = QStringLiteral("All Images (*.bmp; *.tif; *.wmf; *.png; *.jpg; *.gif)|*.bmp;*.tif;*.wmf;*.png;*.jpg;*."
                                "jpeg;*.gif|")
        + RichTextPictures::ImageFilters();
    dlg.FilterIndex = 1;
    dlg.Flags = 0x1804;
    dlg.CancelError = false;
    dlg.ShowOpen(prompts);
    if (dlg.FileName.isEmpty())
        return false;
    if (!tx.pictures().ImageInsert(dlg.FileName, 100, 100)) {
        prompts.message({ QStringLiteral("The file ") + QFileInfo(dlg.FileName).fileName()
                + QStringLiteral(" is not a picture this program can show."),
            appBranding().ProductNameShort, PromptIcon::Warning });
        return false;
    }
    return true;
}

int TX9_InsertFileFormat(const QString& path)
{
    // Only the part after the last dot counts: "notes.old.txt" is TXT, while "letter.docx" is DOCX
    // and gives 0.
    const QString ext = QFileInfo(path).suffix().toUpper();
    if (ext == QLatin1String("DOC") || ext == QLatin1String("WRD"))
        return int(RichTextFormat::Word);
    if (ext == QLatin1String("HTM") || ext == QLatin1String("HTML"))
        return int(RichTextFormat::Html);
    if (ext == QLatin1String("RTF"))
        return int(RichTextFormat::Rtf);
    if (ext == QLatin1String("TXT") || ext == QLatin1String("ASC"))
        return int(RichTextFormat::Plain);
    return 0;
}

bool TX9_InsertFile(Prompter& prompts, RichText& tx)
{
    const QString path = chooseInsertFile(prompts);
    if (path.isEmpty())
        return false;
    const int format = TX9_InsertFileFormat(path);
    if (format == 0)
        return false;
    // The last argument puts the content into the selection; TX9_InsertFileText passes false to
    // load a whole document.
    const RichText::LoadResult result = tx.Load(path, 0, RichTextFormat(format), true);
    if (!result)
        tellNotLoaded(prompts, path, result);
    return bool(result);
}

bool TX9_InsertFileText(Prompter& prompts, RichText& tx, RichText* working)
{
    const QString path = chooseInsertFile(prompts);
    if (path.isEmpty())
        return false;
    const int format = TX9_InsertFileFormat(path);
    if (format == 0)
        return false;
    // Owns the control made here until the function returns; a control passed in stays the
    // caller's.
    std::unique_ptr<RichText> own;
    RichText* work = working;
    if (!work) {
        own = std::make_unique<RichText>();
        work = own.get();
    }
    // The working control keeps its page for the other work done in it.
    const int width = work->PageWidth(), height = work->PageHeight();
    // Read before the clearing and loading below, either of which may change the page.
    const int left = work->PageMarginL(), top = work->PageMarginT(), right = work->PageMarginR(),
              bottom = work->PageMarginB();
    TX9_ClearAll(*work);
    const RichText::LoadResult result = work->Load(path, 0, RichTextFormat(format), false);
    // The target's text is replaced only after a successful load; a failed one leaves it as it
    // was.
    if (result)
        tx.setText(work->Text());
    else
        tellNotLoaded(prompts, path, result);
    // Done after the text has been taken, and after a failed load too, so that none of the file
    // stays in a shared working control. The page is restored last, so the clearing cannot undo
    // it.
    TX9_ClearAll(*work);
    work->setPageSize(width, height);
    work->setPageMargins(left, top, right, bottom);
    return bool(result);
}

// --- Character and paragraph format --------------------------------------------------------------

void TX9_FormatBold(RichText& tx)
{
    tx.setFontBold(tx.FontBold() == 0);
}

void TX9_FormatItalic(RichText& tx)
{
    tx.setFontItalic(tx.FontItalic() == 0);
}

void TX9_FormatUnderline(RichText& tx)
{
    tx.setFontUnderline(tx.FontUnderline() == 0);
}

FormatPainter::FormatPainter(TxEditingServices services)
    : mServices(std::move(services))
{
}

void FormatPainter::copy(RichText& tx)
{
    mActive = true;
    mServices.statusMessage(QStringLiteral("Use the mouse to apply the previously copied paragraph formatting onto "
                                           "other text, or press Esc to cancel."));
    // Readings are stored as they come, mixed ones included, and apply sorts them out. Each field
    // is overwritten, so nothing of an earlier copy remains.
    mFormat.bold = tx.FontBold();
    mFormat.italic = tx.FontItalic();
    mFormat.fontName = tx.FontName();
    mFormat.fontSize = tx.FontSize();
    mFormat.strikeThru = tx.FontStrikeThru();
    mFormat.underline = tx.FontUnderline();
    mFormat.color = tx.TextColor();
}

void FormatPainter::apply(RichText& tx)
{
    // Mixed readings are passed over: with bold 1 and italic 2 copied, the target turns bold and
    // keeps its own italics. The active flag is not tested here, so callers check active() first.
    if (mFormat.bold != 2)
        tx.setFontBold(mFormat.bold != 0);
    if (mFormat.italic != 2)
        tx.setFontItalic(mFormat.italic != 0);
    if (!mFormat.fontName.isEmpty())
        tx.setFontName(mFormat.fontName);
    if (mFormat.fontSize != 0)
        tx.setFontSize(mFormat.fontSize);
    if (mFormat.strikeThru != 2)
        tx.setFontStrikeThru(mFormat.strikeThru != 0);
    if (mFormat.underline != 2)
        tx.setFontUnderline(mFormat.underline != 0);
    if (mFormat.color >= 0)
        tx.setTextColor(mFormat.color);
    // One copy serves one application; the next needs a new copy.
    end();
}

void FormatPainter::end()
{
    // Reached from apply and on its own when the mode is cancelled; the empty status text takes
    // away the hint that copy showed.
    mActive = false;
    mServices.setToolChecked(QStringLiteral("miOFormatPainter"), false);
    mServices.statusMessage(QString());
}

void TX9_ToggleBullet(RichText& tx, bool bulleted)
{
    // Type 2 is the bulleted list and 1 the plain paragraph.
    tx.paragraphs().setListType(bulleted ? 2 : 1);
}

void TX9_FormatColorDialog(RichText& tx)
{
    guarded(QStringLiteral("Ex_TxControl9.TX9_FormatColorDialog"), [&] {
        const int original = tx.TextColor();
        // A mixed selection reads negative and opens the dialog on 0. Confirming 0 still applies
        // it, because the comparison is with the original negative reading.
        int32_t color = original < 0 ? 0 : original;
        if (Prompt_ColorDialog(color) && color != original)
            tx.setTextColor(color);
    });
}

// --- Plain tables --------------------------------------------------------------------------------

void TX9_TableInsertDialog(Prompter& prompts, HelpViewer* helpViewer, RichText& tx)
{
    TxTableDialog dialog(prompts, helpViewer, dialogParent());
    int rows = 0, columns = 0;
    if (dialog.Af_Open(rows, columns))
        TX9_TableInsert(tx, rows, columns);
}

namespace {

void insertColumn(RichText& tx, TableInsertAt where)
{
    if (!tx.tables().TableCanInsertColumn())
        return;
    // Columns are refitted only after an insertion that succeeded, and the table is looked up
    // again at the caret.
    if (tx.tables().TableInsertColumn(where))
        TX9_TableFitColumns(tx, tx.tables().TableAtCaret());
}

void insertRow(RichText& tx, TableInsertAt where)
{
    if (tx.tables().TableCanInsertRow())
        tx.tables().TableInsertRows(where, 1);
}

} // namespace

void TX9_TableInsertColumnsLeft(RichText& tx)
{
    insertColumn(tx, TableInsertAt::Before);
}

void TX9_TableInsertColumnsRight(RichText& tx)
{
    insertColumn(tx, TableInsertAt::After);
}

void TX9_TableInsertRowsAbove(RichText& tx)
{
    insertRow(tx, TableInsertAt::Before);
}

void TX9_TableInsertRowsBelow(RichText& tx)
{
    insertRow(tx, TableInsertAt::After);
}

void TX9_TableDeleteColumn(RichText& tx)
{
    whenAllowed(tx.tables(), &RichTextTables::TableCanDeleteColumn, &RichTextTables::TableDeleteColumn);
}

void TX9_TableDeleteRows(RichText& tx)
{
    whenAllowed(tx.tables(), &RichTextTables::TableCanDeleteRows, &RichTextTables::TableDeleteRows);
}

void TX9_TableSelectRow(RichText& tx)
{
    const int id = tx.tables().TableAtCaret();
    // An id of 0 means the caret is in no table. Columns count from 1, so the range runs from 1 to
    // the column count.
    if (id == 0)
        return;
    selectCellRange(tx, id, tx.tables().TableCaretRow(), 1, tx.tables().TableColumns(id));
}

void TX9_TableSelectCell(RichText& tx)
{
    const int id = tx.tables().TableAtCaret();
    if (id == 0)
        return;
    // Row and column are read before the selection is collapsed, so they are those of the caret as
    // the user left it.
    const int row = tx.tables().TableCaretRow(), column = tx.tables().TableCaretColumn();
    tx.setSelLength(0);
    // The same reckoning as selectCellRange for one cell: a start of 11 and a length of 4 select 5
    // characters from 10.
    tx.select(tx.tables().CellStart(id, row, column) - 1, tx.tables().CellLength(id, row, column) + 1);
}
