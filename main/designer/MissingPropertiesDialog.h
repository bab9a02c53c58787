// The survey properties that publishing (or a preview) needs and the questionnaire lacks, asked
// for together in one dialog: the project id, the administrator's e-mail address and, for
// answers stored by the survey processor, the table name. Only what is missing is asked; the
// project id and the table name are corrected as they are typed, as in the survey properties.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class WebProperties;

class MissingPropertiesDialog : public QDialog {
    Q_OBJECT

public:
    enum Field { ProjectId = 1, AdminEmail = 2, TableName = 4 };

    MissingPropertiesDialog(int fields, QWidget* parent);
    ~MissingPropertiesDialog() override;

    // The fields the properties lack (a combination of Field), none when nothing is missing.
    static int missingFields(const WebProperties& props);
    // Asks for what the properties lack and writes it into them on OK; true when nothing is
    // missing any more (nothing asked, or OK), false after Cancel (nothing written).
    static bool askFor(WebProperties& props, QWidget* parent);

    // The answers, as the boxes hold them.
    void store(WebProperties& props) const;

private:
    void accept() override;

    int mFields;
    QLineEdit* mProjectId = nullptr;
    QLineEdit* mAdminEmail = nullptr;
    QLineEdit* mTableName = nullptr;
    QLabel* mProblem = nullptr;
};
