// The handheld publishing as the program binds it: the designer's transfer commands, the scanner
// project id dialog and the scanner survey settings dialog, and the record import's platform choice
// and link to the Pocket PC. The program's composition root puts these entries into the designer's
// and the import's tables.
#pragma once

#include "handhelddialogs/HandheldTransferCommands.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

class HandheldLink;
class Prompter;
class QWidget;

struct HandheldEntries {
    std::function<void(Questionnaire&)> transferToHandheld;
    std::function<void(Questionnaire&)> transferToRDCHandheld;
    std::function<void(Questionnaire&)> rdcProperties;
    // The scanner survey settings dialog over a questionnaire, opened on the tab given.
    std::function<void(Questionnaire&, int tab)> scannerProperties;
    // Send Survey, Preview Survey and Delete Survey of the scanner panel ("Send", "Preview",
    // "Delete") on a questionnaire, logging in through `services.panelLogin`.
    std::function<void(Questionnaire&, const QString& action)> transferToScanner;
    std::function<int(const QString& title)> choosePlatform;
    std::function<std::shared_ptr<HandheldLink>()> handheldLink;
    // The scanner panel's "Question Looping" dialog on a questionnaire, and its "Configurable
    // Parameters" dialog.
    std::function<void(Questionnaire&)> questionLooping;
    std::function<void()> scannerParameters;
    // The scanner panel's administration window ("DOZedorid Admin Dialog"), logging in through
    // `services.panelLogin`.
    std::function<void()> scannerAdministration;
};

// The entries over the services given, asking through `prompter` (which must outlive them); the
// dialogs open over the window `dialogOwner` gives (none:
// a window of their own), and the transfers open the scanner project id dialog too unless
// `services.rdcProperties` is set. The looping dialog shows each question type's picture by
// `questionPicture` (none: no pictures).
HandheldEntries Handheld_Install(Prompter& prompter, HandheldTransferServices services,
    std::function<QWidget*()> dialogOwner = {}, std::function<QIcon(int)> questionPicture = {});
