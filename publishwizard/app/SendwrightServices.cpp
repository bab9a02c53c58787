/*
 * Picks one of two prompters from the environment, installs it and keeps what setPrompter returned
 * for the destructor to put back.
 */
#include "SendwrightServices.h"

#include "host/Prompter.h"
#include "host/gui/QtPrompter.h"
#include "publishwizard/ScriptedUi.h"

#include <QtGlobal>

SendwrightServices::SendwrightServices()
{
    const QString scriptPath = qEnvironmentVariable("QUORVEX_UI_SCRIPT");
    // An empty variable counts as unset.
    if (!scriptPath.isEmpty()) {
        mScript = std::make_unique<ScriptedUi>(scriptPath);
        mBefore = setPrompter(mScript.get());
    } else {
        mBoxes = std::make_unique<QtPrompter>();
        mBefore = setPrompter(mBoxes.get());
    }
}

SendwrightServices::~SendwrightServices()
{
    // Runs before the members are destroyed, while the installed prompter still exists.
    setPrompter(mBefore);
}

Prompter& SendwrightServices::prompts() const
{
    if (mScript)
        return *mScript;
    // Set whenever mScript is null, since the constructor fills exactly one.
    return *mBoxes;
}

void SendwrightServices::drive(QWidget* window) const
{
    if (mScript)
        mScript->drive(window);
}
