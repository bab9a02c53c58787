/*
 * Shows statistics for the current grid cell as name and value rows below a heading row.
 * CalculateStats gets the rows from PaneStatisticsRows and copies them into the grid, unless
 * HideStats has cleared the mShown flag. A double-click in the grid arrives through the event
 * filter and sends the rows, read back from the grid, to the prompter as text. Size hints come
 * from font metrics, and the first docked show may enlarge the dock to match them.
 */
#include "dataview/DatabaseStatPane.h"

#include "appenv/HtmlHelp.h"
#include "dataview/PaneStatistics.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/Grid.h"

#include <QDockWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// Twips to the pane's pixels at 96 dots per inch (15 twips a pixel).
int px(int twips)
{
    return twips / 15;
}

// The width of the longest name the pane's rows show (the statistics' own captions and those of
// the default setting).
int longestName(const QFontMetrics& metrics)
{
    // Measured in pixels, since in a proportional font the name with the most letters need not be
    // the widest. A wider caption added to the rows has to be added here too, or both size hints
    // come out too narrow for it.
    int widest = 0;
    for (const char* name :
        { "Count", "Frequency", "Sample Answering", "Sample Size", "Minimum", "Maximum", "Sum", "Average", "Median",
            "Mode", "Standard Deviation", "Absolute Deviation", "Range", "Variance", "Kurtosis", "Poisson", "Skew" })
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1String(name)));
    return widest;
}

// Room beside a column's text in the grid: the cell's margins, the grid's lines and the pane's
// margins left and right of the grid.
constexpr int kCellRoom = 16;

} // namespace

DatabaseStatPane::DatabaseStatPane(Prompter& prompter, HelpViewer* helpViewer,
    std::shared_ptr<IPaneStatistics> statistics, std::function<CommandBar*()> commandBar, QWidget* parent)
    : QWidget(parent)
    , mPrompts(prompter)
    , mHelpViewer(helpViewer)
    , mStatistics(std::move(statistics))
    , mCommandBar(std::move(commandBar))
    , mLabel(new QLabel(QStringLiteral("Statistics"), this))
    , mInfoIcon(new QToolButton(this))
    , mStatGrid(new Grid(this))
{
    setObjectName(QStringLiteral("DatabaseStatPane"));
    setWindowTitle(QStringLiteral("Statistics"));
    resize(px(3120), px(4380));
    mLabel->setObjectName(QStringLiteral("lblQstStat"));
    mLabel->setAlignment(Qt::AlignCenter);
    mLabel->setGeometry(px(1200), px(45), px(855), px(255));
    mInfoIcon->setObjectName(QStringLiteral("InfoIcon"));
    mInfoIcon->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    mInfoIcon->setAutoRaise(true);
    mInfoIcon->setToolTip(QStringLiteral("Help on the statistics"));
    mInfoIcon->setGeometry(px(2880), px(45), px(240), px(240));
    connect(mInfoIcon, &QToolButton::clicked, this,
        [this] { HtmlHelp_Show(mPrompts, mHelpViewer, QStringLiteral("VD/P/Statistics")); });
    mStatGrid->setObjectName(QStringLiteral("StatGrid"));
    mStatGrid->setGeometry(px(45), px(300), px(3015), px(4035));
    mStatGrid->setCols(2);
    mStatGrid->setRows(1);
    // The values read from their start, also where a narrow pane cuts them off.
    mStatGrid->setColAlignment(1, Grid::AlignLeftCenter);
    // Mouse events go to the child widget under the pointer, such as the table's viewport, and not
    // to the grid itself, so the filter is set on the grid and its descendants. Children made
    // after this point would not be covered.
    mStatGrid->installEventFilter(this);
    for (QWidget* child : mStatGrid->findChildren<QWidget*>())
        child->installEventFilter(this);
}

DatabaseStatPane::~DatabaseStatPane() = default;

QSize DatabaseStatPane::sizeHint() const
{
    const QFontMetrics metrics(mStatGrid->view()->font());
    // A long sample value stands in for the value column, so the hint does not change with the
    // cell being shown.
    const int value = metrics.horizontalAdvance(QStringLiteral("100.00% of the sample answering"));
    const int scrollBar = mStatGrid->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = longestName(metrics) + value + 2 * kCellRoom + scrollBar + px(100);
    const int rows = 8; // the heading row, the four frequencies, a blank row, two statistics
    // With a font 16 pixels high: 3 + 17 for the caption, 8 * 24 = 192 for the rows and 6 for the
    // margin make 218, above the floor of 133.
    const int height = mLabel->y() + mLabel->height() + rows * (metrics.height() + 8) + px(100);
    return { std::max(width, px(3120)), std::max(height, px(2000)) };
}

QSize DatabaseStatPane::minimumSizeHint() const
{
    const QFontMetrics metrics(mStatGrid->view()->font());
    const int rows = 4;
    return { longestName(metrics) + kCellRoom + px(100),
        mLabel->y() + mLabel->height() + rows * (metrics.height() + 8) };
}

DatabaseStatPane::ActiveColumnHeading DatabaseStatPane::setActiveColumnHeading(ActiveColumnHeading heading)
{
    // The old function is moved out before the new one replaces it, so a caller can keep it and
    // put it back later. An empty function turns the double-click off.
    ActiveColumnHeading before = std::move(mActiveHeading);
    mActiveHeading = std::move(heading);
    return before;
}

void DatabaseStatPane::CalculateStats(const Grid& DataGrid, const IQuestion* Question_ao)
{
    guarded(QStringLiteral("CalculateStats"), [&] {
        if (!mShown)
            return;
        // The engine may be null and is passed on as such. No value as the result leaves the rows
        // already shown untouched, whereas an empty list reduces the grid to its heading row.
        const std::optional<QList<QStringList>> rows
            = PaneStatisticsRows(DataGrid.store(), DataGrid.Row(), DataGrid.Col(), Question_ao, mStatistics.get());
        if (!rows)
            return;
        // Row 0 is the heading, so result r goes to grid row r + 1; five results need six rows.
        // Setting the count first makes room for the writes and drops leftovers of a longer
        // earlier result.
        mStatGrid->setRows(1 + int(rows->size()));
        for (int r = 0; r < rows->size(); ++r) {
            // value() gives an empty string for a missing entry, so a blank or short row needs no
            // check.
            mStatGrid->setTextMatrix(r + 1, 0, rows->at(r).value(0));
            mStatGrid->setTextMatrix(r + 1, 1, rows->at(r).value(1));
        }
        mStatGrid->autoSize(0, 1);
    });
}

void DatabaseStatPane::Clear()
{
    mStatGrid->setRows(1);
}

void DatabaseStatPane::HideStats()
{
    // The flag changes even when there is no command bar or band, so calculation stops either way.
    // The figures already in the grid stay until Clear or the next calculation.
    setBandVisible(false);
    mShown = false;
}

void DatabaseStatPane::ShowStats()
{
    setBandVisible(true);
    mShown = true;
}

void DatabaseStatPane::setBandVisible(bool on)
{
    // The bar is asked for at each call because it may not exist yet when the pane is made.
    // Calling an empty std::function would throw, hence the test before the call.
    CommandBar* bar = mCommandBar ? mCommandBar() : nullptr;
    if (!bar)
        return;
    if (CommandBarBand* band = bar->findBand(QStringLiteral("tbDBStat")))
        band->setVisible(on);
}

void DatabaseStatPane::StatGrid_DblClick()
{
    guarded(QStringLiteral("StatGrid_DblClick"), [&] {
        if (!mActiveHeading)
            return;
        const std::optional<QString> heading = mActiveHeading();
        if (!heading)
            return;
        QList<QStringList> rows;
        // Starts at 1 to leave the heading row out of the text.
        for (int r = 1; r < mStatGrid->Rows(); ++r)
            rows.append({ mStatGrid->TextMatrix(r, 0), mStatGrid->TextMatrix(r, 1) });
        mPrompts.editText(PromptText { QStringLiteral("Statistics for ") + *heading, PaneStatisticsText(rows), 5000 });
    });
}

bool DatabaseStatPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        StatGrid_DblClick();
        // Returning true ends the event here, so the grid does not also act on the double-click.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DatabaseStatPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (mOpenedDocked)
        return;
    // A dock widget is the parent of the widget it holds, and the main window is in turn the
    // parent of the dock. A pane shown in any other setting fails these casts and is left alone.
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    auto* window = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
    if (!window || dock->isFloating())
        return;
    // Set only once the pane shows docked, so an earlier floating show does not use up the single
    // adjustment. Later shows keep the height the user gave the dock.
    mOpenedDocked = true;
    // Docked below the question pane, which took the height while this pane was hidden: the
    // first time it shows, the pane asks for its own height once the dock has laid it out.
    QTimer::singleShot(0, this, [this, dock = QPointer<QDockWidget>(dock), window = QPointer<QMainWindow>(window)] {
        // The timer runs after control returns to the event loop, when the dock may have been
        // closed, floated or destroyed, so everything is checked again. The dock is only ever made
        // taller here.
        if (dock && window && dock->isVisible() && !dock->isFloating() && height() < sizeHint().height())
            window->resizeDocks({ dock.data() }, { sizeHint().height() }, Qt::Vertical);
    });
}

void DatabaseStatPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void DatabaseStatPane::Form_Resize()
{
    const QString name = QStringLiteral("DatabaseStatPaneForm_Resize");
    guarded(name, [&] {
        // The caption starts 3 pixels down and is 17 high, so a pane of 292 pixels leaves 272 for
        // the grid. Without room left, the grid keeps its height.
        const int height = this->height() - mLabel->y() - mLabel->height();
        if (height > 0)
            mStatGrid->resize(mStatGrid->width(), height);
    });
    guarded(name, [&] { mLabel->move(width() / 2 - mLabel->width() / 2, mLabel->y()); });
    guarded(name, [&] {
        if (width() - px(100) < 0)
            throw AppError(380, QStringLiteral("Invalid property value."));
        mStatGrid->resize(width() - px(100), mStatGrid->height());
    });
    // Keeps the 16 pixel button 4 pixels from the right edge: in a pane 208 wide it starts at 188.
    guarded(name, [&] { mInfoIcon->move(width() - px(300), mInfoIcon->y()); });
}
