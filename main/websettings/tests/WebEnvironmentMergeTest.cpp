// Received web environments merged into the program's: same names replaced (letter case
// ignored), the others kept, the user's file saved; a received file that is no environment file
// merges nothing and still leaves the user's file saved.
#include "websettings/WebEnvironmentMerge.h"
#include "WebSettingsTestSupport.h"

#include <gtest/gtest.h>

using namespace WebSettingsTest;

namespace {

class EnvironmentMerge : public Fixture { };

QStringList describe(const WebEnvironmentManager& m)
{
    QStringList out;
    for (const auto& e : m.Environments())
        out << e.item->Name + "=" + e.item->PublishLocation;
    return out;
}

} // namespace

TEST_F(EnvironmentMerge, ReceivedEnvironmentsReplaceByNameAndKeepTheOthers)
{
    WebEnvironmentManager& m = managerWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Environments>"
                                           "<WebEnvironment name=\"Corp\" publishlocation=\"old\"/>"
                                           "<WebEnvironment name=\"Mine\" publishlocation=\"mine\"/></Environments>");
    const QString received = TestEnv::freshDir("received") + "/environment.xml";
    TestEnv::writeBytes(received,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Environments>"
        "<WebEnvironment name=\"CORP\" publishlocation=\"new\"/>"
        "<WebEnvironment name=\"Branch\" publishlocation=\"b\"/></Environments>");
    EXPECT_TRUE(MergeEnvironmentFile(prompts(), received, m));
    EXPECT_EQ(describe(m), QStringList({ "Mine=mine", "CORP=new", "Branch=b" }));
    m.ReInit(prompts()); // what was saved
    EXPECT_EQ(describe(m), QStringList({ "Mine=mine", "CORP=new", "Branch=b" }));
}

TEST_F(EnvironmentMerge, AFileThatIsNoEnvironmentFileMergesNothing)
{
    WebEnvironmentManager& m = managerWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Environments>"
                                           "<WebEnvironment name=\"Mine\" publishlocation=\"mine\"/></Environments>");
    const QString received = TestEnv::freshDir("received") + "/environment.xml";
    TestEnv::writeBytes(received, "<?xml version=\"1.0\"?><Other/>");
    EXPECT_FALSE(MergeEnvironmentFile(prompts(), received, m));
    EXPECT_EQ(describe(m), QStringList({ "Mine=mine" }));
    EXPECT_EQ(prompts().messages().size(), 1); // the loader's "File Error"
}
