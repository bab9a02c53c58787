#include "dataview/DatabaseStatPane.h"

#include "appenv/HtmlHelp.h"
#include "dataview/PaneStatistics.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarBand.h"
#include "host/gui/Grid.h"
#include "mainwindow/frmMain.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

DatabaseStatPane::ActiveColumnHeading& activeHeading()
{
    static DatabaseStatPane::ActiveColumnHeading heading;
    return heading;
}

// Twips to the pane's pixels at 96 dots per inch (15 twips a pixel).
int px(int twips)
{
    return twips / 15;
}

} // namespace

DatabaseStatPane::DatabaseStatPane(std::shared_ptr<IPaneStatistics> statistics, QWidget* parent)
    : QWidget(parent)
    , mStatistics(std::move(statistics))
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
    connect(mInfoIcon, &QToolButton::clicked, this, [] { HtmlHelp_Show(QStringLiteral("VD/P/Statistics")); });
    mStatGrid->setObjectName(QStringLiteral("StatGrid"));
    mStatGrid->setGeometry(px(45), px(300), px(3015), px(4035));
    mStatGrid->setCols(2);
    mStatGrid->setRows(1);
    // The values read from their start, also where a narrow pane cuts them off.
    mStatGrid->setColAlignment(1, Grid::AlignLeftCenter);
    mStatGrid->installEventFilter(this);
    for (QWidget* child : mStatGrid->findChildren<QWidget*>())
        child->installEventFilter(this);
}

DatabaseStatPane::~DatabaseStatPane() = default;

DatabaseStatPane::ActiveColumnHeading DatabaseStatPane::setActiveColumnHeading(ActiveColumnHeading heading)
{
    ActiveColumnHeading before = std::move(activeHeading());
    activeHeading() = std::move(heading);
    return before;
}

void DatabaseStatPane::CalculateStats(const Grid& DataGrid, const IQuestion* Question_ao)
{
    guarded(QStringLiteral("CalculateStats"), [&] {
        if (!mShown)
            return;
        const std::optional<QList<QStringList>> rows
            = PaneStatisticsRows(DataGrid.store(), DataGrid.Row(), DataGrid.Col(), Question_ao, mStatistics.get());
        if (!rows)
            return;
        mStatGrid->setRows(1 + int(rows->size()));
        for (int r = 0; r < rows->size(); ++r) {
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
    frmMain* main = frmMain::current();
    if (!main)
        return;
    if (CommandBarBand* band = main->commandBar().findBand(QStringLiteral("tbDBStat")))
        band->setVisible(on);
}

void DatabaseStatPane::StatGrid_DblClick()
{
    guarded(QStringLiteral("StatGrid_DblClick"), [&] {
        if (!activeHeading())
            return;
        const std::optional<QString> heading = activeHeading()();
        if (!heading)
            return;
        QList<QStringList> rows;
        for (int r = 1; r < mStatGrid->Rows(); ++r)
            rows.append({ mStatGrid->TextMatrix(r, 0), mStatGrid->TextMatrix(r, 1) });
        prompter().editText(
            PromptText { QStringLiteral("Statistics for ") + *heading, PaneStatisticsText(rows), 5000 });
    });
}

bool DatabaseStatPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        StatGrid_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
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
    guarded(name, [&] { mInfoIcon->move(width() - px(300), mInfoIcon->y()); });
}
