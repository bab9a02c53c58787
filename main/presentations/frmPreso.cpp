/*
 * Runs the window of one presentation: the slide list on the left, a splitter, and on the right
 * one of three views for a table, chart or text slide. The Preso_ functions do the work on the
 * slides and get the window, its view data and its services through context(). The window copies
 * from mViews into its widgets, and edits of the list's marks and the table's cells back into
 * mViews. While mIndex is 0 there is no presentation, and the handlers that need one return early.
 * The registry's TitlesRefreshing flag keeps marks set by code from being handled as the user's
 * clicks.
 */
#include "presentations/frmPreso.h"

#include "appenv/ApplicationData.h"
#include "datastores/VlmSurvey.h"
#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "mainwindow/DocumentWindows.h"
#include "model/IDataConnection.h"
#include "platform/CommonDialogs.h"
#include "platform/fg_Helpers.h"
#include "presentations/ChartFormatAll.h"
#include "presentations/ChartOutput.h"
#include "presentations/ChartView.h"
#include "presentations/MultiSlideCommands.h"
#include "presentations/SlideListLook.h"
#include "presentations/frmDataGrid.h"
#include "reports/AnalysisWizards.h"
#include "reports/ChartModel.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationRegistry.h"
#include "reports/PresentationSlides.h"
#include "reports/ReportStatistics.h"
#include "reports/SlideContent.h"
#include "reports/SlideMarkupSetters.h"
#include "reports/SlideRecalculation.h"
#include "richtext/RichText.h"
#include "richtextui/RichTextView.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTableView>
#include <map>

namespace {

// Makes the name under which a failure is reported, for example Preso__s.Af_OpenFile.
QString procedure(const char* name)
{
    return QStringLiteral("Preso__s.") + QLatin1String(name);
}

// Both prompter and charts are dereferenced here, so they must be set before a window is made. The
// saveAs entry stays unset until the constructor fills it, because it needs the window.
PresentationServices windowServices(const PresentationWindowServices& services)
{
    return PresentationServices { *services.prompter, appData(), *services.charts };
}

// Copies the texts, values and formats of one store into another, without the row marks.
void copyStore(const GridStore& from, GridStore& to)
{
    // The size comes first, so that every row and cell written below exists in the target.
    to.resize(from.rows(), from.cols());
    to.setFixedRows(from.fixedRows());
    to.setFixedCols(from.fixedCols());
    for (int r = 0; r < from.rows(); ++r) {
        to.rowProps(r) = from.rowProps(r);
        // The marks are the grid's to set, so that its view shows them.
        to.rowProps(r).selected = false;
        for (int c = 0; c < from.cols(); ++c) {
            to.setText(r, c, from.text(r, c));
            const QVariant value = from.data(r, c);
            if (value.isValid())
                to.setData(r, c, value);
            if (const GridCellFormat* format = from.format(r, c))
                to.editFormat(r, c) = *format;
        }
    }
    for (int c = 0; c < from.cols(); ++c)
        to.column(c) = from.column(c);
}

} // namespace

// The services parameter is moved into mServices, so the initialisers after it read the member
// instead. Members are initialised in the order of their declaration: mServices must be declared
// before mPresentationServices, and both before mSurvey. PresoTxControl likewise needs mViews to
// exist already.
frmPreso::frmPreso(PresentationWindowServices services, QWidget* parent)
    : QWidget(parent)
    , mServices(std::move(services))
    , mPresentationServices(windowServices(mServices))
    , mSurvey(std::make_shared<VlmSurvey>(mPresentationServices.prompter, mServices.opening, mServices.sqlAsk))
    , lstTitles(new Grid(this))
    , picSlider(new QFrame(this))
    , ctlDtaGrd(new Grid(this))
    , chtSlide(new ChartView(mServices.chartEngine, this))
    , PresoTxControl(new RichTextView(&mViews.text(), this))
{
    setObjectName(QStringLiteral("frmPreso"));
    setWindowTitle(QStringLiteral("Presentation"));
    // The window deletes itself once closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    lstTitles->setObjectName(QStringLiteral("lstTitles"));
    picSlider->setObjectName(QStringLiteral("picSlider"));
    ctlDtaGrd->setObjectName(QStringLiteral("ctlDtaGrd"));
    chtSlide->setObjectName(QStringLiteral("chtSlide"));
    PresoTxControl->setObjectName(QStringLiteral("PresoTxControl"));

    // Save As of the model's own commands (File > Save of a presentation never saved) asks here.
    mPresentationServices.saveAs = [this](const PresentationContext& p) {
        // Without an outputs callback the save goes on with empty outputs.
        return Preso_FileSaveAs(p, mServices.outputs ? mServices.outputs() : PresentationOutputs {});
    };

    // Load: the list of one column without headers, several rows marked at a time; the kind; the
    // views' start settings; recomputing slides from the responses.
    lstTitles->setSelectionMode(Grid::SelectionListBox);
    lstTitles->appearance().setGridLines(false);
    // A table slide's cells keep to one line until Word Wrap In Cell is chosen.
    ctlDtaGrd->view()->setWordWrap(false);
    picSlider->setCursor(Qt::SplitHCursor);
    picSlider->setFrameShape(QFrame::NoFrame);
    // The splitter is a plain frame whose dragging is done in eventFilter. The list and the text
    // view get the filter twice, because a scroll area takes keys at the view itself and mouse
    // presses at its viewport.
    picSlider->installEventFilter(this);
    cfx_SetPreferredDisplay(*chtSlide);
    chtSlide->installEventFilter(this);
    lstTitles->view()->installEventFilter(this);
    lstTitles->view()->viewport()->installEventFilter(this);
    ctlDtaGrd->view()->installEventFilter(this);
    PresoTxControl->installEventFilter(this);
    PresoTxControl->viewport()->installEventFilter(this);
    DocumentWindows::setKind(this, kKind);
    // The switch lives in the registry, not in the window: making a window turns it on again, even
    // after the user has cleared the box in the data sheet.
    Preso_SetUpdateFromDatabase(*mServices.registry, true);

    connectChartStrips();
    connect(lstTitles, &Grid::selChange, this, [this] {
        // Filling the list and setting marks from code must not load a slide or overwrite the
        // marks in mViews.
        if (mServices.registry->TitlesRefreshing)
            return;
        // The marks go into the data before the click is handled, because slideLoaded and
        // showTitles read them from there and would otherwise bring the old ones back.
        GridStore& titles = mViews.titles();
        for (int r = 0; r < titles.rows(); ++r)
            titles.setRowSelected(r, lstTitles->isRowSelected(r));
        lstTitles_Click(lstTitles->Row());
        mRefocusList = true;
    });
    // A typed cell goes into the table's data at once; the next showTable fills the grid from
    // there and would otherwise undo the edit.
    connect(ctlDtaGrd, &Grid::afterEdit, this,
        [this](int row, int col) { mViews.table().setText(row, col, ctlDtaGrd->store().text(row, col)); });
    connectViewEvents();
    // Kind 4 matches none of the views (0 table, 1 chart, 2 text), so all three start hidden.
    UpdateVisibleSlide(4);
}

frmPreso::~frmPreso()
{
    // Out of sight while the slide views are still whole: the focus leaving the text view (when
    // the window goes while it has the keyboard) still reads the text it shows.
    hide();
}

// Bundles what the Preso_ functions work on. In this window p.state() is read only behind a check
// of mIndex or after an open that succeeded, since before that there may be no presentation to
// have a state.
PresentationContext frmPreso::context()
{
    return PresentationContext(*mServices.registry, *this, mViews, mPresentationServices);
}

// --- entries --------------------------------------------------------------------------------

void frmPreso::Af_PromptOpen(bool local)
{
    // An unset callback counts as Cancel, since both give an empty location.
    const QString location = mServices.promptLocation ? mServices.promptLocation(local) : QString();
    if (location.isEmpty()) {
        // Cancel opens nothing: the window made for it goes.
        discard();
        return;
    }
    Af_OpenFile(location);
}

bool frmPreso::Af_OpenFile(const QString& dataLocation)
{
    return guarded(procedure("Af_OpenFile"), false, [&] {
        App_ShowWaitCursor(QStringLiteral("Please wait..."));
        // The new survey is tried in a local pointer and replaces mSurvey only after Initialize
        // has succeeded. mSurvey is dereferenced without a check elsewhere, so it must never
        // become null.
        auto survey = std::make_shared<VlmSurvey>(mPresentationServices.prompter, mServices.opening, mServices.sqlAsk);
        if (!survey->Initialize(dataLocation)) {
            // The stores told the user why; the window never showed and goes.
            App_RestoreCursor();
            discard();
            return false;
        }
        mSurvey = std::move(survey);
        // The wait cursor goes before newForSurvey, because the wizard run there is answered by
        // the user.
        App_RestoreCursor();
        newForSurvey();
        // newForSurvey returns nothing; an mIndex still at 0 tells that no presentation was made.
        if (mIndex == 0)
            return false;
        Preso_SetDataSource(context(), Preso_DataSourceWithoutPassword(dataLocation));
        UpdateMenus();
        return true;
    });
}

bool frmPreso::Af_OpenConnection(const std::shared_ptr<VlmSurvey>& survey)
{
    return guarded(procedure("Af_OpenConnection"), false, [&] {
        // A null survey leaves the window with the one made in the constructor.
        if (survey)
            mSurvey = survey;
        newForSurvey();
        if (mIndex == 0)
            return false;
        // A survey may have no connection yet; the data source is then set to an empty text.
        const auto& store = mSurvey->DataConnection();
        Preso_SetDataSource(context(), Preso_DataSourceWithoutPassword(store ? store->DataSource() : QString()));
        return true;
    });
}

void frmPreso::newForSurvey()
{
    // Shown before the slides are made, because showSlideView gives the text view the focus only
    // in a visible window.
    show();
    const PresentationContext p = context();
    if (!Preso_NewForSurvey(p, *mSurvey, mServices.wizard))
        return;
    // The wizard changed the slides: a new presentation is not changed until the user changes it.
    setWindowTitle(QStringLiteral("Unsaved Presentation: ") + QString::number(mIndex));
}

// Returns true when the slides are open and their database was reached or none is named. If the
// database cannot be reached, the result is false but the window stays open with its slides. If no
// file is chosen or the file cannot be opened, the window is discarded.
bool frmPreso::Af_OpenSavedPresentation(const QString& fileName, bool updateAfterOpen)
{
    bool opened = false;
    try {
        QString path = fileName;
        if (path.isEmpty()) {
            path = Prompt_FileOpen(
                mPresentationServices.prompter, QStringLiteral("Open"), QStringLiteral("pre"), QString());
            if (path.isEmpty()) {
                discard();
                return false;
            }
        }
        show();
        setWindowTitle(QFileInfo(path).fileName());
        App_ShowWaitCursor();
        if (!Preso_OpenSavedPresentation(context(), path)) {
            // Nothing to save: the window goes without a question.
            App_RestoreCursor();
            discard();
            return false;
        }
        const PresentationContext p = context();
        const QString source = p.state().DataSource;
        auto survey = std::make_shared<VlmSurvey>(mPresentationServices.prompter, mServices.opening, mServices.sqlAsk);
        if (source.isEmpty()) {
            // A slide file opened as a presentation: there is no database to connect to.
            opened = true;
        } else if (survey->Initialize(source)) {
            // From here on the presentation counts as open: an AppError while the slides are
            // recomputed is logged, and the result is still true.
            mSurvey = std::move(survey);
            opened = true;
            if (updateAfterOpen) {
                ReportRun run;
                blockedWalk([&] { Preso_UpdAllSlds(p, run, *mSurvey); });
            }
        } else {
            App_RestoreCursor();
            mPresentationServices.prompter.message(
                { QStringLiteral("There were errors opening a connection to the database (") + source
                        + QStringLiteral(
                            ") used to build this presentation.\r\nYou will not be able to update the slides "
                            "until the errors are resolved."),
                    QStringLiteral("Presentation Error"), PromptIcon::Warning });
        }
        App_RestoreCursor();
        UpdateMenus();
    } catch (const AppError& e) {
        App_RestoreCursor();
        Debug_Log(e.number(), e.text(), QStringLiteral("Af_OpenSavedPresentation"));
    }
    return opened;
}

// --- views ----------------------------------------------------------------------------------

void frmPreso::UpdateVisibleSlide(int16_t kind)
{
    // The list has a catch of its own, so a failure there does not keep the slide from being
    // shown.
    try {
        showTitles();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("UpdateVisibleSlide"));
    }
    showSlideView(kind, true);
}

// Shows the view of the kind and hides the others; a kind other than 0, 1 and 2 hides all three.
// Each step catches its own AppError, so a chart that fails to draw still lets the text, the table
// and the tools be switched.
void frmPreso::showSlideView(int16_t kind, bool focusText)
{
    const auto step = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const AppError& e) {
            Debug_Log(e.number(), e.text(), QStringLiteral("UpdateVisibleSlide"));
        }
    };
    step([&] {
        chtSlide->setVisible(kind == 1);
        if (kind == 1)
            chtSlide->showChart(mViews.chart());
    });
    step([&] {
        // slideLoaded passes focusText as false, so a slide loaded that way does not take the
        // keyboard from the control that has it.
        PresoTxControl->setVisible(kind == 2);
        if (kind == 2 && focusText && isVisible())
            PresoTxControl->setFocus();
    });
    step([&] {
        ctlDtaGrd->setVisible(kind == 0);
        if (kind == 0)
            showTable();
    });
    step([&] { applyToolStates(PresentationMenu_VisibleSlideTools(kind)); });
}

// Brings the list's marks, its current row and the slide view in line with a slide just loaded,
// without filling the list again as UpdateVisibleSlide does.
void frmPreso::slideLoaded(int16_t slide)
{
    if (mIndex == 0)
        return;
    guarded(procedure("slideLoaded"), [&] {
        const PresentationContext p = context();
        const PresentationState& state = p.state();
        if (slide < 1 || slide > state.SlideCount)
            return;
        // The list's rows are those of the slide list's data unless it is about to be filled
        // again (a slide added or removed): then the filling marks the slide.
        const GridStore& titles = mViews.titles();
        if (lstTitles->Rows() == titles.rows()) {
            const QScopedValueRollback refreshing(mServices.registry->TitlesRefreshing, true);
            for (int r = 0; r < titles.rows(); ++r)
                lstTitles->setRowSelected(r, titles.rowProps(r).selected);
            nameSlideInList(slide);
        }
        // While only titles are displayed, the slide view is left as it is.
        if (state.DisplayMode == PresentationDisplay::Slide)
            showSlideView(int16_t(state.slide(slide).Kind), false);
    });
}

void frmPreso::nameSlideInList(int slide)
{
    // Slides count from 1 and rows from 0, so slide 3 is row 2. Slide 0, meaning none, gives row
    // -1 and is ignored. Both callers hold TitlesRefreshing, so setRow is not taken for a click.
    const int row = slide - 1;
    if (row < 0 || row >= lstTitles->Rows() || lstTitles->Cols() < 1)
        return;
    if (lstTitles->Row() != row)
        lstTitles->setRow(row);
    lstTitles->showCell(row, 0);
}

void frmPreso::showTitles()
{
    const GridStore& titles = mViews.titles();
    // The earlier value is put back at the end instead of a plain false, because a caller may be
    // holding the flag already.
    const bool before = mServices.registry->TitlesRefreshing;
    mServices.registry->TitlesRefreshing = true;
    // Each pass clears the first marked row, so the next one moves up to index 0; a counting index
    // would skip rows as the selection shrinks.
    while (lstTitles->SelectedRows() > 0)
        lstTitles->setRowSelected(lstTitles->SelectedRow(0), false);
    lstTitles->fillStore([&](GridStore& store) {
        copyStore(titles, store);
        // Row 0 must be an ordinary row, because it stands for slide 1.
        store.setFixedRows(0);
        store.setFixedCols(0);
    });
    // copyStore leaves the marks out, so they are set here on the grid once the rows exist.
    for (const int r : titles.selectedRows())
        lstTitles->setRowSelected(r, true);
    if (mIndex != 0)
        nameSlideInList(context().state().CurrentSlide);
    // The column is 60 twips narrower than the list but at least 600 wide. At 96 dots per inch a
    // list of 200 pixels is 3000 twips, which gives a column of 2940.
    if (titles.cols() > 0)
        lstTitles->setColWidth(0, std::max(pixelsToTwips(lstTitles->width()) - 60, 600));
    mServices.registry->TitlesRefreshing = before;
}

void frmPreso::showTable()
{
    const GridStore& table = mViews.table();
    ctlDtaGrd->fillStore([&](GridStore& store) { copyStore(table, store); });
    ctlDtaGrd->setEditable(mViews.tableEditable);
    // Column 0 keeps its width, so a table of one column has nothing to fit.
    if (mViews.tableFitColumns && table.cols() > 1)
        ctlDtaGrd->autoSize(1, table.cols() - 1);
}

void frmPreso::Af_Refresh()
{
    guarded(procedure("Af_Refresh"), [&] {
        ReportRun run;
        Preso_UpdCurSld(context(), run, *mSurvey);
    });
}

void frmPreso::tableEditCopy()
{
    fg_EditCopy(*ctlDtaGrd);
}

void frmPreso::tableEditCut()
{
    fg_EditCut(*ctlDtaGrd);
    // The cut has changed only the grid. Its whole store is copied back, or the next showTable
    // would bring the cut cells back.
    copyStore(ctlDtaGrd->store(), mViews.table());
}

void frmPreso::tableEditPaste()
{
    fg_EditPaste(*ctlDtaGrd);
    // As after a cut, the slide's table data have to take over what the grid now holds.
    copyStore(ctlDtaGrd->store(), mViews.table());
}

void frmPreso::copyChartPicture(const ChartModel& chart)
{
    ChartPicture_Copy(*mServices.chartEngine, chart);
}

std::optional<QString> frmPreso::editDatasheet(const QString& caption, const QString& data)
{
    return frmDataGrid_EditDatasheet(
        *mServices.registry, [this](const QString& text) { mServices.charts->showStatus(text); }, this, caption, data);
}

void frmPreso::focusSlideList()
{
    if (isVisible())
        lstTitles->view()->setFocus();
}

// --- the slide list -------------------------------------------------------------------------

void frmPreso::lstTitles_Click(int row)
{
    if (mServices.registry->TitlesRefreshing || mIndex == 0)
        return;
    guarded(procedure("lstTitles_Click"), [&] {
        const PresentationContext p = context();
        // In the titles display a click only changes which slide is current. Otherwise it loads
        // the slide, unless it is the current one already or the row lies outside the slides, such
        // as -1 when no row is current.
        if (p.state().DisplayMode == PresentationDisplay::Titles) {
            Preso_SetCurSld(p, int16_t(row + 1));
        } else if (row + 1 != p.state().CurrentSlide && row >= 0 && row < p.state().SlideCount) {
            Preso_DspSld(p, int16_t(row + 1), true, true);
        }
        UpdateMenus();
        // Loading a slide can move the focus, so it returns to the list and the arrow keys go on
        // moving through the slides.
        focusSlideList();
    });
}

// Marks a row in the data and in the grid. With suppress set, the selChange handler ignores the
// change; without it, a change is handled like the user's own selection and can load the slide.
void frmPreso::frmPreso_ListSelection(int row, bool suppress)
{
    mServices.registry->TitlesRefreshing = suppress;
    mViews.titles().setRowSelected(row, true);
    lstTitles->setRowSelected(row, true);
    mServices.registry->TitlesRefreshing = false;
}

// --- the chart ------------------------------------------------------------------------------

void frmPreso::chtSlide_DoubleClick(const QPoint& point)
{
    if (mIndex == 0)
        return;
    guarded(procedure("chtSlide_LButtonDblClk"), [&] {
        // The zones below are shares of the whole window, slide list included, so the point is
        // taken from the chart view into the window first.
        const QPoint inWindow = chtSlide->mapTo(this, point);
        const double h = height();
        const double w = width();
        int16_t title = -1;
        // In a window of 1000 by 600, y below 240 picks title 2 and y above 480 title 3; between
        // them, x below 200 picks title 0 and x above 750 title 1. Height is tested first, so a
        // corner belongs to title 2 or 3. The middle picks no title and opens the data sheet.
        if (inWindow.y() < 0.4 * h)
            title = 2;
        else if (inWindow.y() > h - 0.2 * h)
            title = 3;
        else if (inWindow.x() < 0.2 * w)
            title = 0;
        else if (inWindow.x() > w - 0.25 * w)
            title = 1;
        const PresentationContext p = context();
        if (title < 0) {
            Preso_EditDatasheet(p);
        } else if (mServices.charts->cfx_SetTitle(mViews.chart(), title)) {
            // The title is now in the chart model; the slide's markup has to get it too. When
            // cfx_SetTitle returns false, neither the markup nor Modified is touched.
            Preso_SetChartTitlesXML(p, mViews.chart().title(title), title, false);
            p.state().Modified = true;
        }
        chtSlide->showChart(mViews.chart());
    });
}

// --- layout and the splitter ----------------------------------------------------------------

int frmPreso::twipsToPixels(int twips) const
{
    // An inch has 1440 twips. At 96 dots per inch 100 twips give 9600 / 1440 = 6 pixels, the
    // fraction dropped, so a round trip through pixels can lose a few twips.
    return twips * logicalDpiX() / 1440;
}

int frmPreso::pixelsToTwips(int pixels) const
{
    // The lower bound of 1 keeps a resolution of 0 from dividing by zero.
    return pixels * 1440 / std::max(logicalDpiX(), 1);
}

void frmPreso::layoutViews()
{
    // isHidden is true only when the list itself was hidden. isVisible would also be false before
    // the window is first shown, and the list would lose its width.
    if (lstTitles->isHidden())
        mSplitterLeft = 0;
    const int left = twipsToPixels(mSplitterLeft);
    const int bar = twipsToPixels(PresentationSplitter::kWidth);
    lstTitles->setGeometry(0, 0, left, height());
    picSlider->setGeometry(left, 0, bar, height());
    // The three views share one rectangle, as at most one of them is shown. The width stops at 0
    // when the window is narrower than the list and the splitter.
    for (QWidget* view :
        { static_cast<QWidget*>(PresoTxControl), static_cast<QWidget*>(chtSlide), static_cast<QWidget*>(ctlDtaGrd) })
        view->setGeometry(left + bar, 0, std::max(width() - left - bar, 0), height());
    if (lstTitles->store().cols() > 0)
        lstTitles->setColWidth(0, std::max(mSplitterLeft - 60, 600));
}

void frmPreso::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void frmPreso::dragSplitter(int offsetTwips)
{
    // mSplitterLeft is kept in twips. The offset is the mouse's distance from the splitter's left
    // edge; as layoutViews moves the splitter along, the next offset counts from the new place.
    mSplitterLeft = PresentationSplitter::dragTo(mSplitterLeft, offsetTwips, pixelsToTwips(width()));
    layoutViews();
}

void frmPreso::toggleSlideList()
{
    if (lstTitles->isVisible()) {
        // hideList has to get the place before layoutViews runs, which sets mSplitterLeft to 0
        // while the list is hidden. For the same reason the list is shown again before the layout.
        mSplitterLeft = mSplitter.hideList(mSplitterLeft);
        lstTitles->hide();
    } else {
        lstTitles->show();
        mSplitterLeft = mSplitter.showList();
    }
    layoutViews();
}

bool frmPreso::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picSlider) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            mDragging = true;
        else if (event->type() == QEvent::MouseMove && mDragging)
            dragSplitter(pixelsToTwips(int(static_cast<QMouseEvent*>(event)->position().x())));
        else if (event->type() == QEvent::MouseButtonRelease)
            mDragging = false;
        // The mouse events are only watched here and still reach the frame.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The window sees every key before its controls.
        keyPressEvent(key);
        // keyPressEvent first ignores the event and accepts it only for some of the keys it
        // handles. An accepted key stops here; the others go on to the control.
        if (key->isAccepted())
            return true;
        if (watched == lstTitles->view() && key->key() == Qt::Key_Delete && mIndex != 0) {
            guarded(procedure("lstTitles_KeyDown"), [&] {
                // Without a main text control nothing is deleted, but the Delete key still counts
                // as handled.
                RichText* mainTX = mServices.mainText();
                if (!mainTX)
                    return;
                Preso_Multi_DeleteSelectedSlides(context(),
                    MultiSlide_ProgramServices(mPresentationServices.prompter, this, *mainTX, *mServices.chartEngine));
            });
            return true;
        }
        // After a selection in the list, the first key reaching the text view sends the focus back
        // to the list. The flag is cleared first, so this happens once per selection.
        if (watched == PresoTxControl && mRefocusList) {
            mRefocusList = false;
            focusSlideList();
        }
    }
    // A click into the text: the keys typed next are meant for the text, not for the list.
    if (event->type() == QEvent::MouseButtonPress && watched == PresoTxControl->viewport())
        mRefocusList = false;
    return QWidget::eventFilter(watched, event);
}

void frmPreso::keyPressEvent(QKeyEvent* event)
{
    // A key event arrives accepted, so it is ignored up front; eventFilter relies on this to tell
    // taken keys from the rest.
    event->ignore();
    if (mIndex == 0)
        return;
    // Ctrl must be the only modifier, so Ctrl+Shift+W is not taken. The keypad test looks at one
    // bit and lets other modifiers be held as well.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    guarded(procedure("Form_KeyDown"), [&] {
        const PresentationContext p = context();
        if (ctrl && event->key() == Qt::Key_W) {
            event->accept();
            bool cancel = false;
            Af_Unload(cancel);
        } else if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
            event->accept();
            mPresentationServices.saveAs(p);
        } else if (ctrl && event->key() == Qt::Key_D) {
            // On a slide that is not text the event stays ignored, and Ctrl+D goes on to the
            // control.
            if (Preso_CurPresoOrSlideTyp(p) == int16_t(SlideKind::Text)) {
                event->accept();
                // The font dialog of the active rich-text control, as Format > Font... shows it.
                mServices.clickMainTool(QStringLiteral("miOFont"));
            }
        } else if (keypad && event->key() == Qt::Key_Plus) {
            // The keypad keys move the current slide without accepting the event, so the control
            // with the focus gets them too.
            Preso_MoveSlideUp(p, p.state().CurrentSlide);
        } else if (keypad && event->key() == Qt::Key_Minus) {
            Preso_MoveSlideDown(p, p.state().CurrentSlide);
        }
    });
}

// --- menu state -----------------------------------------------------------------------------

void frmPreso::UpdateMenus()
{
    guarded(QStringLiteral("frmPreso UpdateMenus"), [&] {
        PresentationMenuInput in;
        in.chart = &mViews.chart();
        in.slideListVisible = !lstTitles->isHidden();
        // Without a presentation the input keeps its default values apart from the chart and the
        // list's visibility.
        if (mIndex != 0) {
            const PresentationContext p = context();
            const PresentationState& state = p.state();
            in.currentSlide = state.CurrentSlide;
            in.slideCount = state.SlideCount;
            in.titlesOnly = state.DisplayMode == PresentationDisplay::Titles;
            // Slides start at 1, so with no current slide none is looked up and the kind is given
            // as 0.
            in.slideKind = state.CurrentSlide > 0 ? int16_t(state.slide(state.CurrentSlide).Kind) : 0;
        }
        applyToolStates(PresentationMenu_States(in));
    });
}

void frmPreso::applyToolStates(const ToolStates& states)
{
    // Each part of a state is optional, and an unset part means no change: a state with only
    // checked set leaves enabled and visible as they were. The merged states are kept even when
    // there is no command bar to show them.
    for (const auto& [tool, state] : states) {
        ToolState& kept = mToolStates[tool];
        if (state.enabled)
            kept.enabled = state.enabled;
        if (state.visible)
            kept.visible = state.visible;
        if (state.checked)
            kept.checked = state.checked;
    }
    CommandBar* bar = mServices.commandBar ? mServices.commandBar() : nullptr;
    if (!bar)
        return;
    for (const auto& [name, state] : states) {
        CommandBarTool* tool = bar->findTool(name);
        if (!tool)
            continue;
        if (state.enabled)
            tool->setEnabled(*state.enabled);
        if (state.visible)
            tool->setVisible(*state.visible);
        if (state.checked)
            tool->setChecked(*state.checked);
    }
}

// Runs a long walk over the slides with this window and the document area disabled, so that input
// handled meanwhile cannot change what the walk is working on.
void frmPreso::blockedWalk(const std::function<void()>& walk)
{
    QWidget* area = mServices.documentArea();
    // Read before the area is disabled, because a widget inside a disabled parent reports itself
    // as disabled.
    const bool wasEnabled = isEnabled();
    setEnabled(false);
    if (area)
        area->setEnabled(false);
    try {
        walk();
    } catch (...) {
        // Any exception has to unlock both before it travels on, or the documents would stay
        // locked.
        if (area)
            area->setEnabled(true);
        setEnabled(wasEnabled);
        throw;
    }
    if (area)
        area->setEnabled(true);
    setEnabled(wasEnabled);
}

// --- closing --------------------------------------------------------------------------------

void frmPreso::formUnload(bool& cancel)
{
    // Preso_Close can refuse the closing through cancel. mUnloading is set only when it did not,
    // and stays as it was after an AppError.
    try {
        if (mIndex != 0)
            Preso_Close(context(), cancel);
        if (!cancel)
            mUnloading = true;
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure("QueryUnload"));
    }
}

void frmPreso::closeEvent(QCloseEvent* event)
{
    Win_CloseEvent(event, mUnloading, [this](bool& cancel) { formUnload(cancel); });
}

void frmPreso::Af_Unload(bool& cancel)
{
    Form_Activate();
    // Inside an MDI area the frame is closed, and it asks this window in turn. close() returns
    // false when the closing was refused, so cancel is its opposite.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const bool closed = sub ? sub->close() : close();
    cancel = !closed;
}

void frmPreso::discard()
{
    // Deletion is put off until control is back in the event loop, because the callers are still
    // running inside this window. An MDI frame is deleted together with the window it holds.
    mUnloading = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}

QString Preso_DataSourceWithoutPassword(const QString& dataLocation)
{
    if (VlmSurvey::KindOfLocation(dataLocation) != VlmSurvey::LocationKind::Descriptor)
        return dataLocation;
    // The third field is emptied but its separators stay, so the later fields keep their places:
    // a|b|c|d becomes a|b||d. A descriptor with fewer than three fields comes back unchanged.
    QStringList fields = dataLocation.split(u'|');
    if (fields.size() >= 3)
        fields[2].clear();
    return fields.join(u'|');
}

// --- the kind -------------------------------------------------------------------------------

DocumentWindowKind Preso_WindowKind(PresentationWindowServices services)
{
    // The services are captured by value, because the callback is used after this function has
    // returned.
    return { [services] { return static_cast<QWidget*>(new frmPreso(services)); },
        [](QWidget* window, const QString& fileName) {
            // A window of another kind is ignored. A presentation opened this way is not
            // recomputed from its database.
            if (auto* preso = qobject_cast<frmPreso*>(window))
                preso->Af_OpenSavedPresentation(fileName, false);
        } };
}

frmPreso* Preso_NewWindow(const PresentationWindowServices& services)
{
    auto* window = new frmPreso(services);
    // Added before it is returned, because discard and Af_Unload look for the MDI frame around the
    // window.
    services.addDocumentWindow(window);
    return window;
}
