// "Map Import Fields": the modal dialog in which the user says which column of a file being
// imported feeds which field of the target list. One row per target field; only the "Import
// From:" column is edited, through a drop-down list of the file's columns that no other row
// holds, with a blank entry first that clears the row. The first guess comes from the names
// (AutoMapFields). OK and Cancel hide the dialog; each opening builds its rows afresh.
#pragma once

#include "invitations/core/FieldMapping.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class Grid;
class QLabel;
class QPushButton;

class MapFieldNames : public QDialog {
    Q_OBJECT
public:
    explicit MapFieldNames(QWidget* parent = nullptr);
    ~MapFieldNames() override;

    // Shows the dialog modally over the file's column names (file order) and the target fields
    // (display order); the mapping after OK (empty when no row was chosen), nothing after Cancel
    // or the close box.
    std::optional<FieldMapping> Af_Open(const QStringList& FromFields, const QStringList& ToFields);
    // The rows built for the fields, as Af_Open builds them before it shows the dialog.
    void prepare(const QStringList& FromFields, const QStringList& ToFields);

    // What the user does, for scripted use and tests.
    void cmdOK_Click();
    void cmdCancel_Click();

    Grid& fg() const { return *mGrid; }
    // The file column chosen in each row.
    QStringList chosen() const;
    const std::optional<FieldMapping>& FieldMappings() const { return mFieldMappings; }
    bool UserCancelled() const { return mUserCancelled; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fg_BeforeEdit(int row, int col, bool* cancel);

    QStringList mFromFields;
    QStringList mToFields;
    std::optional<FieldMapping> mFieldMappings;
    bool mUserCancelled = false;

    QLabel* mLabel;
    Grid* mGrid;
    QPushButton* mOK;
    QPushButton* mCancel;
};
