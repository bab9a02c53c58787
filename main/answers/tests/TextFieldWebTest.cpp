// Text fields on a survey page: the text and password inputs, the drop-down filled from a list
// file, the cells of a fill-in table, and the page-script checks.
#include "WebTestSupport.h"

#include "appenv/ApplicationData.h"
#include "host/xml/TextDictionary.h"
#include "testsupport/TestHelpers.h"

#include <QDir>

using namespace WebTest;

namespace {

// A fill-in question that may show a running total.
class TotalFillIn : public ModelTest::StandInFillIn {
public:
    // The 5 given here turns up all through the expected output: in UpdateQ5Total, in the jump to
    // '#Q5' and where the messages have %Q.
    TotalFillIn()
        : StandInFillIn(QStringLiteral("5"), { QStringLiteral("text") })
    {
    }
    // Reads a public flag, so a test can turn the total on after the parent has been built.
    bool ShowsTotal() override { return total; }
    bool total = false;
};

class TextFieldWeb : public WebFixture {
protected:
    void SetUp() override
    {
        WebFixture::SetUp();
        mParent = std::make_shared<TotalFillIn>();
        // Cleared so that a symbol appears in the output only where a test sets one itself.
        mParent->Properties()->Symbol.clear();
    }
    void TearDown() override
    {
        // Only the drop-down test sets this path. Its file lies in the Auto Dropdown folder, where
        // a later test could find it by name if it stayed.
        if (!mListFile.isEmpty())
            QFile::remove(mListFile);
        WebFixture::TearDown();
    }

    // The input type is looked up in the fixture's questionnaire. The fields of one test share
    // mParent, so a change to its properties counts for each of them.
    std::shared_ptr<TextResponse> field(const QString& type = QStringLiteral("text"))
    {
        auto f = std::make_shared<TextResponse>();
        f->setInputType(doc().InputTypes()->Item(type));
        f->Parent = mParent;
        // "(None)" rules out a list file. With an empty name the label would serve as the file
        // name, and a matching list would turn the input into a drop-down.
        f->DropdownFile = QStringLiteral("(None)");
        return f;
    }

    // The extra text is raw attribute text that brings its own leading space. A text input puts it
    // last in the tag; a drop-down leaves it out.
    QString input(TextResponse& f, const QString& extra = QString())
    {
        CoreStringBuilder b;
        f.GenerateHtml(b, QStringLiteral("Q5_2"), extra);
        return b.Text();
    }

    // The dictionary holds no message for whole numbers, so the wording that the int case expects
    // does not come from here.
    QString checks(TextResponse& f)
    {
        TextDictionary messages;
        messages.Add("ReqAns", "Please answer %Q.");
        messages.Add("MinLen", "%Q needs %1 letters.");
        messages.Add("Range", "%Q from %1 to %2.");
        CoreStringBuilder b;
        // The 2 is the field's number within the question; with the parent's 5 it gives the
        // control name Q5_2 that the script reads.
        f.GenerateValidationScript(b, messages, 2);
        return b.Text();
    }

    std::shared_ptr<TotalFillIn> mParent;
    QString mListFile;
};

// For the text type the maximum becomes maxlength only within 1 to 255: 40 stays 40, while 1000,
// an empty string, 0 and -5 all give 255. The int field's maximum of 10 is not used as a length,
// so it gets 255 too. A size of 0 leaves the size attribute out.
TEST_F(TextFieldWeb, TextInputs)
{
    // clang-format off
    const struct { const char* type; const char* maximum; int size; const char* alignment; const char* preselection; const char* expected; } cases[] = {
        { "text", "40", 20, "", "", R"(<input type="text" name="Q5_2" id="Q5_2" maxlength="40" size="20" />)" },
        { "text", "1000", 20, "", "", R"(<input type="text" name="Q5_2" id="Q5_2" maxlength="255" size="20" />)" },
        { "text", "", 20, "", "", R"(<input type="text" name="Q5_2" id="Q5_2" maxlength="255" size="20" />)" },
        { "text", "0", 0, "", "", R"(<input type="text" name="Q5_2" id="Q5_2" maxlength="255" />)" },
        { "text", "-5", 0, "", "", R"(<input type="text" name="Q5_2" id="Q5_2" maxlength="255" />)" },
        { "int", "10", 4, "Right", "", R"(<input type="text" name="Q5_2" id="Q5_2" maxlength="255" size="4" style="text-align: right;" />)" },
        { "password", "255", 20, "", "a\"b<c", R"(<input type="password" name="Q5_2" id="Q5_2" value="a&quot;b&lt;c" maxlength="255" size="20" />)" },
    };
    // clang-format on
    for (const auto& c : cases) {
        auto f = field(c.type);
        f->Maximum = c.maximum;
        f->Size = int16_t(c.size);
        f->alignment = c.alignment;
        // The quote and the less-than sign of the password case must come out as entities; a bare
        // quote would end the value attribute early.
        f->Preselection = c.preselection;
        EXPECT_EQ(input(*f), QString::fromUtf8(c.expected)) << c.type << " " << c.maximum;
    }
    auto cell = field();
    CoreStringBuilder b;
    // The field still has its default size of 20, but with false passed here no size attribute is
    // written.
    cell->GeneratateTextField(b, "Q5_A_1", false, " onchange=\"x();\"");
    EXPECT_EQ(b.Text(), R"(<input type="text" name="Q5_A_1" id="Q5_A_1" maxlength="255" onchange="x();" />)");

    // The parent is set to an allocation question that shows its total, and the input then carries
    // the call that updates this total on each change.
    mParent->Properties()->Validation = "allocation";
    mParent->total = true;
    EXPECT_EQ(input(*field()),
        R"(<input type="text" name="Q5_2" id="Q5_2" maxlength="255" size="20" onchange="UpdateQ5Total();" />)");
}

TEST_F(TextFieldWeb, DropDownFromAListFile)
{
    const QString dir = appData().AutoDropdownDir;
    QDir().mkpath(dir);
    // The folder name already ends in a slash, so the file name is simply appended.
    mListFile = dir + QStringLiteral("countries.txt");
    TestEnv::writeBytes(mListFile, AnswersTest::fixtureBytes("countries.txt"));
    // %1 and %2 stand where the CA and Mexico options may carry their selected attribute; each
    // case fills both in a single arg call.
    const QString options = QStringLiteral("  <option value=\"CA\"%1> Canada </option>\r\n"
                                           "  <option value=\"Mexico\"%2> Mexico </option>\r\n"
                                           "  <option value=\"OB&quot;\"> O'Brien &amp; &lt;Sons&gt; </option>\r\n"
                                           "</select>");
    // clang-format off
    const struct { const char* preselection; QString expected; } cases[] = {
        { "", "<select name=\"Q5_2\" id=\"Q5_2\">\r\n  <option value=\"\" selected=\"selected\">Pick</option>\r\n" + options.arg("", "") },
        { "CA", "<select name=\"Q5_2\" id=\"Q5_2\">\r\n  <option value=\"\">Pick</option>\r\n" + options.arg(" selected=\"selected\"", "") },
        { "ZZ", "<select name=\"Q5_2\" id=\"Q5_2\">\r\n  <option value=\"\">Pick</option>\r\n" + options.arg("", "") },
    };
    // clang-format on
    mParent->Properties()->setListCaption("Pick");
    // An empty preselection selects the caption entry, CA selects Canada, and ZZ, which is not in
    // the list, selects nothing, not even the caption.
    for (const auto& c : cases) {
        auto f = field();
        f->DropdownFile = "countries";
        f->Preselection = c.preselection;
        EXPECT_EQ(input(*f, " onchange=\"unused\""), c.expected) << c.preselection;
    }
}

TEST_F(TextFieldWeb, TableCellsWithSymbols)
{
    // The symbol gets a cell of its own on the far side of the input from the label: label, input,
    // symbol here, and symbol, input, label once TopicFirst is off.
    mParent->Properties()->Symbol = "$";
    auto f = field();
    f->Label = "Rent <i>monthly</i>";
    f->Size = 5;
    CoreStringBuilder first;
    f->GenerateTableCell(first, "Q5_1");
    // The label's italic tags pass through unescaped, unlike the option texts of a drop-down.
    EXPECT_EQ(first.Text(),
        "<td><label class=\"topic-text\" for=\"Q5_1\">Rent <i>monthly</i></label></td>"
        "<td><input type=\"text\" name=\"Q5_1\" id=\"Q5_1\" maxlength=\"255\" size=\"5\" /></td><td>$</td>");
    // With the label last, the input's cell is also aligned right.
    f->TopicFirst = false;
    CoreStringBuilder last;
    f->GenerateTableCell(last, "Q5_1");
    EXPECT_EQ(last.Text(),
        "<td>$</td><td align=\"right\"><input type=\"text\" name=\"Q5_1\" id=\"Q5_1\" maxlength=\"255\" size=\"5\" "
        "/></td>"
        "<td><label class=\"topic-text\" for=\"Q5_1\">Rent <i>monthly</i></label></td>");
}

TEST_F(TextFieldWeb, ChecksBeforeThePageIsSent)
{
    // Every expected check ends by jumping to the question with its message and returning false.
    const QString jump = "  VlmJumpToQuestion('#Q5', '%1');\r\n  return false;\r\n}\r\n";
    // Only checks that compare textValue start with this line; the required check reads the
    // control directly.
    const QString value = "var textValue = document.VlmSurvey.Q5_2.value\r\n";
    // clang-format off
    const struct { const char* type; bool required; const char* validation; const char* minimum; const char* maximum; QString expected; bool reported; } cases[] = {
        { "text", true, "", "0", "255", "if(document.VlmSurvey.Q5_2.value == '') {\r\n" + jump.arg("Please answer 5 (Don\\'t \\\\ know)."), false },
        { "int", false, "", "0", "255", value + "if((textValue != '') && (isNaN(textValue))) {\r\n" + jump.arg("5 (Don\\'t \\\\ know) needs a whole number"), false },
        { "float", false, "", "0", "255", "", false },
        { "text", false, "chrmin", "3", "255", value + "if((textValue != '') && (textValue.length < 3)) {\r\n" + jump.arg("5 (Don\\'t \\\\ know) needs 3 letters."), false },
        { "text", false, "range", "", "10", value + "if((textValue != '') && (textValue > 10)) {\r\n" + jump.arg("5 (Don\\'t \\\\ know) from  to 10."), false },
        { "text", false, "range", "1", "10", value + "if((textValue != '') && ((textValue < 1) || (textValue > 10))) {\r\n" + jump.arg("5 (Don\\'t \\\\ know) from 1 to 10."), false },
        { "text", false, "range", "", "", "", false },
        { "text", false, "range", "1", "x);alert(1", "", true },
        { "text", false, "chrmin", "three", "255", "", true },
        { "text", false, "other", "1", "2", "", false },
    };
    // clang-format on
    for (const auto& c : cases) {
        // Cleared for each case, so that a report left by an earlier one is not counted here.
        TestEnv::clearDiagnostics();
        auto f = field(c.type);
        // The apostrophe and the backslash must each gain a backslash in the script, since the
        // message sits inside a single-quoted string.
        f->Label = "Don't \\ know";
        f->Required = c.required;
        f->Validation = c.validation;
        f->Minimum = c.minimum;
        f->Maximum = c.maximum;
        EXPECT_EQ(checks(*f), c.expected) << c.type << " " << c.validation << " " << c.maximum;
        // A limit that is not a number, such as "three", yields no script and leaves a report; a
        // range with both limits empty yields no script and no report.
        EXPECT_EQ(!TestEnv::diagnostics().isEmpty(), c.reported) << c.validation << " " << c.maximum;
    }
    // An allocation question checks its total, not each field.
    mParent->Properties()->Validation = "allocation";
    auto f = field();
    f->Required = true;
    EXPECT_EQ(checks(*f), "");
}

} // namespace
