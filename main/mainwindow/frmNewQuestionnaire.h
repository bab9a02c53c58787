// The dialog "New Questionnaire": one tab per folder of the templates folder ("General" first,
// the others in name order), the folder's ".que" templates in a list (large icons, list or
// details with name, size and type), and a small preview of the template's ".rtf" file beside
// it. Label edits in the list are undone: no template is renamed. The pressed view and the
// selected tab are stored at close ("NewQuestionnaire.View", "NewQuestionnaire.Tab").
#pragma once

#include "mainwindow/NewQuestionnaire.h"

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QGroupBox;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabBar;
class QTextEdit;
class QToolBar;
class QTreeView;

class frmNewQuestionnaire : public QDialog {
    Q_OBJECT
public:
    static const QLatin1String kViewKey; // "NewQuestionnaire.View"
    static const QLatin1String kTabKey; // "NewQuestionnaire.Tab"
    static constexpr int kViewButtons = 3;

    explicit frmNewQuestionnaire(NewQuestionnaireServices services, QWidget* parent = nullptr);
    ~frmNewQuestionnaire() override;

    // Shows the dialog modally; the full path of the chosen template, or "" after Cancel.
    QString Af_Open();

    // The controls, by their names.
    QTabBar* TabStrip() const { return mTabs; }
    QStandardItemModel* items() const { return mModel; }
    QListView* iconView() const { return mIcons; }
    QTreeView* detailsView() const { return mDetails; }
    QToolBar* Toolbar() const { return mToolbar; }
    QLabel* SeePreview() const { return mSeePreview; }
    QLabel* NoPreview() const { return mNoPreview; }
    QTextEdit* TXPreview() const { return mPreview; }
    QPushButton* cmdOK() const { return mOK; }
    QPushButton* cmdCancel() const { return mCancel; }
    const QString& resultPath() const { return mResult; }

    // The pressed view button (1 large icons, 2 list, 3 details; 0 none).
    int view() const { return mView; }
    // What the user does, for scripted use and tests.
    void Toolbar_ButtonClick(int index);
    void TabStrip_Click();
    void ListView_Click();
    void ListView_ColumnClick(int column);
    void cmdOK_Click();
    // The 1-based row selected in the list (0 none).
    void selectRow(int row);

protected:
    void done(int result) override;

private:
    void Form_Load();
    void InitializeTabs();
    void setView(int index, const QString& procedure);
    QString category() const;

    QTabBar* mTabs;
    QStackedWidget* mListView;
    QStandardItemModel* mModel;
    QListView* mIcons;
    QTreeView* mDetails;
    QToolBar* mToolbar;
    QAction* mViewActions[kViewButtons] = {};
    QGroupBox* mFramePreview;
    QTextEdit* mPreview;
    QLabel* mSeePreview;
    QLabel* mNoPreview;
    QPushButton* mOK;
    QPushButton* mCancel;
    NewQuestionnaireServices mServices;
    QString mResult;
    int mView = 0;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
    bool mUndoingEdit = false;
    bool mSelecting = false;
    bool mStored = false;
};
