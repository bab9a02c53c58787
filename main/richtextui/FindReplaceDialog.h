// The find and replace dialog: one modeless dialog per find command, owned by the window that
// opens it (the main window). It knows nothing of documents: each action fills its request from
// the fields and hands it to the find operations of the window that is active at the moment of
// the click, as the opener tells it (IDocumentCalls),
// which search in their own content and report back through the request. The user may switch
// windows while the dialog stays open. Each dialog keeps its own find and replace histories in
// its drop-down lists, most recent first.
#pragma once

#include "platform/SearchDescription.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class FindReplaceDialog final : public QDialog {
    Q_OBJECT
public:
    // The window the actions search in; nullptr when there is none.
    using ActiveWindow = std::function<QWidget*()>;

    // `activeWindow` names the window each action searches (the main window's active child);
    // empty: there is never a window to search.
    FindReplaceDialog(QWidget* owner, ActiveWindow activeWindow);

    // Puts the proposed text into the find box, shows the dialog modelessly and selects the
    // find box's text.
    void Af_Open(const QString& proposedText);

    // The buttons.
    void FindButton_Click();
    void ReplaceButton_Click();
    void ReplaceAllButton_Click();

    const SearchDescription& request() const { return mSearch; }
    QStringList findHistory() const { return mFindHistory; }
    QStringList replaceHistory() const { return mReplaceHistory; }

private:
    enum class Action { Find, Replace, ReplaceAll };
    void act(Action action, const QString& procedure);
    void fillRequest();
    void record();
    static void remember(QStringList& history, QComboBox* box, const QString& text);

    ActiveWindow mActiveWindow;
    SearchDescription mSearch;
    QStringList mFindHistory;
    QStringList mReplaceHistory;

    QLabel* Label1 = nullptr;
    QComboBox* FindBox = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ReplaceBox = nullptr;
    QCheckBox* MatchCaseBox = nullptr;
    QCheckBox* WrapCheckBox = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* UpButton = nullptr;
    QRadioButton* DownButton = nullptr;
    QPushButton* FindButton = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* StatusLabel = nullptr;
};

// A new dialog owned by `owner`, searching the window `activeWindow` names, shown proposing the
// text.
FindReplaceDialog* FindReplaceDialog_Open(
    const QString& proposedText, QWidget* owner, FindReplaceDialog::ActiveWindow activeWindow);
