// The wizard of a mailing through another mail program.
#include "invitations/core/ThirdPartyExport.h"

#include <gtest/gtest.h>

namespace {

// The expected script is this head, the case's middle and kTail, compared character for character,
// so every line has to end in CR LF. The head stops after the answer line of the InviteType page,
// so the middle can go on with either the message page or the URL page.
const char* const kHead = "N:Send invitation with third-party software\r\n"
                          "I:This wizard will help you send out survey invitations and reminders using third-party "
                          "mailing mailing software\r\n"
                          "Q:InviteType\r\n"
                          "E:Select the invitation you wish to send.\r\n"
                          "C:Initial Invitation\r\n"
                          "C:First Reminder\r\n"
                          "C:Second Reminder\r\n"
                          "C:Third Reminder\r\n"
                          "A:CHOOSEONE\r\n";
// Begins with the bare answer line that closes the URL page. Each case's middle therefore ends
// with the E: line of that page and leaves its A: line to this text.
const char* const kTail = "A:\r\n"
                          "Q:FileFormat\r\n"
                          "E:Select the format you wish to save your respondent list in.\r\n"
                          "C:Comma separated values\r\n"
                          "C:Tab separated values\r\n"
                          "C:Microsoft Excel workbook\r\n"
                          "C:Do not export a respondent list; just update invitation status\r\n"
                          "A:CHOOSEONE\r\n"
                          "Q:DecideToExit\r\n"
                          "E:This completes the Survey Invitation Export Wizard. Press Back to review any settings or "
                          "press Finish to apply these new settings.\r\n"
                          "A:\r\n"
                          "X:\r\n";

TEST(ThirdPartyExport, TheWizardScriptHasTheMessagePageOnlyWithAMessage)
{
    // `middle` is the only part of the script that differs between cases: the optional MessageBody
    // page and the text of the URL page.
    struct Case {
        const char* name;
        QString message;
        bool masterPanel;
        QString middle;
    };
    // A line break in the message comes out as ^p^p, so the blank line before "Thanks", which is
    // two breaks, gives four ^p. With a master panel the address passed in does not appear at all:
    // the page shows three sample addresses, each with another way of writing the placeholder.
    const Case cases[] = {
        { "no message", QString(), false,
            QStringLiteral("Q:URL\r\nE:The URL for your survey is:^phttp://x.org/s.htm?id=%User Id%\r\n") },
        { "a message", QStringLiteral("Dear %First Name%,\nplease take part.\n\nThanks"), false,
            QStringLiteral("Q:MessageBody\r\n"
                           "E:If you have created an invitation message in Quorvex, you can begin by copying and "
                           "pasting it into your mail software.\r\n"
                           "V:Dear %First Name%,^p^pplease take part.^p^p^p^pThanks\r\n"
                           "A:ESSAYQST\r\n"
                           "Q:URL\r\nE:The URL for your survey is:^phttp://x.org/s.htm?id=%User Id%\r\n") },
        { "master panel", QStringLiteral("Hi"), true,
            QStringLiteral("Q:MessageBody\r\n"
                           "E:If you have created an invitation message in Quorvex, you can begin by copying and "
                           "pasting it into your mail software.\r\n"
                           "V:Hi\r\n"
                           "A:ESSAYQST\r\n"
                           "Q:URL\r\n"
                           "E:Your URL contains a placeholder for the Panel ID.^p^pBelow are some generic "
                           "URL\u2019s for your survey.^pSee your mail programs instructions for the correct format "
                           "to use.^p^phttp://www.example.com/mysurvey.htm?id=%Panel Id%"
                           "^phttp://www.example.com/mysurvey.htm?id=<%[Panel Id]%>"
                           "^phttp://www.example.com/mysurvey.htm?id=[[Panel Id]]\r\n") },
    };
    // The same survey address goes into every case, so a difference in the URL page comes from the
    // masterPanel flag alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            ThirdPartyExport::wizardScript(c.message, c.masterPanel, QStringLiteral("http://x.org/s.htm?id=%User Id%")),
            QLatin1String(kHead) + c.middle + QLatin1String(kTail));
    }
}

} // namespace
