// A new questionnaire starts from the user's defaults: "user.xml" when it exists, else the
// installation's "default.xml" and the language file of its language (with the fallback to
// "English (U.S.).xml"), else a warning. The language file rebinds fill-in fields to its types.
#include "FileTestSupport.h"

#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "appenv/ApplicationData.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "questions/QFillIn.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <QDir>

using namespace FileTest;

namespace {

// Places fixture files in the application's settings folders, where a new questionnaire looks for
// its defaults.
class Construction : public FileFixture {
protected:
    void put(const QString& fixture, const QString& folder, const QString& name = QString())
    {
        // A failed assertion here leaves only put(); the calling test runs on.
        ASSERT_TRUE(QDir().mkpath(folder));
        TestEnv::writeBytes(QDir(folder).filePath(name.isEmpty() ? fixture : name), fixtureBytes(fixture));
    }
};

TEST_F(Construction, FromTheUsersDefaultsAlone)
{
    put("user.xml", appData().UserDir);
    // The language file lies ready so that the null InputTypes below proves it was left unread,
    // not that it was absent.
    put("English (U.S.).xml", appData().LanguagesDir);
    auto q = Questionnaire::New(prompts(), ModelTest::testServices());
    // Caption, style sheet and message each come from a different part of the settings, so a part
    // that is not loaded shows up by itself.
    EXPECT_EQ(q->Labels()->NextCaption, "From user");
    EXPECT_EQ(q->Properties()->StyleSheet, "user.css");
    EXPECT_EQ(q->ValidationMessages()->Item("ReqAns"), "User: answer %Q.");
    // Nothing else is read: no language file, so no input types.
    EXPECT_EQ(q->InputTypes(), nullptr);
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(Construction, FromTheInstallationDefaultsWithTheLanguageFallback)
{
    put("default.xml", appData().SettingsDir);
    put("English (U.S.).xml", appData().LanguagesDir);
    auto q = Questionnaire::New(prompts(), ModelTest::testServices());
    // "English" has no file of its own: "English (U.S.).xml" is read after the defaults.
    EXPECT_EQ(q->Properties()->Language, "English");
    // The style sheet survives the language file, whereas the caption and the messages hold its
    // texts.
    EXPECT_EQ(q->Properties()->StyleSheet, "default.css");
    EXPECT_EQ(q->Labels()->NextCaption, "From language");
    EXPECT_EQ(q->ValidationMessages()->Item("ReqAns"), "Language: answer %Q.");
    // An assertion rather than an expectation, since the next line goes through the pointer.
    ASSERT_NE(q->InputTypes(), nullptr);
    EXPECT_EQ(q->InputTypes()->Item("int")->FieldCode, "N");
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(Construction, TheShippedDefaultsGiveEverySettingAndType)
{
    // No put() here: what the installation ships must do alone, so an edit to its files can break
    // this test.
    auto q = Questionnaire::New(prompts(), ModelTest::testServices());
    EXPECT_TRUE(prompts().messages().isEmpty());
    EXPECT_EQ(q->Properties()->Language, "English (U.S.)");
    EXPECT_FALSE(q->Labels()->NextCaption.isEmpty());
    ASSERT_NE(q->ValidationMessages(), nullptr);
    // Keys are compared as a whole and in order; a message added to the shipped settings, or
    // moved, must be changed here too.
    EXPECT_EQ(q->ValidationMessages()->Keys(),
        QStringList({ "ReqAns", "ReqSpecify", "ChkMin", "ChkMax", "ChkExc", "ReqSum", "MinLen", "Range", "ReqRnk" }));
    ASSERT_NE(q->InputTypes(), nullptr);
    // Each type is filed under its own XMLType, the name by which the test looks it up.
    for (const char* type : { "text", "password", "email", "int", "float" })
        EXPECT_EQ(q->InputTypes()->Item(type)->XMLType, type);
    EXPECT_EQ(q->InputTypes()->Item("int")->FieldCode, "N");
    EXPECT_EQ(q->InputTypes()->Item("float")->FieldCode, "F");
}

TEST_F(Construction, WithNeitherFileAWarningAndAnEmptyQuestionnaire)
{
    const QString empty = TestEnv::freshDir("no-installation");
    // Set before Initialize, which then looks for the application's folders under one that holds
    // no files.
    TestEnv::ScopedEnv env("QUORVEX_DATA_DIR", empty);
    appData().Initialize(prompter());
    auto q = Questionnaire::New(prompts(), ModelTest::testServices());
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).title, "Questionnaire Error");
    EXPECT_EQ(prompts().messages().at(0).text,
        "The default questionnaire settings file is missing.\r\nPlease verify that Quorvex was installed correctly.");
    EXPECT_EQ(q->ValidationMessages(), nullptr);
    EXPECT_TRUE(q->PageElements()->isEmpty());

    // A language without a file and without the fallback: the other warning, nothing changes.
    prompts().clear();
    // The messages were cleared above, so the count of one is this call's warning alone.
    q->LoadLanguageSettings(prompts(), "Klingon");
    ASSERT_EQ(prompts().messages().size(), 1);
    EXPECT_EQ(prompts().messages().at(0).text,
        "The default questionnaire language file is missing.\r\nPlease verify that Quorvex was installed correctly.");
    EXPECT_EQ(q->InputTypes(), nullptr);
}

TEST_F(Construction, TheLanguageFileRebindsFillInFieldsToItsTypes)
{
    auto q = blank();
    ASSERT_TRUE(q->XmlLoad(prompts(), fixturePath("rich.que")));
    auto fill = std::dynamic_pointer_cast<QFillIn>(q->GetQuestion("4"));
    ASSERT_TRUE(fill);
    // The types are compared as objects, not by name: the field must point at the very "int" entry
    // the questionnaire holds.
    const auto before = fill->Field(1)->InputType();
    ASSERT_EQ(before, q->InputTypes()->Item("int"));
    const QString body = fill->Body();
    const int fields = fill->FieldCount();

    put("English (U.S.).xml", appData().LanguagesDir);
    q->LoadLanguageSettings(prompts(), "English (U.S.)");
    // The old and the new type are both "int", so the object and its message are what tell them
    // apart.
    EXPECT_NE(fill->Field(1)->InputType(), before);
    EXPECT_EQ(fill->Field(1)->InputType(), q->InputTypes()->Item("int"));
    EXPECT_EQ(fill->Field(1)->InputType()->Message, "Whole numbers only");
    // Handed itself, the question keeps everything else.
    EXPECT_EQ(fill->Body(), body);
    EXPECT_EQ(fill->FieldCount(), fields);
    EXPECT_EQ(fill->Field(1)->Label, "Age");
}

} // namespace
