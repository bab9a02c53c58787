// The command bar of an active presentation window: the shared tools enabled, the other windows'
// toolbars hidden and the presentation toolbar shown, the Office tools on and Insert > Hyperlink
// off, and the wizard tools that only the maker's own branding carries. Run on every activation,
// before the window's menu state.
#pragma once

class CommandBar;
class InstallationFacts;

// Each step runs even when an earlier one fails; a tool or band missing from the bar's layout is
// left alone.
void PresentationWindow_ActivateTools(CommandBar& bar, InstallationFacts& facts);
