// The mail client on Linux, behind the session and messages controls: a profile names a Maildir
// folder ("Default": ~/Maildir; others: the value "Maildir" of the profile's key under the
// profiles key of MapiProfileNames). Sending without a dialog writes the message as the SMTP
// sender does and hands it to the system's sendmail; with the dialog it opens the desktop's mail
// composer (xdg-email). The inbox is read from the Maildir's new and cur folders; the address
// book is the vCard file of AddressBookFile. New-mail download does nothing: the local mail
// system fills the Maildir.
#pragma once

#include "mail/MapiControls.h"

#include <QString>
#include <memory>

class Prompter;

namespace LocalMailClient {

// What the two controls of one client share: the folder signed on to.
struct State {
    QString maildir;
    bool signedOn = false;
};

std::unique_ptr<MapiSessionControl> session(std::shared_ptr<State> state);
// `prompts` hears the choice among names that match several entries and what keeps the desktop
// composer from opening.
std::unique_ptr<MapiMessagesControl> messages(Prompter& prompts, std::shared_ptr<State> state);

// The Maildir of a profile ("Default": $HOME/Maildir); empty when the profile has none.
QString maildirOf(const QString& profile);
// The desktop entry of the desktop's mail program, the one xdg-mime names for mailto: addresses
// ("thunderbird.desktop"); empty when none is set up or xdg-utils is missing.
QString desktopMailProgram();
// What the user is told when no desktop mail program is set up, and how to send without one.
QString noDesktopMailProgramText();
QString chooseSmtpText();
// The sendmail program: on PATH, else /usr/sbin/sendmail or /usr/lib/sendmail; empty when none.
QString sendmailProgram();

} // namespace LocalMailClient
