// Filling list and combo widgets from a string list.
#include "platform/Lst_Controls.h"
#include "testsupport/FileTestSupport.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Reads the entries' data in display order. Both branches read the same role, as
// QComboBox::itemData() defaults to Qt::UserRole.
template <typename Widget> QList<QVariant> itemData(const Widget& w)
{
    QList<QVariant> data;
    for (int row = 0; row < w.count(); ++row) {
        if constexpr (std::is_same_v<Widget, QListWidget>)
            data.append(w.item(row)->data(Qt::UserRole));
        else
            data.append(w.itemData(row));
    }
    return data;
}

} // namespace

TEST(ListControls, ListWidgetEntriesCarryTheirListPositions)
{
    QListWidget empty;
    // Disabled first, so that the isEnabled() check below proves that filling enables the widget.
    empty.setEnabled(false);
    Lst_PopulateControl(StrList { "one", "two", "three" }, &empty);
    EXPECT_EQ(empty.count(), 3);
    EXPECT_EQ(empty.item(2)->text(), "three");
    EXPECT_EQ(itemData(empty), (QList<QVariant> { 1, 2, 3 }));
    EXPECT_TRUE(empty.isEnabled());
    EXPECT_EQ(empty.currentRow(), 0);
    EXPECT_TRUE(empty.item(0)->isSelected());

    // Not cleared first: the new entries follow, the first entry of the widget is current.
    QListWidget filled;
    filled.addItem("existing");
    // Takes away any current row, so that row 0 below is the filling call's choice.
    filled.setCurrentRow(-1);
    Lst_PopulateControl(StrList { "a", "b" }, &filled);
    EXPECT_EQ(filled.count(), 3);
    // The entry already there has no data, hence the invalid QVariant. The numbers count from 1 in
    // the string list, not from the widget's row: "a" is in row 1 and carries 1.
    EXPECT_EQ(itemData(filled), (QList<QVariant> { QVariant(), 1, 2 }));
    EXPECT_EQ(filled.currentRow(), 0);

    // A sorted widget keeps each entry's own position in the list.
    QListWidget sorted;
    sorted.setSortingEnabled(true);
    Lst_PopulateControl(StrList { "b", "a" }, &sorted);
    EXPECT_EQ(sorted.item(0)->text(), "a");
    // "a" is shown first but was second in the list, so it carries 2.
    EXPECT_EQ(itemData(sorted), (QList<QVariant> { 2, 1 }));
}

TEST(ListControls, ComboBoxAndEmptyLists)
{
    QComboBox combo;
    combo.setEnabled(false);
    Lst_PopulateControl(StrList { "red", "green" }, &combo);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(itemData(combo), (QList<QVariant> { 1, 2 }));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(combo.isEnabled());

    QComboBox none;
    none.setEnabled(false);
    // The log is compared from this point on, so that only text added by the calls below counts.
    const QString before = FileTest::diagnostics();
    Lst_PopulateControl(StrList(), &none);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.currentIndex(), -1);
    EXPECT_TRUE(none.isEnabled());
    EXPECT_EQ(FileTest::diagnostics(), before);

    // A null widget is reported in the log instead of being dereferenced; the cast tells the
    // compiler which widget type is meant.
    Lst_PopulateControl(StrList { "x" }, static_cast<QListWidget*>(nullptr));
    EXPECT_TRUE(FileTest::diagnostics().mid(before.size()).contains(FileTest::report("Lst_PopulateControl", 91)));
}
