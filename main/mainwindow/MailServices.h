// The main window's entries that the mail library serves: the Tools menu's mail set-up.
#pragma once

// Fills the main window's mail entries with the library's Mail object (loaded at first use).
void MailServices_Install();
