// The table picker: when a survey on a database server is opened without a data table named,
// the user picks the survey from those the survey table manager lists (project id and survey
// name). OK or a double-click on a row gives its survey name in SelectedTable; Cancel leaves it
// empty.
#pragma once

#include "dataview/SqlLoginRules.h"

#include <QDialog>
#include <QList>
#include <QString>

class Grid;
class QPushButton;
struct SqlSurvey;

class RUVTableSelectorDialog : public QDialog {
public:
    explicit RUVTableSelectorDialog(QWidget* parent = nullptr);

    // Fills the list and shows the form modally. Failures are reported as "Af_Open".
    void Af_Open(const QList<SurveyEntry>& TableNames);
    // Fills the list without showing the form (tests and screenshots).
    void fill(const QList<SurveyEntry>& TableNames);

    QString SelectedTable;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OkButton_Click();

    Grid* mTableList = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
};

// The SQL stores' table picker (SqlAsk::tablePicker, bound by the program): the form shown
// modally over the active window; the survey chosen, or the empty text after Cancel.
QString RUVTableSelector_Pick(const QList<SqlSurvey>& surveys);
