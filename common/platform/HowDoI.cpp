/*
 * Reads headings and topics as two parallel lists, lets the user pick a heading by position and
 * passes the topic at that position to the caller's viewer.
 */
#include "platform/HowDoI.h"

#include "host/Debug.h"
#include "platform/ListDialog.h"
#include "textlib/LstPair_PairList.h"
#include "textlib/Ser_Series.h"

namespace {
constexpr int kHowDoIPicture = 18;
} // namespace

void HowDo_Show(
    Prompter& prompts, const QString& pairFile, const std::function<void(const QString& topic)>& showHelpTopic)
{
    guarded(QStringLiteral("HowDo_Show"), [&] {
        StrList captions;
        StrList topics;
        LstPair_Read(pairFile, captions, topics);
        // Asked for unsorted: sorting would reorder the headings alone and break their match with
        // the topics.
        const int chosen = ListDialog::GetChoiceIndex(
            prompts, Ser_FromStrec(captions), kHowDoIPicture, QStringLiteral("How Do I...?"), 0, false);
        if (chosen == 0)
            return;
        showHelpTopic(topics.at(chosen));
    });
}
