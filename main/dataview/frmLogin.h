// The small login prompt the SQL stores show when a data source refuses the descriptor's login
// and no whole login is stored: user name, password and, when the enterprise settings name a
// schema, the schema. OK remembers the user name and schema (never the password); Cancel changes
// nothing. frmLogin_AskLogin is the program's login prompt of the stores (datastores/SqlLogin.h).
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
struct SqlLogin;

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

// The stores' login prompt (SqlAsk::login, bound by the program): frmLogin shown modally over
// the active window; no value after Cancel.
std::optional<SqlLogin> frmLogin_AskLogin();
