/*
 * Turns the designer's present state into the enabled, ticked, visible and text states of its menu
 * tools. Each update first gets the command bar and the current tab through menuRun and returns
 * before touching a tool when there is no bar. It then queries the Normal control or the view set
 * and writes the answers through Tools. The updates share no results, so they can run in any
 * order. An AppError is caught around the zoom text and in each step of the Format update;
 * elsewhere it leaves the update with the earlier tools already set.
 */
#include "designer/DesignerMenuState.h"

#include "designer/DesignerViewSet.h"

#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/CommandBarTool.h"
#include "mainwindow/InstallationFacts.h"
#include "model/Questionnaire.h"
#include "richtextui/RichTextRuler.h"
#include "websettings/WebProperties.h"

#include <QTabWidget>
#include <optional>

namespace {

// Sets the tools' states; a name the layout does not hold is skipped.
struct Tools {
    // Borrowed, not owned: a Tools, and the MenuRun holding it, is meant to live no longer than
    // the update that made it.
    CommandBar& bar;
    void enable(const char* name, bool on) const
    {
        if (CommandBarTool* t = bar.findTool(QLatin1String(name)))
            t->setEnabled(on);
    }
    void tick(const char* name, bool on) const
    {
        if (CommandBarTool* t = bar.findTool(QLatin1String(name)))
            t->setChecked(on);
    }
    void show(const char* name, bool on) const
    {
        if (CommandBarTool* t = bar.findTool(QLatin1String(name)))
            t->setVisible(on);
    }
    void text(const char* name, const QString& text) const
    {
        if (CommandBarTool* t = bar.findTool(QLatin1String(name)))
            t->setText(text);
    }
};

bool tabSettingOn(const char* key)
{
    return AppCon_GetInt(QLatin1String(key), 0, 0, 1) != 0;
}

// A table can be made at the caret only outside a table.
bool canInsertTable(const RichText& tx)
{
    return tx.tables().TableAtCaret() == 0;
}

// What every menu's refresh starts from: the shared bar's tools and the view shown. None when
// the designer does not set the tools (`bar` is null).
struct MenuRun {
    Tools tools;
    int view;
    bool normal;
};

// The tab index is compared directly with the DesignerViewSet constants, so the order of the tabs
// and those constants must agree. With no tab at all Qt answers -1, which is not the Normal view.
std::optional<MenuRun> menuRun(CommandBar* bar, const QTabWidget& views)
{
    if (!bar)
        return std::nullopt;
    const int view = views.currentIndex();
    return MenuRun { Tools { *bar }, view, view == DesignerViewSet::NormalView };
}

} // namespace

// The bar and the questionnaire come as functions because either may change or be missing between
// updates. Both functions must be callable, as they are called without a test, and the two
// referenced objects must outlive this one.
DesignerMenuState::DesignerMenuState(DesignerViewSet& views, RichText& normal, std::function<CommandBar*()> bar,
    std::function<Questionnaire*()> questionnaire)
    : mViews(views)
    , mTXNormal(normal)
    , mBar(std::move(bar))
    , mQuestionnaire(std::move(questionnaire))
{
}

// Commands that alter text need the Normal view, while Copy, Select All and Find also work in the
// Email and Source views. With text selected in the Source view, for example, Copy is on and Cut
// is off.
void DesignerMenuState::UpdateEditMenu()
{
    const auto run = menuRun(mBar(), *mViews.TabView());
    if (!run)
        return;
    const auto& [tools, view, normal] = *run;
    // The view is tested first, so the control is not asked about its selection while another view
    // is shown.
    const bool normalCopies = normal && mTXNormal.CanCopy();
    const bool pastes = normal && mTXNormal.CanPaste();
    tools.enable("miEUndo", normal && mTXNormal.UndoCount() > 0);
    tools.enable("miERedo", normal && mTXNormal.RedoCount() > 0);
    tools.enable("miECut", normalCopies);
    tools.enable("miECopy",
        (view == DesignerViewSet::EmailView && mViews.TXEmail().CanCopy()) || normalCopies
            || (view == DesignerViewSet::SourceView && mViews.TXSource().CanCopy()));
    tools.enable("miEPaste", pastes);
    tools.enable("miEPasteSpecial", pastes);
    tools.enable("miEClear", normal);
    // Views outside these three get no Find: Af_Find raises an error when the current view has no
    // text control.
    const bool textView = normal || view == DesignerViewSet::EmailView || view == DesignerViewSet::SourceView;
    tools.enable("miESelectAll", textView);
    tools.enable("miEFind", textView);
    tools.enable("miEReplace", normal);
}

void DesignerMenuState::UpdateViewMenu()
{
    const auto run = menuRun(mBar(), *mViews.TabView());
    if (!run)
        return;
    const auto& [tools, view, normal] = *run;
    tools.tick("miVNormal", normal);
    tools.tick("miVWebLayout", view == DesignerViewSet::WebView);
    tools.tick("miVEmailLayout", view == DesignerViewSet::EmailView);
    tools.tick("miVPaperLayout", view == DesignerViewSet::PaperView);
    // The setting decides whether the entry is shown and the current view whether it is ticked;
    // the two are independent.
    tools.show("miVSource", tabSettingOn("QD.Show Source Tab"));
    tools.tick("miVSource", view == DesignerViewSet::SourceView);
    tools.show("miVXML", tabSettingOn("QD.Show XML Tab"));
    tools.tick("miVXML", view == DesignerViewSet::XmlView);
    // Without this band the tick stays as it was.
    if (CommandBarBand* pane = tools.bar.findBand(QStringLiteral("tbQstProp")))
        tools.tick("miVTaskPane", pane->visible());
    tools.enable("miVRuler", normal);
    // A ruler left on does not tick the entry in other views, where the tool is disabled too.
    tools.tick("miVRuler", normal && mViews.rulerShown());
    tools.enable("miVZoom", normal);
    tools.enable("miVShowAll", normal);
    tools.tick("miVShowAll", normal && mTXNormal.FormattingMarks());
    tools.enable("miVZoomCombo", normal || view == DesignerViewSet::EmailView || view == DesignerViewSet::SourceView);
    // A factor of 100 reads "100%", and a view without a text control empties the combo.
    try {
        RichText* active = mViews.ActiveTX();
        tools.text("miVZoomCombo", active ? QString::number(active->ZoomFactor()) + QLatin1Char('%') : QString());
    } catch (const AppError&) {
        // The combo keeps its text.
    }
}

void DesignerMenuState::UpdateInsertMenu()
{
    const auto run = menuRun(mBar(), *mViews.TabView());
    if (!run)
        return;
    const auto& [tools, view, normal] = *run;
    // These need nothing but the Normal view; the tools set after the loop have further
    // conditions.
    for (const char* name : { "miIResponseCircle", "miICheckBox", "miIBlankLine", "miIEssayLines", "miIChoiceGroup",
             "miIPipedAnswer", "miILibraryQuestion", "miILibraryScale", "miIPageBreak", "miIDateAndTime", "miISymbol",
             "miIPicture", "miIFile", "miIHyperlink" })
        tools.enable(name, normal);
    tools.enable("miITableQuestion", normal && canInsertTable(mTXNormal));
    Questionnaire* questionnaire = mQuestionnaire();
    // A missing questionnaire and missing properties both end as null, which turns the panel field
    // off below.
    const WebProperties* properties = questionnaire ? questionnaire->Properties().get() : nullptr;
    tools.enable("miIPipedPanelField",
        normal && properties && properties->SurveyType == WebProperties::SurveyMasterPanel && properties->StoreToTable);
    bool inFirstColumnOfLastRow = false;
    if (normal) {
        const int table = mTXNormal.tables().TableAtCaret();
        // Rows and columns count from 1, so the last row's number equals the row count: in a
        // three-row table only row 3, column 1 qualifies. Testing the table first keeps the
        // caret's row and column from being read outside a table.
        inFirstColumnOfLastRow = table != 0 && mTXNormal.tables().TableCaretRow() == mTXNormal.tables().TableRows(table)
            && mTXNormal.tables().TableCaretColumn() == 1;
    }
    tools.enable("miIPipedChoices", normal && InstallationFacts::current().isVelmora() && inFirstColumnOfLastRow);
}

void DesignerMenuState::UpdateFormatMenu()
{
    const auto run = menuRun(mBar(), *mViews.TabView());
    if (!run)
        return;
    const auto& [tools, view, normal] = *run;
    // Each step on its own: a failing one leaves the others to run.
    const auto step = [](auto&& f) {
        // Only AppError is swallowed. Within a step the enabling comes before the query, so if
        // FontBold fails, miOBold still follows the view and just its tick is out of date.
        try {
            f();
        } catch (const AppError&) {
        }
    };
    step([&] { tools.enable("cbStyle", normal); });
    step([&] {
        tools.enable("cbFont", normal);
        // Read in every view, so the disabled combo still names the Normal control's font.
        tools.text("cbFont", mTXNormal.FontName());
    });
    step([&] {
        tools.enable("cbFontSize", normal);
        // The control answers 0 for a selection of mixed sizes; the combo is then blank instead of
        // showing "0".
        const int size = mTXNormal.FontSize();
        tools.text("cbFontSize", size == 0 ? QString() : QString::number(size));
    });
    for (const char* name : { "miOFont", "miOStyle", "miOChangeCase", "miOResetFont", "miOGrowFont", "miOShrinkFont",
             "miOBullets", "miOFormatPainter" })
        step([&] { tools.enable(name, normal); });
    step([&] {
        tools.enable("miOBold", normal);
        tools.tick("miOBold", normal && mTXNormal.FontBold() == 1);
    });
    step([&] {
        tools.enable("miOItalic", normal);
        tools.tick("miOItalic", normal && mTXNormal.FontItalic() == 1);
    });
    step([&] {
        tools.enable("miOUnderline", normal);
        tools.tick("miOUnderline", normal && mTXNormal.FontUnderline() == 1);
    });
    // MenuCommands_Insert carries out this command, but its tick depends on the paragraph's format
    // and so is refreshed here.
    step([&] { tools.tick("miIBullet", normal && mTXNormal.paragraphs().ListType() == 2); });
}

void DesignerMenuState::UpdateToolsMenu()
{
    if (const auto run = menuRun(mBar(), *mViews.TabView()))
        run->tools.enable("miTSpelling", run->normal);
}

void DesignerMenuState::UpdateTxTableMenu()
{
    const auto run = menuRun(mBar(), *mViews.TabView());
    if (!run)
        return;
    const auto& [tools, view, normal] = *run;
    for (const char* name : { "miTXTInsert", "miTXTDelete", "miTXTSelect" })
        tools.enable(name, normal);
    tools.enable("miTXTInsertTable", normal && canInsertTable(mTXNormal));
    const bool columnIn = normal && mTXNormal.tables().TableCanInsertColumn();
    tools.enable("miTXTInsertColumnsLeft", columnIn);
    tools.enable("miTXTInsertColumnsRight", columnIn);
    const bool rowsIn = normal && mTXNormal.tables().TableCanInsertRow();
    tools.enable("miTXTInsertRowsAbove", rowsIn);
    tools.enable("miTXTInsertRowsBelow", rowsIn);
    // One answer serves both: deleting the whole table is offered exactly when its rows can be
    // deleted.
    const bool rowsOut = normal && mTXNormal.tables().TableCanDeleteRows();
    tools.enable("miTXTDeleteTable", rowsOut);
    tools.enable("miTXTDeleteRows", rowsOut);
    tools.enable("miTXTDeleteColumn", normal && mTXNormal.tables().TableCanDeleteColumn());
    const bool inTable = normal && mTXNormal.tables().TableAtCaret() != 0;
    for (const char* name : { "miTXTSelectTable", "miTXTSelectRow", "miTXTSelectCell" })
        tools.enable(name, inTable);
    // Read once so that the tick and the caption below agree. Outside the Normal view it is false,
    // and the caption then offers to show the lines.
    const bool gridLines = normal && mTXNormal.TableGridLines();
    tools.enable("miTXTGridlines", normal);
    tools.tick("miTXTGridlines", gridLines);
    // The menu's caption says what a click does.
    if (CommandBarBand* menu = tools.bar.findBand(QStringLiteral("mnuTXTable"))) {
        for (CommandBarTool* t : menu->tools()) {
            if (t && t->name() == QLatin1String("miTXTGridlines"))
                t->setCaption(gridLines ? QStringLiteral("Hide &Gridlines") : QStringLiteral("Show &Gridlines"));
        }
    }
    // Done last, since the new caption may differ in width.
    tools.bar.recalcLayout();
}

void DesignerMenuState::UpdateQDTableMenu()
{
    const auto run = menuRun(mBar(), *mViews.TabView());
    if (!run)
        return;
    const auto& [tools, view, normal] = *run;
    tools.enable("miQTInsert", normal && canInsertTable(mTXNormal));
    tools.enable("miQTDelete", normal && mTXNormal.tables().TableCanDeleteRows());
    // Only the enabled state is cleared here; which entries are visible stays as the last run in
    // the Normal view left it.
    if (!normal) {
        for (const char* name :
            { "miQTHeadingInsert", "miQTHeadingDelete", "miQTCategoryInsert", "miQTCategoryDelete", "miQTSideDelete" })
            tools.enable(name, false);
    } else {
        // Outside a table the control reads 0 rows and columns for table 0.
        const int table = mTXNormal.tables().TableAtCaret();
        const int rows = mTXNormal.tables().TableRows(table);
        const int columns = mTXNormal.tables().TableColumns(table);
        const int column = mTXNormal.tables().TableCaretColumn();
        const bool own = InstallationFacts::current().isVelmora();
        // Inserting and deleting headings trade places at three rows: with one or two rows only
        // the insert entry can show, with three only the delete entry. Outside a table the insert
        // entry may be shown but is disabled.
        tools.enable("miQTHeadingInsert", table != 0 && rows < 3);
        tools.show("miQTHeadingInsert", own && (table == 0 || rows < 3));
        // The 3 is the same shape limit as kHeadingRows in DesignerMenus.cpp; the two must change
        // together.
        tools.enable("miQTHeadingDelete", rows == 3);
        tools.show("miQTHeadingDelete", own && rows == 3);
        // No table test is needed, as the row count is 0 outside a table.
        tools.enable("miQTCategoryInsert", rows == 1);
        tools.show("miQTCategoryInsert", own && (table == 0 || rows == 1));
        tools.enable("miQTCategoryDelete", rows > 1);
        tools.show("miQTCategoryDelete", own && rows > 1);
        // Column 1 holds the topics, and one side must remain. With three columns and the caret in
        // column 2 this is on; with two columns it is off. MenuCommands_QDTable tests the same
        // limits again on the click.
        tools.enable("miQTSideDelete", columns > 2 && column > 1);
    }
    const bool columnIn = normal && mTXNormal.tables().TableCanInsertColumn();
    // In column 1 a new side can go only to the right, because nothing may stand left of the
    // topics.
    tools.enable("miQTSideLeft", mTXNormal.tables().TableCaretColumn() > 1 && columnIn);
    tools.enable("miQTSideRight", columnIn);
    tools.bar.recalcLayout();
}

void DesignerMenuState::UpdateQuestionnaireMenu()
{
    const auto run = menuRun(mBar(), *mViews.TabView());
    if (!run)
        return;
    const auto& [tools, view, normal] = *run;
    // Only the view counts here; the questionnaire is not asked for, so a missing one does not
    // disable the wizards.
    tools.enable("miQSurveyWizard", normal);
    tools.enable("miQQuestionWizard", normal);
}
