// The "Insert Library Question" dialog, offscreen, over library folders of the test root (the
// installation's folder pointed at by QUORVEX_DATA_DIR): its lists, the keyword box, the preview
// through a stand-in that records where it was sent, the caret-in-a-table refusal, and OK typing
// the chosen question into a real rich-text control with the bracket switch on. The page shown in
// a real browser is LibraryPreviewInBrowserTest's.
#include "ruleedit/tests/RuleEditTestSupport.h"

#include "host/Win1252.h"
#include "host/xml/XML_Extensions.h"
#include "model/QuestionRegistry.h"
#include "model/tests/ModelTestSupport.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "platform/tests/DialogTestSupport.h"
#include "richtext/RichText.h"
#include "ruledialogs/LibraryDialog.h"
#include "ruleedit/QuestionLibraries.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using DialogTest::child;
using DialogTest::whenModal;

namespace {

// The macro is a string literal that the compiler joins with the text after it. The folder has two
// parts, "install" and "user", which SetUp copies to their places.
const QString kLibraries = QStringLiteral(QUORVEX_RULEEDIT_TEST_DATA "/libraries/");

// The preview: a plain window that keeps every address it is sent to.
class RecordingPreview : public IHtmlPreview {
public:
    // The label belongs to its Qt parent, while the list of visits belongs to the fixture and must
    // outlive the preview.
    explicit RecordingPreview(QWidget* parent, QList<QUrl>* visits)
        : mWidget(new QLabel(QStringLiteral("preview"), parent))
        , mVisits(visits)
    {
    }
    QWidget* widget() override { return mWidget; }
    // Nothing is loaded; a test judges the preview by the addresses and by the file that the
    // address names.
    void navigate(const QUrl& url) override { mVisits->append(url); }

private:
    QWidget* mWidget;
    QList<QUrl>* mVisits;
};

// An essay question that types its body as the designer's writer would, and notes whether the
// control's bracket switch was on while it did.
class TypingEssay : public ModelTest::BareQuestion {
public:
    // The same name under which the test registers the type, so that text questions read from a
    // library become objects of this class.
    QString XMLType() const override { return QStringLiteral("textarea"); }
    void XmlLoad(const ::XmlNode& element) override { setBody(XML_GetText(element, QString())); }
    void GenerateTxFormat(RichText& txControl) override
    {
        // Read before typing, so it tells the state in which the text goes in.
        bracketOn = txControl.Bracket();
        // Goes in at the caret, and the line end after the body keeps the text that follows on a
        // line of its own.
        txControl.setSelText(Body() + u'\n');
    }
    // Static because the objects are made by the registry's factory, out of the test's reach. It
    // keeps its value between tests, so a test sets it to false before the step it watches.
    inline static bool bracketOn = false;
};

// Gives every test an installation folder and a user folder with libraries of their own, which a
// test may change or remove. The dialog is made on first use, so such changes can still come
// before it.
class LibraryDialogTest : public RuleEditTest::RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        const QString install = TestEnv::freshDir(QStringLiteral("install"));
        mInstallEnv.set("QUORVEX_DATA_DIR", install);
        mInstallLibraries = QDir(install).filePath(QStringLiteral("Libraries"));
        copyFolder(kLibraries + QLatin1String("install"), mInstallLibraries);
        copyFolder(kLibraries + QLatin1String("user"), appData().LibrariesDir);
    }
    void TearDown() override
    {
        // mTarget is declared after mDialog and would be destroyed before it. The reset ends the
        // dialog while the target text, the list of visits and the prompts still exist.
        mDialog.reset();
        RulesFixture::TearDown();
    }

    // Copies the files directly in the folder, not its subfolders; mkpath also makes missing
    // parents of the target.
    static void copyFolder(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
            TestEnv::writeBytes(QDir(to).filePath(f.fileName()), FileTest::fileBytes(f.absoluteFilePath()));
    }

    // Makes the dialog at the first call and gives the same one afterwards, which the tests that
    // open it twice rely on. combo() and keyword() go to mDialog directly and need an earlier call
    // of this.
    LibraryDialog& dialog()
    {
        if (!mDialog)
            mDialog = std::make_unique<LibraryDialog>(prompts(), OpeningTest::idleOpening(), nullptr,
                [this](QWidget* parent) { return std::make_unique<RecordingPreview>(parent, &mVisits); });
        return *mDialog;
    }
    QComboBox& combo() { return *child<QComboBox>(mDialog.get(), "cmbLibraries"); }
    QLineEdit& keyword() { return *child<QLineEdit>(mDialog.get(), "TxtKeyword"); }
    QStringList listed()
    {
        QStringList texts;
        for (int i = 0; i < dialog().questionList().count(); ++i)
            texts.append(dialog().questionList().item(i)->text());
        return texts;
    }
    // Gives an empty string both when nothing is selected and when the selected item has no text.
    QString selected()
    {
        const QList<QListWidgetItem*> items = dialog().questionList().selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
    void clickItem(const QString& text)
    {
        QListWidget& list = dialog().questionList();
        // An exact match, so that "Age" does not also find "Age group". A failed ASSERT returns
        // from this helper only; the calling test goes on.
        const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // The item's rectangle counts from the viewport, so the click is sent there.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
        QApplication::processEvents();
    }
    QString previewFile() const { return QDir(appData().TempDir).filePath(QStringLiteral("library.htm")); }

    TestEnv::ScopedEnv mInstallEnv;
    QString mInstallLibraries;
    QList<QUrl> mVisits;
    std::unique_ptr<LibraryDialog> mDialog;
    RichText mTarget;
};

TEST_F(LibraryDialogTest, ListsTheLibrariesAndPreviewsTheFirstQuestionInSortedOrder)
{
    ASSERT_TRUE(dialog().OpenLibrary(mTarget));
    const QStringList shown = messages();
    // Two messages come from opening these folders, and only the second has its text compared.
    // Neither stops the dialog from opening.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown.at(1), QStringLiteral("Insert Library Question|3|broken.que Is not a valid question library file"));
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Insert Library Question"));
    ASSERT_EQ(combo().count(), 2);
    EXPECT_EQ(combo().itemText(0), QStringLiteral("About people"));
    EXPECT_EQ(combo().itemText(1), QStringLiteral("Travel")); // no title: the file name

    // The question without a text sorts first, as an empty string.
    EXPECT_EQ(listed(),
        (QStringList { QString(), QStringLiteral("Age"), QStringLiteral("Age group"), QStringLiteral("Average income"),
            QStringLiteral("Comments & wishes") }));
    EXPECT_EQ(selected(), QString()) << "the first item in sorted order has an empty body and previews nothing";
    // Opening goes to the blank page and nowhere else, so the next visit comes from the click.
    EXPECT_EQ(mVisits, QList<QUrl> { QUrl(QStringLiteral("about:blank")) });

    clickItem(QStringLiteral("Age"));
    ASSERT_EQ(mVisits.size(), 2);
    EXPECT_EQ(mVisits.last(), QUrl::fromLocalFile(previewFile()));
    // The page file is Windows-1252 and is decoded before it is compared with the page built as a
    // string.
    const QString page = Win1252::decode(FileTest::fileBytes(previewFile()));
    // The question whose text is "Age", fetched by its own name from the first library to build
    // the expected page.
    std::shared_ptr<IQuestion> age
        = dialog().libraries().libraries().first().questionnaire->GetQuestion(QStringLiteral("2"));
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(page, QuestionLibraries::previewPage(*age, *dialog().libraries().libraries().first().questionnaire));
    EXPECT_FALSE(page.contains(QStringLiteral("Age group")))
        << "the item's own question, not the first that contains it";

    DialogTest::expectLaidOut(
        dialog(), { "cmbLibraries", "TxtKeyword", "QuestionList", "HtmlPreview", "cmdOK", "cmdCancel" });
    dialog().cmdCancel_Click();
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(LibraryDialogTest, TheKeywordNarrowsTheListAndALibraryOfOneQuestionSelectsNothing)
{
    dialog().OpenLibrary(mTarget);
    messages();
    // Typed with blanks at both ends and in lower case, yet it finds "Age" and also "Average
    // income", where it stands inside the word. So the blanks are dropped, case is ignored and any
    // part of a text counts.
    QTest::keyClicks(&keyword(), QStringLiteral(" age "));
    EXPECT_EQ(listed(),
        (QStringList { QStringLiteral("Age"), QStringLiteral("Age group"), QStringLiteral("Average income") }));
    EXPECT_EQ(selected(), QString());
    const int visits = mVisits.size();

    combo().setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for an index set in code, so the
    // handler is called here.
    dialog().cmbLibraries_Click(1);
    // The question does not contain "age" and is listed all the same: changing the library shows
    // all its questions, whatever the keyword box holds.
    EXPECT_EQ(listed(), QStringList { QStringLiteral("Where did you travel last year?") });
    EXPECT_EQ(selected(), QString());
    EXPECT_EQ(mVisits.size(), visits) << "a single question previews only once it is clicked";
    clickItem(QStringLiteral("Where did you travel last year?"));
    EXPECT_EQ(mVisits.size(), visits + 1);
    dialog().cmdCancel_Click();

    // A second opening keeps the keyword and lists every question of the first library.
    ASSERT_TRUE(dialog().OpenLibrary(mTarget));
    // The box keeps its text but does not filter on opening: all five items are back until
    // something is typed.
    EXPECT_EQ(keyword().text(), QStringLiteral(" age "));
    EXPECT_EQ(listed().size(), 5);
    dialog().cmdCancel_Click();
}

TEST_F(LibraryDialogTest, OKTypesTheChosenQuestionAtTheCaretWithTheBracketSwitchOn)
{
    // The type is registered before the library is opened, because the questions are made while it
    // loads. The factory it replaces is kept and put back at the end, as the registry is shared
    // with other tests.
    const auto previous
        = QuestionRegistry::registerType(QStringLiteral("textarea"), [] { return std::make_shared<TypingEssay>(); });
    mTarget.setText(QStringLiteral("Before\nAfter"));
    // "Before" and its line end are 7 characters, so the caret stands at the start of "After".
    mTarget.setSelStart(7);
    dialog().OpenLibrary(mTarget);
    messages();
    QTest::keyClicks(&keyword(), QStringLiteral("ag"));
    clickItem(QStringLiteral("Age"));
    // Cleared after the choice and just before OK, so a true value can only come from OK's own
    // typing.
    TypingEssay::bracketOn = false;
    QTest::mouseClick(child<QPushButton>(mDialog.get(), "cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    // The question's body and its line end went in at position 7, and the text on both sides is
    // unchanged.
    EXPECT_EQ(mTarget.Text(), QStringLiteral("Before\nAge\nAfter"));
    EXPECT_TRUE(TypingEssay::bracketOn);
    EXPECT_FALSE(mTarget.Bracket()) << "the switch is off again";

    // OK with nothing chosen inserts nothing.
    dialog().OpenLibrary(mTarget);
    // None of the listed texts contains an x, so the list empties and OK finds nothing chosen.
    QTest::keyClicks(&keyword(), QStringLiteral("x"));
    dialog().cmdOK_Click();
    EXPECT_EQ(mTarget.Text(), QStringLiteral("Before\nAge\nAfter"));
    QuestionRegistry::registerType(QStringLiteral("textarea"), previous);
}

TEST_F(LibraryDialogTest, TheCaretInATableGetsAMessageAndNoDialog)
{
    mTarget.setText(QStringLiteral("Text"));
    // A result other than 0 means the table was made; the test needs the caret to be inside it
    // afterwards.
    ASSERT_NE(mTarget.tables().TableInsert(2, 2), 0);
    EXPECT_FALSE(dialog().OpenLibrary(mTarget));
    EXPECT_EQ(
        messages(), QStringList { QStringLiteral("Insert Library Question|1|Can not insert question into table") });
    EXPECT_FALSE(dialog().isVisible());
    // No handler is set for a modal window here, so this call would block for good if it opened
    // the dialog after all.
    dialog().Af_Open(mTarget); // returns at once
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(LibraryDialogTest, WithoutLibrariesBothListsStayEmptyAndOKInsertsNothing)
{
    // Both folders are removed before the first call of dialog(), so it never sees a library.
    QDir(mInstallLibraries).removeRecursively();
    QDir(appData().LibrariesDir).removeRecursively();
    mTarget.setText(QStringLiteral("Kept"));
    whenModal([this](QWidget* w) {
        // mDialog is set by the time this runs, because dialog() below makes it before Af_Open()
        // starts.
        EXPECT_EQ(w, mDialog.get());
        EXPECT_EQ(combo().count(), 0);
        EXPECT_EQ(listed(), QStringList());
        // Return stands for OK, which has to end the dialog even with an empty list, or Af_Open()
        // would not return.
        QTest::keyClick(w, Qt::Key_Return);
    });
    dialog().Af_Open(mTarget);
    EXPECT_TRUE(QFileInfo(appData().LibrariesDir).isDir()) << "the user's folder is made again";
    EXPECT_FALSE(QFileInfo::exists(mInstallLibraries)) << "the installation's is never made";
    EXPECT_EQ(mTarget.Text(), QStringLiteral("Kept"));
    EXPECT_TRUE(messages().isEmpty());
}

// The dialog as the user sees it with a question chosen: every control shown, whole, apart and
// drawn; the library, the keyword box and the list with its rows; the chosen row marked; the
// preview beside the list; OK and Cancel at hand.
TEST_F(LibraryDialogTest, ShowsItsControlsWithTheChosenQuestion)
{
    dialog().OpenLibrary(mTarget);
    messages();
    clickItem(QStringLiteral("Age group"));
    // A fixed size, set before the picture is taken, so that the positions read later agree with
    // it.
    dialog().resize(760, 480);
    const QImage shot = DialogTest::expectShown(
        dialog(), { "cmbLibraries", "TxtKeyword", "QuestionList", "HtmlPreview", "cmdOK", "cmdCancel" });
    ASSERT_FALSE(shot.isNull());

    // The four steps, each above its control, shown and drawn.
    QStringList steps;
    // The labels of the steps are told from other labels by having a buddy, the control their
    // shortcut leads to.
    for (QLabel* label : mDialog->findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->buddy())
            continue;
        // Works on a copy of the text, since remove() changes the string; the "&" only marks the
        // shortcut letter.
        steps.append(QString(label->text()).remove(u'&'));
        EXPECT_TRUE(DialogTest::drawnIn(shot, DialogTest::placeOf(dialog(), *label))) << steps.last().toStdString();
        EXPECT_LE(label->y() + label->height(), label->buddy()->y()) << steps.last().toStdString();
    }
    // The labels come in the order of the widget tree. Each text begins with its number, so
    // sorting puts them in the order of the steps.
    steps.sort();
    EXPECT_EQ(steps,
        (QStringList { QStringLiteral("1. Select the library you would like to use."),
            QStringLiteral("2. Type the word or phrase you are looking for."),
            QStringLiteral("3. Click on the item you want to preview."), QStringLiteral("4. Preview the item.") }));

    EXPECT_EQ(combo().currentText(), QStringLiteral("About people"));
    EXPECT_EQ(keyword().text(), QString());
    EXPECT_EQ(selected(), QStringLiteral("Age group"));
    auto* ok = child<QPushButton>(mDialog.get(), "cmdOK");
    auto* cancel = child<QPushButton>(mDialog.get(), "cmdCancel");
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());

    // Every row with a text is inside the list's visible area and drawn; the chosen row is drawn
    // marked, unlike a row that is not chosen.
    QListWidget& list = dialog().questionList();
    ASSERT_EQ(list.count(), 5);
    // Maps a row from the coordinates of the list's viewport to those of the dialog, which are
    // also those of the picture.
    const auto rowPlace = [&](int row) {
        const QRect r = list.visualItemRect(list.item(row));
        return QRect(list.viewport()->mapTo(mDialog.get(), r.topLeft()), r.size());
    };
    const QRect listArea = DialogTest::placeOf(dialog(), *list.viewport());
    // Starts at 1, because row 0 is the question without a text and has nothing to be drawn.
    for (int row = 1; row < list.count(); ++row) {
        SCOPED_TRACE(list.item(row)->text().toStdString());
        EXPECT_TRUE(listArea.contains(rowPlace(row)));
        EXPECT_TRUE(DialogTest::drawnIn(shot, rowPlace(row)));
    }
    const int chosen = list.row(list.findItems(QStringLiteral("Age group"), Qt::MatchExactly).first());
    const int other = list.row(list.findItems(QStringLiteral("Average income"), Qt::MatchExactly).first());
    // One pixel in from the row's corner is background rather than text, so the two pixels differ
    // by the marking and not by the letters.
    const QPoint inChosen = rowPlace(chosen).topLeft() + QPoint(1, 1);
    const QPoint inOther = rowPlace(other).topLeft() + QPoint(1, 1);
    EXPECT_NE(shot.pixel(inChosen), shot.pixel(inOther)) << "the chosen row is not marked";

    // The preview stands beside the list, OK and Cancel below or beside both, in a row.
    const QRect preview = DialogTest::placeOf(dialog(), *child<QWidget>(mDialog.get(), "HtmlPreview"));
    EXPECT_GE(preview.left(), DialogTest::placeOf(dialog(), list).right());
    EXPECT_EQ(ok->y(), cancel->y());
    EXPECT_LT(ok->x(), cancel->x());
    DialogTest::screenshot(dialog(), QStringLiteral("library-dialog-fake-preview.png"));
    dialog().cmdCancel_Click();
}

} // namespace
