/*
 * Builds the modal login dialog in code, fills it from stored settings and hands the typed login
 * back as a value. The constructor creates the widgets, connects the buttons and runs Form_Load
 * last, since that method writes to the boxes. OK_Click copies the boxes into the public result
 * fields and clears Cancelled_mb, while Cancel leaves those fields empty. frmLogin_AskLogin reads
 * the fields once the dialog has closed, and Cancelled_mb, not the dialog's return code, decides
 * whether there is a login.
 */
#include "dataview/frmLogin.h"

#include "datastores/SqlLogin.h"
#include "files/AppProperties.h"
#include "host/AppCon.h"
#include "host/Debug.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

frmLogin::frmLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Icon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    mUserName = new QLineEdit(this);
    mUserName->setObjectName(QStringLiteral("txtUserName"));
    mPassword = new QLineEdit(this);
    mPassword->setObjectName(QStringLiteral("txtPassword"));
    mPassword->setEchoMode(QLineEdit::Password);
    mSchemaName = new QLineEdit(this);
    mSchemaName->setObjectName(QStringLiteral("txtSchemaName"));
    auto* userLabel = new QLabel(QStringLiteral("&User Name"), this);
    userLabel->setBuddy(mUserName);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password"), this);
    passwordLabel->setBuddy(mPassword);
    mSchemaLabel = new QLabel(QStringLiteral("&Schema Name"), this);
    mSchemaLabel->setObjectName(QStringLiteral("lblSchemaName"));
    mSchemaLabel->setBuddy(mSchemaName);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(userLabel, mUserName);
    form->addRow(passwordLabel, mPassword);
    form->addRow(mSchemaLabel, mSchemaName);
    mUserName->setMinimumWidth(200);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(form, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // With this constraint the dialog follows its layout's size hint, so it makes room by itself
    // when Form_Load shows the schema row.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* box : { mUserName, mPassword, mSchemaName })
        box->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        Cancelled_mb = true;
        reject();
    });
    Form_Load();
}

void frmLogin::Form_Load()
{
    // Hidden before the settings are read, so the row stays hidden if the reading stops early or
    // finds no schema.
    mSchemaLabel->hide();
    mSchemaName->hide();
    guarded(QStringLiteral("Login.Form_Load"), [&] {
        // This is the key OK_Click writes, so the last accepted name comes back. The schema is
        // filled from the enterprise settings instead, not from the value OK_Click stores.
        mUserName->setText(AppCon_GetStr(QStringLiteral("Database User Name"), QString()));
        const QString password
            = appProperties().GetValue(QStringLiteral("Enterprise"), QStringLiteral("Password"), QString());
        if (!password.isEmpty())
            mPassword->setText(password);
        const QString schema
            = appProperties().GetValue(QStringLiteral("Enterprise"), QStringLiteral("SchemaName"), QString());
        if (!schema.isEmpty()) {
            mSchemaLabel->show();
            mSchemaName->show();
            mSchemaName->setText(schema);
        }
    });
}

// The selection waits for the next turn of the event loop, because the mouse press that gives a
// box its focus would otherwise set the cursor afterwards and drop it. The box is also the timer's
// context, so nothing runs once it is destroyed.
bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a box selects its whole text, so typing replaces it.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void frmLogin::OK_Click()
{
    UserName_ms = mUserName->text();
    // With the schema row hidden the box is empty, so an empty schema name is stored and returned.
    SchemaName_ms = mSchemaName->text();
    AppCon_SetVal(QStringLiteral("Database User Name"), UserName_ms);
    AppCon_SetVal(QStringLiteral("Schema Name"), SchemaName_ms);
    Password_ms = mPassword->text();
    // Cancelled_mb starts as true, so leaving the dialog by Escape also counts as Cancel; this
    // line is the one place that clears it.
    Cancelled_mb = false;
    accept();
}

std::optional<SqlLogin> frmLogin_AskLogin()
{
    frmLogin form(QApplication::activeWindow());
    form.exec();
    if (form.Cancelled_mb)
        return std::nullopt;
    return SqlLogin { form.UserName_ms, form.Password_ms, form.SchemaName_ms };
}
