// The command bar's customisation dialog ("Customize", from View > Toolbars and Tools >
// Customize): one check box per toolbar of the command bar, ticked while the toolbar is shown.
// OK shows and hides the toolbars as ticked; Cancel changes nothing. Either way the main window
// hears the end of the customisation (OnActiveBarCustomized), told whether anything changed,
// and saves a changed layout at once.
#pragma once

#include <QDialog>

class CommandBar;
class QListWidget;
class QPushButton;
class frmMain;

class CommandBarCustomize final : public QDialog {
    Q_OBJECT
public:
    explicit CommandBarCustomize(CommandBar& bar, QWidget* parent = nullptr);

    QListWidget* lstToolbars() const { return mToolbars; }
    QPushButton* cmdOK() const { return mOK; }
    QPushButton* cmdCancel() const { return mCancel; }

    // Shows and hides the toolbars as ticked; true when any of them changed.
    bool applyChoices();

private:
    CommandBar& mBar;
    QListWidget* mToolbars;
    QPushButton* mOK;
    QPushButton* mCancel;
};

// Shows the dialog modally over the main window and ends in its OnActiveBarCustomized.
void CommandBar_Customize(frmMain& main);
