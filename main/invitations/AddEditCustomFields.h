// "Add Field" / "Edit Field": the small modal dialog in which the panel administrator defines one
// custom panel field, its name and its list of default values, written through the panel store
// the caller hands in. The default values are stored as one text joined by "|", so a value never
// holds "|" (it is removed as the value is added).
//
// OK refuses an empty name, a name another field already bears (without regard to case), a name
// of one of the panel's fixed fields (a second "Email" could not be told apart from the panelist's
// address in imports and grids), and in add mode saving when the list of fields cannot be read
// (a second field of one name would break every later read of the list). When the store refuses
// the write, its message has been shown and the dialog stays open.
#pragma once

#include <QDialog>
#include <QString>

class PanelConnection;
class Prompter;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class AddEditCustomFields : public QDialog {
    Q_OBJECT
public:
    // A field the panel refuses is told to `prompts`.
    AddEditCustomFields(Prompter& prompts, PanelConnection& Panel, QWidget* parent = nullptr);
    ~AddEditCustomFields() override;

    // Shows the dialog modally; true when OK saved the field.
    bool Af_Open(const QString& FieldName, const QString& DefaultFieldValues, bool EditMode);
    // The dialog filled as Af_Open fills it before it shows it.
    void prepare(const QString& FieldName, const QString& DefaultFieldValues, bool EditMode);

    // What the user does, for scripted use and tests.
    void CmdAddValue_Click();
    void CmdRemoveValue_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    bool Confirmed() const { return Confirmed_mb; }
    QLineEdit& TxtFieldName() const { return *mFieldName; }
    QLineEdit& TxtDefaultValue() const { return *mDefaultValue; }
    QListWidget& LstFields() const { return *mValues; }
    QPushButton& CmdRemoveValue() const { return *mRemoveValue; }

private:
    void UpdateRemoveButton();
    // The name's refusal, empty when OK may save it.
    QString refusal(const QString& name);

    Prompter& mPrompts;
    PanelConnection& Panel_mo;
    bool EditMode_mb = false;
    bool Confirmed_mb = false;

    QLineEdit* mFieldName;
    QLineEdit* mDefaultValue;
    QPushButton* mAddValue;
    QPushButton* mRemoveValue;
    QListWidget* mValues;
    QPushButton* mOK;
    QPushButton* mCancel;
};
