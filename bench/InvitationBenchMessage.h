#pragma once
// The invitation the mailing benchmarks send: a 1.5 KB message with five placeholders, the same
// for the invitation's own list and for the master panel, so that their figures compare.
#include <string>

inline constexpr char kInvitationBenchSubject[] = "Your opinion counts, %First Name%";

inline std::string invitationBenchBody()
{
    std::string text = "Dear %First Name% %Last Name%,\n\n";
    const std::string filler
        = "We would like to hear how our service worked for you this year. The survey takes about ten minutes "
          "and every answer is kept confidential.\n";
    while (text.size() < 1300)
        text += filler;
    text += "\nPlease answer at %URL% (your number is %Index%; phone on file: %Phone%).\n\n"
            "Thank you,\nThe Survey Team\n";
    return text;
}
