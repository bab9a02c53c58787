/*
 * Lays a second table view over the left edge of the main one, on the same model and selection
 * model, so that the leading data columns stay in place. setFrozenCols creates or deletes that
 * view and connects it to the main view's headers and scroll bars. sync copies the column
 * visibility and widths and then calls place, which computes the geometry; refit and the two
 * follow methods bring the copy up to date after later changes.
 */
#include "host/gui/GridFrozenColumns.h"

#include "host/gui/GridBounds.h"
#include "host/gui/GridDelegate.h"
#include "host/gui/GridModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

GridFrozenColumns::GridFrozenColumns(QTableView* view, GridModel* model, QStyle* style)
    : mView(view)
    , mModel(model)
    , mStyle(style)
{
}

GridFrozenColumns::~GridFrozenColumns()
{
    // The frozen view is a child of the main view, which may already have deleted it; the QPointer
    // is then null and the delete does nothing.
    delete mFrozenView.data();
}

void GridFrozenColumns::setFrozenCols(int col)
{
    const GridStore& store = mModel->store();
    // 0 skips the check because it means "freeze none" and must work even in a grid without
    // columns.
    if (col != 0)
        GridBounds::checkCol(store, col);
    mFrozenCols = col < store.fixedCols() ? 0 : col;
    if (mFrozenCols == 0) {
        delete mFrozenView.data();
        mFrozenView = nullptr;
        return;
    }
    if (!mFrozenView) {
        mFrozenView = new QTableView(mView);
        mFrozenView->setObjectName(QStringLiteral("frozenView"));
        mFrozenView->setModel(mModel);
        // This has to follow setModel, which gives the view a new selection model of its own.
        mFrozenView->setSelectionModel(mView->selectionModel());
        mFrozenView->setItemDelegate(new GridDelegate(mModel, mFrozenView));
        mFrozenView->setStyle(mStyle);
        mFrozenView->setFocusPolicy(Qt::NoFocus);
        mFrozenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        mFrozenView->setSelectionBehavior(mView->selectionBehavior());
        mFrozenView->setSelectionMode(mView->selectionMode());
        mFrozenView->setWordWrap(false);
        mFrozenView->setShowGrid(mView->showGrid());
        mFrozenView->setFrameShape(QFrame::NoFrame);
        mFrozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mFrozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mFrozenView->setVerticalScrollMode(mView->verticalScrollMode());
        mFrozenView->verticalHeader()->hide();
        mFrozenView->horizontalHeader()->setHighlightSections(false);
        mFrozenView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // With a larger minimum, the header would refuse the very small sizes copied from the main
        // view.
        mFrozenView->verticalHeader()->setMinimumSectionSize(0);
        mFrozenView->horizontalHeader()->setMinimumSectionSize(0);
        // Both views show the same rows: scrolling either scrolls the other.
        connect(mView->verticalScrollBar(), &QAbstractSlider::valueChanged, mFrozenView->verticalScrollBar(),
            &QAbstractSlider::setValue);
        // The pair of connections does not loop, since a scroll bar emits valueChanged only when
        // its value really changes.
        connect(mFrozenView->verticalScrollBar(), &QAbstractSlider::valueChanged, mView->verticalScrollBar(),
            &QAbstractSlider::setValue);
        // The frozen view never scrolls sideways, whichever cell becomes current.
        connect(mFrozenView->horizontalScrollBar(), &QAbstractSlider::valueChanged, mFrozenView, [this](int value) {
            if (mFrozenView && value != 0)
                mFrozenView->horizontalScrollBar()->setValue(0);
        });
        // The frozen view is the context object of these connections, so deleting it on unfreezing
        // also removes them.
        connect(mView->verticalHeader(), &QHeaderView::sectionResized, mFrozenView, [this](int section, int, int size) {
            if (mFrozenView)
                mFrozenView->verticalHeader()->resizeSection(section, size);
        });
        connect(mView->horizontalHeader(), &QHeaderView::sectionResized, mFrozenView, [this] { sync(); });
        connect(mView->horizontalHeader(), &QHeaderView::geometriesChanged, mFrozenView, [this] { place(); });
        // The filter stays on the viewport after unfreezing, which is why eventFilter tests
        // mFrozenView; installing it again on the next freeze does not make it run twice.
        mView->viewport()->installEventFilter(this);
        copyRowSections();
        mFrozenView->verticalScrollBar()->setValue(mView->verticalScrollBar()->value());
    }
    sync();
}

void GridFrozenColumns::refit()
{
    if (!mFrozenView)
        return;
    // Column numbers start at 0, so a grid cut to 4 columns no longer has frozen column 4.
    if (mFrozenCols >= mModel->store().cols()) {
        setFrozenCols(0);
        return;
    }
    copyRowSections();
    sync();
}

void GridFrozenColumns::followRow(int section)
{
    if (!mFrozenView)
        return;
    QHeaderView* main = mView->verticalHeader();
    QHeaderView* frozen = mFrozenView->verticalHeader();
    const bool hidden = main->isSectionHidden(section);
    // The row is shown before its size is copied. A hidden section reports size 0, so sizes are
    // compared for shown rows only.
    if (frozen->isSectionHidden(section) != hidden)
        frozen->setSectionHidden(section, hidden);
    if (!hidden && frozen->sectionSize(section) != main->sectionSize(section))
        frozen->resizeSection(section, main->sectionSize(section));
}

void GridFrozenColumns::followColumn(int col)
{
    // This compares grid column numbers, not sections; a column right of the last frozen one
    // cannot change the frozen view.
    if (mFrozenView && col <= mFrozenCols)
        sync();
}

void GridFrozenColumns::copyRowSections()
{
    QHeaderView* main = mView->verticalHeader();
    QHeaderView* frozen = mFrozenView->verticalHeader();
    for (int section = 0; section < main->count(); ++section) {
        frozen->setSectionHidden(section, main->isSectionHidden(section));
        frozen->resizeSection(section, main->sectionSize(section));
    }
}

void GridFrozenColumns::sync()
{
    if (!mFrozenView)
        return;
    QHeaderView* main = mView->horizontalHeader();
    QHeaderView* frozen = mFrozenView->horizontalHeader();
    // The last frozen section: with 1 fixed column and mFrozenCols 3 it is 2, so sections 0 to 2
    // show grid columns 1 to 3. If the fixed count has grown past mFrozenCols it is negative and
    // no section is shown.
    const int last = mFrozenCols - mModel->store().fixedCols();
    for (int section = 0; section < main->count(); ++section) {
        const bool shown = section <= last && !main->isSectionHidden(section);
        // Equal values mean the section is in the wrong state, because one flag says hidden and
        // the other shown.
        if (frozen->isSectionHidden(section) == shown)
            frozen->setSectionHidden(section, !shown);
        if (shown && frozen->sectionSize(section) != main->sectionSize(section))
            frozen->resizeSection(section, main->sectionSize(section));
    }
    mFrozenView->setShowGrid(mView->showGrid());
    place();
}

void GridFrozenColumns::place()
{
    if (!mFrozenView)
        return;
    QHeaderView* main = mView->horizontalHeader();
    const int last = mFrozenCols - mModel->store().fixedCols();
    int width = 0;
    for (int section = 0; section <= last && section < main->count(); ++section)
        if (!main->isSectionHidden(section))
            width += main->sectionSize(section);
    // The viewport's geometry is in the main view's coordinates, as the child's must be. The
    // frozen view starts one header height higher so that the two headers line up: with a viewport
    // at y 24 under a header 24 high, it starts at y 0.
    const QRect port = mView->viewport()->geometry();
    const int headerHeight = main->isVisible() ? main->height() : 0;
    mFrozenView->horizontalHeader()->setVisible(main->isVisible());
    if (main->isVisible())
        mFrozenView->horizontalHeader()->setFixedHeight(headerHeight);
    mFrozenView->setGeometry(
        port.x(), port.y() - headerHeight, std::min(width, port.width()), port.height() + headerHeight);
    mFrozenView->setVisible(width > 0);
    mFrozenView->raise();
}

// The base class returns false, so the viewport still handles the resize itself.
bool GridFrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (mFrozenView && watched == mView->viewport() && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
