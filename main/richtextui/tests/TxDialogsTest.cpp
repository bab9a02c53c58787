// The hyperlink, Insert Table and Picture Properties dialogs, driven as the user does while the
// code under test waits in the dialog. QUORVEX_SCREENSHOT_DIR names a folder for their pictures.
#include "answers/AnswerClasses.h"
#include "answers/SurveyImage.h"
#include "appenv/HtmlHelp.h"
#include "host/ScriptedPrompter.h"
#include "model/QuestionRegistry.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtextui/ImageProperties.h"
#include "richtextui/TxHyperlinkDialog.h"
#include "richtextui/TxTableDialog.h"
#include "testsupport/TestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using DialogTest::whenModal;

// Registers the answer classes (the questionnaire makes its images through them) and puts back
// what was registered before.
struct AnswerClasses {
    // The initializers read the current registrations before the body runs, so the values saved
    // are the ones registerAnswerClasses() is about to replace. Reading them in the body after
    // that call would save the new ones.
    AnswerClasses()
        : image(QuestionRegistry::imageMaker())
        , parts(QuestionRegistry::answerParts())
    {
        registerAnswerClasses();
    }
    // Both registrations are put back when the object goes out of scope, which also covers a test
    // that ends early on a failed ASSERT.
    ~AnswerClasses()
    {
        QuestionRegistry::registerImage(image);
        QuestionRegistry::registerAnswerParts(parts);
    }
    QuestionRegistry::ImageMaker image;
    AnswerParts parts;
};

TEST(TxHyperlinkDialogTest, InsertStartsAtHttpAndEditKeepsTheAddress)
{
    struct Case {
        const char* what;
        bool edit;
        const char* given;
        const char* typed; // appended to the address box; nullptr cancels
        bool result;
        const char* caption;
        const char* shown;
        const char* address;
    };
    const Case cases[] = {
        { "insert after a typed address", false, "", "example.org", true, "Insert Hyperlink", "http://",
            "http://example.org" },
        { "insert again", false, "http://example.org", "", true, "Insert Hyperlink", "http://", "http://" },
        { "edit", true, "https://survey.test/a?b=1", "&c=2", true, "Edit Hyperlink", "https://survey.test/a?b=1",
            "https://survey.test/a?b=1&c=2" },
        { "edit cancelled", true, "https://x.test", nullptr, false, "Edit Hyperlink", "https://x.test",
            "https://x.test" },
    };
    // One dialog serves all four rows, so text left over from the row before would show up in the
    // next one's opening address.
    TxHyperlinkDialog dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString caption, shown;
        QWidget* focused = nullptr;
        // The callback has to be armed before Af_Insert or Af_Edit, since those calls do not
        // return until the dialog is closed. Its reference captures stay valid because the dialog
        // closes within the same pass of the loop.
        whenModal([&](QWidget* w) {
            caption = w->windowTitle();
            shown = dialog.TxtURL->text();
            focused = w->focusWidget();
            // Escape must leave both of the caller's strings alone. The early return keeps the OK
            // click below from running on a dialog that is already closing.
            if (!c.typed) {
                QTest::keyClick(w, Qt::Key_Escape);
                return;
            }
            dialog.TxtDisplay->setText(QStringLiteral("Our survey"));
            dialog.TxtURL->setText(dialog.TxtURL->text() + QLatin1String(c.typed));
            if (c.edit)
                DialogTest::screenshot(*w, QStringLiteral("hyperlink-edit.png"));
            else
                DialogTest::screenshot(*w, QStringLiteral("hyperlink-insert.png"));
            dialog.cmdOK->click();
        });
        // Both strings are passed in and written back. The starting display text differs from the
        // typed "Our survey", so a cancelled row can show that it was not overwritten.
        QString display = QStringLiteral("Selected words");
        QString address = QString::fromLatin1(c.given);
        const bool result = c.edit ? dialog.Af_Edit(display, address) : dialog.Af_Insert(display, address);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(caption, QLatin1String(c.caption));
        EXPECT_EQ(shown, QLatin1String(c.shown));
        EXPECT_EQ(address, QLatin1String(c.address));
        EXPECT_EQ(display, c.typed ? QStringLiteral("Our survey") : QStringLiteral("Selected words"));
        // The focus was noted while the dialog was up. It must start in the display box for
        // inserting and editing alike.
        EXPECT_EQ(focused, dialog.TxtDisplay);
    }
}

TEST(TxTableDialogTest, OpensOnTwoByTwoAndOffersAtMostTwelveColumnsAndFiftyRows)
{
    ScriptedPrompter prompts;
    // This second prompter is created after the first and must stay without messages, which shows
    // that the dialog reports through the one passed to it and not through whichever was made
    // last.
    const ScriptedPrompter installedLater;
    TxTableDialog dialog(prompts, nullptr);
    // F1 asks for the dialog's help through the prompter it was handed: without installed help
    // pages the user is told so there, and nowhere else.
    ASSERT_TRUE(HtmlHelp_File().isEmpty());
    QShortcut* help = dialog.findChild<QShortcut*>();
    ASSERT_NE(help, nullptr);
    // Raising the signal directly tests the connection without a visible window. The real key
    // press follows in the first case below.
    emit help->activated();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).title, "Help Error");
    EXPECT_TRUE(installedLater.messages().isEmpty());
    // The first case expects exactly one message after its own F1, so the one just checked has to
    // go.
    prompts.clear();
    EXPECT_EQ(dialog.cboColumns->count(), 12);
    EXPECT_EQ(dialog.cboRows->count(), 50);
    // Entry n of either list reads n + 1: index 11 is "12" and index 49 is "50".
    EXPECT_EQ(dialog.cboColumns->itemText(11), QStringLiteral("12"));
    EXPECT_EQ(dialog.cboRows->itemText(49), QStringLiteral("50"));
    EXPECT_FALSE(dialog.cboRows->isEditable());

    struct Case {
        const char* what;
        int columnIndex; // -1 leaves the list; 99 cancels
        int rowIndex;
        bool result;
        int rows, columns;
    };
    // Indexes count from 0 and the results from 1, so column index 11 and row index 49 give 12
    // columns and 50 rows. The last row follows the largest choice on the same dialog and shows
    // that the lists return to 2 by 2 on each opening.
    const Case cases[] = {
        { "as opened", -1, -1, true, 2, 2 },
        { "the largest", 11, 49, true, 50, 12 },
        { "opens on 2 by 2 again, cancelled", 99, 99, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString opened;
        whenModal([&](QWidget* w) {
            opened = dialog.cboColumns->currentText() + u'x' + dialog.cboRows->currentText();
            // F1 is pressed in the first case only. Messages pile up in the prompter, so a second
            // press would break the count of one.
            if (c.columnIndex == -1) {
                DialogTest::screenshot(*w, QStringLiteral("table-insert.png"));
                // F1 asks for the table topic whichever control has the focus.
                dialog.cboRows->setFocus();
                QTest::keyClick(dialog.cboRows, Qt::Key_F1);
                ASSERT_EQ(prompts.messages().size(), 1);
                EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Help Error"));
            }
            if (c.columnIndex == 99) {
                dialog.btnCancel->click();
                return;
            }
            if (c.columnIndex >= 0) {
                dialog.cboColumns->setCurrentIndex(c.columnIndex);
                dialog.cboRows->setCurrentIndex(c.rowIndex);
            }
            dialog.btnOK->click();
        });
        // Rows and columns start at -1, which no list entry can produce. After a cancel they are
        // not compared, so the zeros in that row of the table play no part.
        int rows = -1, columns = -1;
        EXPECT_EQ(dialog.Af_Open(rows, columns), c.result);
        EXPECT_EQ(opened, QStringLiteral("2x2"));
        if (c.result) {
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(columns, c.columns);
        }
    }
}

// Member order matters. The answer classes are registered before the questionnaire is built and
// put back after it is gone, and the prompter is built before the dialog that is given it and
// outlives it.
class ImagePropertiesTest : public ::testing::Test {
protected:
    AnswerClasses classes;
    ScriptedPrompter prompts;
    std::shared_ptr<Questionnaire> questionnaire = std::make_shared<Questionnaire>(ModelTest::testServices());
    ImageProperties dialog { prompts };

    // Adds an image at the path and fills its fields with values that differ from one another, so
    // a field read from or written to the wrong place shows up. The cast relies on the answer
    // classes being registered: without a SurveyImage behind the path it would give a null
    // pointer.
    std::shared_ptr<SurveyImage> stored(const QString& path)
    {
        auto image = std::dynamic_pointer_cast<SurveyImage>(questionnaire->GetImage(path, true));
        image->AltTag = QStringLiteral("Logo");
        image->Border = 2;
        image->HSpace = 4;
        image->VSpace = 6;
        image->Hyperlink = QStringLiteral("https://example.org");
        image->LinkTarget = QStringLiteral("_blank");
        image->alignment = QStringLiteral("right");
        image->VideoPath = QStringLiteral("/media/intro.avi");
        image->VideoLoop = QStringLiteral("infinite");
        image->VideoLoopDelay = 250;
        image->VideoStart = QStringLiteral("mouseover");
        return image;
    }
};

TEST_F(ImagePropertiesTest, AnUnknownPathIsAddedEvenWhenCancelled)
{
    stored(QStringLiteral("/pics/a.png"));
    QString shownPath, shownAlt, shownLoop;
    whenModal([&](QWidget* w) {
        shownPath = dialog.TxtFileName->text();
        shownAlt = dialog.TxtAltTag->text();
        shownLoop = dialog.CmbLoopCount->currentText();
        DialogTest::expectLaidOut(*w,
            { "TxtFileName", "CmdBrowseImage", "CmdEdit", "TxtAltTag", "CmbAlignment", "CmbBorder", "CmbHSpace",
                "CmbVSpace", "TxtHyperlink", "TxtTarget", "CmdTarget", "cmdOK", "cmdCancel" });
        DialogTest::screenshot(*w, QStringLiteral("picture-properties-new.png"));
        // Typed and then cancelled, so it must not reach the image. The alt text stays at the
        // "[image]" the new image opened with.
        dialog.TxtAltTag->setText(QStringLiteral("never stored"));
        dialog.cmdCancel->click();
    });
    const auto image = dialog.Af_Open(*questionnaire, QStringLiteral("/pics/B.png"));
    ASSERT_NE(image, nullptr);
    // One image was stored at the start and opening the unknown path added the second. Cancel
    // drops the edits but does not take the new image out again.
    EXPECT_EQ(questionnaire->Images()->Count(), 2);
    EXPECT_EQ(questionnaire->GetImage(QStringLiteral("/pics/B.png"), false), image);
    EXPECT_EQ(image->AltTag, QStringLiteral("[image]"));
    EXPECT_EQ(shownPath, QStringLiteral("/pics/B.png"));
    EXPECT_EQ(shownAlt, QStringLiteral("[image]"));
    EXPECT_EQ(shownLoop, QStringLiteral("0"));
}

TEST_F(ImagePropertiesTest, OpensOnTheStoredFieldsAndWritesThemBack)
{
    const auto original = stored(QStringLiteral("/pics/a.png"));
    // The three flags start at the opposite of what is expected below, so a callback that never
    // ran cannot pass for a correct dialog.
    struct Shown {
        QString target, alignment, border, loop, delay;
        bool loopForever = false, loopEnabled = true, onMouse = false;
    } shown;
    whenModal([&](QWidget* w) {
        shown.target = dialog.TxtTarget->text();
        shown.alignment = dialog.CmbAlignment->currentText();
        shown.border = dialog.CmbBorder->currentText();
        shown.loop = dialog.CmbLoopCount->currentText();
        shown.delay = dialog.TxtLoopDelay->text();
        shown.loopForever = dialog.CmdLoopForever->isChecked();
        shown.loopEnabled = dialog.CmbLoopCount->isEnabled();
        shown.onMouse = w->findChild<QRadioButton*>(QStringLiteral("VideoStart_1"))->isChecked();
        DialogTest::screenshot(*w, QStringLiteral("picture-properties.png"));
        // The video controls sit on the second tab, which has to be in front before their layout
        // is checked and pictured.
        dialog.TabStrip->setCurrentIndex(1);
        DialogTest::expectLaidOut(*w,
            { "TxtVideoSource", "CmdBrowseVideo", "CmbLoopCount", "CmdLoopForever", "TxtLoopDelay", "VideoStart_0",
                "VideoStart_1", "cmdOK", "cmdCancel" });
        DialogTest::screenshot(*w, QStringLiteral("picture-properties-video.png"));
        // The count list is disabled while "forever" is ticked. Clearing the tick lets the count
        // decide, and index 3 is then stored as "3" in place of "infinite".
        dialog.CmdLoopForever->setChecked(false);
        dialog.CmbLoopCount->setCurrentIndex(3);
        // Text that is no number is accepted and stored as a delay of 0, unlike a number that is
        // too large, which keeps the form open.
        dialog.TxtLoopDelay->setText(QStringLiteral("abc"));
        // The box holds the readable name and the image holds the code, so "Whole Page" is stored
        // as "_top". Alignment index 0 is stored as an empty string.
        dialog.TxtTarget->setText(QStringLiteral("Whole Page"));
        dialog.CmbAlignment->setCurrentIndex(0);
        dialog.CmbHSpace->setCurrentIndex(10);
        w->findChild<QRadioButton*>(QStringLiteral("VideoStart_0"))->setChecked(true);
        dialog.cmdOK->click();
    });
    const auto image = dialog.Af_Open(*questionnaire, QStringLiteral("/pics/a.png"));
    // The very same object comes back: the dialog writes into the stored image and does not
    // replace it, so other holders of the pointer see the changes.
    ASSERT_EQ(image, original);
    EXPECT_EQ(shown.target, QStringLiteral("New Window"));
    EXPECT_EQ(shown.alignment, QStringLiteral("right"));
    EXPECT_EQ(shown.border, QStringLiteral("2"));
    EXPECT_EQ(shown.loop, QStringLiteral("0"));
    EXPECT_EQ(shown.delay, QStringLiteral("250"));
    EXPECT_TRUE(shown.loopForever);
    EXPECT_FALSE(shown.loopEnabled);
    EXPECT_TRUE(shown.onMouse);

    EXPECT_EQ(image->VideoLoop, QStringLiteral("3"));
    EXPECT_EQ(image->VideoLoopDelay, 0);
    EXPECT_EQ(image->LinkTarget, QStringLiteral("_top"));
    EXPECT_EQ(image->alignment, QString());
    EXPECT_EQ(image->HSpace, 10);
    // The border and the alt text were not touched in the dialog, so writing all fields back must
    // reproduce them.
    EXPECT_EQ(image->Border, 2);
    EXPECT_EQ(image->VideoStart, QStringLiteral("fileopen"));
    EXPECT_EQ(image->AltTag, QStringLiteral("Logo"));
    EXPECT_EQ(questionnaire->Images()->Count(), 1);
}

TEST_F(ImagePropertiesTest, TargetsTranslateBothWaysAndAnythingElseIsTheEmptyTarget)
{
    const std::pair<const char*, const char*> pairs[] = { { "Page Default", "" }, { "Same Frame", "_self" },
        { "Whole Page", "_top" }, { "New Window", "_blank" }, { "Parent Frame", "_parent" } };
    for (const auto& [name, code] : pairs) {
        EXPECT_EQ(ImageProperties::targetCode(QLatin1String(name)), QLatin1String(code));
        EXPECT_EQ(ImageProperties::targetName(QLatin1String(code)), QLatin1String(name));
    }
    // The lookup needs an exact match, case included: "Whole Page" gives "_top" but "whole page"
    // gives the empty target.
    EXPECT_EQ(ImageProperties::targetCode(QStringLiteral("Sidebar")), QString());
    EXPECT_EQ(ImageProperties::targetCode(QStringLiteral("whole page")), QString());
    // An unknown code has no name at all, whereas the empty code is a known one and reads "Page
    // Default".
    EXPECT_EQ(ImageProperties::targetName(QStringLiteral("sidebar")), QString());

    const auto image = stored(QStringLiteral("/pics/a.png"));
    whenModal([&](QWidget*) {
        dialog.TxtTarget->setText(QStringLiteral("Sidebar"));
        dialog.cmdOK->click();
    });
    dialog.Af_Open(*questionnaire, QStringLiteral("/pics/a.png"));
    // The image started with "_blank", so the unknown name really overwrote the target and was not
    // just ignored.
    EXPECT_EQ(image->LinkTarget, QString());
}

TEST_F(ImagePropertiesTest, TheTargetListEmptiesTheBoxForPageDefaultAndCancelLeavesIt)
{
    stored(QStringLiteral("/pics/a.png"));
    struct Case {
        int choice; // 1-based in the list; 0 cancels
        const char* box;
    };
    // The order of the rows matters. Choice 3 fills the box, the cancel must then leave "Whole
    // Page" standing, and choice 1 must empty a box that was filled.
    const Case cases[] = { { 3, "Whole Page" }, { 0, "Whole Page" }, { 1, "" } };
    QStringList boxes;
    QString preselected;
    whenModal([&](QWidget*) {
        for (const Case& c : cases) {
            // The answer is queued before the click because the click itself puts up the list and
            // takes the answer.
            prompts.queueChoice(c.choice);
            dialog.CmdTarget->click();
            boxes << dialog.TxtTarget->text();
        }
        dialog.cmdCancel->click();
    });
    dialog.Af_Open(*questionnaire, QStringLiteral("/pics/a.png"));
    ASSERT_EQ(prompts.lists().size(), 3);
    EXPECT_EQ(prompts.lists().at(0).title, QStringLiteral("Target Frame"));
    EXPECT_EQ(boxes, (QStringList { QStringLiteral("Whole Page"), QStringLiteral("Whole Page"), QString() }));
}

TEST_F(ImagePropertiesTest, ADelayBeyondTheRangeLeavesEveryFieldAsItWasAndTheFormOpen)
{
    const auto image = stored(QStringLiteral("/pics/a.png"));
    bool stillOpen = false;
    whenModal([&](QWidget* w) {
        dialog.TxtAltTag->setText(QStringLiteral("Changed"));
        dialog.CmbBorder->setCurrentIndex(9);
        dialog.CmdLoopForever->setChecked(false);
        dialog.TxtTarget->setText(QStringLiteral("Same Frame"));
        // The number is above 2147483647, the most a 32-bit int can hold. The other fields are
        // changed first, so each of them would show if it were stored before the delay is checked.
        dialog.TxtLoopDelay->setText(QStringLiteral("99999999999"));
        dialog.cmdOK->click();
        // Visibility is read between the refused OK and the Cancel, the only moment at which it
        // tells whether OK left the form open.
        stillOpen = w->isVisible();
        dialog.cmdCancel->click();
    });
    dialog.Af_Open(*questionnaire, QStringLiteral("/pics/a.png"));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().at(0).text.contains(QStringLiteral("loop delay")));
    // The refused OK and the cancel together must leave the stored values in place, so no field
    // may be written until the delay has passed its check.
    EXPECT_EQ(image->AltTag, QStringLiteral("Logo"));
    EXPECT_EQ(image->Border, 2);
    EXPECT_EQ(image->VideoLoop, QStringLiteral("infinite"));
    EXPECT_EQ(image->LinkTarget, QStringLiteral("_blank"));
    EXPECT_EQ(image->VideoLoopDelay, 250);
}

TEST_F(ImagePropertiesTest, EditOfAMissingFileSaysSo)
{
    stored(QStringLiteral("/no/such/picture.png"));
    whenModal([&](QWidget*) {
        // The path is in the questionnaire but no such file exists on disk. The message is given
        // while the form stays up, and Cancel then closes it.
        dialog.CmdEdit->click();
        dialog.cmdCancel->click();
    });
    dialog.Af_Open(*questionnaire, QStringLiteral("/no/such/picture.png"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("File Not Found\n/no/such/picture.png"));
}

} // namespace
