// The validation message dialog, offscreen: the nine boxes load from the questionnaire's
// templates in their order; OK writes them under their keys (a cleared box as an empty text, a
// missing dictionary created, other keys kept) and marks the questionnaire changed even without
// an edit; Cancel writes nothing; Defaults reads a fixture languages folder (the default language
// "English" falling back to "English (U.S.).xml", a "Default Language" setting naming another
// file, no file at all keeping the boxes); the height snaps back after a resize.
#include "ruleedit/tests/RuleEditTestSupport.h"

#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/Prompter.h"
#include "host/xml/TextDictionary.h"
#include "ruledialogs/ValidationMessageDialog.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QStringList kKeys { "ReqAns", "ReqSpecify", "ChkMin", "ChkMax", "ChkExc", "ReqSum", "MinLen", "Range", "ReqRnk" };

class ValidationMessageDialogTest : public RuleEditTest::RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        mDocument = blank();
        auto messages = std::make_shared<TextDictionary>();
        for (const QString& key : kKeys)
            messages->Add(key, QStringLiteral("Own ") + key + QStringLiteral(" %Q"));
        messages->Add(QStringLiteral("Other"), QStringLiteral("kept"));
        mDocument->setValidationMessages(messages);
    }
    void TearDown() override
    {
        mDialog.reset();
        RulesFixture::TearDown();
    }
    ValidationMessageDialog& openDialog()
    {
        mDocument->IsDirty = false;
        mDialog = std::make_unique<ValidationMessageDialog>(prompts());
        mDialog->OpenMessages(*mDocument);
        QApplication::processEvents();
        return *mDialog;
    }
    QStringList boxes()
    {
        QStringList texts;
        for (const QString& key : kKeys)
            texts << mDialog->box(key)->text();
        return texts;
    }
    QStringList stored()
    {
        QStringList texts;
        for (const QString& key : kKeys)
            texts << mDocument->ValidationMessages()->Item(key);
        return texts;
    }
    void press(const char* button)
    {
        QTest::mouseClick(mDialog->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A language file of the languages folder whose templates all start with the prefix.
    static void languageFile(const QString& name, const QString& prefix)
    {
        ASSERT_TRUE(QDir().mkpath(appData().LanguagesDir));
        QByteArray xml = "<?xml version='1.0' encoding='windows-1252'?>\n<Questionnaire version=\"6\">"
                         "<ValidationMessages>";
        for (const QString& key : kKeys)
            xml += "<Message name=\"" + key.toLatin1() + "\">" + prefix.toLatin1() + ' ' + key.toLatin1()
                + "</Message>";
        xml += "</ValidationMessages></Questionnaire>\n";
        TestEnv::writeBytes(QDir(appData().LanguagesDir).filePath(name), xml);
    }
    static void defaultsFile()
    {
        ASSERT_TRUE(QDir().mkpath(appData().SettingsDir));
        TestEnv::writeBytes(QDir(appData().SettingsDir).filePath(QStringLiteral("default.xml")),
            "<?xml version='1.0' encoding='windows-1252'?>\n<Questionnaire version=\"6\"/>\n");
    }
    static QStringList all(const QString& prefix)
    {
        QStringList texts;
        for (const QString& key : kKeys)
            texts << prefix + u' ' + key;
        return texts;
    }

    std::unique_ptr<ValidationMessageDialog> mDialog;
};

TEST_F(ValidationMessageDialogTest, TheNineBoxesLoadInOrderUnderTheirLabels)
{
    openDialog();
    QStringList expected;
    for (const QString& key : kKeys)
        expected << QStringLiteral("Own ") + key + QStringLiteral(" %Q");
    EXPECT_EQ(boxes(), expected);
    QStringList labels;
    int lastTop = -1;
    for (const auto& t : ValidationMessageDialog::Templates()) {
        auto* edit = mDialog->findChild<QLineEdit*>(QString::fromLatin1(t.box));
        ASSERT_NE(edit, nullptr) << t.box;
        EXPECT_GT(edit->y(), lastTop) << t.box;
        lastTop = edit->y();
        for (auto* label : mDialog->findChildren<QLabel*>())
            if (label->buddy() == edit)
                labels << label->text();
    }
    EXPECT_EQ(labels,
        QStringList({ "Answer Required", "Specifies Required", "Choose At Least X Choices", "Choose At Most X Choices",
            "Choose Exactly X Choices", "Required Sum", "Minimum Character Length", "Numeric Range", "Rank Order" }));
    EXPECT_TRUE(mDialog->findChild<QPushButton*>(QStringLiteral("OKButton"))->isDefault());
}

TEST_F(ValidationMessageDialogTest, OkWritesTheBoxesAndMarksTheQuestionnaireChanged)
{
    // Without an edit the templates stay and the questionnaire is marked changed all the same.
    openDialog();
    const QStringList before = stored();
    press("OKButton");
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(mDocument->IsDirty);
    EXPECT_EQ(mDialog->result(), QDialog::Accepted);

    // A cleared box is stored as an empty text under its key; the key the dialog does not show
    // stays.
    openDialog();
    mDialog->box(QStringLiteral("ChkMax"))->clear();
    mDialog->box(QStringLiteral("Range"))->setText(QStringLiteral("Between %MIN and %MAX, please"));
    press("OKButton");
    EXPECT_TRUE(mDocument->ValidationMessages()->Exists(QStringLiteral("ChkMax")));
    EXPECT_EQ(mDocument->ValidationMessages()->Item(QStringLiteral("ChkMax")), "");
    EXPECT_EQ(mDocument->ValidationMessages()->Item(QStringLiteral("Range")), "Between %MIN and %MAX, please");
    EXPECT_EQ(mDocument->ValidationMessages()->Item(QStringLiteral("Other")), "kept");
    EXPECT_EQ(mDocument->ValidationMessages()->Count(), 10);

    // Cancel writes nothing.
    openDialog();
    const QStringList kept = stored();
    mDialog->box(QStringLiteral("ReqAns"))->setText(QStringLiteral("changed"));
    press("CancelButton");
    EXPECT_EQ(stored(), kept);
    EXPECT_FALSE(mDocument->IsDirty);
    EXPECT_EQ(mDialog->result(), QDialog::Rejected);
}

TEST_F(ValidationMessageDialogTest, AQuestionnaireWithoutTemplatesOpensEmptyAndOkGivesItThem)
{
    mDocument->setValidationMessages(nullptr);
    openDialog();
    EXPECT_EQ(boxes(), QStringList(kKeys.size(), QString()));
    mDialog->box(QStringLiteral("ReqAns"))->setText(QStringLiteral("Please answer %Q."));
    press("OKButton");
    ASSERT_NE(mDocument->ValidationMessages(), nullptr);
    EXPECT_EQ(mDocument->ValidationMessages()->Keys(), kKeys);
    EXPECT_EQ(mDocument->ValidationMessages()->Item(QStringLiteral("ReqAns")), "Please answer %Q.");
    EXPECT_TRUE(mDocument->IsDirty);
    EXPECT_EQ(TestEnv::diagnostics(), "");
}

TEST_F(ValidationMessageDialogTest, DefaultsComeFromTheDefaultLanguagesFile)
{
    // An installation without language files: only the fixture's are found.
    TestEnv::ScopedEnv env("QUORVEX_DATA_DIR", TestEnv::freshDir(QStringLiteral("install")));
    appData().Initialize(prompter());
    defaultsFile();
    languageFile(QStringLiteral("English (U.S.).xml"), QStringLiteral("US"));
    languageFile(QStringLiteral("Deutsch.xml"), QStringLiteral("DE"));
    struct Case {
        const char* what;
        const char* setting; // nullptr: no "Default Language" line
        QString prefix;
    };
    const QList<Case> cases {
        { "no setting: English, which falls back to the standard file", nullptr, "US" },
        { "another language file", "Deutsch", "DE" },
        { "a language without a file falls back", "Klingon", "US" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setting)
            AppCon_SetVal(QStringLiteral("Default Language"), QString::fromLatin1(c.setting));
        openDialog();
        const QStringList own = stored();
        press("ResetButton");
        EXPECT_EQ(boxes(), all(c.prefix));
        EXPECT_TRUE(mDialog->isVisible());
        // The questionnaire changes only at OK: Cancel keeps its templates.
        EXPECT_EQ(stored(), own);
        press("CancelButton");
        EXPECT_EQ(stored(), own);
        EXPECT_FALSE(mDocument->IsDirty);
    }
    EXPECT_TRUE(prompts().messages().isEmpty());
}

TEST_F(ValidationMessageDialogTest, DefaultsWithoutAnyTemplateFileKeepTheBoxes)
{
    TestEnv::ScopedEnv env("QUORVEX_DATA_DIR", TestEnv::freshDir(QStringLiteral("install")));
    appData().Initialize(prompter());
    defaultsFile();
    openDialog();
    mDialog->box(QStringLiteral("ReqAns"))->setText(QStringLiteral("typed"));
    const QStringList shown = boxes();
    press("ResetButton");
    EXPECT_EQ(boxes(), shown);
    // The model tells the user that the language file is missing.
    ASSERT_FALSE(prompts().messages().isEmpty());
    EXPECT_EQ(prompts().messages().last().title, "Questionnaire Error");
}

TEST_F(ValidationMessageDialogTest, OnlyTheWidthCanChange)
{
    openDialog();
    mDialog->resize(600, 700);
    QApplication::processEvents();
    EXPECT_EQ(mDialog->height(), ValidationMessageDialog::kFixedHeight);
    EXPECT_EQ(mDialog->width(), 600);
    mDialog->resize(500, 120);
    QApplication::processEvents();
    EXPECT_EQ(mDialog->height(), ValidationMessageDialog::kFixedHeight);
    // Every box still ends inside the dialog.
    for (const QString& key : kKeys)
        EXPECT_LE(mDialog->box(key)->geometry().right(), mDialog->width()) << key.toStdString();

    const QImage shot = mDialog->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        shot.save(out + QStringLiteral("/validation-messages.png"));
}

} // namespace
