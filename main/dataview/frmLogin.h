// The small login prompt the SQL stores show when a data source refuses the descriptor's login
// and no whole login is stored: user name, password and, when the enterprise settings name a
// schema, the schema. OK remembers the user name and schema (never the password); Cancel changes
// nothing. installFrmLoginPrompt() makes it the stores' login prompt (datastores/SqlLogin.h).
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
public:
    explicit frmLogin(QWidget* parent = nullptr);

    QString UserName_ms;
    QString Password_ms;
    QString SchemaName_ms;
    bool Cancelled_mb = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void OK_Click();

    QLineEdit* mUserName = nullptr;
    QLineEdit* mPassword = nullptr;
    QLabel* mSchemaLabel = nullptr;
    QLineEdit* mSchemaName = nullptr;
};

// Installs a prompt that shows frmLogin modally over the active window.
void installFrmLoginPrompt();
