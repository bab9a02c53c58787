#include "HowDoI.h"

#include "AppEnvironment.h"
#include "Debug.h"
#include "ListDialog.h"
#include "LstPair_PairList.h"
#include "Ser_Series.h"

namespace {
constexpr int kHowDoIPicture = 18;
} // namespace

void HowDo_Show(const QString& pairFile)
{
    guarded(QStringLiteral("HowDo_Show"), [&] {
        StrList captions;
        StrList topics;
        LstPair_Read(pairFile, captions, topics);
        const int chosen = ListDialog::GetChoiceIndex(
            Ser_FromStrec(captions), kHowDoIPicture, QStringLiteral("How Do I...?"), 0, false);
        if (chosen == 0)
            return;
        const QString topic = topics.at(chosen);
        if (appUi().showHelpTopic)
            appUi().showHelpTopic(topic);
    });
}
