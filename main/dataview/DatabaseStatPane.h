// The statistics pane ("Statistics"), docked by the main window as the window of the tool
// "frmVDStat" in the band "tbDBStat": for the current cell of a response grid, how often its
// value occurs among the column's visible values, the fraction and sample answering, the sample
// size and the numeric statistics the user chose (PaneStatistics.h). The response-data windows
// feed it; while it is hidden (HideStats) it ignores them. A double-click shows its content as
// text; the picture beside the caption opens the help topic "VD/P/Statistics".
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class CommandBar;
class Grid;
class IPaneStatistics;
class IQuestion;
class HelpViewer;
class Prompter;
class QLabel;
class QToolButton;

class DatabaseStatPane : public QWidget {
    Q_OBJECT
public:
    // The pane computes its figures with the statistics engine it is given (null: none, and the
    // pane says the statistics are not available), and shows and hides its band on the main
    // window's command bar (commandBar: null, or empty, while there is none). A double click shows
    // the figures as text through the prompter.
    // Its information button shows the help topic in `helpViewer` (not owned).
    DatabaseStatPane(Prompter& prompter, HelpViewer* helpViewer, std::shared_ptr<IPaneStatistics> statistics,
        std::function<CommandBar*()> commandBar = {}, QWidget* parent = nullptr);
    ~DatabaseStatPane() override;

    // Fills the pane for the current cell of the response grid, whose column belongs to the
    // question (null when the column has none). Reported as "CalculateStats".
    void CalculateStats(const Grid& DataGrid, const IQuestion* Question_ao);
    // Only the heading row stays.
    void Clear();
    // Hides or shows the band and the pane; hidden, the pane ignores CalculateStats.
    void HideStats();
    void ShowStats();
    bool shown() const { return mShown; }

    // The double-click: "Statistics for " + the heading of the current column of the active
    // response-data window, and the pane's rows as text, in the text window.
    void StatGrid_DblClick();
    // The heading text of the active response-data window's current column; no value when the
    // active child window is no response-data window. The database window sets it as it becomes
    // active and clears it (null) as it stops being active; the one set before is returned.
    using ActiveColumnHeading = std::function<std::optional<QString>()>;
    ActiveColumnHeading setActiveColumnHeading(ActiveColumnHeading heading);

    Grid& statGrid() { return *mStatGrid; }

    // The dock opens the pane at this size: wide enough for the longest name of its rows with a
    // value beside it, high enough for the frequencies and the first statistics; narrower than
    // minimumSizeHint (the longest name) it is never made.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Resize();
    void setBandVisible(bool on);

    Prompter& mPrompts;
    HelpViewer* mHelpViewer;
    std::shared_ptr<IPaneStatistics> mStatistics;
    std::function<CommandBar*()> mCommandBar;
    ActiveColumnHeading mActiveHeading;
    QLabel* mLabel;
    QToolButton* mInfoIcon;
    Grid* mStatGrid;
    bool mShown = true;
    bool mOpenedDocked = false;
};
