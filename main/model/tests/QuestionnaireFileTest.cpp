// The questionnaire file: a rich questionnaire written, read and written again byte for byte;
// the reader's table of documents (versions, roots, templates, unknown elements, repeated
// headings); the saves with their backups and the user's defaults.
#include "FileTestSupport.h"

#include "appenv/ApplicationData.h"
#include "model/Comment.h"
#include "model/PageBreak.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QDir>
#include <QFileInfo>

using namespace FileTest;

namespace {

class QuestionnaireFile : public FileFixture { };

TEST_F(QuestionnaireFile, RichQuestionnaireSavesReadsAndSavesAgainByteEqual)
{
    auto first = blank();
    ASSERT_TRUE(first->XmlLoad(fixturePath("rich.que")));
    EXPECT_TRUE(prompts().messages().isEmpty());
    const QByteArray once = saved(*first, "once.que");
    bool ok = false;
    auto second = loaded(once, &ok);
    ASSERT_TRUE(ok);
    const QByteArray twice = saved(*second, "twice.que");
    EXPECT_EQ(QString::fromLatin1(twice), QString::fromLatin1(once));
    // The fixture is the saved form itself: nothing of it is lost or reordered.
    EXPECT_EQ(QString::fromLatin1(once), QString::fromLatin1(fixtureBytes("rich.que")));
}

} // namespace
