// The fixture of the rule dialogs' tests: a dialog of the family opened (not modally) on one of
// ruleedit's test questionnaires and driven as the user drives it: cells clicked and edited
// through the grid's own editors (drop-down lists, typed text), the tools of the command bar.
#pragma once

#include "ruleedit/tests/RuleEditTestSupport.h"

#include "host/gui/CommandBar.h"
#include "host/gui/CommandBarTool.h"
#include "host/gui/Grid.h"
#include "ruledialogs/RuleDialog.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <type_traits>

namespace RuleDialogTest {

template <typename Dialog> class RuleDialogFixture : public RuleEditTest::RulesFixture {
protected:
    void TearDown() override
    {
        mDialog.reset();
        RuleEditTest::RulesFixture::TearDown();
    }

    // The dialog opened (not modally) on the fixture's questionnaire, after `prepare` has had
    // the questionnaire.
    Dialog& openDialog(const QString& fixture, const std::function<void(Questionnaire&)>& prepare = {})
    {
        mDocument = open(fixture);
        if (prepare)
            prepare(*mDocument);
        mDialog = makeDialog();
        mDialog->openRules(*mDocument);
        mDialog->show();
        QApplication::processEvents();
        return *mDialog;
    }
    // The dialog as the fixture makes it: with the fixture's prompter, and what else a member's
    // dialog needs from its test.
    virtual std::unique_ptr<Dialog> makeDialog()
    {
        if constexpr (std::is_constructible_v<Dialog, Prompter&>)
            return std::make_unique<Dialog>(prompts());
        else
            return nullptr;
    }
    Dialog& dialog() { return *mDialog; }
    Grid& grid() { return mDialog->grid(); }
    QWidget* view() { return grid().view()->viewport(); }

    // A click on the cell.
    void click(int row, int col)
    {
        QTableView* table = grid().view();
        const QModelIndex index = table->model()->index(row - 1, col);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        QApplication::processEvents();
    }
    // Ends the open edit as the grid's editor ends it, then lets the dialog's rules run.
    void commit(QWidget* editor)
    {
        QAbstractItemDelegate* delegate = grid().view()->itemDelegate();
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Chooses the entry of the cell's drop-down list; false when the edit was refused.
    bool choose(int row, int col, const QString& entry)
    {
        click(row, col);
        grid().editing().editCell();
        QWidget* editors = view();
        auto* combo = editors->findChild<QComboBox*>(QStringLiteral("gridComboEditor"));
        if (!combo)
            return false;
        const int index = combo->findText(entry);
        EXPECT_GE(index, 0) << entry.toStdString();
        combo->setCurrentIndex(index);
        commit(combo);
        return true;
    }
    // The entries the cell's drop-down list offers; empty when the edit was refused.
    QStringList offered(int row, int col)
    {
        click(row, col);
        grid().editing().editCell();
        QWidget* editors = view();
        auto* combo = editors->findChild<QComboBox*>(QStringLiteral("gridComboEditor"));
        QStringList entries;
        if (!combo)
            return entries;
        for (int i = 0; i < combo->count(); ++i)
            entries.append(combo->itemText(i));
        emit grid().view()->itemDelegate()->closeEditor(combo, QAbstractItemDelegate::RevertModelCache);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return entries;
    }
    void type(int row, int col, const QString& text)
    {
        click(row, col);
        grid().editing().editCell();
        QWidget* editors = view();
        auto* line = editors->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setText(text);
        commit(line);
    }
    void tool(const char* name)
    {
        dialog().bar().tool(QString::fromLatin1(name)).action()->trigger();
        QApplication::processEvents();
    }
    bool enabled(const char* name) { return dialog().bar().tool(QString::fromLatin1(name)).enabled(); }
    QString statement()
    {
        QWidget* window = mDialog.get();
        return window->findChild<QLabel*>(QStringLiteral("LblExp"))->text();
    }

    std::unique_ptr<Dialog> mDialog;
};

} // namespace RuleDialogTest
