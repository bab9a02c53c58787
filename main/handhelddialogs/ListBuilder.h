// The List Builder: the modal grid editor of one scanner list file under its definition. The
// records are imported from the file it opens on and from other list files, inserted, deleted and
// edited in place (a column with a fixed value cannot be edited; a typed value is checked by its
// column's rule), and saved after the required cells are checked. Its rules are ListBuilderRules.
#pragma once

#include "handhelddialogs/ListFileDialogs.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class CommandBar;
class Grid;
class Prompter;
class ListBuilderDefinition;
class QMainWindow;
class QPushButton;

class ListBuilder : public QDialog {
    Q_OBJECT
public:
    // The window's questions and messages go to `prompter`.
    ListBuilder(Prompter& prompter, ListFileDialogs dialogs, QWidget* parent = nullptr);
    ~ListBuilder() override;

    // Opens the editor on the file (which may be empty: an untitled list) under the definition,
    // which the window keeps and whose separator a save may change; shows it modally and returns
    // the file name the window holds when it closes: the given name, or the one the list was last
    // saved under. A name of a file that does not exist is created at once as an empty file.
    QString Af_Open(const QString& FileName_lo, ListBuilderDefinition& ListDef_lo);
    // Af_Open's work without showing the window.
    void openList(const QString& FileName_lo, ListBuilderDefinition& ListDef_lo);

    // Asks for a list file and appends its records (the Import File tool).
    void FileImport();
    // Reads the list file with the separator and appends its records below the last row; a
    // fault, a Cancel or an error adds nothing. False when nothing was added for one of these.
    bool AddFileSeperated(const QString& fileName, const QString& separator);
    // Inserts a record at the current data row, or as the first one (the Insert Record tool).
    void AddRow();
    // Removes the current data row without asking (the Delete Record tool).
    void DeleteRow();
    // Checks the required cells and writes the list to the file; an empty name asks for one. True
    // only when the file was written.
    bool FileSave(const QString& fileName);
    // The required-cell check: empty required cells framed red, and a message.
    bool Validate();

    void toolClick(const QString& tool);
    void cmdOK_Click();
    void cmdCancel_Click();

    QString fileName() const { return mFileName; }
    Grid& grid() const { return *mGrid; }
    CommandBar& bar() const { return *mBar; }
    // The data rows' texts, columns 1 to n.
    QList<QStringList> records() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBar();
    void layoutPane();
    void setCaption();
    void appendRecords(const QList<QStringList>& rows);
    void gridBeforeEdit(int row, int col, bool* cancel);
    void gridAfterEdit(int row, int col);
    // The name to save under when Save As is asked, "" after Cancel; with the extension's
    // separator in `separator`.
    QString askSaveName(const QString& startFolder, QString& separator);

    Prompter& mPrompts;
    ListFileDialogs mDialogs;
    ListBuilderDefinition* mDefinition = nullptr;
    QString mFileName;
    // The file the window opened on could not be read into the grid: what the grid shows is not
    // that file's content, so it is never written over it without a name being asked.
    bool mOpenedFileUnread = false;

    QMainWindow* mBarWindow;
    CommandBar* mBar;
    QWidget* mPane;
    Grid* mGrid;
    QPushButton* mOK;
    QPushButton* mCancel;
};
