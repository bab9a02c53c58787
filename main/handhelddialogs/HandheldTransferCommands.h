// The designer's transfer of a questionnaire to the handhelds: the platform asked for once, then
// the handheld survey file written into the Palm desktop's folder (from which the next HotSync
// takes it), copied with its pictures onto a Pocket PC, or, in the scanner handheld variant,
// written into the scanner's handheld folder under the short name made from the project id.
// A missing project id is asked for (the survey properties, or the scanner's RDC survey
// properties) and, once given, the transfer goes on. Every transfer ends by telling the user the
// file it wrote, or why it wrote none. Each command makes a temporary folder of its own and
// removes it on every way out. Each reports an unexpected failure under "frmQstWri_Ex." and its
// own name.
#pragma once

#include "datastores/SqlLogin.h"

#include <QString>
#include <functional>
#include <memory>

class FieldtallyLink;
class Prompter;
class Questionnaire;

// What the transfers open of other windows, and the link to the Pocket PC.
struct HandheldTransferServices {
    // The survey properties dialog on a tab, for a missing project id.
    std::function<void(Questionnaire&, int tab)> webProperties;
    // The Options dialog on a tab, for a missing scanner folder.
    std::function<void(int tab)> options;
    // The scanner project id dialog, for an id the scanner cannot use.
    std::function<void(Questionnaire&)> rdcProperties;
    // A new link to the Pocket PC; without one, the link over the device folder of the settings.
    std::function<std::shared_ptr<FieldtallyLink>()> pocketPcLink;
    // The scanner panel database's descriptor, for a deployment; empty after Cancel.
    std::function<QString()> panelLogin;
    // What the scanner panel store asks: a login when the descriptor's is refused, the survey.
    SqlAsk sqlAsk;
};

class HandheldTransferCommands {
public:
    // The transfers' questions and messages go to `prompter`.
    HandheldTransferCommands(Prompter& prompter, HandheldTransferServices services);

    // Asks for the platform ("Transfer to Handheld") and transfers to it; nothing after Cancel.
    void QD_TransferToHandheld(Questionnaire& questionnaire);
    void QD_TransferToPalm(Questionnaire& questionnaire);
    void QD_TransferToPPC(Questionnaire& questionnaire);
    void QD_TransferToRDCHandheld(Questionnaire& questionnaire);

    // The largest handheld file the Palm takes.
    static constexpr qint64 kPalmLimit = 64000;
    // A scanner project id: 8 characters, the 3rd to 5th ASCII digits, and fit for a file name.
    static bool ScannerProjectIdValid(const QString& projectId);
    // The scanner handheld file's name: "AB12301A" gives "AB123000.01A".
    static QString ScannerFileName(const QString& projectId);

private:
    // The project id can name the files, or the user was asked for it and gave one.
    bool projectIdGiven(Questionnaire& questionnaire);
    Prompter& mPrompts;
    HandheldTransferServices mServices;
};
