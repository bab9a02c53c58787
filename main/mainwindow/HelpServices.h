// The main window's two help services: the "How Do I" pop-up of the command bar, filled from the
// reserved pair file "FAQhelp.txt", and the technical-support page.
//
// "FAQhelp.txt" is a pair file read with the markers "^COMMENT" and "^HEADING": a "^HEADING"
// line starts an entry whose caption is the rest of the line; the lines up to the next heading
// name the entry's help topic. Entries are numbered from 1 in file order.
//
// "techsupp.htm" is an HTML page whose placeholders (letter case significant) are replaced at
// every occurrence by facts of the installation, each HTML-escaped, so a name typed at
// registration or a settings line cannot add markup to the page:
//   %QVVersion% %QVWindows% %QVInstallDir% %QVDuduviDuzir% %QVMDAC% %QVCustomerName%
//   %QVCompanyName% %QVZINIFile% (the settings lines between "--- START INI FILE ---" and
//   "--- END INI FILE ---")
// In a partner's build the maker's support address in the page becomes the partner's.
#pragma once

#include <QString>
#include <cstdint>

class CommandBar;
class HelpViewer;

// The pop-up band and the tool name of the How-do-I entries.
inline constexpr const char* kHowDoIBand = "popHowDoI";
inline constexpr const char* kHowDoITool = "bHowDoI";
// The support address the shipped page holds for the maker's own build.
inline constexpr const char* kMakerSupportAddress = "support@velmora.example";

// Index 0: fills the empty pop-up with one tool per entry (identifier = entry number, category
// "Other"); a pop-up that already holds tools is left as it is. Index 1..n (n the tools in the
// pop-up): shows the entry's help topic in `viewer` (HtmlHelp_Show). Index above n: shows the
// pop-up. Below 0: nothing. Failures are reported as "Main___s.HowDo_ShowTB".
void HowDo_ShowTB(HelpViewer* viewer, CommandBar& bar, const QString& FilePath, int16_t Index);

// The page text with the placeholders replaced (used by ShowTechSupportPage).
QString TechSupportPage_Fill(QString page);

// Opens the branding's support address when it has one; else fills "techsupp.htm" into a new
// temporary file and opens that. Never reports: a failing step is skipped.
void ShowTechSupportPage();
