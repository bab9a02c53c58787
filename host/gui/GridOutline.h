// The outline tree a grid shows: the column that shows the tree and its style (0 shows none),
// and each row's node flag and level, kept with the rows in the grid's store.
#pragma once

class GridStore;

class GridOutline {
public:
    explicit GridOutline(GridStore& store);

    int outlineCol() const { return mOutlineCol; }
    void setOutlineCol(int col) { mOutlineCol = col; }
    int outlineBar() const { return mOutlineBar; }
    void setOutlineBar(int style) { mOutlineBar = style; }

    // A row outside the grid throws AppError(381); levels are kept between 0 and 32767.
    bool isSubtotal(int row) const;
    void setIsSubtotal(int row, bool node);
    int rowOutlineLevel(int row) const;
    void setRowOutlineLevel(int row, int level);

private:
    GridStore& mStore;
    int mOutlineCol = 0;
    int mOutlineBar = 0;
};
