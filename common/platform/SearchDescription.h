// One find or replace request of the find dialog, handed by reference to the window that
// searches: the texts, the options, and what the search reports back. It also walks a grid
// cell by cell for the windows whose content is a grid.
#pragma once

#include <QString>
#include <cstdint>

class Grid;

struct SearchDescription {
    // The values of Direction the find dialog sets.
    static constexpr int16_t kDown = 0;
    static constexpr int16_t kUp = -1;

    QString FindString;
    QString ReplaceString;
    // kDown searches forward, kUp (any other value) towards the start.
    int16_t Direction = kDown;
    bool MatchCase = false;
    // A search that reaches the end goes on from the other end (where the window supports it).
    bool WrapSearch = false;
    // Replacements made by the current action.
    int32_t ReplaceCount = 0;
    // What the dialog shows after the action.
    QString StatusMessage;

    bool searchesUp() const { return Direction != kDown; }

    // True when FindString occurs in the source: exactly with MatchCase, else ignoring case. An
    // empty find text matches every source that is not empty. False after a reported failure.
    bool IsMatch(const QString& source) const;
    // Moves (row, column) to the next cell of the searched area (rows 1 to the last, columns 2
    // to the last), row by row in Direction. False when the walk reached the end of the area and
    // WrapSearch is off; true after a reported failure. A column below 2 steps into the area.
    bool NextCell(const Grid& grid, int32_t& row, int32_t& column) const;
    // Searches the cells after the start cell (the start cell itself last, after a full wrapped
    // circle); a match becomes the grid's current cell, shown, and comes back through row and
    // column. Otherwise StatusMessage is "No matches found" and row and column stay. Each cell
    // of the area is visited at most once, wherever the walk starts.
    void FindInGrid(Grid& grid, int32_t& row, int32_t& column);
};
