// The frozen columns of a grid: the data columns from the first after the fixed ones up to and
// including column frozenCols() stay in place while the view scrolls sideways; 0 freezes none.
// They are drawn by a second view over the left edge of the scrolling one (frozenView, null while
// none are frozen), which shares the data, the selection and the rows' sizes and scrolling.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTableView>

class GridModel;
class QStyle;

class GridFrozenColumns final : public QObject {
public:
    // Freezes columns of `view`, which shows `model`; the frozen view paints with `style`.
    GridFrozenColumns(QTableView* view, GridModel* model, QStyle* style);
    ~GridFrozenColumns() override;

    int frozenCols() const { return mFrozenCols; }
    // A column of the fixed ones freezes none; a column outside the grid (other than 0) throws
    // AppError(381).
    void setFrozenCols(int col);
    QTableView* frozenView() const { return mFrozenView; }

    // The grid's rows, columns or fixed counts changed: the frozen view takes the rows' sizes
    // and the columns again, and unfreezes when its last column is gone.
    void refit();
    // A data row's section of the scrolling view changed its size or was hidden or shown.
    void followRow(int section);
    // The grid column changed its size or was hidden or shown.
    void followColumn(int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copyRowSections();
    void sync();
    void place();

    QTableView* mView;
    GridModel* mModel;
    QStyle* mStyle;
    int mFrozenCols = 0;
    QPointer<QTableView> mFrozenView;
};
