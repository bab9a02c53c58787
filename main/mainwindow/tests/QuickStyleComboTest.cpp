// The style combo of the main command bar: the quick styles in their order with their numbers,
// and the caret's style shown as its text.
#include "CommandBarTestSupport.h"

#include "host/gui/CommandBarTool.h"
#include "mainwindow/QuickStyleCombo.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickStyleCombo, ListsTheStylesWithTheirNumbers)
{
    BarWindow w;
    CommandBarTool& combo = w.bar->tool(QStringLiteral("cbStyle"));
    combo.addItem(QStringLiteral("left over"), 99);
    QStyleEx_LoadStyleCombo(*w.bar);
    const QString rule(22, u'-');
    const QList<std::pair<QString, int>> expected = { { "Section Heading", 1 }, { "Question Heading", 2 },
        { "Question Text", 3 }, { rule, 0 }, { "Choose One", 5 }, { "Choose One & Specify", 6 }, { "Choose Many", 7 },
        { "Choose Many & Specify", 8 }, { "Fill In The Blank", 9 }, { "Essay Question", 11 }, { "Table Question", 12 },
        { rule, 0 }, { "Choice Group", 4 }, { "Comment", 14 } };
    ASSERT_EQ(combo.list().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(combo.list().at(i), expected.at(i).first) << i;
        EXPECT_EQ(combo.itemData(i), expected.at(i).second) << i;
    }

    QStyleEx_ShowStyle(*w.bar, 8);
    EXPECT_EQ(combo.text(), "Choose Many & Specify");
    QStyleEx_ShowStyle(*w.bar, 99); // no such style: the text stays
    EXPECT_EQ(combo.text(), "Choose Many & Specify");
    EXPECT_TRUE(diagnostics().isEmpty());

    // A layout without the combo is reported when it is filled, not when a style is shown.
    BarWindow bare(withoutTool(installedLayout(), QStringLiteral("cbStyle")));
    QStyleEx_ShowStyle(*bare.bar, 2);
    EXPECT_TRUE(diagnostics().isEmpty());
    QStyleEx_LoadStyleCombo(*bare.bar);
    EXPECT_EQ(reportsUnder(QStringLiteral("QStyle_ExQStyleEx_LoadStyleCombo")), 1);
}

} // namespace
