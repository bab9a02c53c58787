// "Map Import Fields" offscreen, driven as the user drives it: the first guess shown, each row's
// drop-down list, the blank entry, OK, Cancel and the close box. QUORVEX_SCREENSHOT_DIR names a
// folder for a picture of the dialog.
#include "invitations/MapFieldNames.h"
#include "host/gui/Grid.h"
#include "platform/tests/DialogTestSupport.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// "Mail" is contained in "Email" and "Name" in "First Name", but no target contains "Surname".
// That leaves row 3 blank after the first guess and keeps one free column for the drop-down
// checks.
const QStringList kFrom = { "Mail", "Name", "Surname", "Phone" };
const QStringList kTo = { "Email", "First Name", "Last Name", "Phone" };

class Driver {
public:
    // The dialog is filled before it is shown, and the pending events are run so that the grid's
    // view is laid out before a cell editor is opened in it.
    Driver()
    {
        dialog.prepare(kFrom, kTo);
        dialog.show();
        QApplication::processEvents();
    }

    // Rows are counted as in the grid, where row 0 is the heading. The view's model starts at the
    // first data row, so grid row 3 is model row 2. The result is null when the cell opens no
    // list.
    QComboBox* openList(int row)
    {
        QTableView* table = dialog.fg().view();
        table->setCurrentIndex(table->model()->index(row - 1, 1));
        dialog.fg().editing().editCell();
        QApplication::processEvents();
        return table->viewport()->findChild<QComboBox*>(QStringLiteral("gridComboEditor"));
    }
    // The list is closed with a revert, so looking at the entries leaves the row's choice as it
    // was.
    QStringList offered(int row)
    {
        QStringList entries;
        if (QComboBox* combo = openList(row)) {
            for (int i = 0; i < combo->count(); ++i)
                entries << combo->itemText(i);
            close(combo, QAbstractItemDelegate::RevertModelCache);
        }
        return entries;
    }
    void choose(int row, const QString& entry)
    {
        QComboBox* combo = openList(row);
        // A fatal assertion in a helper leaves only the helper; the calling test runs on and fails
        // at its own later checks.
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        combo->setCurrentIndex(index);
        // The value is committed before the editor is closed, the order in which a Qt delegate
        // reports a finished edit. Setting the combo's index does not by itself tell the view to
        // store it.
        emit dialog.fg().view()->itemDelegate()->commitData(combo);
        close(combo, QAbstractItemDelegate::NoHint);
    }
    void close(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
    {
        emit dialog.fg().view()->itemDelegate()->closeEditor(editor, hint);
        QApplication::processEvents();
        // Qt destroys a closed editor through a deferred delete, which processEvents does not
        // deliver here. Without this line the next search by object name could find the old combo
        // box.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MapFieldNames dialog;
};

TEST(MapFieldNames, ShowsTheGuessAndOffersEachRowTheColumnsNoOtherHolds)
{
    Driver d;
    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("Map Import Fields"));
    EXPECT_EQ(d.dialog.fg().TextMatrix(0, 0), QStringLiteral("Invite Field:"));
    EXPECT_EQ(d.dialog.fg().TextMatrix(0, 1), QStringLiteral("Import From:"));
    // "Mail" is part of "Email"; "Name" lands in First Name, the first row containing it;
    // "Surname" in none.
    EXPECT_EQ(d.dialog.chosen(), (QStringList { "Mail", "Name", "", "Phone" }));
    DialogTest::expectLaidOut(d.dialog, { "Label1", "fg", "cmdOK", "cmdCancel" });
    DialogTest::screenshot(d.dialog, QStringLiteral("MapFieldNames.png"));

    // A row is offered the blank entry, its own column and the free ones. Row 1 holds "Mail" and
    // "Surname" is free, while "Name" and "Phone" belong to rows 2 and 4.
    EXPECT_EQ(d.offered(1), (QStringList { " ", "Mail", "Surname" }));
    EXPECT_EQ(d.offered(3), (QStringList { " ", "Surname" }));
    d.choose(3, QStringLiteral("Surname"));
    EXPECT_EQ(d.offered(2), (QStringList { " ", "Name" }));
    EXPECT_EQ(d.offered(3), (QStringList { " ", "Surname" }));
    // The first column takes no edit.
    QTableView* table = d.dialog.fg().view();
    table->setCurrentIndex(table->model()->index(0, 0));
    d.dialog.fg().editing().editCell();
    QApplication::processEvents();
    EXPECT_EQ(table->viewport()->findChild<QComboBox*>(QStringLiteral("gridComboEditor")), nullptr);
    // The blank entry clears a row, which the result leaves out.
    d.choose(4, QStringLiteral(" "));
    QTest::mouseClick(d.dialog.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_FALSE(d.dialog.isVisible());
    ASSERT_TRUE(d.dialog.FieldMappings().has_value());
    // Each pair runs from file column to invite field. "Phone" was cleared in row 4, so three
    // pairs are left of four rows.
    EXPECT_EQ(*d.dialog.FieldMappings(),
        (FieldMapping { { "Mail", "Email" }, { "Name", "First Name" }, { "Surname", "Last Name" } }));
}

TEST(MapFieldNames, OkWithNothingMappedGivesAnEmptyMappingAndCancelOrTheCloseBoxNone)
{
    // An empty mapping and no mapping are different results: OK gives a value holding no pairs,
    // the other two ways out give nullopt.
    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
        std::optional<FieldMapping> result;
    };
    const std::vector<Case> cases = {
        { "OK with nothing mapped",
            [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton); },
            FieldMapping {} },
        { "Cancel",
            [](QWidget* w) {
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            },
            std::nullopt },
        { "the close box", [](QWidget* w) { w->close(); }, std::nullopt },
    };
    // One dialog serves the three cases, so each opening must refill the grid instead of adding to
    // it.
    MapFieldNames dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is arranged first because Af_Open does not return until the dialog is closed.
        DialogTest::whenModal(c.act);
        // No file column is like any target field.
        EXPECT_EQ(dialog.Af_Open({ "x1", "y2" }, kTo), c.result);
        EXPECT_FALSE(dialog.isVisible());
        // Four target fields and the heading make five rows, also on the second and third opening.
        EXPECT_EQ(dialog.fg().Rows(), int(kTo.size()) + 1);
    }
}

} // namespace
