// The paragraph format of the rich-text control, read from the first paragraph the selection
// touches and set on all of them.
#include "richtext/RichTextParagraphs.h"

#include "richtext/RichText.h"
#include "richtext/RichTextModel.h"
#include "richtext/RichTextSelectionFormats.h"
#include "richtext/RichTextUnits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

RichTextAlign RichTextParagraphs::Alignment() const
{
    return RichTextModel_AlignmentOf(mFormats.firstParagraph(mControl.SelStart()).alignment());
}

void RichTextParagraphs::setAlignment(RichTextAlign align)
{
    Qt::Alignment value = Qt::AlignLeft;
    switch (align) {
    case RichTextAlign::Right:
        value = Qt::AlignRight;
        break;
    case RichTextAlign::Center:
        value = Qt::AlignHCenter;
        break;
    case RichTextAlign::Justify:
        value = Qt::AlignJustify;
        break;
    case RichTextAlign::Left:
        break;
    }
    // AlignAbsolute keeps left and right literal; without it Qt mirrors them in right-to-left
    // paragraphs.
    mFormats.changeParagraphs(mControl.SelStart(), mControl.SelLength(),
        [value](QTextBlockFormat& format) { format.setAlignment(value | Qt::AlignAbsolute); });
}

int RichTextParagraphs::IndentL() const
{
    return RichTextUnits::toTwips(mFormats.firstParagraph(mControl.SelStart()).leftMargin());
}

int RichTextParagraphs::IndentR() const
{
    return RichTextUnits::toTwips(mFormats.firstParagraph(mControl.SelStart()).rightMargin());
}

int RichTextParagraphs::IndentFL() const
{
    return RichTextUnits::toTwips(mFormats.firstParagraph(mControl.SelStart()).textIndent());
}

void RichTextParagraphs::setIndents(int left, int right, int firstLine)
{
    // All three indents are written together, so a caller changing one passes the current readings
    // of the others. A negative first line gives a hanging indent.
    mFormats.changeParagraphs(mControl.SelStart(), mControl.SelLength(), [=](QTextBlockFormat& format) {
        format.setLeftMargin(RichTextUnits::fromTwips(left));
        format.setRightMargin(RichTextUnits::fromTwips(right));
        format.setTextIndent(RichTextUnits::fromTwips(firstLine));
    });
}

int RichTextParagraphs::ListType() const
{
    // Membership of any list counts as bulleted, whatever the list's style.
    return mControl.document()->findBlock(mControl.SelStart()).textList() ? 2 : 1;
}

void RichTextParagraphs::setListType(int type)
{
    const int start = mControl.SelStart(), end = start + mControl.SelLength();
    QTextCursor cursor(mControl.document());
    // One edit block makes the change to all the paragraphs a single undo step.
    cursor.beginEditBlock();
    QTextList* list = nullptr;
    for (QTextBlock block = mControl.document()->findBlock(start); block.isValid(); block = block.next()) {
        // The cursor sits in this paragraph without a selection, so creating a list or setting a
        // format through it touches this paragraph alone.
        cursor.setPosition(block.position());
        if (type == 2) {
            // Paragraphs already in a list stay in it. The first one without a list creates a new
            // one and later ones join that, so they share one list even when a listed paragraph
            // lies between them.
            if (!block.textList()) {
                if (list) {
                    list->add(block);
                } else {
                    QTextListFormat format;
                    format.setStyle(QTextListFormat::ListDisc);
                    list = cursor.createList(format);
                }
            }
        } else if (QTextList* current = block.textList()) {
            // Removal has to come before the format is read: Qt moves the list's indent onto the
            // paragraph as it leaves, and the format read earlier would still name the list.
            // Resetting the indent to 0 brings the text back to the margin.
            current->remove(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            cursor.setBlockFormat(format);
        }
        // The sum is the start of the next paragraph. For one at 0 with length 10, an end of 9
        // stops here, while an end of 10 takes in the next paragraph too. An empty selection stops
        // after its own paragraph.
        if (block.position() + block.length() > end)
            break;
    }
    cursor.endEditBlock();
}

QList<int> RichTextParagraphs::TabStops() const
{
    QList<int> stops;
    // Only positions are returned. A right or decimal tab loses its kind if the result goes back
    // through setTabStops, which makes every stop a left tab.
    for (const QTextOption::Tab& tab : mFormats.firstParagraph(mControl.SelStart()).tabPositions())
        stops << RichTextUnits::toTwips(tab.position);
    return stops;
}

void RichTextParagraphs::setTabStops(const QList<int>& twips)
{
    QList<QTextOption::Tab> tabs;
    for (int stop : twips)
        tabs << QTextOption::Tab(RichTextUnits::fromTwips(stop), QTextOption::LeftTab);
    mFormats.changeParagraphs(
        mControl.SelStart(), mControl.SelLength(), [&](QTextBlockFormat& format) { format.setTabPositions(tabs); });
}
