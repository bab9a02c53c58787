// The property pane's table appearance view (view 2): its list of table questions with the root
// row "All Table Questions", the settings of the selected table question or of all of them, and
// the column-width grid with its total. Every edit goes straight into the bound questionnaire,
// marks it changed and asks the active designer to refresh its File menu. The values come from
// panerules (PaneTableAppearance); this class ties them to the pane's widgets.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class IQuestion;
class QuestionPropertyPane;
class QTreeWidget;

class TableAppearanceView : public QObject {
    Q_OBJECT
public:
    // Connects the view's widgets and fills the pane's table hooks.
    explicit TableAppearanceView(QuestionPropertyPane& pane);
    ~TableAppearanceView() override;

    void FillTableHeadingList();
    void TableHeadings_SelChange();
    void SetAllTableQuestions();
    void SetTableView();
    // The grid after an edit: Row 1 the topics, Row 1 + k column group k; Col 1 the width, 2 the
    // wrap flag. (0, 0) stores nothing and recomputes the total.
    void TableColWidths_AfterEdit(int Row, int Col);

    // The selected table question; none while the root row is selected.
    IQuestion* selectedQuestion() const { return mSelected.get(); }
    // Makes the row of the table question list current (0 the root row), as a user's click does.
    void selectRow(int row);

private:
    void connectEdits();
    // Runs an edit of the selection under the handler's name: nothing while loading; afterwards
    // the questionnaire is marked changed and the File menu refreshed.
    template <class F> void edit(const QString& procedure, F&& change);
    void markChanged();
    bool percentSelected() const;

    QuestionPropertyPane& mPane;
    QTreeWidget* mList = nullptr;
    QTreeWidget* mGrid = nullptr;
    std::shared_ptr<IQuestion> mSelected;
};
