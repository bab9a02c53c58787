// The invitation message wizard: the user's answers to the wizard script "invite.wzu" become the
// subject and the whole message. The answers are kept in "invite.wzf" in the user's reserved
// folder, so the next run opens on them (with the invitation's current survey address).
#include "InvitationManager.h"

#include "appenv/ApplicationData.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "platform/InputBoxEx.h"
#include "wizard/WizardAnswers.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

constexpr int kLongestURL = 76;

QString answer(const char* question)
{
    return Wizard_GetAns(QLatin1String(question), 1);
}

} // namespace

void InvitationManager::CreateMessageFromWizard()
{
    // Each step on its own: a failed step is reported and leaves out only its own part.
    const auto step
        = [](const auto& run) { guarded(QStringLiteral("Invites.CreateMessageFromWizard"), [&] { run(); }); };
    const QString script = appData().ReservedFile(QStringLiteral("invite.wzu"));
    const QString answers = QDir(appData().ReservedDir).filePath(QStringLiteral("invite.wzf"));

    // The wizard opens on the previous answers and the invitation's current address; without
    // them it starts on the script's own.
    const bool previous = QFileInfo(answers).isFile();
    if (previous) {
        step([&] {
            int32_t error = 0;
            Wizard_OpenAns(*mServices.prompter, answers, error);
            if (error != 0)
                throw AppError(error, answers);
            Wizard_SetAns(QStringLiteral("URL"), 1, Invitation.URL);
            Wizard_SaveAns(answers, error);
            if (error != 0)
                throw AppError(error, answers);
        });
    }
    bool finished = false;
    step([&] {
        const QString preloaded = previous ? answers : QString();
        finished = mServices.runWizard(script, preloaded);
    });
    if (!finished)
        return;

    step([&] {
        Invitation.URL = answer("URL");
        if (Invitation.URL.size() > kLongestURL) {
            const QString shorter = InputBoxEx::Af_Open(*mServices.prompter,
                QStringLiteral("URL's should be less then 76 characters, Please enter a new URL"),
                QStringLiteral("URL Too Long"), Invitation.URL);
            if (!shorter.isEmpty())
                Invitation.URL = shorter;
        }
        Invitation.IsDirty = true;
        mServices.pane->ShowURL(Invitation.URL);
    });
    step([&] {
        int32_t error = 0;
        Wizard_SaveAns(answers, error);
        if (error != 0)
            throw AppError(error, answers);
    });
    step([&] { mMessage->txtSubject()->setText(answer("EmailSubject")); });

    QStringList body;
    step([&] { body << answer("Introduction"); });
    step([&] {
        const QString time = answer("TimeInMinutes");
        if (time != QLatin1String("Don't know/don't want to give estimate"))
            body << QLatin1String("This should only take ") + time + QLatin1String(" to complete.") << QString();
    });
    step([&] {
        if (answer("IncludeCutoffDate") == QLatin1String("Yes"))
            body << QLatin1String("Please complete this survey before ") + answer("CutOffDate") + QLatin1String(".")
                 << QString();
    });
    body << QStringLiteral("Click here to begin:") << QStringLiteral("%URL%") << QString()
         << QStringLiteral("If the link is not highlighted, copy and paste it into the address bar of your browser's "
                           "window.");
    step([&] {
        if (answer("AOLUserFlag") == QLatin1String("Yes"))
            body << QStringLiteral("%AOL%");
    });
    body << QString();
    step([&] {
        const QString incentive = answer("IncentiveFlag");
        if (incentive == QLatin1String("Copy of the results of the survey"))
            body << answer("IncentiveCopyMessage");
        else if (incentive == QLatin1String("Incentive to all of the respondents"))
            body << answer("IncentiveAllMessage");
        else if (incentive == QLatin1String("Randomly drawn prize"))
            body << answer("IncentivePrizeMessage");
    });
    step([&] { body << answer("EmailSource"); });
    step([&] { body << answer("Signature"); });
    body << QString();
    step([&] { body << answer("SignOffInstructions"); });
    // The message is the user's own text now: it counts as changed.
    step([&] {
        mMessage->TXNormal().setText(body.join(QLatin1String("\r\n")));
        mMessage->MessageChanged = true;
        mMessage->Focus = 1;
        mCommands->UpdateFileMenu();
    });
    Invitation.IsDirty = true;
}
