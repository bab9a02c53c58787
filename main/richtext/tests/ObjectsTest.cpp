// What the control holds besides text: fields, pictures, tables with their ids and page breaks,
// kept through edits around them and through the memory copy; the mixed readings of a selection
// and the bracket switch.
#include "RichTextTestSupport.h"

#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"
#include "richtext/TX9_Editing.h"

#include <QFile>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Ids and the picture path that build() hands to expectObjects(). The ids are kept because a
// loaded copy has to answer to the same numbers as the document it was saved from.
struct Objects {
    int link = 0;
    int placeholder = 0;
    int table = 0;
    QString picture;
};

// "Intro <link> [picture]\f" + "Tail <Place Holder>" + a 2 x 3 table.
Objects build(RichText& tx)
{
    // Each call works at the caret and leaves it behind what it put in, so the order of the calls
    // is the order of the document. Moving one changes the positions and texts the tests compare.
    Objects o;
    o.picture = RichTextTest::pictureFile(QStringLiteral("logo.png"));
    tx.setSelText(QStringLiteral("Intro "));
    o.link = tx.fields().FieldInsert(QStringLiteral("site"));
    tx.fields().setFieldKind(o.link, RichTextFields::FieldHyperlink);
    tx.fields().setFieldData(o.link, QStringLiteral("http://example.com/"));
    // The number has no effect on these tests beyond having to come back unchanged in
    // expectObjects().
    tx.fields().setFieldAttribute(o.link, 161);
    tx.fields().setFieldEditable(o.link, true);
    tx.fields().setFieldDeletable(o.link, true);
    tx.setSelText(QStringLiteral(" "));
    EXPECT_TRUE(tx.pictures().ImageInsert(o.picture));
    tx.setSelText(QStringLiteral("\fTail "));
    o.placeholder = tx.fields().FieldInsert(QStringLiteral("Insert Choices"));
    tx.fields().setFieldTag(o.placeholder, QStringLiteral("Place Holder"));
    tx.setSelText(QStringLiteral("\n"));
    o.table = tx.tables().TableInsert(2, 3);
    // TableInsert leaves the caret in the first cell, so this text lands in row 1, column 1 and
    // not after the table.
    tx.setSelText(QStringLiteral("cell"));
    return o;
}

// Run on the built document, on its loaded copy and again after edits. It looks objects up by id
// and not by position, so text added in front of them does not disturb it.
void expectObjects(RichText& tx, const Objects& o, const char* where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(tx.fields().Fields(), QList<int>({ o.link, o.placeholder }));
    EXPECT_EQ(tx.fields().FieldText(o.link), "site");
    EXPECT_EQ(tx.fields().FieldKind(o.link), RichTextFields::FieldHyperlink);
    EXPECT_EQ(tx.fields().FieldData(o.link), "http://example.com/");
    EXPECT_EQ(tx.fields().FieldAttribute(o.link), 161);
    EXPECT_TRUE(tx.fields().FieldEditable(o.link));
    EXPECT_TRUE(tx.fields().FieldDeletable(o.link));
    EXPECT_EQ(tx.fields().FieldText(o.placeholder), "Insert Choices");
    EXPECT_EQ(tx.fields().FieldTag(o.placeholder), "Place Holder");
    // build() sets this flag for the link alone, so the placeholder shows that a new field is not
    // editable until told so.
    EXPECT_FALSE(tx.fields().FieldEditable(o.placeholder));
    const QList<RichTextImage> images = tx.pictures().Images();
    // A fatal check, since first() must not be called on an empty list. It leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images.first().file, o.picture);
    // Checks the pixels and not just the name: a picture that did not load would give a null
    // QImage of size 0 x 0. The 48 x 24 comes from pictureFile(), which build() calls without a
    // size.
    EXPECT_EQ(
        tx.document()->resource(QTextDocument::ImageResource, QUrl(o.picture)).value<QImage>().size(), QSize(48, 24));
    EXPECT_EQ(tx.tables().TableRows(o.table), 2);
    EXPECT_EQ(tx.tables().TableColumns(o.table), 3);
    EXPECT_EQ(tx.Text().count(u'\f'), 1);
}

TEST(Objects, SurviveTheMemoryCopyAndEditsAroundThem)
{
    RichText tx;
    const Objects o = build(tx);
    expectObjects(tx, o, "as built");
    const QString text = tx.Text();

    // Copy, then the picture file goes: the copy keeps the picture.
    const RichTextMemory copy = tx.SaveToMemory(RichTextFormat::Copy);
    // Has to happen after the save and before the load, or the load could simply read the file
    // again and the test would prove nothing.
    ASSERT_TRUE(QFile::remove(TestEnv::insideRoot(o.picture)));
    RichText other;
    other.setText(QStringLiteral("replaced"));
    ASSERT_TRUE(other.LoadFromMemory(copy));
    EXPECT_EQ(other.Text(), text);
    // Loading a whole document leaves no step to undo, so the user cannot step back to "replaced".
    EXPECT_EQ(other.UndoCount(), 0);
    expectObjects(other, o, "loaded from the copy");

    // Text typed right before and right after each field stays outside it.
    other.setSelStart(other.fields().FieldStart(o.link));
    other.setSelText(QStringLiteral("<"));
    // FieldEnd is read again here, because the "<" has just moved the field one position to the
    // right.
    other.setSelStart(other.fields().FieldEnd(o.link));
    other.setSelText(QStringLiteral(">"));
    EXPECT_EQ(other.fields().FieldText(o.link), "site");
    EXPECT_TRUE(other.Text().startsWith(QStringLiteral("Intro <site> "))) << other.Text().toStdString();
    // Paragraphs added before the table and the page break leave them be.
    other.setSelStart(0);
    other.setSelText(QStringLiteral("Title\n\n"));
    expectObjects(other, o, "after edits");
    // Typed inside a field, text becomes part of it.
    other.setSelStart(other.fields().FieldStart(o.placeholder) + 6);
    other.setSelText(QStringLiteral("_"));
    EXPECT_EQ(other.fields().FieldText(o.placeholder), "Insert_ Choices");
    // CellStart counts from 1 and setSelStart from 0, hence the - 1 here and in the other tests.
    // Rows and columns count from 1 as well, so (2, 3) is the last cell of the 2 x 3 table.
    other.setSelStart(other.tables().CellStart(o.table, 2, 3) - 1);
    EXPECT_EQ(other.tables().TableAtCaret(), o.table);
    EXPECT_EQ(other.tables().TableCaretRow(), 2);
    EXPECT_EQ(other.tables().TableCaretColumn(), 3);

    // Copied into the selection of a document that has a table and fields of its own: the
    // inserted ones get ids of their own.
    RichText twice;
    twice.LoadFromMemory(copy);
    twice.select(twice.TextLength(), 0);
    // With true the copy goes in at the selection, here the end, and the present content stays.
    // Two fields and one picture become four and two, and the second table answers to id 2. With
    // repeated ids, a call by id could not tell the two tables apart.
    ASSERT_TRUE(twice.LoadFromMemory(copy, true));
    EXPECT_EQ(twice.fields().Fields().size(), 4);
    EXPECT_EQ(twice.tables().TableRows(1), 2);
    EXPECT_EQ(twice.tables().TableRows(2), 2);
    EXPECT_EQ(twice.pictures().Images().size(), 2);
}

TEST(Objects, FieldsAreRemovedWithOrWithoutTheirText)
{
    RichText tx;
    const Objects o = build(tx);
    // One position into "site", so the caret is clearly inside the field. After the removal the
    // same caret stands in ordinary text and finds 0, meaning no field.
    tx.setSelStart(tx.fields().FieldStart(o.link) + 1);
    EXPECT_EQ(tx.fields().FieldAtCaret(), o.link);
    // True takes away the field but leaves its text in the document; false, used for the
    // placeholder below, takes the text too.
    tx.fields().FieldRemove(o.link, true);
    EXPECT_EQ(tx.fields().FieldAtCaret(), 0);
    EXPECT_TRUE(tx.Text().startsWith(QLatin1String("Intro site ")));
    // An unknown field starts at -1, since 0 would be a real position, the start of the document.
    EXPECT_EQ(tx.fields().FieldStart(o.link), -1);
    EXPECT_FALSE(tx.DocumentHtml().contains(QLatin1String("<a ")));

    // Made current first, to show that removing the current field also resets CurrentField to 0.
    tx.fields().setCurrentField(o.placeholder);
    tx.fields().FieldRemove(o.placeholder, false);
    EXPECT_FALSE(tx.Text().contains(QLatin1String("Insert Choices")));
    EXPECT_TRUE(tx.Text().contains(QLatin1String("\fTail \n")));
    EXPECT_EQ(tx.fields().CurrentField(), 0);
    EXPECT_TRUE(tx.fields().Fields().isEmpty());

    // Field texts, and what the caret finds next to a field.
    const int id = tx.fields().FieldInsert(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(tx.fields().CurrentField(), id);
    EXPECT_EQ(tx.fields().FieldText(id), "one two");
    EXPECT_EQ(tx.fields().FieldAtCaret(), 0); // the caret just after the field
    tx.fields().setFieldText(id, QStringLiteral("three"));
    EXPECT_EQ(tx.fields().FieldText(id), "three");
    // An empty text makes no field. The returned 0 is the same "no field" that FieldAtCaret and
    // CurrentField give.
    EXPECT_EQ(tx.fields().FieldInsert(QString()), 0);
    EXPECT_EQ(tx.fields().FieldText(99), "");
    EXPECT_EQ(tx.fields().FieldStart(0), -1);
}

// The caret in an empty cell is at no field, whatever the next cell starts with.
TEST(Objects, AnEmptyCellHoldsNoFieldAtTheCaret)
{
    RichText tx;
    const int table = tx.tables().TableInsert(1, 3);
    tx.setSelStart(tx.tables().CellStart(table, 1, 2) - 1);
    const int next = tx.fields().FieldInsert(QStringLiteral("Insert Heading"));
    // The cell start has to be asked for again: "Insert Heading" in the cell before has pushed
    // this one 14 positions on.
    tx.setSelStart(tx.tables().CellStart(table, 1, 3) - 1);
    const int last = tx.fields().FieldInsert(QStringLiteral("Insert Choices"));

    // The first cell is empty, so the field in the second begins just one position after this
    // caret. A lookup that only looked ahead of the caret would wrongly report that field.
    tx.setSelStart(tx.tables().CellStart(table, 1, 1) - 1);
    EXPECT_EQ(tx.tables().TableCaretColumn(), 1);
    EXPECT_EQ(tx.fields().FieldAtCaret(), 0);
    tx.setSelStart(tx.tables().CellStart(table, 1, 2) - 1);
    EXPECT_EQ(tx.fields().FieldAtCaret(), next);
    // A caret at a field's start counts as at the field, one at its end does not. Here the third
    // cell also begins with a field, which must not be taken for this one.
    tx.setSelStart(tx.fields().FieldEnd(next));
    EXPECT_EQ(tx.fields().FieldAtCaret(), 0);
    tx.setSelStart(tx.tables().CellStart(table, 1, 3) - 1);
    EXPECT_EQ(tx.fields().FieldAtCaret(), last);
}

TEST(Objects, PicturesAtTheCaret)
{
    RichText tx;
    const QString first = RichTextTest::pictureFile(QStringLiteral("a.png"));
    const QString second = RichTextTest::pictureFile(QStringLiteral("b.png"), 10, 10, Qt::red);
    tx.setSelText(QStringLiteral("x"));
    ASSERT_TRUE(tx.pictures().ImageInsert(first));
    ASSERT_TRUE(tx.pictures().ImageInsert(first, 50, 200));
    // A file that cannot be found is refused and leaves nothing behind: the text checked next
    // holds two picture characters, not three.
    EXPECT_FALSE(tx.pictures().ImageInsert(TestEnv::root() + QLatin1String("/missing.png")));
    EXPECT_EQ(tx.Text(), QStringLiteral("x") + QChar::ObjectReplacementCharacter + QChar::ObjectReplacementCharacter);
    tx.setSelStart(0);
    EXPECT_EQ(tx.pictures().ImageAtCaret(), -1);
    // A picture is named by its position and found when the caret stands right before it. The text
    // is x at 0 and pictures at 1 and 2, so caret 2 finds the second picture, not the one it has
    // just passed.
    tx.setSelStart(2);
    EXPECT_EQ(tx.pictures().ImageAtCaret(), 2);
    EXPECT_EQ(tx.pictures().ImageFile(2), first);
    // Both pictures show the same file, yet only the one at position 2 may change; the list below
    // still has the first file at position 1.
    ASSERT_TRUE(tx.pictures().setImageFile(2, second));
    EXPECT_EQ(tx.pictures().ImageFile(2), second);
    EXPECT_FALSE(tx.pictures().setImageFile(0, second)); // no picture there
    const QList<RichTextImage> images = tx.pictures().Images();
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images.at(0).position, 1);
    EXPECT_EQ(images.at(0).file, first);
    EXPECT_EQ(images.at(1).position, 2);
    EXPECT_EQ(images.at(1).file, second);
    EXPECT_TRUE(RichTextPictures::ImageFilters().startsWith(QLatin1String("PNG Pictures (*.png)|*.png|")));
    // Typing after a picture gives text, not another picture.
    tx.setSelStart(3);
    // In Qt, typed text takes over the format of the character before it, which here is a
    // picture's format.
    tx.setSelText(QStringLiteral("y"));
    EXPECT_EQ(tx.pictures().Images().size(), 2);
    EXPECT_TRUE(tx.Text().endsWith(u'y'));
}

TEST(Objects, Tables)
{
    RichText tx;
    // Id 0 and unknown ids give zeros and refusals instead of errors. CellStart can use 0 for "no
    // such cell" because real cells count from 1.
    EXPECT_EQ(tx.tables().TableRows(0), 0);
    EXPECT_EQ(tx.tables().TableColumns(0), 0);
    EXPECT_EQ(tx.tables().TableRows(7), 0);
    EXPECT_EQ(tx.tables().CellStart(0, 1, 1), 0);
    EXPECT_EQ(tx.tables().TableAtCaret(), 0);
    EXPECT_EQ(tx.tables().TableCaretRow(), 0);
    EXPECT_FALSE(tx.tables().TableCanInsertRow());
    EXPECT_FALSE(tx.tables().TableDeleteRows());
    EXPECT_EQ(tx.tables().TableInsert(0, 2), 0);

    tx.setSelText(QStringLiteral("ab"));
    const int id = tx.tables().TableInsert(2, 2);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(tx.tables().TableInsert(1, 1), 0); // not inside a table
    tx.setSelText(QStringLiteral("c11"));
    // "ab" [table] [cell] c11 [cell] [cell] [cell] [end]
    EXPECT_EQ(tx.tables().CellStart(id, 1, 1), 4);
    EXPECT_EQ(tx.tables().CellLength(id, 1, 1), 3);
    EXPECT_EQ(tx.tables().CellStart(id, 1, 2), 8);
    EXPECT_EQ(tx.tables().CellLength(id, 2, 2), 0);
    EXPECT_EQ(tx.tables().CellStart(id, 3, 1), 0);

    tx.setSelStart(tx.tables().CellStart(id, 1, 2) - 1);
    EXPECT_TRUE(tx.tables().TableCanInsertColumn());
    ASSERT_TRUE(tx.tables().TableInsertColumn(TableInsertAt::After));
    EXPECT_EQ(tx.tables().TableColumns(id), 3);
    // Two rows go in above the caret's row, so the caret moves from row 1 to row 3 without leaving
    // its cell.
    ASSERT_TRUE(tx.tables().TableInsertRows(TableInsertAt::Before, 2));
    EXPECT_EQ(tx.tables().TableRows(id), 4);
    EXPECT_EQ(tx.tables().TableCaretRow(), 3);
    // Deletes the caret's column, the second; c11 in the first column survives, as the check after
    // the row deletion shows.
    ASSERT_TRUE(tx.tables().TableDeleteColumn());
    EXPECT_EQ(tx.tables().TableColumns(id), 2);
    // Rows the selection touches.
    tx.select(
        tx.tables().CellStart(id, 1, 1) - 1, tx.tables().CellStart(id, 2, 1) - tx.tables().CellStart(id, 1, 1) + 1);
    // The selection runs from the first cell into row 2, so the two empty rows added above go and
    // the row with c11 becomes row 1.
    ASSERT_TRUE(tx.tables().TableDeleteRows());
    EXPECT_EQ(tx.tables().TableRows(id), 2);
    EXPECT_EQ(tx.tables().table(id)->cellAt(0, 0).firstCursorPosition().block().text(), "c11");
    EXPECT_EQ(tx.tables().TableCaretRow(), 1);

    // A one-column table has no column to delete; the table selection and deletion.
    tx.setSelStart(tx.tables().CellStart(id, 1, 1) - 1);
    ASSERT_TRUE(tx.tables().TableDeleteColumn());
    EXPECT_FALSE(tx.tables().TableCanDeleteColumn());
    TX9_TableSelect(tx);
    EXPECT_EQ(tx.SelStart(), tx.tables().CellStart(id, 1, 1) - 1);
    // The end lies one position past the last cell's content, so the selection takes in the
    // table's end mark. With both cells empty that is 5 + 0 - 3 = 2.
    EXPECT_EQ(tx.SelLength(), tx.tables().CellStart(id, 2, 1) + tx.tables().CellLength(id, 2, 1) - tx.SelStart());
    TX9_TableDelete(tx);
    EXPECT_EQ(tx.tables().TableRows(id), 0);
    EXPECT_EQ(tx.Text(), "ab");
    // A new table gets a new id; cell attributes address all rows and columns with 0.
    tx.setSelStart(tx.TextLength());
    const int next = tx.tables().TableInsert(2, 2);
    // The deleted table had id 1 and the new one gets it again, so an id kept after its table is
    // gone may later name a different table.
    EXPECT_EQ(next, 1) << "ids are free again once their table is gone";
    // Row 0 with column 2 sets the whole second column: cell (2, 2) reads 1000 while its neighbour
    // (2, 1) stays at 0. The call further down does the same for a row, with column 0.
    tx.tables().setCellAttribute(next, 0, 2, TableCellAttribute::Width, 1000);
    EXPECT_EQ(tx.tables().CellAttribute(next, 2, 2, TableCellAttribute::Width), 1000);
    EXPECT_EQ(tx.tables().CellAttribute(next, 2, 1, TableCellAttribute::Width), 0);
    tx.tables().setCellAttribute(next, 1, 0, TableCellAttribute::TextDistanceLeft, 120);
    EXPECT_EQ(tx.tables().CellAttribute(next, 1, 2, TableCellAttribute::TextDistanceLeft), 120);
}

TEST(Objects, ClearAllEmptiesEvenATableAtTheStart)
{
    RichText tx;
    const int id = tx.tables().TableInsert(2, 2);
    ASSERT_NE(id, 0);
    tx.setSelText(QStringLiteral("inside"));
    // Moves the caret to the end, which lies behind the table because Qt keeps a paragraph after
    // one. The document then has a table, text and a page break to clear.
    tx.select(tx.TextLength(), 0);
    tx.setSelText(QStringLiteral("after\fpage"));
    TX9_ClearAll(tx);
    EXPECT_EQ(tx.Text(), "");
    EXPECT_EQ(tx.tables().TableRows(id), 0);
    EXPECT_EQ(tx.TextLength(), 0);
}

TEST(Objects, MixedReadingsOfASelection)
{
    RichText tx;
    tx.setText(QStringLiteral("plain bold"));
    tx.select(6, 4);
    tx.setFontBold(true);
    tx.setFontItalic(true);
    tx.setFontStrikeThru(true);
    tx.setFontSize(16);
    tx.setFontName(QStringLiteral("Courier New"));
    tx.setTextColor(RichText_ColorValue(QColor(0, 0, 255)));
    // One selection and what each getter should answer for it. The switches read 0 for off, 1 for
    // on and 2 for mixed; a mixed size is 0, a mixed colour -1 and a mixed font name empty.
    struct Reading {
        int start;
        int length;
        int bold, italic, strike, underline, size, color;
        const char* name;
    };
    // Red sits in the lowest byte and blue in the third, so pure blue is 255 * 65536 = 16711680.
    const int blue = 65536 * 255;
    // clang-format off
    const Reading readings[] = {
        { 0, 5, 0, 0, 0, 0, 12, 0, "Arial" },
        { 6, 4, 1, 1, 1, 0, 16, blue, "Courier New" },
        { 0, 10, 2, 2, 2, 0, 0, -1, "" },      // mixed
        { 8, 0, 1, 1, 1, 0, 16, blue, "Courier New" }, // at a caret: the format typed text takes
    };
    // clang-format on
    for (const Reading& r : readings) {
        // For the whole text only underline reads 0 and not 2, since neither half is underlined.
        tx.select(r.start, r.length);
        EXPECT_EQ(tx.FontBold(), r.bold) << r.start << ',' << r.length;
        EXPECT_EQ(tx.FontItalic(), r.italic) << r.start << ',' << r.length;
        EXPECT_EQ(tx.FontStrikeThru(), r.strike) << r.start << ',' << r.length;
        EXPECT_EQ(tx.FontUnderline(), r.underline) << r.start << ',' << r.length;
        EXPECT_EQ(tx.FontSize(), r.size) << r.start << ',' << r.length;
        EXPECT_EQ(tx.TextColor(), r.color) << r.start << ',' << r.length;
        EXPECT_EQ(tx.FontName(), QString::fromLatin1(r.name)) << r.start << ',' << r.length;
    }
    EXPECT_EQ(RichText_ColorOf(blue), QColor(0, 0, 255));
    // The mixed value -1 must not turn into a real colour, so it gives an invalid QColor.
    EXPECT_FALSE(RichText_ColorOf(-1).isValid());
}

TEST(Objects, ParagraphFormats)
{
    RichText tx;
    tx.setText(QStringLiteral("one\ntwo\nthree"));
    tx.select(2, 3); // "e\nt": the first two paragraphs
    tx.paragraphs().setAlignment(RichTextAlign::Center);
    tx.paragraphs().setIndents(720, 360, -360);
    tx.paragraphs().setTabStops({ 720, 1440 });
    tx.paragraphs().setListType(2);
    // The paragraphs start at 0, 4 and 8, so 0 and 5 lie in the two that were formatted and 9,
    // further down, in the untouched third.
    for (int at : { 0, 5 }) {
        tx.setSelStart(at);
        EXPECT_EQ(tx.paragraphs().Alignment(), RichTextAlign::Center) << at;
        EXPECT_EQ(tx.paragraphs().IndentL(), 720) << at;
        EXPECT_EQ(tx.paragraphs().IndentR(), 360) << at;
        EXPECT_EQ(tx.paragraphs().IndentFL(), -360) << at;
        EXPECT_EQ(tx.paragraphs().TabStops(), QList<int>({ 720, 1440 })) << at;
        EXPECT_EQ(tx.paragraphs().ListType(), 2) << at;
    }
    tx.setSelStart(9);
    EXPECT_EQ(tx.paragraphs().Alignment(), RichTextAlign::Left);
    // An untouched paragraph reads list type 1, so setting 1 below takes the list off again.
    EXPECT_EQ(tx.paragraphs().ListType(), 1);
    tx.select(0, 5);
    tx.paragraphs().setListType(1);
    EXPECT_EQ(tx.paragraphs().ListType(), 1);
}

TEST(Objects, TheBracketGuardRestoresTheSwitchOnEveryWayOut)
{
    RichText tx;
    EXPECT_FALSE(tx.Bracket());
    try {
        RichTextBracket bracket(tx);
        EXPECT_TRUE(tx.Bracket());
        // Unwinding destroys the guard before the handler runs, so the switch is already back when
        // it is checked after the catch.
        throw std::runtime_error("failed in the middle");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(tx.Bracket());
    // Nested: the inner guard puts back the outer one's value.
    {
        RichTextBracket outer(tx);
        {
            RichTextBracket inner(tx);
        }
        // A guard that simply switched off at its end would fail here: the inner one found the
        // switch on and has to leave it on.
        EXPECT_TRUE(tx.Bracket());
    }
    EXPECT_FALSE(tx.Bracket());
}

TEST(Objects, UndoAndTheClipboard)
{
    RichText tx;
    EXPECT_EQ(tx.UndoCount(), 0);
    tx.setSelText(QStringLiteral("one"));
    tx.setSelText(QStringLiteral(" two"));
    // Each setSelText is an undo step of its own, so a single Undo takes back " two" and keeps
    // "one".
    EXPECT_EQ(tx.UndoCount(), 2);
    tx.Undo();
    EXPECT_EQ(tx.Text(), "one");
    EXPECT_EQ(tx.RedoCount(), 1);
    tx.Redo();
    EXPECT_EQ(tx.Text(), "one two");

    // Nothing is selected at this point, and without a selection there is nothing to copy.
    EXPECT_FALSE(tx.CanCopy());
    tx.select(0, 3);
    tx.setFontBold(true);
    ASSERT_TRUE(tx.CanCopy());
    tx.Cut();
    EXPECT_EQ(tx.Text(), " two");
    ASSERT_TRUE(tx.CanPaste());
    tx.setSelStart(tx.TextLength());
    tx.Paste();
    EXPECT_EQ(tx.Text(), " twoone");
    // " two" is four characters long, so the pasted "one" stands at 4 to 6. It was made bold
    // before the cut, while " two" was not.
    tx.select(4, 3);
    EXPECT_EQ(tx.FontBold(), 1) << "the format comes with the text";
}

} // namespace
