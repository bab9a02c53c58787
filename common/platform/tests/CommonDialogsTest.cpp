/*
 * Drives the file, colour, font and message prompts through real modal Qt dialogs and checks what
 * they return, remember and ask. A prompt blocks until its dialog closes, so each test first arms
 * a handler with whenModal, or starts a polling timer, and then makes the call; the handler
 * inspects the dialog and confirms or cancels it. Questions raised along the way go to a
 * ScriptedPrompter, which answers from its queue and records what it was asked. The folder last
 * used is kept under a key made from the dialog's title, so titles matter to the outcome.
 */
#include "platform/CommonDialogs.h"
#include "DialogTestSupport.h"
#include "files/FileFilterTable.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/ScriptedPrompter.h"
#include "host/gui/QtPrompter.h"
#include "platform/CommonDialog.h"
#include "platform/InputBoxEx.h"
#include "platform/ListDialog.h"
#include "testsupport/FileTestSupport.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

using DialogTest::whenModal;
using FileTest::diagnostics;

// Finds the box by the object name it has in Qt's own widget dialog. A native system dialog has no
// such child, so these tests need the Qt one.
QLineEdit* nameBox(QWidget* w)
{
    return w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types the name into the file dialog's name box and confirms.
void typeAndAccept(QWidget* w, const QString& name)
{
    // A failed ASSERT returns from this helper only, not from the test that called it, and it
    // needs a function returning void.
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    nameBox(dlg)->setText(name);
    // The call goes through QDialog because accept() is protected in QFileDialog; being virtual,
    // it still runs the QFileDialog version.
    static_cast<QDialog*>(dlg)->accept(); // QFileDialog's own accept checks the name
}

// Has the shape whenModal expects of a handler, so whenModal(reject) is enough to cancel the next
// dialog.
void reject(QWidget* w)
{
    qobject_cast<QDialog*>(w)->reject();
}

// GoogleTest builds a new fixture for each test, so recorded messages and queued answers do not
// carry over. Constructing the ScriptedPrompter also makes it the installed one.
class CommonDialogs : public ::testing::Test {
protected:
    ScriptedPrompter prompts;
    QString dir = TestEnv::freshDir(QStringLiteral("dialogs"));
};

TEST_F(CommonDialogs, YesNoMakesNoTheDefaultOnlyForDefaultAnswer7)
{
    struct Case {
        int defaultAnswer;
        PromptAnswer given;
        PromptAnswer expectedDefault;
        int result;
    };
    // The last row passes 0, which is neither answer, and Yes becomes the default. It also replies
    // No, so the result is seen to come from the reply and not from the default.
    const Case cases[] = {
        { vbNo, PromptAnswer::No, PromptAnswer::No, vbNo },
        { vbYes, PromptAnswer::Yes, PromptAnswer::Yes, vbYes },
        { 0, PromptAnswer::No, PromptAnswer::Yes, vbNo },
    };
    for (const Case& c : cases) {
        prompts.clear();
        prompts.queueAnswer(c.given);
        EXPECT_EQ(Prompt_YesNo(prompts, QStringLiteral("Delete survey.que now?"), vbQuestion, c.defaultAnswer,
                      QStringLiteral("Delete")),
            c.result);
        ASSERT_EQ(prompts.messages().size(), 1);
        const PromptMessage& m = prompts.messages().first();
        EXPECT_EQ(m.defaultAnswer, c.expectedDefault);
        EXPECT_EQ(m.buttons, PromptButtons::YesNo);
        EXPECT_EQ(m.icon, PromptIcon::Question);
        // The file name is passed as "survey.que" but shown as "Survey.que"; the rest of the text
        // is unchanged.
        EXPECT_EQ(m.text, QStringLiteral("Delete Survey.que now?"));
        EXPECT_EQ(m.title, QStringLiteral("Delete"));
    }
}

TEST(CommonDialogsQt, YesNoBoxHasTheDefaultButtonAsked)
{
    QtPrompter qt;
    // `qt` is a local, so the earlier prompter has to be put back before the test ends, or the
    // program would keep a pointer to a destroyed object.
    Prompter* previous = setPrompter(&qt);
    for (const int defaultAnswer : { vbNo, vbYes }) {
        QString defaultText;
        // Armed before the prompt, since Prompt_YesNo does not return until the box is closed.
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // Read before the click, while the box still exists. No is clicked in both rounds, so
            // the result stays vbNo while the default button changes.
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            box->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(
            Prompt_YesNo(qt, QStringLiteral("Replace it?"), vbExclamation, defaultAnswer, QStringLiteral("Replace")),
            vbNo);
        // The "&" marks the keyboard mnemonic and is part of the button's text.
        EXPECT_EQ(defaultText, defaultAnswer == vbNo ? QStringLiteral("&No") : QStringLiteral("&Yes"));
    }
    setPrompter(previous);
}

TEST_F(CommonDialogs, SaveShowsTheBaseNameAndNamesTheFileWithTheChosenType)
{
    QString shown;
    QStringList filters;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        shown = nameBox(w)->text();
        filters = dlg->nameFilters();
        // The suggested path lies in another folder, so the dialog is moved to the test's own
        // folder before the bare name is typed.
        dlg->setDirectory(dir);
        DialogTest::screenshot(*w, QStringLiteral("file-save.png"));
        typeAndAccept(w, QStringLiteral("My Survey"));
    });
    const QString chosen = Prompt_FileSave(prompts, QStringLiteral("Save Survey"), QStringLiteral("que"),
        QStringLiteral("que"), QStringLiteral("/somewhere/else/Survey1.que"));
    EXPECT_EQ(shown, QStringLiteral("Survey1"));
    EXPECT_EQ(filters,
        (QStringList { QStringLiteral("Questionnaire Files (*.que *.xml)"), QStringLiteral("All Files (*)") }));
    // "My Survey" has no extension, so it gets the one of the selected type, and the folder shown
    // by the dialog is put in front.
    EXPECT_EQ(chosen, dir + QLatin1String("/My Survey.que"));
    // The folder is remembered for the multi-file open of the same title.
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("InitDir(Save Survey)"), QString()), dir);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(diagnostics().isEmpty());
}

// What the save dialog refuses while it is still open: a folder that does not exist (or is a
// file), a name that with its extension is a folder, and a file the user does not want replaced;
// each is told, and the dialog stays for another name or Cancel. Nothing is written.
TEST_F(CommonDialogs, SaveRefusesWhatCannotBeSavedWithTheDialogStillOpen)
{
    TestEnv::writeBytes(dir + QLatin1String("/kept.csv"), "a,b");
    TestEnv::writeBytes(dir + QLatin1String("/plain"), "not a folder");
    // A folder whose name ends in .csv: typing "box" meets it only once the default extension has
    // been added, so the check has to run on the completed name.
    QDir().mkpath(dir + QLatin1String("/box.csv"));
    // The common tail of the missing-folder message; each case puts the full path of the folder in
    // front of it.
    const QString missing = QLatin1String("\rThis folder does not exist.\rChoose a folder that exists, or make this "
                                          "one first with Create New Folder.");
    struct Case {
        // The number of entries is also the number of tries expected, so a dialog that closed
        // after a refusal would leave names unused.
        QStringList typed; // at each showing of the dialog; "" cancels
        std::optional<PromptAnswer> answer;
        QString result;
        QStringList told;
    };
    // The first row recovers: "no such folder/list" is refused, then "list" is accepted and
    // becomes list.csv. The last row keeps .txt although csv is the default, as an extension that
    // was typed is not replaced.
    const Case cases[] = {
        { { "no such folder/list", "list" }, {}, dir + "/list.csv", { dir + "/no such folder" + missing } },
        { { "deeper/still/list", "" }, {}, "", { dir + "/deeper/still" + missing } },
        { { "plain/list", "" }, {}, "",
            { dir + "/plain\rThis is a file, not a folder.\rChoose a folder to save in." } },
        { { "box", "" }, {}, "", { dir + "/box.csv\rThis is a folder.\rType a name for the file." } },
        { { "kept", "" }, PromptAnswer::No, "", { "kept.csv already exists.\rDo you want to replace it?" } },
        { { "kept" }, PromptAnswer::Yes, dir + "/kept.csv",
            { "kept.csv already exists.\rDo you want to replace it?" } },
        { { "notes.txt" }, {}, dir + "/notes.txt", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(u'|').toStdString());
        prompts.clear();
        // An answer is queued just for the cases that reach the replace question; the other
        // refusals are messages without a choice.
        if (c.answer)
            prompts.queueAnswer(*c.answer);
        qsizetype showing = 0;
        // A repeating timer is used because a refused name leaves the same dialog open, and the
        // next name has to be typed into it. It ticks inside the dialog's own event loop while
        // Prompt_FileSave is blocked.
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* w = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // Skips ticks that come before the dialog is visible or after the last name has been
            // typed.
            if (!w || !w->isVisible() || showing >= c.typed.size())
                return;
            const QString name = c.typed.at(showing++);
            if (name.isEmpty()) {
                w->reject();
                return;
            }
            // Set again before each name, because relative entries such as "plain/list" are
            // resolved against the dialog's current folder.
            w->setDirectory(dir);
            typeAndAccept(w, name);
        });
        driver.start(10);
        const QString chosen = Prompt_FileSave(
            prompts, QStringLiteral("Export"), QStringLiteral("csv|txt"), QStringLiteral("csv"), QString());
        driver.stop();
        EXPECT_EQ(chosen, c.result);
        EXPECT_EQ(showing, c.typed.size()) << "the dialog stays after each refusal";
        QStringList told;
        for (const PromptMessage& m : prompts.messages()) {
            told << m.text;
            EXPECT_EQ(m.title, QStringLiteral("Export"));
        }
        EXPECT_EQ(told, c.told);
    }
    // Also holds for the case that agreed to replace kept.csv: the prompt returns a path and
    // leaves the writing to its caller.
    EXPECT_EQ(TestEnv::readBytes(dir + QLatin1String("/kept.csv")), QByteArray("a,b"));
    EXPECT_FALSE(QFileInfo::exists(dir + QLatin1String("/no such folder")));
}

// The dialog starts in the folder the caller names, or in the folder of the file it names, whose
// base name the box then shows; else where a save of the same title went last, else in the user's
// documents (the home folder where there is none), never in the program's working folder.
TEST_F(CommonDialogs, SaveStartsInTheFolderItIsGiven)
{
    const QString folder = TestEnv::freshDir(QStringLiteral("lists"));
    const QString last = TestEnv::freshDir(QStringLiteral("last"));
    const QString home = TestEnv::freshDir(QStringLiteral("home"));
    const QString documents = home + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    TestEnv::writeBytes(documents + QStringLiteral("/Spring.txt"), "123456787\r\n");
    // The user's folders of the test's own, without a list of them: the documents are in the home.
    TestEnv::ScopedEnv env("HOME", home);
    // Qt looks in this folder for the list of user directories; with none there, the documents
    // location is Documents under HOME.
    env.set("XDG_CONFIG_HOME", TestEnv::freshDir(QStringLiteral("config")));
    // Three titles cover the three states of the memory: "Save As" remembers a folder that exists,
    // "Save Gone" one that was never made, and "Save New" has no entry.
    AppCon_SetVal(QStringLiteral("InitDir(Save As)"), last);
    AppCon_SetVal(QStringLiteral("InitDir(Save Gone)"), folder + QStringLiteral("/gone"));
    struct Case {
        QString title;
        QString given;
        QString directory;
        QString box;
    };
    // Folder and name are settled separately: for folder/gone/upc.txt the missing folder is passed
    // over in favour of `last`, yet the box still shows "upc". A bare name such as "Untitled
    // Invitation 1" says nothing about the folder.
    const Case cases[] = {
        { "Save As", folder, folder, "" },
        { "Save As", folder + "/upc.txt", folder, "upc" },
        { "Save As", folder + "/gone/upc.txt", last, "upc" },
        { "Save As", "Untitled Invitation 1", last, "Untitled Invitation 1" },
        { "Save As", "", last, "" },
        { "Save New", "Untitled Invitation 1", documents, "Untitled Invitation 1" },
        { "Save Gone", "", documents, "" },
        { "Save New", folder + "/gone/upc.txt", documents, "upc" },
    };
    // Each showing is cancelled, so no case changes the folder remembered for its title and the
    // rows do not depend on their order.
    const auto startsIn = [&](const QString& title, const QString& given, QString& directory, QString& box) {
        box = QStringLiteral("unset");
        whenModal([&](QWidget* w) {
            directory = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
            box = nameBox(w)->text();
            if (directory == documents && !box.isEmpty())
                DialogTest::screenshot(*w, QStringLiteral("file-save-documents.png"));
            reject(w);
        });
        EXPECT_EQ(Prompt_FileSave(prompts, title, QStringLiteral("txt"), QString(), given), QString());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.title + u' ' + c.given).toStdString());
        QString directory, box;
        startsIn(c.title, c.given, directory, box);
        EXPECT_EQ(directory, c.directory);
        EXPECT_EQ(box, c.box);
    }
    // Without a documents folder, the home folder.
    ASSERT_TRUE(TestEnv::removeTree(documents));
    QString directory, box;
    startsIn(QStringLiteral("Save New"), QString(), directory, box);
    EXPECT_EQ(directory, home);
    EXPECT_TRUE(QDir(home).isEmpty()) << "the dialog made no folder";
}

// The type chosen in the save dialog gives a name typed without an extension its own: the first
// pattern of its row in the filter text, or the default extension where that names none.
TEST(FileSaveName, ANameWithoutExtensionTakesTheChosenType)
{
    ScriptedPrompter prompts;
    // Filter rows count from 1 in the order given here, so "que" is row 1 and "iv?" row 6; the
    // "All Files" row follows as 7. Row 0 stands for no row at all.
    const QString filter = ExpandedFilters(QStringLiteral("que|doc|rtf|htm|tsv|iv?"));
    struct Case {
        const char* chosen;
        int row;
        const char* named;
    };
    // The dots decide: a trailing one is not doubled ("/d/survey." gives survey.doc), one in a
    // folder name does not count, and ".1 final" is not taken for an extension. Known endings such
    // as .xml stay whatever row is chosen. An empty name stays empty, so a cancelled dialog does
    // not turn into ".que".
    const Case cases[] = {
        { "/d/survey", 1, "/d/survey.que" },
        { "/d/survey", 3, "/d/survey.rtf" },
        { "/d/survey", 4, "/d/survey.htm" }, // "*.htm;*.html": the first
        { "/d/survey", 5, "/d/survey.tsv" },
        { "/d/survey", 6, "/d/survey.que" }, // "*.iv?" names no extension
        { "/d/survey", 7, "/d/survey.que" }, // All Files
        { "/d/survey", 0, "/d/survey.que" },
        { "/d/survey.", 2, "/d/survey.doc" },
        { "/d/survey.xml", 1, "/d/survey.xml" },
        { "/d/survey.txt", 1, "/d/survey.txt" },
        { "/d.v2/survey", 1, "/d.v2/survey.que" },
        { "/d/Tour 2.1 final", 1, "/d/Tour 2.1 final.que" },
        { "/d/Untitled Invitation 1", 2, "/d/Untitled Invitation 1.doc" },
        { "", 1, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSave_NameWithType(
                      QString::fromUtf8(c.chosen), FilterText_RowExtension(filter, c.row), QStringLiteral("que")),
            QString::fromUtf8(c.named))
            << c.chosen << " " << c.row;
    // Without a default, "All Files" leaves the name as it is.
    EXPECT_EQ(FileSave_NameWithType(QStringLiteral("/d/notes"), FilterText_RowExtension(filter, 7)),
        QStringLiteral("/d/notes"));
}

TEST_F(CommonDialogs, SaveWithoutANameStartsWithAnEmptyBox)
{
    // A starting value the dialog cannot produce here, so the check fails if the handler never
    // ran.
    QString shown = QStringLiteral("unset");
    whenModal([&](QWidget* w) {
        shown = nameBox(w)->text();
        reject(w);
    });
    EXPECT_EQ(Prompt_FileSave(prompts, QStringLiteral("Save"), QStringLiteral("txt"), QString(), QString()), QString());
    EXPECT_EQ(shown, QString());
    // Cancel must not create the remembered-folder entry, or a later save under this title would
    // start from a choice nobody confirmed.
    EXPECT_FALSE(AppCon_IsPresent(QStringLiteral("InitDir(Save)")));
}

TEST_F(CommonDialogs, RejectedInitialNameShowsTheDialogOnceMoreWithAnEmptyBox)
{
    // Both ways out are tried: a confirmed name must be returned as usual, and Cancel must give an
    // empty string.
    for (const bool confirm : { true, false }) {
        int shown = 0;
        QString box = QStringLiteral("unset");
        whenModal([&](QWidget* w) {
            ++shown;
            box = nameBox(w)->text();
            if (confirm) {
                qobject_cast<QFileDialog*>(w)->setDirectory(dir);
                typeAndAccept(w, QStringLiteral("fine.txt"));
            } else {
                reject(w);
            }
        });
        // The starting name contains * and ?, which isValidFileName refuses. It is dropped, so the
        // user sees a single dialog with an empty box.
        const QString result = FileInvoker(prompts, 2, QStringLiteral("Save"), QStringLiteral("txt"), dir, 0,
            QStringLiteral("C:\\Data\\What*Where?.txt"));
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(box, QString());
        EXPECT_EQ(result, confirm ? dir + QLatin1String("/fine.txt") : QString());
    }
    // Cancel is no failure: nothing is written to the diagnostics file.
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(CommonDialogs, InitialNamesTheFileDialogsTakeOrRefuse)
{
    // The limit is 255, counted in UTF-8 bytes: 255 times "x" passes and 256 fails, while 128
    // times "é" already fails because each takes two bytes, 256 in all.
    const QString tooLong(256, u'x');
    for (const QString& ok : { QString(), QStringLiteral("Survey 1"), QStringLiteral("Übersicht"), QString(255, u'x') })
        EXPECT_TRUE(CommonDialog::isValidFileName(ok)) << ok.toStdString();
    for (const QString& bad : { QStringLiteral("a*b"), QStringLiteral("a?b"), QStringLiteral("a/b"),
             QStringLiteral("a\tb"), tooLong, QString(128, QChar(0x00E9)) })
        EXPECT_FALSE(CommonDialog::isValidFileName(bad)) << bad.toStdString();
}

TEST_F(CommonDialogs, OpenReturnsTheFullPathAndCancelNothing)
{
    TestEnv::writeBytes(dir + QLatin1String("/data.csv"), "a,b");
    QString start;
    QString selectedFilter;
    // The start folder and filter are read before the name is confirmed, while they still show how
    // the dialog was opened. With "csv|txt" the first type is the one selected.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        start = dlg->directory().absolutePath();
        selectedFilter = dlg->selectedNameFilter();
        typeAndAccept(w, QStringLiteral("data.csv"));
    });
    EXPECT_EQ(Prompt_FileOpen(prompts, QStringLiteral("Import"), QStringLiteral("csv|txt"), dir),
        dir + QLatin1String("/data.csv"));
    EXPECT_EQ(start, dir);
    EXPECT_EQ(selectedFilter, QStringLiteral("Comma-Separated Values (*.csv)"));

    whenModal(reject);
    EXPECT_EQ(Prompt_FileOpen(prompts, QStringLiteral("Import"), QStringLiteral("csv"), dir), QString());
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(CommonDialogs, OpenOrCreateAsksBeforeTakingANewName)
{
    // No: the dialog comes back; Cancel then gives nothing.
    prompts.queueAnswer(PromptAnswer::No);
    int shown = 0;
    const auto typeNew = [&](QWidget* w) {
        ++shown;
        typeAndAccept(w, QStringLiteral("new.txt"));
    };
    // The handler for the second showing is armed after the first name has been confirmed, so it
    // is the dialog coming back after No that it cancels.
    whenModal([&](QWidget* w) {
        typeNew(w);
        whenModal([&](QWidget* again) {
            ++shown;
            reject(again);
        });
    });
    EXPECT_EQ(Prompt_FileOpenOrCreate(prompts, QStringLiteral("Open List"), QStringLiteral("txt"), dir), QString());
    EXPECT_EQ(shown, 2);
    // One question for two showings: the second dialog was cancelled, so there was no new name to
    // ask about.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().buttons, PromptButtons::YesNo);
    EXPECT_TRUE(prompts.messages().first().text.startsWith(dir + QLatin1String("/new.txt")));

    // Yes: the new name is the answer.
    prompts.queueAnswer(PromptAnswer::Yes);
    whenModal(typeNew);
    EXPECT_EQ(Prompt_FileOpenOrCreate(prompts, QStringLiteral("Open List"), QStringLiteral("txt"), dir),
        dir + QLatin1String("/new.txt"));
}

TEST_F(CommonDialogs, MultiFileOpenStartsInTheRememberedFolderAndGivesEveryPath)
{
    for (const char* name : { "a.txt", "b.txt", "c.txt" })
        TestEnv::writeBytes(dir + u'/' + QLatin1String(name), "x");
    QString start;
    whenModal([&](QWidget* w) {
        start = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
        // Several files are entered as quoted names in one box. They come back in the order typed,
        // c before a, and b.txt is left out although it is in the folder.
        typeAndAccept(w, QStringLiteral("\"c.txt\" \"a.txt\""));
    });
    const std::optional<CoreCollection> files
        = Prompt_MulitFileOpen(prompts, QStringLiteral("Import Responses"), QStringLiteral("txt"), dir);
    EXPECT_EQ(start, dir);
    // A title never used before gets its key, holding the default folder.
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("InitDir(Import Responses)"), QString()), dir);
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(FileTest::items(files), (QStringList { dir + QLatin1String("/c.txt"), dir + QLatin1String("/a.txt") }));

    whenModal(reject);
    const std::optional<CoreCollection> none = Prompt_MulitFileOpen(
        prompts, QStringLiteral("Import Responses"), QStringLiteral("txt"), QStringLiteral("/elsewhere"));
    // Cancel gives a collection with no items, not an empty optional, so a caller has to look at
    // Count() to recognise it.
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->Count(), 0);
    // The default "/elsewhere" does not replace the folder already stored; a default is written
    // just when the title has no entry yet.
    EXPECT_EQ(AppCon_GetStr(QStringLiteral("InitDir(Import Responses)"), QString()), dir);
}

TEST_F(CommonDialogs, ColourDialogWritesBackOnlyWhenConfirmed)
{
    // Red goes into the lowest byte and blue into the third: 0x12, 0x34, 0x56 become 0x563412.
    int32_t colour = CommonDialog_ColorFromRgb(0x12, 0x34, 0x56);
    EXPECT_EQ(colour, 0x563412);
    QColor initial;
    whenModal([&](QWidget* w) {
        initial = qobject_cast<QColorDialog*>(w)->currentColor();
        DialogTest::screenshot(*w, QStringLiteral("colour.png"));
        reject(w);
    });
    // The colour is passed in and out through one variable: it sets the dialog's starting colour,
    // and after Cancel it must still hold the old value.
    EXPECT_FALSE(Prompt_ColorDialog(colour));
    EXPECT_EQ(colour, 0x563412);
    EXPECT_EQ(initial, QColor(0x12, 0x34, 0x56));

    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QColorDialog*>(w);
        dlg->setCurrentColor(QColor(255, 128, 0));
        dlg->accept();
    });
    EXPECT_TRUE(Prompt_ColorDialog(colour));
    // Red 255 is the low byte FF, green 128 is 80 and blue 0 is 00, hence 0x0080FF.
    EXPECT_EQ(colour, 0x0080FF);
    EXPECT_TRUE(diagnostics().isEmpty());
}

TEST_F(CommonDialogs, FontDialogCopiesTheFontBothWays)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(11);
    font.setItalic(true);
    QFont initial;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFontDialog*>(w);
        initial = dlg->currentFont();
        DialogTest::screenshot(*w, QStringLiteral("font.png"));
        // Starts from the dialog's own font and changes size, italic, bold and underline, so each
        // of the four differs from what was passed in and a property not copied back would show.
        QFont chosen = initial;
        chosen.setStyleName(QString()); // else the style name would override bold and italic
        chosen.setPointSizeF(14);
        chosen.setItalic(false);
        chosen.setBold(true);
        chosen.setUnderline(true);
        dlg->setCurrentFont(chosen);
        dlg->accept();
    });
    ASSERT_TRUE(Prompt_FontDialog(font));
    EXPECT_TRUE(initial.italic());
    EXPECT_DOUBLE_EQ(initial.pointSizeF(), 11);
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 14);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());

    // Taken after the first round, so the comparison also covers the bold, underlined 14 point
    // font just chosen.
    const QFont before = font;
    whenModal(reject);
    EXPECT_FALSE(Prompt_FontDialog(font));
    EXPECT_EQ(font, before);
}

TEST_F(CommonDialogs, CancelRaisesTheCancelErrorOnlyWhenAsked)
{
    // A reference to the shared dialog object, whose properties keep their values between uses.
    // What matters for a call therefore has to be set before it.
    CommonDialog& cd = CmnDlg();
    cd.FileName = QStringLiteral("x");
    cd.Filter = QStringLiteral("All Files (*.*)|*.*|");
    cd.Flags = 0;
    cd.CancelError = true;
    whenModal(reject);
    try {
        cd.setAction(prompts, 1);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 32755);
    }
    cd.CancelError = false;
    whenModal(reject);
    EXPECT_NO_THROW(cd.ShowSave(prompts));
    // With CancelError off nothing is thrown, and the empty FileName is how a caller learns of the
    // Cancel.
    EXPECT_EQ(cd.FileName, QString());
    // An action number that is not supported raises an error even though CancelError is off at
    // this point.
    EXPECT_THROW(cd.setAction(prompts, 6), AppError);
    EXPECT_EQ(Prompt_PrinterFlags(), 0x140008);
}

// The shared dialogs put their questions to the prompter their caller hands in, even when the
// program has installed another one.
TEST(HandedPrompter, QuestionsGoToThePrompterHandedInNotToTheInstalledOne)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("handed"));
    ScriptedPrompter handed;
    ScriptedPrompter installed; // made last, so it is the installed one
    ASSERT_EQ(&prompter(), &installed);
    // Runs the file dialog: the name is typed at its first showing; a showing after a No is
    // cancelled.
    const auto typingOnce = [](const QString& name, const std::function<void()>& show) {
        int shown = 0;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* w = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            if (shown++ == 0)
                typeAndAccept(w, name);
            else
                w->reject();
        });
        driver.start(10);
        show();
        driver.stop();
    };

    struct Case {
        const char* what;
        std::function<void(Prompter&)> ask;
        // How many inputs, messages and lists `handed` must have recorded; `installed` must have
        // none in any case.
        qsizetype inputs;
        qsizetype messages;
        qsizetype lists;
    };
    const Case cases[] = {
        { "input box",
            [](Prompter& p) {
                EXPECT_EQ(
                    InputBoxEx::Af_Open(p, QStringLiteral("Name"), QStringLiteral("New Field"), QStringLiteral("Age")),
                    QStringLiteral("Age"));
            },
            1, 0, 0 },
        { "whole number refused, then cancelled",
            [&](Prompter& p) {
                // Answers are queued inside `ask`, which runs after the loop has cleared both
                // prompters. "many" is no whole number, so it brings one message and a second
                // input, which the nullopt cancels: 2 inputs, 1 message.
                handed.queueInput(QStringLiteral("many"));
                handed.queueInput(std::nullopt);
                EXPECT_EQ(InputBoxEx::GetIntInRange(p, QStringLiteral("Width"), QStringLiteral("Column Width"),
                              QStringLiteral("12"), 1, 99, QStringLiteral("Between 1 and 99.")),
                    InputBoxEx::Cancelled);
            },
            2, 1, 0 },
        { "position in a list of text",
            [](Prompter& p) {
                // Nothing is queued, so the list returns the preselected position, 2. The next
                // case does the same with a preselected text, "y".
                EXPECT_EQ(
                    ListDialog::GetChoiceIndex(p, QStringLiteral("a|b|c"), 0, QStringLiteral("Pick"), 2, false), 2);
            },
            0, 0, 1 },
        { "text from a collection",
            [](Prompter& p) {
                CoreCollection choices;
                choices.Split(QStringLiteral("x|y"), QStringLiteral("|"));
                EXPECT_EQ(
                    ListDialog::GetChoiceString(p, choices, 0, QStringLiteral("Pick"), QStringLiteral("y"), false),
                    QStringLiteral("y"));
            },
            0, 0, 1 },
        { "open dialog asking to create a missing file",
            [&](Prompter& p) {
                handed.queueAnswer(PromptAnswer::Yes);
                // The shared dialog still holds what earlier calls left in it, so each property
                // this case relies on is set again.
                CommonDialog& cd = CmnDlg();
                cd.DialogTitle = QStringLiteral("New Survey");
                cd.InitDir = dir;
                cd.FileName.clear();
                cd.Filter = QStringLiteral("All Files (*.*)|*.*|");
                cd.FilterIndex = 1;
                cd.Flags = CommonDialog::CreatePrompt;
                cd.CancelError = false;
                typingOnce(QStringLiteral("new survey.que"), [&] { cd.setAction(p, 1); });
                EXPECT_EQ(QFileInfo(cd.FileName).fileName(), QStringLiteral("new survey.que"));
            },
            0, 1, 0 },
        { "file prompt taking a new name once the user agrees",
            [&](Prompter& p) {
                handed.queueAnswer(PromptAnswer::Yes);
                QString chosen;
                typingOnce(QStringLiteral("new list.txt"), [&] {
                    chosen = Prompt_FileOpenOrCreate(p, QStringLiteral("Open List"), QStringLiteral("txt"), dir);
                });
                EXPECT_EQ(chosen, dir + QLatin1String("/new list.txt"));
            },
            0, 1, 0 },
        { "file prompt shown again after the user refuses the new name",
            [&](Prompter& p) {
                handed.queueAnswer(PromptAnswer::No);
                QString chosen = QStringLiteral("unset");
                // FileInvoker is called directly with CreatePrompt. The refused name brings the
                // dialog back, typingOnce cancels it, and the result is empty instead of
                // "other.txt".
                typingOnce(QStringLiteral("other.txt"), [&] {
                    chosen = FileInvoker(p, 1, QStringLiteral("Open List"), QStringLiteral("txt"), dir,
                        CommonDialog::CreatePrompt, QString());
                });
                EXPECT_EQ(chosen, QString());
            },
            0, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handed.clear();
        installed.clear();
        // Just `handed` is passed, while `installed` remains the program's prompter. A dialog that
        // fell back on the global one would leave its question there and fail the checks below.
        c.ask(handed);
        EXPECT_EQ(handed.inputs().size(), c.inputs);
        EXPECT_EQ(handed.messages().size(), c.messages);
        EXPECT_EQ(handed.lists().size(), c.lists);
        EXPECT_TRUE(installed.inputs().isEmpty());
        EXPECT_TRUE(installed.messages().isEmpty());
        EXPECT_TRUE(installed.lists().isEmpty());
    }
}

} // namespace
