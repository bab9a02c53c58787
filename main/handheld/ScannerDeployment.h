// Sending a scanner survey to the panel database, sending it as a preview, or withdrawing it: the
// steps of the designer's Send Survey, Preview Survey and Delete Survey, without a window, over
// the services the program (or a test) hands in.
//
// A deployment happens whole or not at all. The server commits at every CREATE TABLE, so the work
// runs in this order:
//   1. the survey's limits, its list files, the login, the connection and the panel table;
//   2. the panel list: "all" for panel type 0, else the panelist file through the list reader,
//      sorted (blank lines and broken records never give an empty panelist id);
//   3. for Send and Preview, every check, reading only: a withdrawn survey, the deployed
//      panelists (the survey's rows other than previews) against the list, the question whether
//      to withdraw, and for Send the limit of active surveys per panelist. A stop here changes
//      nothing in the database;
//   4. for Send, the survey's response tables: all of them there is taken as made (a second Send
//      to new panelists, or a retry after a failed write), none there are made, some there stop
//      the deployment with the store's message;
//   5. one transaction: the survey's preview rows cleared, its document row replaced (Send,
//      Preview, and a Send turned into a withdrawal), and the panel rows written (status 0 or 2)
//      or withdrawn (status 1). A failure or Cancel rolls it all back.
// So a refused deployment keeps the preview rows until one goes through; a Send to a list holding
// none of the deployed panelists adds them and ends with success; and a retry after a failed
// write needs no new survey id.
#pragma once

#include "datastores/SqlLogin.h"

#include <QString>
#include <functional>
#include <memory>

class ACConfigParams;
class Prompter;
class Questionnaire;

struct ScannerDeploymentServices {
    // The check of the survey against its limits; false when it failed (it has told the user).
    std::function<bool(Questionnaire&)> validate;
    // The limits, loaded; null when they cannot be (the loader has told the user).
    std::function<std::unique_ptr<ACConfigParams>()> loadLimits;
    // The scanner survey settings dialog on the questionnaire, opened on the tab.
    std::function<void(Questionnaire&, int tab)> settings;
    // The panel database's descriptor; empty after Cancel.
    std::function<QString()> login;
    // What the panel store asks: a login when the descriptor's is refused.
    SqlAsk sqlAsk;
};

class ScannerDeployment {
public:
    // `prompter` is asked whether an active survey is withdrawn and told every failure and the
    // outcome.
    ScannerDeployment(ScannerDeploymentServices services, Prompter& prompter);

    enum class Outcome { Stopped, Transferred, Deleted };

    // Deploys ("Send"), previews ("Preview") or withdraws ("Delete") the questionnaire, which
    // has been parsed, and tells the user the outcome. Failures are reported under
    // "frmQstWri_Ex.AC_TransferToScanner" and stop it. The connection is closed however it ends.
    Outcome AC_TransferToScanner(Questionnaire& questionnaire, const QString& action);

    // A panel list of this many panelists or more shows the progress window during the counts
    // and the writes; its Cancel before the commit undoes the deployment.
    static constexpr int kProgressFrom = 200;

private:
    Outcome run(Questionnaire& questionnaire, QString action);

    ScannerDeploymentServices mServices;
    Prompter& mPrompter;
};
