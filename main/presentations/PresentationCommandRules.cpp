/*
 * Turns plain values into decisions that the window then carries out, with no state kept between
 * calls, so the functions can be asked in any order.
 */
#include "presentations/PresentationCommandRules.h"

namespace PresentationCommandRules {

EditAction editAction(const QString& tool, int16_t slideKind)
{
    struct Row {
        const char* tool;
        EditAction table;
        EditAction chart;
    };
    // A text slide leaves every one of these to the main window.
    static const Row rows[] = {
        { "miEUndo", EditAction::NotImplemented, EditAction::Nothing },
        { "miECut", EditAction::GridCut, EditAction::SlideCut },
        { "miECopy", EditAction::GridCopy, EditAction::SlideCopy },
        { "miEPaste", EditAction::GridPaste, EditAction::SlidePaste },
        { "miESelectAll", EditAction::GridSelectAll, EditAction::IllegalTool },
        { "miEClear", EditAction::IllegalTool, EditAction::IllegalTool },
        { "miEPasteSpecial", EditAction::IllegalTool, EditAction::IllegalTool },
    };
    for (const Row& row : rows) {
        if (tool != QLatin1String(row.tool))
            continue;
        // The kind matters only once the tool has a row: kind 7 gives IllegalKind for miECut, but
        // LeftToMainWindow for a tool that is not listed.
        switch (slideKind) {
        case 0:
            return row.table;
        case 1:
            return row.chart;
        case 2:
            return EditAction::LeftToMainWindow;
        default:
            return EditAction::IllegalKind;
        }
    }
    return EditAction::LeftToMainWindow;
}

ColumnRange columnRange(int currentCol, int endCol)
{
    // Columns 2 to 5 make four columns; 5 to 2 is passed on unswapped, and empty() is then true.
    return ColumnRange { currentCol, endCol };
}

std::optional<int> grownFontSize(int size)
{
    if (size == 0)
        return std::nullopt;
    return size + 1;
}

std::optional<int> shrunkFontSize(int size)
{
    // Size 3 becomes 2 and size 2 stays; the 0 of a mixed selection gives no value here either.
    if (size > 2)
        return size - 1;
    return std::nullopt;
}

QString sendFileName(const QString& choice)
{
    // Compared exactly, case included, so these texts have to match the parts of kSendChoices.
    if (choice == QLatin1String("PowerPoint Presentation"))
        return QStringLiteral("Presentation.pptx");
    if (choice == QLatin1String("Web Page (HTML)"))
        return QStringLiteral("Presentation.html");
    return QString();
}

} // namespace PresentationCommandRules
