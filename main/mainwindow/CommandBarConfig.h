// The start-up set-up of the main window's command bar (`ConfigureActiveBar`) and the per-user
// file of the user's layout changes, "UserChanges.chg", with the rule that decides whether it
// is read: only when the setting "Load layout changes" is YES and the file was written by the
// version that runs; a file of another version is deleted. While the changes are applied the
// file is set aside ("UserChanges.chg.loading") and put back only once they are, so a file that
// ends the program can never do so again: at the next start it is kept as "UserChanges.chg.bad"
// and reported, never applied.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class CommandBar;
class InstallationFacts;
class QWidget;

class CommandBarConfig {
public:
    // The windows and controls the bands host, by name: "DatabaseQuestionPane",
    // "DatabaseStatPane", "QuestionPropertyPane", "InvitePane" and "PrgBar". The provider
    // creates each the first time it is named; nullptr is a failure of the set-up.
    using WindowProvider = std::function<QWidget*(const QString& name)>;

    CommandBarConfig(CommandBar& bar, InstallationFacts& facts, WindowProvider windows);

    static const QLatin1String kLoadSetting; // "Load layout changes"
    static const QLatin1String kChangesFile; // "UserChanges.chg"
    static const QLatin1String kVersionValue; // "CurrentVersion"
    // The zoom combo's entries, from "400%" down to "10%".
    static const QStringList& zoomList();

    // Run once at start-up, after the window's placement is restored and before it is shown.
    // A failed step is reported as "Main___s.ConfigureActiveBar", deletes the layout-changes file
    // and skips the remaining steps; a file that cannot be loaded is deleted without a report.
    void ConfigureActiveBar();
    // Writes the layout changes to the per-user file (at exit, and after a customisation that
    // changed something). False after a reported failure ("Main___s.SaveLayoutChanges").
    bool SaveLayoutChanges();
    QString layoutChangesFile() const;

    // Where the file stands while it is applied, and where one the program ended on is kept.
    static QString setAsideFile(const QString& file);
    static QString stoppedFile(const QString& file);

    // A stand-in for a pane whose window is not built yet: a label that names it.
    static QWidget* placeholderWindow(const QString& name);

private:
    void loadLayoutChangesByRule(const QString& file);

    CommandBar& mBar;
    InstallationFacts& mFacts;
    WindowProvider mWindows;
};
