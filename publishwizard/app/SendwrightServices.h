// The composition root of the publishing wizard `sendwright`: the prompter, made once: the user's
// message boxes, or, when a test names a script of answers and clicks in QUORVEX_UI_SCRIPT, that
// script standing in for the user. The root hands it to the wizard window, which hands it to its
// profiles; it is also installed for the base layer's last-resort reports. The wizard window
// takes everything else through its own members. What the root installed goes when it goes.
#pragma once

#include <memory>

class Prompter;
class QWidget;
class QtPrompter;
class ScriptedUi;

class SendwrightServices {
public:
    SendwrightServices();
    ~SendwrightServices();
    SendwrightServices(const SendwrightServices&) = delete;
    SendwrightServices& operator=(const SendwrightServices&) = delete;

    // The prompter the program's windows are made with: the script's, or the message boxes.
    Prompter& prompts() const;
    // Lets the script, when one stands in for the user, click in the window.
    void drive(QWidget* window) const;

private:
    std::unique_ptr<ScriptedUi> mScript;
    std::unique_ptr<QtPrompter> mBoxes;
    Prompter* mBefore = nullptr;
};
