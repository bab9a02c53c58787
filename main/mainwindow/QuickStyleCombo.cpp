/*
 * Fills the style combo from a fixed order of indexes into the quick style table, and sets its
 * text from that same table.
 */
#include "mainwindow/QuickStyleCombo.h"

#include "host/Debug.h"
#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "richtext/QuickStyles.h"

namespace {

const QString kComboName = QStringLiteral("cbStyle");

} // namespace

void QStyleEx_LoadStyleCombo(CommandBar& bar)
{
    guarded(QStringLiteral("QStyle_ExQStyleEx_LoadStyleCombo"), [&] {
        CommandBarTool& combo = bar.tool(kComboName);
        combo.clearList();
        // Index 0 stands for a separator here, so the fourth and twelfth entries are lines of 22
        // dashes.
        const QString separator(22, u'-');
        const int order[] = { 1, 2, 3, 0, 5, 6, 7, 8, 9, 11, 12, 0, 4, 14 };
        for (const int style : order)
            combo.addItem(style == 0 ? separator : QuickStyles().at(style).Name, style);
    });
}

void QStyleEx_ShowStyle(CommandBar& bar, int style)
{
    // The index must fit the table; 0 passes and shows the name in slot 0.
    if (style < 0 || style >= kQuickStyleSlots)
        return;
    if (CommandBarTool* combo = bar.findTool(kComboName))
        combo->setText(QuickStyles().at(style).Name);
}
