// The scanner panel's administration window ("DOZedorid Admin Dialog"): the survey table manager,
// the panel table and the document table of the panel database, each shown whole (every row and
// column, the column names as the heading row) in a grid that cannot be edited. The window keeps
// its connection from Af_Open until it closes.
#pragma once

#include "datastores/SqlLogin.h"

#include <QDialog>
#include <functional>
#include <memory>

class DeepSqlConnection;
class Prompter;
class Grid;
class QLabel;
class QPushButton;

class RUVAdminDialog : public QDialog {
    Q_OBJECT
public:
    // `login` gives the panel database's descriptor (empty after Cancel).
    // The panel store it opens tells `prompts` of its failures and asks `ask` for a login when the
    // descriptor's is refused; `prompts` must outlive the dialog.
    RUVAdminDialog(Prompter& prompts, std::function<QString()> login, SqlAsk ask, QWidget* parent = nullptr);
    ~RUVAdminDialog() override;

    // Asks for the database, opens it and checks the three tables (offering to make missing
    // ones); when all of that went through, fills the grids and shows the window modally, else
    // shows nothing. Failures are reported as "Af_Open".
    void Af_Open();
    // Af_Open's work without the modal loop; true when the window would be shown.
    bool Prepare();

    Grid& ManagerGrid() const { return *mManagerGrid; }
    Grid& PanelGrid() const { return *mPanelGrid; }
    Grid& XMLGrid() const { return *mXMLGrid; }
    // Whether a connection is held (from a successful Af_Open until the window closes).
    bool connected() const { return mConnection != nullptr; }

protected:
    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();

    std::function<QString()> mLogin;
    SqlAsk mAsk;
    Prompter& mPrompts;
    std::unique_ptr<DeepSqlConnection> mConnection;
    Grid* mManagerGrid;
    Grid* mPanelGrid;
    Grid* mXMLGrid;
    QPushButton* mOKButton;
};
