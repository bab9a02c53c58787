// The choice lines of the plain-text survey and the profile report.
#include "AnswersTestSupport.h"

#include "answers/TextResponse.h"
#include "host/CoreStringBuilder.h"

using namespace AnswersTest;

namespace {

class ChoiceListText : public AnswersFixture {
protected:
    // Red, Blue (preselected) and "Other" with a specify field of size 10; Blue is hidden on the
    // web page and still written, so that a reply has one box per choice.
    std::shared_ptr<ChoiceList> colours(const QString& type, const QString& specifyText)
    {
        const std::shared_ptr<ChoiceList> list = listOf(type);
        list->AddChoice(QStringLiteral("Red"), 1);
        list->AddChoice(QStringLiteral("Bl&amp;ue"), 2);
        list->AddChoice(QStringLiteral("Other"), 3);
        list->Choices()->Item(2)->Preselected = true;
        list->Choices()->Item(2)->Visibility = 1;
        auto field = std::make_shared<TextResponse>();
        field->Size = 10;
        field->Preselection = specifyText;
        list->Choices()->Item(3)->TextField = field;
        return list;
    }
};

TEST_F(ChoiceListText, OneLinePerChoiceThenAnEmptyLine)
{
    struct Case {
        const char* type;
        bool profile;
        const char* specifyText;
        QStringList expected;
    };
    const QString ten(10, u' ');
    // clang-format off
    const Case cases[] = {
        { "multiple", false, "",
          { "     [  ]  Red", "     [  ]  Bl&ue", "     [  ]  Other [" + ten + "]", "" } },
        { "multiple", true,  "",
          { "     [  ]  Red", "     [X ]  Bl&ue", "     [  ]  Other [" + ten + "]", "" } },
        { "single",   false, "lime",
          { "     (  )  Red", "     (  )  Bl&ue", "     (  )  Other [" + ten + "]", "" } },
        { "single",   true,  "lime",
          { "     (  )  Red", "     (X )  Bl&ue", "     (  )  Other [lime]", "" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.profile ? " profile" : " survey"));
        const std::shared_ptr<ChoiceList> list
            = colours(QString::fromLatin1(c.type), QString::fromLatin1(c.specifyText));
        CoreStringBuilder buffer;
        list->GenerateText(buffer, QString::fromLatin1(c.type), c.profile);
        EXPECT_EQ(buffer.Text(), c.expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
}

TEST_F(ChoiceListText, AnEmptyListWritesTheEmptyLineOnly)
{
    CoreStringBuilder buffer;
    listOf()->GenerateText(buffer, QStringLiteral("single"), false);
    EXPECT_EQ(buffer.Text(), QStringLiteral("\r\n"));
}

} // namespace
