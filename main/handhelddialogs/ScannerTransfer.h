// The designer's Send Survey, Preview Survey and Delete Survey in the scanner-panel variant: the
// deployment of the questionnaire to the panel database with the check of its limits, the
// settings dialog for list files that fail their check, and the login given.
#pragma once

#include "datastores/SqlLogin.h"

#include <QString>
#include <functional>

class Prompter;
class Questionnaire;
class QWidget;

struct ScannerTransferServices {
    // The panel database's descriptor; empty after Cancel (the program asks with its SQL login
    // dialog).
    std::function<QString()> login;
    // The Options dialog on a tab, for a missing configurable-parameters file.
    std::function<void(int tab)> options;
    // The window the settings dialog opens over (none: a window of its own).
    std::function<QWidget*()> dialogOwner;
    // What the panel store asks: a login when the descriptor's is refused.
    SqlAsk sqlAsk;
};

// "Send", "Preview" or "Delete" the questionnaire, which has been parsed; the user is told the
// outcome through `prompter`, which the settings dialog asks through too. Failures are reported under
// "frmQstWri_Ex.AC_TransferToScanner".
void AC_TransferToScanner(
    Prompter& prompter, Questionnaire& questionnaire, const QString& action, const ScannerTransferServices& services);
