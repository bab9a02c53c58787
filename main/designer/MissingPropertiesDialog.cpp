/*
 * Finds out which web properties are empty and asks for just those in a modal dialog. askFor is
 * the way in: it takes the missing fields as a bit mask, builds the dialog from it, and stores the
 * answers once accept has found them complete. A box that was not asked for stays a null pointer,
 * and both the check and the storing go by that.
 */
#include "designer/MissingPropertiesDialog.h"

#include "webgen/WebPropertiesRules.h"
#include "websettings/WebProperties.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using WebPropertiesRules::Corrected;

namespace {

// The label made by addRow has the box as its buddy, so the "&" in the caption gives a key that
// moves to it. The box has no parent until the form joins the dialog's layout.
QLineEdit* box(const char* name, QFormLayout* form, const QString& caption, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    form->addRow(caption, edit);
    return edit;
}

// Corrects the box's text as it is typed, with the caret where the user left it.
void correctAsTyped(QLineEdit* edit, Corrected (*correct)(const QString&, int))
{
    // textEdited reports the user's changes but not setText, so the correction does not call
    // itself. Text that needs none is left alone, because setText would clear the box's undo
    // history and move the caret to the end; for that reason the caret is also set last.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, correct] {
        const Corrected c = correct(edit->text(), edit->cursorPosition());
        if (c.text == edit->text())
            return;
        edit->setText(c.text);
        edit->setCursorPosition(c.caret);
    });
}

bool looksLikeAddress(const QString& text)
{
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return address.match(text.trimmed()).hasMatch();
}

} // namespace

int MissingPropertiesDialog::missingFields(const WebProperties& props)
{
    // The flags add up: a missing project ID and table name give 1 + 4 = 5. The table name counts
    // when the survey processor handles the responses and stores them to a table.
    int fields = 0;
    if (props.ProjectID.isEmpty())
        fields |= ProjectId;
    if (props.AdminEmail.isEmpty())
        fields |= AdminEmail;
    if (props.TableName().isEmpty() && props.ResponseHandling() == ResponseSurveyProcessor && props.StoreToTable)
        fields |= TableName;
    return fields;
}

bool MissingPropertiesDialog::askFor(WebProperties& props, QWidget* parent)
{
    const int fields = missingFields(props);
    if (fields == 0)
        return true;
    MissingPropertiesDialog dialog(fields, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.store(props);
    // Asks the properties themselves again after storing, rather than relying on the dialog's own
    // checks.
    return missingFields(props) == 0;
}

MissingPropertiesDialog::MissingPropertiesDialog(int fields, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mFields(fields)
{
    setObjectName(QStringLiteral("MissingPropertiesDialog"));
    setWindowTitle(QStringLiteral("Survey Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("The survey needs these before it can be published. You can change them "
                                            "later in the survey properties."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    if (fields & ProjectId) {
        mProjectId = box("ProjectID", form, QStringLiteral("&Project ID:"),
            QStringLiteral("a short name for the survey, such as TRAVEL2024"));
        correctAsTyped(mProjectId, &WebPropertiesRules::correctProjectId);
    }
    if (fields & AdminEmail)
        mAdminEmail = box("AdminEmail", form, QStringLiteral("&Administrator's e-mail:"),
            QStringLiteral("the address that hears of the survey's answers"));
    if (fields & TableName) {
        mTableName = box("TableName", form, QStringLiteral("&Table name:"),
            QStringLiteral("the table the answers are stored in, such as TRAVEL"));
        mTableName->setMaxLength(WebPropertiesRules::kTableNameLength);
        correctAsTyped(mTableName, &WebPropertiesRules::correctTableName);
    }
    layout->addLayout(form);
    mProblem = new QLabel;
    mProblem->setObjectName(QStringLiteral("LblProblem"));
    mProblem->setWordWrap(true);
    mProblem->setStyleSheet(QStringLiteral("color: #b00000;"));
    mProblem->hide();
    layout->addWidget(mProblem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // accept is virtual, so OK reaches the check in this class before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance(u'M') * 36);
}

MissingPropertiesDialog::~MissingPropertiesDialog() = default;

void MissingPropertiesDialog::accept()
{
    QString problem;
    QLineEdit* at = nullptr;
    // Goes through the boxes from top to bottom and reports the first problem. Blanks alone are no
    // project ID, as store trims them away.
    if (mProjectId && mProjectId->text().trimmed().isEmpty()) {
        problem = QStringLiteral("Please enter a project ID.");
        at = mProjectId;
    } else if (mAdminEmail && !looksLikeAddress(mAdminEmail->text())) {
        problem = QStringLiteral("Please enter the administrator's e-mail address, such as name@example.org.");
        at = mAdminEmail;
    } else if (mTableName && mTableName->text().isEmpty()) {
        problem = QStringLiteral("Please enter the name of the table the answers are stored in.");
        at = mTableName;
    }
    // Returning without QDialog::accept keeps the dialog open, with the caret in the box to be
    // mended.
    if (at) {
        mProblem->setText(problem);
        mProblem->show();
        at->setFocus();
        return;
    }
    QDialog::accept();
}

void MissingPropertiesDialog::store(WebProperties& props) const
{
    // Properties that were not asked for keep their values.
    if (mProjectId)
        props.ProjectID = mProjectId->text().trimmed();
    if (mAdminEmail)
        props.AdminEmail = mAdminEmail->text().trimmed();
    if (mTableName)
        props.setTableName(mTableName->text());
}
