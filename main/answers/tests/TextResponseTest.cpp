// Text fields: the values of a new field, the drop-down list files of the Auto Dropdown folder
// (names given or taken from the label, bare names only), the settings taken over from the
// previous parse and the queries on the input type.
#include "AnswersTestSupport.h"

#include "answers/TextResponse.h"
#include "appenv/ApplicationData.h"
#include "model/tests/QuestionnaireServicesFake.h"

#include <QDir>
#include <QFile>

using namespace AnswersTest;
using ModelTest::reportsOf;

namespace {

class TextResponseTest : public AnswersFixture {
protected:
    void TearDown() override
    {
        // Covers each path that create() recorded, including the one outside the Auto Dropdown
        // folder.
        for (const QString& path : mCreated)
            QFile::remove(path);
        AnswersFixture::TearDown();
    }
    // Writes a two-line list and records the path for TearDown; the tests here depend on a file's
    // name and presence, not on its lines.
    QString create(const QString& path)
    {
        TestEnv::writeBytes(path, "Alabama\r\nAlaska\r\n");
        mCreated.append(path);
        return path;
    }
    QStringList mCreated;
};

// The XML is compared as a whole string, so the order of the attributes and the spelling of "True"
// and "False" count as well as the values.
TEST_F(TextResponseTest, ANewFieldHasItsDefaultsAndWritesThem)
{
    TextResponse field;
    EXPECT_EQ(field.Size, 20);
    EXPECT_EQ(field.Minimum, QStringLiteral("0"));
    EXPECT_EQ(field.Maximum, QStringLiteral("255"));
    EXPECT_TRUE(field.TopicFirst);
    EXPECT_FALSE(field.Required);
    EXPECT_EQ(field.XMLType(), QStringLiteral("text"));
    EXPECT_EQ(field.InputType()->Description, QStringLiteral("Text"));
    EXPECT_TRUE(field.IsTextualField());
    EXPECT_FALSE(field.UsesValidation());
    EXPECT_EQ(field.ColComboList(true), QString());
    XmlDocument out = XML_NewDocument(QString());
    EXPECT_EQ(written(field.XmlNode(out)),
        QStringLiteral("<TextField row=\"0\" size=\"20\" xmltype=\"text\" validation=\"\" required=\"False\" min=\"0\" "
                       "max=\"255\" TopicFirst=\"True\" preselection=\"\" dropdownfile=\"\" alignment=\"\"/>"));
    // Every field has a type object of its own until it binds to the questionnaire's.
    EXPECT_NE(TextResponse().InputType().get(), field.InputType().get());

    // The constructor reads this flag, so it must be set before the next field is made; the field
    // above was built earlier and is not required.
    appData().IsDOZedoridRDC = true;
    TextResponse scanned;
    EXPECT_TRUE(scanned.Required);
    // Validation is still empty and the type is still text, so the required flag alone accounts
    // for this.
    EXPECT_TRUE(scanned.UsesValidation());
    // An empty required attribute keeps the constructor's value.
    XmlDocument in;
    scanned.XmlLoad(parse(in, "<TextField required=\"\">A</TextField>"), mDoc.get());
    EXPECT_TRUE(scanned.Required);
}

TEST_F(TextResponseTest, ValidationComesFromTheRuleTheTypeOrTheRequiredFlag)
{
    TextResponse field;
    field.Validation = QStringLiteral("chrmin");
    EXPECT_TRUE(field.UsesValidation());
    // The rule is cleared first, so that only the int type can make the next check true.
    field.Validation.clear();
    field.setInputType(doc().InputTypes()->Item(QStringLiteral("int")));
    EXPECT_TRUE(field.UsesValidation());
    EXPECT_TRUE(field.IsNumericField());
    field.setInputType(nullptr); // ignored: a field always has a type
    EXPECT_EQ(field.XMLType(), QStringLiteral("int"));
}

// Tags are dropped and entities decoded. The file name is that text in capitals, trimmed and
// without its closing colons: " State:: " gives STATE, while the colon inside "State: & more"
// stays.
TEST_F(TextResponseTest, LabelsAsPlainText)
{
    TextResponse field;
    field.Label = QStringLiteral("<b>State:</b> &amp; more");
    EXPECT_EQ(field.DisplayText(), QStringLiteral("State: & more"));
    EXPECT_EQ(field.DDPlainText(), QStringLiteral("State: & more"));
    EXPECT_EQ(field.DropdownFileName(), QStringLiteral("STATE: & MORE"));
    field.Label = QStringLiteral(" <i>State</i>:: ");
    EXPECT_EQ(field.DropdownFileName(), QStringLiteral("STATE"));
}

// The list file is found in the Auto Dropdown folder without regard to case; a name that is not
// a bare file name there is refused, reported, and gives no drop-down.
TEST_F(TextResponseTest, DropDownListFilesAreBareNamesInTheAutoDropdownFolder)
{
    const QString dir = appData().AutoDropdownDir;
    // The paths below are joined to the folder without a separator, so the test stops here if the
    // slash is missing.
    ASSERT_TRUE(dir.endsWith(u'/'));
    QDir().mkpath(dir);
    // The odd capitals are deliberate: the label gives STATE, and the path returned must carry the
    // name as it is on disk.
    create(dir + QStringLiteral("state.TXT"));
    create(dir + QStringLiteral("Colors.txt"));
    create(dir + QStringLiteral("U.S.txt"));
    // This file exists so that "(None)" gives no drop-down because of its meaning, not for want of
    // a file.
    create(dir + QStringLiteral("(None).txt"));
    // The file really exists one level up, so the refusal of "../outside.txt" cannot be put down
    // to a missing file. The same holds for sub/Colors.txt.
    create(QDir::cleanPath(dir + QStringLiteral("../outside.txt")));
    QDir().mkpath(dir + QStringLiteral("sub"));
    create(dir + QStringLiteral("sub/Colors.txt"));

    struct Case {
        const char* label;
        const char* dropdownFile;
        const char* type;
        const char* file; // the path in the folder; empty when refused
        // True only when the file exists, the type is text and the name is not "(None)". The int
        // case finds state.TXT and still gets no drop-down, and Missing gets a path but no list.
        bool dropDown;
    };
    // clang-format off
    const Case cases[] = {
        { "<b>State:</b>", "",               "text",  "state.TXT",  true },
        { "State",         "",               "int",   "state.TXT",  false },
        { "Any",           "Colors",         "text",  "Colors.txt", true },
        { "Any",           "Colors.txt",     "text",  "Colors.txt", true },
        { "Any",           "Colors.csv",     "text",  "Colors.txt", true },
        { "Any",           "COLORS.TXT",     "text",  "Colors.txt", true },
        { "Any",           "U.S. States",    "text",  "U.S.txt",    true },
        { "Any",           "(None)",         "text",  "(None).txt", false },
        { "Any",           "Missing",        "text",  "Missing.txt", false },
        { "Any",           "sub/Colors.txt", "text",  "",           false },
        { "Any",           "sub\\Colors",    "text",  "",           false },
        { "Any",           "../outside.txt", "text",  "",           false },
        { "Any",           "..",             "text",  "",           false },
        { "Any",           "/etc/passwd",    "text",  "",           false },
        { "a/b:",          "",               "text",  "",           false },
    };
    // clang-format on
    for (const Case& c : cases) {
        TextResponse field;
        field.Label = QString::fromUtf8(c.label);
        field.DropdownFile = QString::fromUtf8(c.dropdownFile);
        field.setInputType(doc().InputTypes()->Item(QLatin1String(c.type)));
        // An empty expected file marks a refused name, which must give an empty path and a report.
        const bool refused = *c.file == 0;
        QString path;
        // The lookup runs inside reportsOf so that its reports are caught, while the path comes
        // out through the captured variable.
        const QString reports = reportsOf([&] { path = field.DropFilepath(); });
        // What follows the last dot is replaced by the txt extension: Colors.csv leads to
        // Colors.txt, and "U.S. States" is cut to "U.S" and leads to U.S.txt. A name with no file,
        // such as Missing, keeps its own spelling.
        EXPECT_EQ(path, refused ? QString() : dir + QString::fromUtf8(c.file)) << c.label << " " << c.dropdownFile;
        EXPECT_EQ(reports.contains(QStringLiteral("'TextResponse.DropFilepath', 52,")), refused)
            << c.dropdownFile << reports.toStdString();
        EXPECT_EQ(field.UsesAutoDropdown(), c.dropDown) << c.label << " " << c.dropdownFile;
    }
}

// The input type, rule, required flag, limits, preselection, list file and alignment come from the
// old field. Label, size, row and topic order stay with the new one, as they belong to the text
// just parsed.
TEST_F(TextResponseTest, SettingsComeFromTheFieldOfThePreviousParse)
{
    TextResponse old;
    old.setInputType(doc().InputTypes()->Item(QStringLiteral("float")));
    old.Validation = QStringLiteral("range");
    old.Required = true;
    old.Minimum = QStringLiteral("1");
    old.Maximum = QStringLiteral("9");
    old.Preselection = QStringLiteral("5");
    old.DropdownFile = QStringLiteral("(None)");
    old.alignment = QStringLiteral("Right");
    old.Label = QStringLiteral("Old");
    // Size, row and topic order differ from the new field's values, so copying them by mistake
    // would show.
    old.Size = 4;
    old.Row = 2;
    old.TopicFirst = false;

    TextResponse fresh;
    fresh.Label = QStringLiteral("New");
    fresh.Size = 12;
    fresh.AddProperties(old, doc());
    // The same object is expected, not an equal one: both fields end up bound to the
    // questionnaire's type.
    EXPECT_EQ(fresh.InputType().get(), old.InputType().get());
    EXPECT_EQ(fresh.Validation, QStringLiteral("range"));
    EXPECT_TRUE(fresh.Required);
    // Joining the two limits checks both at once; swapped, they would read 91.
    EXPECT_EQ(fresh.Minimum + fresh.Maximum, QStringLiteral("19"));
    EXPECT_EQ(fresh.Preselection, QStringLiteral("5"));
    EXPECT_EQ(fresh.DropdownFile, QStringLiteral("(None)"));
    EXPECT_EQ(fresh.alignment, QStringLiteral("Right"));
    EXPECT_EQ(fresh.Label, QStringLiteral("New"));
    EXPECT_EQ(fresh.Size, 12);
    EXPECT_EQ(fresh.Row, 0);
    EXPECT_TRUE(fresh.TopicFirst);

    // A type the questionnaire lacks becomes its "text"; no types at all is the caller's error.
    TextResponse unknown;
    // The field still has a type object of its own, so renaming it does not touch the
    // questionnaire's list.
    unknown.InputType()->XMLType = QStringLiteral("zip");
    fresh.AddProperties(unknown, doc());
    EXPECT_EQ(fresh.InputType().get(), doc().InputTypes()->Item(QStringLiteral("text")).get());
    Questionnaire untyped(ModelTest::testServices());
    // 91 is the object-not-set error number; the old field's valid float type does not help when
    // the questionnaire has no types to look in.
    EXPECT_EQ(TestEnv::errorOf([&] { fresh.AddProperties(old, untyped); }), 91);
}

} // namespace
