// The handheld publishing as the program binds it: the designer's transfer commands and scanner
// project id dialog, and the record import's platform choice and link to the Pocket PC. The
// program's composition root puts these entries into the designer's and the import's tables.
#pragma once

#include "handhelddialogs/HandheldTransferCommands.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

class HandheldLink;
class QWidget;

struct HandheldEntries {
    std::function<void(Questionnaire&)> transferToHandheld;
    std::function<void(Questionnaire&)> transferToRDCHandheld;
    std::function<void(Questionnaire&)> rdcProperties;
    std::function<int(const QString& title)> choosePlatform;
    std::function<std::shared_ptr<HandheldLink>()> handheldLink;
    // The scanner panel's "Question Looping" dialog on a questionnaire, and its "Configurable
    // Parameters" dialog.
    std::function<void(Questionnaire&)> questionLooping;
    std::function<void()> scannerParameters;
};

// The entries over the services given; the scanner project id dialog opens over the window
// `dialogOwner` gives (none: a window of its own), and the transfers open it too unless
// `services.rdcProperties` is set. The looping dialog shows each question type's picture by
// `questionPicture` (none: no pictures).
HandheldEntries Handheld_Install(HandheldTransferServices services, std::function<QWidget*()> dialogOwner = {},
    std::function<QIcon(int)> questionPicture = {});
