// The Help menu's "How Do I...?" list: the headings of a pair file offered in the list dialog,
// the chosen one's value shown as a help topic.
#pragma once

#include <QString>
#include <functional>

class Prompter;

// Reads the pair file (see LstPair_PairList.h; the program passes the reserved "FAQhelp.txt"),
// asks (through `prompts`) for one of its headings and shows the help topic its value names through
// `showHelpTopic` (the help viewer's). Cancel shows nothing. Reported under "HowDo_Show".
void HowDo_Show(
    Prompter& prompts, const QString& pairFile, const std::function<void(const QString& topic)>& showHelpTopic);
