// The presentation window's answers to the tools of the main command bar: one procedure per
// tool category, each on the window's presentation as the command starts. A procedure gives
// false for a tool it leaves to the main window; a tool it knows but that does not apply to the
// current slide is reported and counts as handled. The commands do not refresh the menu state.
#include "presentations/frmPreso.h"

#include "appenv/ApplicationData.h"
#include "datastores/VlmSurvey.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "platform/Browser_Preview.h"
#include "platform/ClipboardViewer.h"
#include "platform/CommonDialogs.h"
#include "platform/ControlHelpers.h"
#include "platform/ListDialog.h"
#include "platform/VLMExcel.h"
#include "platform/fg_Helpers.h"
#include "presentations/ChartFormatAll.h"
#include "presentations/ChartOutput.h"
#include "presentations/ChartView.h"
#include "presentations/MultiSlideCommands.h"
#include "presentations/PowerPointOutput.h"
#include "presentations/PresentationCommandRules.h"
#include "presentations/PresentationDocuments.h"
#include "presentations/PresentationToWorkbook.h"
#include "presentations/SlidePages.h"
#include "reports/AnalysisWizards.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationSlides.h"
#include "reports/ReportStatistics.h"
#include "reports/SlideContent.h"
#include "reports/SlideMarkupSetters.h"
#include "reports/SlideRecalculation.h"
#include "richtext/RichText.h"
#include "richtext/TX9_Editing.h"
#include "richtextui/RichTextView.h"
#include "richtextui/TxEditing.h"
#include "richtextui/TxPageSetup.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QTableView>
#include <QTextCharFormat>

using PresentationCommandRules::EditAction;

namespace {

// Matches the whole name, case-sensitively. QLatin1String compares the literal directly, so the
// long chains of tests below build no QString for each name tried.
bool is(const CommandBarTool& tool, const char* name)
{
    return tool.name() == QLatin1String(name);
}

} // namespace

bool frmPreso::BandOpen(CommandBarBand&, bool&)
{
    return false;
}

bool frmPreso::ComboBoxSelectionChange(CommandBarTool&)
{
    // The main window applies the font combos to the active text, which is the text view.
    return false;
}

// Runs a tool by name, as a click on it would, through CommandHandler. The tool comes from the
// command bar, so its category and checked state are the bar's own. Gives false without a bar,
// without a tool of that name, or when the handler leaves the tool alone.
bool frmPreso::runCommand(const QString& name)
{
    CommandBar* bar = mServices.commandBar ? mServices.commandBar() : nullptr;
    CommandBarTool* tool = bar ? bar->findTool(name) : nullptr;
    return tool && CommandHandler(*tool);
}

bool frmPreso::CommandHandler(CommandBarTool& Tool)
{
    // With index 0 no procedure may run, since each one asks for context(). The tool goes back to
    // the caller as not handled.
    if (mIndex == 0)
        return false;
    return guarded(QStringLiteral("CommandHandler"), false, [&] {
        using Procedure = bool (frmPreso::*)(CommandBarTool&);
        // Compared in this order; the first equal category chooses.
        static const std::pair<const char*, Procedure> categories[] = {
            { "File", &frmPreso::FileMenuCommands },
            { "Edit", &frmPreso::EditMenuCommands },
            { "View", &frmPreso::ViewMenuCommands },
            { "Insert", &frmPreso::InsertMenuCommands },
            { "Format", &frmPreso::FormatMenuCommands },
            { "Font", &frmPreso::FormatFontMenuCommands },
            { "Tools", &frmPreso::ToolsMenuCommands },
            { "Table", &frmPreso::TableMenuCommands },
            { "Chart", &frmPreso::ChartMenuCommands },
            { "SetTitle", &frmPreso::ChartTitleMenuCommands },
            { "ChartType", &frmPreso::ChartTypeMenuCommands },
            { "Slide", &frmPreso::SlideMenuCommands },
            { "Stacked", &frmPreso::StackedMenuCommands },
            { "Help", &frmPreso::HelpMenuCommands },
            { "Other", &frmPreso::OtherMenuCommands },
            { "ListTitles", &frmPreso::ListTitlesMenuCommands },
        };
        // A tool is tried against one category only: the procedure's answer is final, even when it
        // is false. For example, miSDStacked in category "Stacked" goes to StackedMenuCommands,
        // which finds it at position 1 of its list and sets that stacking.
        for (const auto& [category, procedure] : categories) {
            if (Tool.category() != QLatin1String(category))
                continue;
            const bool handled = (this->*procedure)(Tool);
            // The index was tested on entry but is read again here, because the procedure has run
            // in between. If it is 0 by now, context() must not be asked for. Tools left to the
            // main window refresh nothing.
            if (handled && mIndex != 0) {
                // The slide list follows the marks the commands set; the caption the file.
                showTitles();
                // Read after the procedure, so that a path the command has changed is the one
                // shown. An empty path, as of a presentation without a file, leaves the caption as
                // it is.
                const QString path = context().state().Path;
                if (!path.isEmpty())
                    setWindowTitle(QFileInfo(path).fileName());
            }
            return handled;
        }
        // A category outside the table is left to the caller without a report, whereas
        // chartToolbarTool reports one it does not know.
        return false;
    });
}

// --- File -----------------------------------------------------------------------------------

bool frmPreso::FileMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("FileMenuCommands"), true, [&] {
        const PresentationContext p = context();
        // Asked for only when a save needs it, not for each File tool. Without the service an
        // empty set of outputs stands in.
        const auto outputs = [&] { return mServices.outputs ? mServices.outputs() : PresentationOutputs {}; };
        // Printing and preview borrow the main window's text. When it is null they do nothing, yet
        // the tool still counts as handled, because control runs on to the true at the end.
        RichText* mainTX = mServices.mainText();
        if (is(Tool, "miFNewShortcut")) {
            // Acts on the window that Preso_NewWindow gives back, not on this one, so p plays no
            // part.
            Preso_NewWindow(mServices)->Af_PromptOpen(false);
        } else if (is(Tool, "miFSave")) {
            Preso_FileSaveWindow(p, outputs());
        } else if (is(Tool, "miFSaveAs")) {
            mPresentationServices.saveAs(p);
        } else if (is(Tool, "miFSendTo")) {
            Preso_FileSend();
        } else if (is(Tool, "miFPageSetup")) {
            // The dialog is built inside the callback, so it exists only if Preso_FilePageSetup
            // gets as far as calling it, and it is gone when the callback returns. It works on
            // this window's text view.
            Preso_FilePageSetup(p, [this] {
                TxPageSetup dialog(this);
                dialog.Af_Open(mViews.text());
            });
        } else if (is(Tool, "miFPrint") || is(Tool, "miFPrintShortcut")) {
            // The menu tool and its shortcut share this branch. The last argument is all that
            // tells them apart: true for miFPrint, false for miFPrintShortcut. The browser preview
            // below does the same.
            if (mainTX)
                Preso_FilePrint(p, SlideDocumentTools { *mainTX, *mServices.chartEngine }, is(Tool, "miFPrint"));
        } else if (is(Tool, "miFPrintPreview")) {
            if (mainTX)
                Preso_PrintPreview(p, SlideDocumentTools { *mainTX, *mServices.chartEngine }, Preso_ShowPrintPreview);
        } else if (is(Tool, "miFPreviewInBrowser") || is(Tool, "miFPreviewInBrowserShortcut")) {
            Preso_PreviewInBrowser(p, is(Tool, "miFPreviewInBrowser"),
                [&p](const QString& path, bool choose) { File_PreviewInBrowser(p.prompts(), path, choose); });
        } else {
            return false;
        }
        return true;
    });
}

// Turns the user's choice into a file name, writes the presentation under that name and hands the
// path to the mail service. The name's ending picks the writer: ".pptx" goes to Preso_FileSavePPT,
// any other name to Preso_FileSaveHTM.
void frmPreso::Preso_FileSend()
{
    guarded(QStringLiteral("Preso_FileSend"), [&] {
        const QString choice
            = ListDialog::GetChoiceString(context().prompts(), QLatin1String(PresentationCommandRules::kSendChoices),
                24, QStringLiteral("Send Presentation"), QString(), false);
        // An empty name ends the command here, before a folder is made or a file written.
        const QString name = PresentationCommandRules::sendFileName(choice);
        if (name.isEmpty())
            return;
        // The per-user reserved folder: the installation's may not be written.
        const QString folder = appData().ReservedDir;
        // mkpath also creates missing parent folders and accepts a folder that already exists, so
        // this can run on every send.
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        const PresentationContext p = context();
        const bool written = name.endsWith(QLatin1String(".pptx"))
            ? Preso_FileSavePPT(p, mServices.outputs ? mServices.outputs() : PresentationOutputs {}, path)
            : Preso_FileSaveHTM(p, path);
        // A file that was not written is not mailed: the folder may hold an earlier send's.
        if (!written)
            return;
        // The mail service is optional. Without it the command ends with the file written and
        // nothing mailed.
        if (mServices.sendMail)
            mServices.sendMail(QString(), QString(), QString(), QStringList { path });
    });
}

// --- Edit -----------------------------------------------------------------------------------

bool frmPreso::EditMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("EditMenuCommands"), true, [&] {
        // Answered before the slide's kind is looked up, so the clipboard viewer opens whatever
        // slide is current.
        if (is(Tool, "miEShowClipboard")) {
            ShowClipboardViewer();
            return true;
        }
        const PresentationContext p = context();
        const int16_t kind = Preso_CurPresoOrSlideTyp(p);
        // editAction decides from the tool's name and the slide's kind together; the switch only
        // carries the decision out. LeftToMainWindow alone gives false. The other actions, Nothing
        // and the two illegal ones included, break out to the true below, so the main window does
        // not act on them as well.
        switch (PresentationCommandRules::editAction(Tool.name(), kind)) {
        case EditAction::LeftToMainWindow:
            return false;
        case EditAction::Nothing:
            break;
        case EditAction::NotImplemented:
            Debug_NotImplemented();
            break;
        case EditAction::SlideCut:
            Preso_EditCut(p);
            break;
        case EditAction::SlideCopy:
            Preso_EditCopy(p);
            break;
        case EditAction::SlidePaste:
            Preso_EditPaste(p);
            break;
        case EditAction::GridCut:
            tableEditCut();
            break;
        case EditAction::GridCopy:
            tableEditCopy();
            break;
        case EditAction::GridPaste:
            tableEditPaste();
            break;
        case EditAction::GridSelectAll:
            fg_SelectAll(*ctlDtaGrd);
            break;
        case EditAction::IllegalTool:
            Debug_IllegalCase(Tool.name(), QStringLiteral("EditMenuCommands"));
            break;
        // Here the kind is the value reported, while IllegalTool reports the tool's name, so the
        // log shows which of the two did not fit.
        case EditAction::IllegalKind:
            Debug_IllegalCase(kind, QStringLiteral("EditMenuCommands"));
            break;
        }
        return true;
    });
}

// --- View -----------------------------------------------------------------------------------

bool frmPreso::ViewMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("ViewMenuCommands"), true, [&] {
        if (is(Tool, "miVTitles")) {
            // The check is switched first and the list then made to agree with it. With the list
            // shown and the tool checked, a click unchecks it: false equals isHidden() false, so
            // the list is toggled away. If the two were out of step, the click brings them
            // together instead of swapping both. isHidden() is used because isVisible() would also
            // be false while the window itself is not shown.
            Tool.setChecked(!Tool.checked());
            if (Tool.checked() == lstTitles->isHidden())
                toggleSlideList();
        } else if (is(Tool, "miVZoom")) {
            TX9_ViewZoom(context().prompts(), mViews.text());
        } else if (is(Tool, "miVRefresh")) {
            updateCurrentSlide(context(), QStringLiteral("Refresh"));
        } else if (is(Tool, "miVShowAll")) {
            // The new check is passed on as the setting, so the formatting marks follow the tool
            // and are not toggled on their own.
            Tool.setChecked(!Tool.checked());
            mViews.text().setFormattingMarks(Tool.checked());
        } else {
            return false;
        }
        return true;
    });
}

// Recalculates the current slide and warns if anything went wrong. The Refresh and Update Slide
// tools both end here and differ only in the title of the message.
void frmPreso::updateCurrentSlide(const PresentationContext& p, const QString& title)
{
    ReportRun run;
    // Must stand before the update, so that it is there to count what is reported during it.
    Debug_ReportCounter reports;
    // Silence needs both: the update gave true and nothing was reported. An update that gives true
    // but left reports still brings the warning. The order matters too, as any() is read only once
    // the update is over.
    if (Preso_UpdCurSld(p, run, *mSurvey) && !reports.any())
        return;
    p.prompts().message({
        QStringLiteral("This slide could not be recalculated completely and keeps what it showed where it failed."),
        title,
        PromptIcon::Warning,
    });
}

// --- Insert ---------------------------------------------------------------------------------

bool frmPreso::InsertMenuCommands(CommandBarTool&)
{
    // The main window inserts into the text view; the tools are only on for text slides.
    guarded(QStringLiteral("InsertMenuCommands"), [&] {
        // The kind is looked up only to report a tool that is on for the wrong slide. The answer
        // is false either way, so the main window still gets the tool and CommandHandler skips its
        // refresh.
        const int16_t kind = Preso_CurPresoOrSlideTyp(context());
        if (kind != int16_t(SlideKind::Text))
            Debug_IllegalCase(kind, QStringLiteral("InsertMenuCommands"));
    });
    return false;
}

// --- Format ---------------------------------------------------------------------------------

bool frmPreso::FormatMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("FormatMenuCommands"), true, [&] {
        // The slide's kind is settled first because the same tool can mean different things:
        // miOTBFont pops up the font menu for a chart but opens the font dialog for text.
        const int16_t kind = Preso_CurPresoOrSlideTyp(context());
        if (kind == int16_t(SlideKind::Chart)) {
            ChartModel& chart = mViews.chart();
            if (is(Tool, "miOTBFont")) {
                CommandBar* bar = mServices.commandBar ? mServices.commandBar() : nullptr;
                // A missing bar or a missing band just means that no menu appears; the tool is
                // handled all the same.
                if (CommandBarBand* fonts = bar ? bar->findBand(QStringLiteral("mnuFont")) : nullptr)
                    fonts->popup(QCursor::pos());
            } else if (is(Tool, "miOUseAsDefaultFormat")) {
                mServices.charts->cfx_SetDefaultTemplate(chart);
            } else if (is(Tool, "miOSaveFormat")) {
                cfx_ExportTemplate_Dlg(mPresentationServices.prompter, chart, *mServices.charts);
            } else if (is(Tool, "miOApplySavedFormat")) {
                const QString file = Prompt_FileOpen(mPresentationServices.prompter,
                    QStringLiteral("Open a Chart Slide Format"), QStringLiteral("chf"), QString());
                // An empty file name stops the test before the template is applied. Only a
                // template that was applied marks the presentation as modified and redraws the
                // chart.
                if (!file.isEmpty() && mServices.charts->cfx_ApplyTemplate(chart, file)) {
                    context().state().Modified = true;
                    chtSlide->showChart(chart);
                }
            } else if (is(Tool, "miOFont") || is(Tool, "miOParagraph") || is(Tool, "miOChangeCase")) {
                // These tools belong to text. On a chart they are reported and counted as handled,
                // so the main window does not apply them to its active text.
                Debug_IllegalCase(Tool.name(), QStringLiteral("FormatMenuCommands"));
            } else {
                return false;
            }
            return true;
        }
        // Slides that are neither chart nor text have no formatting of their own here, so their
        // tools go to the main window.
        if (kind != int16_t(SlideKind::Text))
            return false;
        RichText& tx = mViews.text();
        if (is(Tool, "miOBold")) {
            TX9_FormatBold(tx);
        } else if (is(Tool, "miOItalic")) {
            TX9_FormatItalic(tx);
        } else if (is(Tool, "miOUnderline")) {
            TX9_FormatUnderline(tx);
        } else if (is(Tool, "miOTBFont")) {
            // The dialog edits a copy of the font at the cursor, and the text changes only if the
            // dialog is accepted. The new format carries nothing but the font, and merging sets
            // only what a format carries, so the text colour, for example, stays.
            QFont font = PresoTxControl->charFormat().font();
            if (Prompt_FontDialog(font)) {
                QTextCharFormat format;
                format.setFont(font);
                PresoTxControl->mergeCharFormat(format);
            }
        } else if (is(Tool, "miOBullets")) {
            TextBox_InsertBullet(context().prompts(), PresoTxControl);
        } else if (is(Tool, "miOGrowFont")) {
            // The rule may give no size, in which case the text keeps the one it has. Shrinking
            // works the same way.
            if (const auto size = PresentationCommandRules::grownFontSize(tx.FontSize()))
                tx.setFontSize(*size);
        } else if (is(Tool, "miOShrinkFont")) {
            if (const auto size = PresentationCommandRules::shrunkFontSize(tx.FontSize()))
                tx.setFontSize(*size);
        } else if (is(Tool, "miOFormatPainter")) {
            // The check holds the painter's state between clicks: the first click copies the
            // format from the text, the next one ends the painting.
            Tool.setChecked(!Tool.checked());
            if (Tool.checked())
                mServices.formatPainter->copy(tx);
            else
                mServices.formatPainter->end();
        } else if (is(Tool, "miOAlignLeft")) {
            tx.paragraphs().setAlignment(RichTextAlign::Left);
        } else if (is(Tool, "miOAlignRight")) {
            tx.paragraphs().setAlignment(RichTextAlign::Right);
        } else if (is(Tool, "miOAlignCenter")) {
            tx.paragraphs().setAlignment(RichTextAlign::Center);
        } else if (is(Tool, "miOFontColor")) {
            TX9_FormatColorDialog(tx);
        } else {
            return false;
        }
        return true;
    });
}

// --- Tools ----------------------------------------------------------------------------------

bool frmPreso::ToolsMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("ToolsMenuCommands"), true, [&] {
        const PresentationContext p = context();
        if (is(Tool, "miTAnalyzeWithExcel")) {
            Preso_AnalyzeWithExcel(p, WorkbookDesktop::system(p.prompts()));
        } else if (is(Tool, "miTPublishWithWord")) {
            // Without the main window's text nothing is published, but the tool still counts as
            // handled.
            if (RichText* mainTX = mServices.mainText())
                Preso_PublishWithWord(p, SlideDocumentTools { *mainTX, *mServices.chartEngine },
                    [&p](RichText& tx) { TX9_PublishWithWord(p.prompts(), tx); });
        } else if (is(Tool, "miTPresentWithPowerPoint")) {
            Preso_PresentWithPowerPoint(p, WorkbookDesktop::system(p.prompts()));
        } else {
            return false;
        }
        return true;
    });
}

// --- Table ----------------------------------------------------------------------------------

bool frmPreso::TableMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("TableMenuCommands"), true, [&] {
        Grid& grid = *ctlDtaGrd;
        // Taken from the cursor's column and the other end of the selection, before any tool acts.
        // The loops below count upwards, so they rely on first not being greater than last.
        const PresentationCommandRules::ColumnRange columns
            = PresentationCommandRules::columnRange(grid.Col(), grid.cursor().colSel());
        const auto eachColumn = [&](const std::function<void(int)>& act) {
            if (columns.empty())
                return;
            // All columns are changed in the grid first and copied to the slide's table
            // afterwards. The copy also stops at the table's own column count: with columns 2 to 4
            // chosen and a table of 4 columns, the grid changes 2, 3 and 4, but only 2 and 3 are
            // copied.
            for (int c = columns.first; c <= columns.last; ++c)
                act(c);
            // The slide keeps the widths the grid now shows.
            for (int c = columns.first; c <= columns.last && c < mViews.table().cols(); ++c)
                mViews.table().column(c) = grid.store().column(c);
        };
        if (is(Tool, "miASelectColumn")) {
            // Stretches the selection over all rows, from row 0 to the last, and keeps its
            // columns. In a grid of 10 rows that is 0 to 9. miASelectRow does the same across the
            // columns.
            grid.select(0, grid.Col(), grid.Rows() - 1, grid.cursor().colSel());
        } else if (is(Tool, "miASelectRow")) {
            grid.select(grid.Row(), 0, grid.cursor().rowSel(), grid.Cols() - 1);
        } else if (is(Tool, "miASelectTable")) {
            fg_SelectAll(grid);
        } else if (is(Tool, "miAAutoSizeColumn")) {
            eachColumn([&](int c) { grid.autoSize(c, c); });
        } else if (is(Tool, "miAHideColumn")) {
            eachColumn([&](int c) { grid.setColWidth(c, 0); });
        } else if (is(Tool, "miAShowAllColumns")) {
            // Width 0 is how miAHideColumn hides a column, so it is also the test for a hidden
            // one. Columns with a width keep it and are not sized again.
            eachColumn([&](int c) {
                if (grid.ColWidth(c) == 0)
                    grid.autoSize(c, c);
            });
        } else if (is(Tool, "miAWordWrapInCell")) {
            // Switched from the view's setting rather than the tool's check, which is then set to
            // match. Wrapping is a property of the whole view, not of the selected cell.
            const bool wrap = !grid.view()->wordWrap();
            grid.view()->setWordWrap(wrap);
            Tool.setChecked(wrap);
        } else if (is(Tool, "miABannerPercentage")) {
            Preso_UpdateBannerSlides(context());
        } else {
            return false;
        }
        return true;
    });
}

// --- Slide ----------------------------------------------------------------------------------

bool frmPreso::SlideMenuCommands(CommandBarTool& Tool)
{
    // The result is held back instead of returned at once, so that the slide list can be brought
    // up to date after the command.
    const bool handled = guarded(QStringLiteral("SlideMenuCommands"), true, [&] {
        const PresentationContext p = context();
        ReportRun run;
        // A new blank slide of the kind, current, with the kind's blank code, shown.
        const auto newSlide = [&](const std::function<bool()>& insert, SlideKind kind) {
            // When no slide was inserted, the steps below must not run: they work on the current
            // slide and would put the blank code over one that already has content.
            if (!insert())
                return;
            // The order counts: the code is stored in the new slide, then saved, and only then
            // displayed.
            Preso_StoreXMLTemplate(p, int16_t(kind));
            Preso_SaveCurSld(p);
            Preso_DspSld(p, p.state().CurrentSlide, true, false);
        };
        // CurrentSlide is read when this is called, after the command has run, so a slide that was
        // moved or duplicated is shown under its present number. 0 means there is no slide to
        // show.
        const auto showAgain = [&] {
            if (p.state().CurrentSlide > 0)
                Preso_DspSld(p, p.state().CurrentSlide, true, false);
        };
        if (is(Tool, "miSVodoDodezorWizard")) {
            Preso_VodoDodezor(p, run, *mSurvey, mServices.wizards);
        } else if (is(Tool, "miSBannerWizard")) {
            Preso_BannerWizard(p, run, *mSurvey, mServices.wizards);
        } else if (is(Tool, "miSCrosstabWizard")) {
            Preso_CrossTabWizard(p, run, *mSurvey, mServices.wizards);
        } else if (is(Tool, "miSRegressionWizard")) {
            Preso_BuildRegressionSlide(p, *mSurvey, mServices.wizards);
        } else if (is(Tool, "miSGapAnalysis")) {
            Preso_BuildGapSlides(p, run, *mSurvey);
        } else if (is(Tool, "miSNewChartSlide")) {
            newSlide([&] { return Preso_InsBlankChtSld(p); }, SlideKind::Chart);
        } else if (is(Tool, "miSNewTableSlide")) {
            newSlide([&] { return Preso_InsBlankTblSld(p, QString()); }, SlideKind::Table);
        } else if (is(Tool, "miSNewTextSlide")) {
            newSlide([&] { return Preso_InsTxtBlankSlide(p); }, SlideKind::Text);
        } else if (is(Tool, "miSEditTitle")) {
            Preso_EditTitle(p);
        } else if (is(Tool, "miSUpdateSlide")) {
            updateCurrentSlide(p, QStringLiteral("Update Slide"));
        } else if (is(Tool, "miSUpdateAllSlides")) {
            // Runs through blockedWalk, as formatting all charts does. The warning of
            // updateCurrentSlide belongs to the single slide and is not given here.
            blockedWalk([&] { Preso_UpdAllSlds(p, run, *mSurvey); });
        } else if (is(Tool, "miSDuplicateSlide")) {
            Preso_InsDupSlide(p);
            showAgain();
        } else if (is(Tool, "miSDeleteSlide")) {
            Preso_DelSlide(p, true);
        } else if (is(Tool, "miSMoveSlideUpOne")) {
            Preso_MoveSlideUp(p, p.state().CurrentSlide);
            showAgain();
        } else if (is(Tool, "miSMoveSlideDownOne")) {
            Preso_MoveSlideDown(p, p.state().CurrentSlide);
            showAgain();
        } else {
            return false;
        }
        return true;
    });
    // Tools left to the main window move neither the selection nor the focus. The index is tested
    // again because the command has run since CommandHandler tested it.
    if (handled && mIndex != 0) {
        guarded(QStringLiteral("SlideMenuCommands"), [&] {
            // Slides count from 1 and the list's rows from 0, so slide 3 selects row 2. Without a
            // current slide no row is selected, but the list still takes the focus.
            const int16_t current = context().state().CurrentSlide;
            if (current > 0)
                frmPreso_ListSelection(current - 1, true);
            focusSlideList();
        });
    }
    // The command's own answer, whatever happened while the list was being updated.
    return handled;
}

// --- Help, Other ----------------------------------------------------------------------------

bool frmPreso::HelpMenuCommands(CommandBarTool&)
{
    // The category is in CommandHandler's table but no tool of it is handled, so the outcome is
    // the same as for an unknown category. OtherMenuCommands is alike.
    return false;
}

bool frmPreso::OtherMenuCommands(CommandBarTool&)
{
    return false;
}

// --- the slide list's pop-up menu -----------------------------------------------------------

bool frmPreso::ListTitlesMenuCommands(CommandBarTool& Tool)
{
    return guarded(QStringLiteral("ListTitlesMenuCommands"), true, [&] {
        const PresentationContext p = context();
        RichText* mainTX = mServices.mainText();
        // Builds the services on demand and dereferences mainTX, so it may be called only after
        // mainTX has been tested, as the three branches below do.
        const auto multi = [&] {
            return MultiSlide_ProgramServices(mPresentationServices.prompter, this, *mainTX, *mServices.chartEngine);
        };
        // The four selecting tools share one procedure and differ in the number passed: 3 for all
        // slides, 1 for charts, 0 for tables and 2 for text. They need no main text, and
        // CommandHandler redraws the list afterwards.
        if (is(Tool, "miLTSelectAll")) {
            Preso_Multi_SelectAllSlideType(p, 3);
        } else if (is(Tool, "miLTSelectAllChartSlides")) {
            Preso_Multi_SelectAllSlideType(p, 1);
        } else if (is(Tool, "miLTSelectAllTableSlides")) {
            Preso_Multi_SelectAllSlideType(p, 0);
        } else if (is(Tool, "miLTSelectAllTextSlides")) {
            Preso_Multi_SelectAllSlideType(p, 2);
        } else if (is(Tool, "miLTDeleteSelectedSlides")) {
            // Without the main window's text nothing is deleted, but the tool counts as handled.
            // Printing and applying a format follow the same rule.
            if (mainTX)
                Preso_Multi_DeleteSelectedSlides(p, multi());
        } else if (is(Tool, "miLTPrintSelectedSlides")) {
            if (mainTX)
                Preso_Multi_PrintSelectedSlides(p, multi());
        } else if (is(Tool, "miLTApplySavedFormat")) {
            if (mainTX)
                Preso_Multi_ApplySavedFormat(p, multi());
        } else {
            return false;
        }
        return true;
    });
}
