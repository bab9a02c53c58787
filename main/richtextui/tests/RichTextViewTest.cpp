// The rich-text view: typing passes through the key-typed notification before the control
// inserts it; the mouse, the input method and the caret work at every zoom; the zoom scales what
// is drawn and the lines wrap at the view's width over it; the view is the control's text
// selection for the main window's text commands.
//
// QUORVEX_SCREENSHOT_DIR names a folder for the pictures of the view at 50, 100 and 200 % and
// with formatting marks.
#include "richtextui/RichTextView.h"
#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "richtext/RichTextUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QGraphicsTextItem>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class RichTextViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<RichTextView>(&control);
        view->resize(520, 320);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->setFocus();
    }

    void saveShot(const QString& name)
    {
        const QString out = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
        if (!out.isEmpty())
            view->grab().save(QDir(out).filePath(name));
    }

    // The viewport point over the middle of the left half of character `k` of the first line.
    QPoint overCharacter(int k) const
    {
        const QTextBlock block = control.document()->begin();
        const QTextLine line = block.layout()->lineForTextPosition(k);
        const qreal x = line.cursorToX(k) + (line.cursorToX(k + 1) - line.cursorToX(k)) * 0.3;
        const QPointF inDoc(x, line.y() + line.height() / 2);
        const QPointF inScene = view->textItem()->mapToScene(inDoc);
        return view->mapFromScene(inScene);
    }

    RichText control;
    std::unique_ptr<RichTextView> view;
};

// Rows of dark pixels in the picture between the columns left and right: the height of the ink of
// a line of capitals there.
int inkHeight(const QImage& image, int left, int right)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(RichTextViewTest, KeyTypedComesBeforeTheInsertAndItsCodeDecides)
{
    struct Case {
        const char* name;
        Qt::Key key;
        int expectedCode;
        int replaceWith; // -1: leave the code alone
        QString text;
    };
    const QList<Case> cases = {
        { "a letter goes in", Qt::Key_X, 'x', -1, QStringLiteral("x") },
        { "a code set by the handler goes in instead", Qt::Key_X, 'x', 'y', QStringLiteral("y") },
        { "code 0 swallows the key", Qt::Key_X, 'x', 0, QString() },
        { "Enter is 13 and breaks the paragraph", Qt::Key_Return, 13, -1, QStringLiteral("\n") },
        { "Enter swallowed", Qt::Key_Return, 13, 0, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control.clearDocument();
        QString textWhenTyped = QStringLiteral("unset");
        int seen = -1;
        auto connection = QObject::connect(view.get(), &RichTextView::keyTyped, [&](int& code) {
            seen = code;
            textWhenTyped = control.Text();
            if (c.replaceWith >= 0)
                code = c.replaceWith;
        });
        QTest::keyClick(view.get(), c.key, Qt::NoModifier);
        QObject::disconnect(connection);
        EXPECT_EQ(seen, c.expectedCode);
        EXPECT_EQ(textWhenTyped, QString());
        EXPECT_EQ(control.Text(), c.text);
        EXPECT_EQ(control.SelStart(), c.text.size()) << "the control's caret follows the typing";
    }
}

TEST_F(RichTextViewTest, NavigationKeysGoDownButTypeNothing)
{
    control.setText(QStringLiteral("abc"));
    control.setSelStart(3);
    int typed = 0;
    QList<int> down;
    QObject::connect(view.get(), &RichTextView::keyTyped, [&](int&) { ++typed; });
    QObject::connect(view.get(), &RichTextView::keyDown, [&](int key, int) { down << key; });
    QSignalSpy moved(view.get(), &RichTextView::selectionMoved);
    QTest::keyClick(view.get(), Qt::Key_Left);
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(typed, 0);
    EXPECT_EQ(down, (QList<int> { Qt::Key_Left, Qt::Key_Shift, Qt::Key_Left }));
    EXPECT_EQ(control.SelStart(), 1);
    EXPECT_EQ(control.SelLength(), 1);
    EXPECT_EQ(control.SelText(), QStringLiteral("b"));
    EXPECT_GE(moved.count(), 2);
}

TEST_F(RichTextViewTest, ChangesOfTheProgramShowAndNotifyLikeTyping)
{
    QSignalSpy changed(view.get(), &RichTextView::textChanged);
    QSignalSpy moved(view.get(), &RichTextView::selectionMoved);
    TextSelection* selection = view.get();
    selection->setSelText(QStringLiteral("hello world"));
    EXPECT_GE(changed.count(), 1);
    selection->setSelStart(6);
    selection->setSelLength(5);
    EXPECT_GE(moved.count(), 1);
    EXPECT_EQ(view->textItem()->textCursor().selectedText(), QStringLiteral("world"));
    // Typing replaces what the program selected.
    QTest::keyClicks(view.get(), QStringLiteral("there"));
    EXPECT_EQ(control.Text(), QStringLiteral("hello there"));

    // The main window's text commands reach the view through its text selection.
    auto seam = TextSelection::of(view.get());
    ASSERT_TRUE(seam);
    seam->setSelStart(0);
    seam->setSelLength(5);
    EXPECT_EQ(seam->SelText(), QStringLiteral("hello"));
    seam->setSelText(QStringLiteral("HELLO"));
    EXPECT_EQ(control.Text(), QStringLiteral("HELLO there"));
}

// A format the program sets at the caret (no selection) is the format of what is typed next;
// without one, typed text takes the format of the text before it.
TEST_F(RichTextViewTest, TypingTakesTheFormatTheProgramSetAtTheCaret)
{
    control.setText(QStringLiteral("ab"));
    control.select(0, 2);
    control.setFontName(QStringLiteral("Wingdings"));
    control.setTextColor(RichText_ColorValue(QColor(150, 150, 150)));
    control.setFontBold(true);
    control.setSelStart(2);
    QTest::keyClick(view.get(), Qt::Key_C);
    control.select(2, 1);
    EXPECT_EQ(control.FontName(), QStringLiteral("Wingdings"));
    EXPECT_EQ(control.TextColor(), RichText_ColorValue(QColor(150, 150, 150)));
    EXPECT_EQ(control.FontBold(), 1);

    control.setSelStart(3);
    control.setFontName(RichText_DefaultFamily());
    control.setTextColor(0);
    control.setFontBold(false);
    QTest::keyClicks(view.get(), QStringLiteral("de"));
    EXPECT_EQ(control.Text(), QStringLiteral("abcde"));
    for (const int at : { 3, 4 }) {
        SCOPED_TRACE(at);
        control.select(at, 1);
        EXPECT_EQ(control.FontName(), RichText_DefaultFamily());
        EXPECT_EQ(control.TextColor(), 0);
        EXPECT_EQ(control.FontBold(), 0);
    }
}

// Enter on an empty paragraph that has a format of its own starts a new paragraph, as on any
// other line.
TEST_F(RichTextViewTest, EnterOnAnEmptyFormattedParagraphStartsANewOne)
{
    control.setText(QStringLiteral("a\n"));
    control.setSelStart(2);
    control.paragraphs().setAlignment(RichTextAlign::Center);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(control.Text(), QStringLiteral("a\n\n"));
    EXPECT_EQ(control.SelStart(), 3);
    EXPECT_EQ(control.paragraphs().Alignment(), RichTextAlign::Center);
    // Typing moves the caret, and the window hears of it.
    QSignalSpy moved(view.get(), &RichTextView::selectionMoved);
    QTest::keyClick(view.get(), Qt::Key_X);
    EXPECT_GE(moved.count(), 1);
    EXPECT_EQ(control.Text(), QStringLiteral("a\n\nx"));
}

TEST_F(RichTextViewTest, ReadOnlyTakesNoTypingButSelects)
{
    control.setText(QStringLiteral("fixed"));
    control.setReadOnly(true);
    control.setSelStart(0);
    QTest::keyClicks(view.get(), QStringLiteral("zz"));
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(control.Text(), QStringLiteral("fixed"));
    EXPECT_EQ(control.SelText(), QStringLiteral("f"));
}

// The same 12-point line at each zoom: drawn in proportion, wrapped at the view's width over the
// zoom, and a click puts the caret before the character under the mouse; typing, selecting with
// the mouse, the input method and the caret's visibility work at each.
TEST_F(RichTextViewTest, ZoomScalesTheLineAndTheMouseFindsItsCharacters)
{
    const QList<int> zooms = { 50, 100, 200 };
    QMap<int, int> heights;
    for (int zoom : zooms) {
        SCOPED_TRACE(zoom);
        control.setZoomFactor(100);
        control.clearDocument();
        control.setSelText(QStringLiteral("HHHHHHHH ABCDEFGH"));
        control.select(0, -1);
        control.setFontSize(12);
        control.setSelStart(0);
        control.setZoomFactor(zoom);
        QCoreApplication::processEvents();

        const qreal scale = zoom / 100.0;
        // The lines wrap at the view's width over the zoom, less a little white each side.
        EXPECT_NEAR(control.ViewWidth(), RichTextUnits::toTwips(view->viewport()->width() / scale - 12), 15);

        // The ink of the capitals after the first: the caret before the first one, drawn or not
        // as it blinks, is left out.
        const QImage shot = view->viewport()->grab().toImage();
        heights[zoom] = inkHeight(shot, overCharacter(1).x(), overCharacter(7).x());
        saveShot(QStringLiteral("richtextview-%1.png").arg(zoom));

        // A click on a character puts the caret before it. The clicks are further apart in time
        // than a double click, which would select a word.
        const int apart = QApplication::doubleClickInterval() + 50;
        for (int k : { 0, 3, 11 }) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, overCharacter(k), apart);
            EXPECT_EQ(control.SelStart(), k) << "character " << k;
            EXPECT_EQ(view->positionAt(overCharacter(k)), k);
        }

        // A drag selects from the press to the release.
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, overCharacter(9), apart);
        QMouseEvent move(QEvent::MouseMove, overCharacter(13), view->viewport()->mapToGlobal(overCharacter(13)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, overCharacter(13));
        EXPECT_EQ(control.SelText(), QStringLiteral("ABCD"));

        // The input method's committed text goes in at the caret.
        control.setSelStart(8);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00e9"));
        QApplication::sendEvent(view.get(), &commit);
        EXPECT_EQ(control.Text(), QStringLiteral("HHHHHHHH\u00e9 ABCDEFGH"));
        EXPECT_EQ(control.SelStart(), 9);

        // Typing far down the text keeps the caret in sight.
        control.setSelStart(control.TextLength());
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(view.get(), Qt::Key_Return);
        QTest::keyClicks(view.get(), QStringLiteral("end"));
        EXPECT_TRUE(view->viewport()->rect().contains(view->caretRect()))
            << "caret off the view: " << view->caretRect().x() << "," << view->caretRect().y() << " "
            << view->caretRect().width() << "x" << view->caretRect().height() << " in " << view->viewport()->width()
            << "x" << view->viewport()->height() << " scroll " << view->verticalScrollBar()->value() << " of "
            << view->verticalScrollBar()->maximum();
        EXPECT_TRUE(control.Text().endsWith(QStringLiteral("\nend")));
    }
    ASSERT_GT(heights[100], 5);
    EXPECT_NEAR(heights[50], heights[100] / 2.0, 1.5);
    EXPECT_NEAR(heights[200], heights[100] * 2.0, 2.5);
}

TEST_F(RichTextViewTest, MouseReleasesAndPictureDoubleClicksAreReported)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("square.png"));
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(Qt::darkGreen);
    ASSERT_TRUE(square.save(picture));
    control.setSelText(QStringLiteral("ab"));
    ASSERT_TRUE(control.pictures().ImageInsert(picture));
    control.setSelText(QStringLiteral("cd"));
    QCoreApplication::processEvents();

    QList<QList<int>> released;
    QObject::connect(view.get(), &RichTextView::mouseReleased, [&](int button, int shift, int x, int y) {
        released << QList<int> { button, shift, x, y };
    });
    QList<int> pictures;
    QObject::connect(view.get(), &RichTextView::pictureDoubleClicked, [&](int position) { pictures << position; });

    // Over the middle of the picture (character 2).
    const QTextLine line = control.document()->begin().layout()->lineForTextPosition(2);
    const QPointF middle((line.cursorToX(2) + line.cursorToX(3)) / 2, line.y() + line.height() / 2);
    const QPoint atPicture = view->mapFromScene(view->textItem()->mapToScene(middle));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, atPicture);
    EXPECT_EQ(pictures, QList<int> { 2 });

    released.clear();
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(10, 10));
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(released[0][0], 2);
    EXPECT_EQ(released[0][1], 1);
    EXPECT_EQ(released[0][2], 10 * 1440 / view->logicalDpiX());
    EXPECT_EQ(released[0][3], 10 * 1440 / view->logicalDpiY());

    // A double click on text is no picture.
    pictures.clear();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, overCharacter(0));
    EXPECT_TRUE(pictures.isEmpty());
}

TEST_F(RichTextViewTest, APageWidthShowsASheetAndMarksShowOnRequest)
{
    control.setText(QStringLiteral("Name:\tfirst\tlast\nSecond paragraph"));
    control.setPageSize(8 * 1440, 3 * 1440);
    control.setPageMargins(720, 720, 720, 720);
    QCoreApplication::processEvents();
    // The text stands inside the margins of the sheet, whatever the view's width.
    const int viewWidth = control.ViewWidth();
    view->resize(700, 320);
    QCoreApplication::processEvents();
    EXPECT_EQ(control.ViewWidth(), viewWidth);
    const QPointF textOrigin = view->textItem()->pos();
    const QRectF sheet = view->sceneRect();
    EXPECT_NEAR(textOrigin.x() - sheet.left(), RichTextUnits::fromTwips(720) + 12, 1)
        << "the margin, with the grey around the sheet";

    const QImage plain = view->viewport()->grab().toImage();
    control.setFormattingMarks(true);
    QCoreApplication::processEvents();
    const QImage marked = view->viewport()->grab().toImage();
    EXPECT_NE(plain, marked) << "the marks are drawn";
    saveShot(QStringLiteral("richtextview-marks.png"));
}

} // namespace
