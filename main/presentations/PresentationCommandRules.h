// The presentation window's command rules that need no window: what an Edit tool does on each
// kind of slide, the columns the table commands act on, the text size steps and the files a
// presentation is sent as. The window (frmPreso) carries them out.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace PresentationCommandRules {

// What an Edit tool does on a slide of a kind (0 table, 1 chart, 2 text).
enum class EditAction {
    LeftToMainWindow, // not handled: the main window applies it to the text view
    Nothing, // handled without an action
    NotImplemented, // handled: the user is told the feature is not there
    SlideCut,
    SlideCopy,
    SlidePaste,
    GridCut,
    GridCopy,
    GridPaste,
    GridSelectAll,
    IllegalTool, // handled: the tool is reported as one that does not apply
    IllegalKind, // handled: the slide kind is reported
};
EditAction editAction(const QString& tool, int16_t slideKind);

// The columns the column commands of a table slide run over: from the current column to the
// selection's end column; none when the selection runs from right to left.
struct ColumnRange {
    int first = 0;
    int last = -1;
    bool empty() const { return last < first; }
};
ColumnRange columnRange(int currentCol, int endCol);

// Increase Font Size: one point more when the selection has one size (a size of 0 means mixed).
std::optional<int> grownFontSize(int size);
// Decrease Font Size: one point less while the size is above 2.
std::optional<int> shrunkFontSize(int size);

// Send To: the choices offered, and the file in the per-user reserved folder each is written as
// ("" for any other text, as Cancel gives).
inline constexpr const char* kSendChoices = "PowerPoint Presentation|Web Page (HTML)";
QString sendFileName(const QString& choice);

} // namespace PresentationCommandRules
