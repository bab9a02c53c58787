// The RTF reader of the rich-text control: one pass over the bytes with a stack of group states.
#include "richtext/RichTextRtf.h"

#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/Win1252.h"

#include <QHash>
#include <cctype>
#include <vector>

namespace RichTextRtf {

namespace {

// Bounds the edges and the cells kept for a row. closeTable clamps the column count to the same
// number, so cells past the sixty-fourth are read but not kept.
constexpr int kMaxTableColumns = 64;
// Groups nested deeper than this are read as the text of the deepest group kept: no writer nests
// so deep, and a file of braces alone must not cost a group state per brace.
constexpr int kMaxDepth = 256;
// Once a table holds this many rows, rowEnd drops further ones but still consumes their text, so
// it does not spill into the paragraphs after the table.
constexpr int kMaxTableRows = 4096;

// Where the content of a group goes; Body is the one destination that yields document text.
// openGroup copies the parent's state, so a nested group starts with its parent's destination and
// Skip covers whatever is nested below it.
enum class Destination { Body, FontTable, ColorTable, FieldInstruction, Picture, Skip };

// What a group carries and restores when it ends.
struct State {
    Destination destination = Destination::Body;
    // Key into mFonts; -1 makes look() take the \deff font. Inside the font table it holds the
    // number of the entry being read, and the value from before comes back when that group ends.
    int font = -1;
    double points = 12;
    int color = 0; // index into the colour table, 0 automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Key into the document's fields, counted from 1, with 0 for text outside a link.
    int field = 0; // the hyperlink field text here belongs to
    // It is an index into mFields, -1 outside a field, and is inherited so that the separate
    // groups of instruction and result reach the same FieldContext.
    int fieldContext = -1; // the \field group this group is in
    int unicodeSkip = 1;
    // Paragraph properties, which groups keep too.
    RichTextAlign align = RichTextAlign::Left;
    int left = 0;
    int right = 0;
    int first = 0;
    QList<int> tabs;
    bool inTable = false;
    bool pageBefore = false;
};

// Gathers a field's instruction until its group closes. The id stays 0 unless instructionDone
// finds an address, and \fldrslt takes 0 as "no link".
struct FieldContext {
    QString instruction;
    int id = 0;
};

// rowEnd empties the cells but leaves the edges, so a row without a \trowd of its own reuses those
// of the row before.
struct PendingRow {
    QList<int> rights; // \cellx of the row
    QList<QList<RtBlock>> cells;
};

// Builds the document in one pass. run() splits the bytes into braces, control words and
// characters; handleWord changes the top State or ends a paragraph, cell or row, and character()
// sends text to the current destination. Text gathers in mRuns, moves into a paragraph at its end,
// and from there into the document or through mCell, mRow and mTable into a table block.
class Reader {
public:
    // Keeps pointers into the bytes rather than a copy, so they must outlive the reader.
    explicit Reader(const QByteArray& bytes)
        : mAt(bytes.constData())
        , mEnd(bytes.constData() + bytes.size())
    {
    }

    RtDocument run()
    {
        while (mAt < mEnd) {
            const char c = *mAt;
            if (c == '{') {
                ++mAt;
                // The stack starts with one base state, so 256 groups make 257 states and the next
                // "{" only raises mFlatDepth. Closing braces lower that count first, which keeps
                // the remaining ones paired with the right states.
                if (mFlatDepth > 0 || mStack.size() > size_t(kMaxDepth)) {
                    ++mFlatDepth;
                    mFlattened = true;
                } else {
                    openGroup();
                }
            } else if (c == '}') {
                ++mAt;
                if (mFlatDepth > 0)
                    --mFlatDepth;
                else
                    closeGroup();
            } else if (c == '\\') {
                ++mAt;
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks only wrap the file; paragraphs come from \par or from a
                // backslash before the break.
                ++mAt;
            } else {
                ++mAt;
                if (mStack.size() <= 1)
                    continue; // outside the document's group
                // Picture data needs the raw byte as a hex digit, so it bypasses the Windows-1252
                // mapping.
                if (state().destination == Destination::Picture)
                    pictureHex(c);
                else
                    character(Win1252::fromCode(uchar(c)));
            }
        }
        // The input ran out before the document's closing brace; what was read so far is still
        // finished into blocks.
        if (!mEnded)
            endDocument();
        if (mFlattened)
            Debug_Log(Rt::ErrInvalidCall,
                QLatin1String("The RTF text nests its groups more than ") + QString::number(kMaxDepth)
                    + QLatin1String(" levels deep; the deeper groups were read as plain text."),
                QStringLiteral("RichTextRtf.read"));
        return std::move(mDocument);
    }

private:
    State& state() { return mStack.back(); }

    void openGroup()
    {
        mStack.push_back(mStack.back());
        mSkipCount = 0;
        // "{\*\word": a destination a reader may ignore; those not read here are skipped whole.
        if (mAt + 1 < mEnd && mAt[0] == '\\' && mAt[1] == '*') {
            mAt += 2;
            const QByteArray word = peekWord();
            // These two are let through because \fldinst holds the link address and \shppict wraps
            // a \pict. Skipping the others whole also keeps their letters out of an enclosing font
            // name or picture's hex data.
            if (word != "fldinst" && word != "shppict")
                skipGroup();
        }
    }

    void closeGroup()
    {
        if (mStack.size() <= 1)
            return; // an unbalanced brace
        // Size 2 is the base state plus the document's group. endDocument runs before any pop
        // because it takes the last paragraph's properties from this group's state.
        if (mStack.size() == 2) {
            // The document's group ends: its last paragraph ends with the properties it had, and
            // nothing after it is read.
            endDocument();
            mAt = mEnd;
            return;
        }
        const State closing = mStack.back();
        mStack.pop_back();
        mSkipCount = 0;
        // In "{\f0 Arial;}" the ";" has already stored the name and emptied mFontName, so the
        // check for a blank name keeps the closing brace from overwriting font 0 with nothing.
        if (closing.destination == Destination::FontTable) {
            // An entry without its ";" ends with its group.
            if (closing.font >= 0 && !mFontName.trimmed().isEmpty())
                mFonts.insert(closing.font, mFontName.trimmed());
            mFontName.clear();
        }
        // Groups nested inside an instruction add to the same text, so it is parsed only when the
        // outermost of them closes, that is when the parent has another destination.
        if (closing.destination == Destination::FieldInstruction
            && state().destination != Destination::FieldInstruction)
            instructionDone(closing.fieldContext);
        if (closing.destination == Destination::Picture && state().destination != Destination::Picture)
            pictureDone();
    }

    // The control word at the position without consuming it.
    QByteArray peekWord() const
    {
        const char* at = mAt;
        if (at < mEnd && *at == '\\')
            ++at;
        QByteArray word;
        while (at < mEnd && word.size() < 32 && std::isalpha(uchar(*at)))
            word += *at++;
        return word;
    }

    // Steps over the rest of the group whose "{" was just read, counting braces; "\binN" data is
    // stepped over whole.
    void skipGroup()
    {
        int depth = 1;
        while (mAt < mEnd && depth > 0) {
            const char c = *mAt++;
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                --depth;
            } else if (c == '\\' && mAt < mEnd) {
                if (!std::isalpha(uchar(*mAt))) {
                    ++mAt; // an escaped brace or backslash
                    continue;
                }
                // Words are read here just to find \bin: its raw data may contain brace bytes,
                // which would upset the depth count.
                QByteArray word;
                while (mAt < mEnd && word.size() < 32 && std::isalpha(uchar(*mAt)))
                    word += *mAt++;
                const std::optional<long long> parameter = number();
                if (word == "bin" && parameter && *parameter > 0)
                    mAt += std::min<long long>(*parameter, mEnd - mAt);
            }
        }
        // The closing brace was consumed here and does not reach closeGroup, so the state pushed
        // by openGroup has to be removed by hand.
        mStack.pop_back();
    }

    // A numeric parameter after a control word (and the blank that ends it).
    std::optional<long long> number()
    {
        // A "-" counts as a sign only before a digit; otherwise it stays in the input as text.
        // Without digits the result is empty, which lets handleWord tell \b from \b0.
        bool negative = false;
        if (mAt < mEnd && *mAt == '-' && mAt + 1 < mEnd && std::isdigit(uchar(mAt[1]))) {
            negative = true;
            ++mAt;
        }
        std::optional<long long> value;
        int digits = 0;
        while (mAt < mEnd && std::isdigit(uchar(*mAt))) {
            // Ten digits fit a long long with room to spare. Later digits are consumed but
            // ignored, so they neither overflow nor turn up as text.
            if (digits++ < 10)
                value = value.value_or(0) * 10 + (*mAt - '0');
            ++mAt;
        }
        // One blank belongs to the control word even when it has no number; a second blank is
        // text. For \bin this places mAt on the first data byte.
        if (mAt < mEnd && *mAt == ' ')
            ++mAt;
        if (value && negative)
            *value = -*value;
        return value;
    }

    void controlWord()
    {
        if (mAt >= mEnd)
            return;
        const char c = *mAt;
        if (!std::isalpha(uchar(c))) {
            ++mAt;
            controlSymbol(c);
            return;
        }
        QByteArray word;
        while (mAt < mEnd && word.size() < 32 && std::isalpha(uchar(*mAt)))
            word += *mAt++;
        const std::optional<long long> parameter = number();
        if (mSkipCount > 0 && state().destination == Destination::Body) {
            --mSkipCount; // a control word stands for one character of a \u fallback
            return;
        }
        handleWord(word, parameter);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            if (mEnd - mAt < 2)
                return;
            bool ok = false;
            const int code = QByteArray(mAt, 2).toInt(&ok, 16);
            // Both bytes are consumed even if they are not a hex number; in that case no character
            // is added.
            mAt += 2;
            if (ok)
                character(Win1252::fromCode(code));
            return;
        }
        case '~':
            character(QChar::Nbsp);
            return;
        case '_':
            character(u'-');
            return;
        case '-': // an optional hyphen
            return;
        case '\\':
        case '{':
        case '}':
            character(QChar::fromLatin1(c));
            return;
        case '\r':
        case '\n':
            handleWord("par", std::nullopt);
            return;
        default:
            return;
        }
    }

    void character(QChar c)
    {
        if (mStack.size() <= 1)
            return;
        State& s = state();
        switch (s.destination) {
        case Destination::FontTable:
            if (c == u';') {
                if (s.font >= 0)
                    mFonts.insert(s.font, mFontName.trimmed());
                mFontName.clear();
            } else {
                mFontName += c;
            }
            return;
        case Destination::ColorTable:
            if (c == u';') {
                // An entry without any component is stored as -1, meaning automatic.
                // "{\colortbl;\red255;}" gives -1 and 255, so \cf0 is automatic and \cf1 is red.
                mColors << (mColorSet ? mColor : -1);
                mColor = 0;
                mColorSet = false;
            }
            return;
        case Destination::FieldInstruction:
            if (s.fieldContext >= 0)
                mFields[s.fieldContext].instruction += c;
            return;
        case Destination::Picture:
        case Destination::Skip:
            return;
        case Destination::Body:
            break;
        }
        if (mSkipCount > 0) {
            --mSkipCount;
            return;
        }
        append(QString(c));
    }

    // Turns font and colour numbers into a family and a colour value at the moment text is added,
    // so the tables must come before the text using them. A colour index outside the table gives
    // -1.
    RtLook look() const
    {
        const State& s = mStack.back();
        RtLook look;
        look.family = mFonts.value(s.font >= 0 ? s.font : mDefaultFont);
        look.points = s.points;
        look.color = s.color >= 0 && s.color < mColors.size() ? mColors.at(s.color) : -1;
        look.bold = s.bold;
        look.italic = s.italic;
        look.underline = s.underline;
        look.strike = s.strike;
        look.field = s.field;
        return look;
    }

    // Text with the same look extends the last run, so characters read one by one still form a
    // single run. A picture run is not extended. Any text also ends the "just after a page break"
    // condition.
    void append(const QString& text)
    {
        const RtLook now = look();
        if (!mRuns.isEmpty() && !mRuns.last().picture && mRuns.last().look == now)
            mRuns.last().text += text;
        else
            mRuns.append(textRun(text, now));
        mAfterPage = false;
    }

    // Acts on a control word according to the group's destination. Tables, pictures and skipped
    // groups return early, so a \f or \b inside them does not alter the formatting of body text.
    void handleWord(const QByteArray& w, const std::optional<long long>& parameter)
    {
        if (mStack.size() <= 1)
            return; // outside the document's group
        State& s = state();
        const long long p = parameter.value_or(0);
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !parameter || p != 0;
        // Clamping keeps later int arithmetic in range; \bin uses the unclamped p, as its length
        // may exceed a million.
        const int value = int(std::clamp<long long>(p, -1000000, 1000000));

        if (s.destination == Destination::ColorTable) {
            const int component = std::clamp(value, 0, 255);
            if (w == "red") {
                // Red sits in the lowest byte, then green, then blue: 0, 128, 255 gives 128 * 256
                // + 255 * 65536 = 16744448. The mask clears the component's old value first.
                mColor = (mColor & ~0xFF) | component;
                mColorSet = true;
            } else if (w == "green") {
                mColor = (mColor & ~0xFF00) | (component << 8);
                mColorSet = true;
            } else if (w == "blue") {
                mColor = (mColor & ~0xFF0000) | (component << 16);
                mColorSet = true;
            }
            return;
        }
        if (s.destination == Destination::FontTable) {
            if (w == "f")
                s.font = value;
            return;
        }
        if (s.destination == Destination::Picture) {
            if (w == "pngblip") {
                mPicture.png = true;
                mPicture.usable = true;
            } else if (w == "jpegblip") {
                mPicture.png = false;
                mPicture.usable = true;
            } else if (w == "picwgoal") {
                mPicture.widthTwips = value;
            } else if (w == "pichgoal") {
                mPicture.heightTwips = value;
            } else if (w == "bin" && p > 0) {
                // The length is cut to what is left of the input, so a count that is too large
                // cannot move mAt past the end.
                const long long n = std::min<long long>(p, mEnd - mAt);
                mPicture.data.append(mAt, n);
                mAt += n;
            }
            return;
        }
        if (s.destination != Destination::Body) {
            if (w == "bin" && p > 0)
                mAt += std::min<long long>(p, mEnd - mAt);
            return;
        }

        // Destinations that start here.
        if (w == "fonttbl") {
            s.destination = Destination::FontTable;
        } else if (w == "colortbl") {
            s.destination = Destination::ColorTable;
        } else if (w == "field") {
            mFields.append(FieldContext());
            s.fieldContext = int(mFields.size()) - 1;
        } else if (w == "fldinst") {
            s.destination = Destination::FieldInstruction;
        } else if (w == "fldrslt") {
            // The id exists only once the instruction's group has closed, so a result placed
            // before its instruction stays plain text.
            if (s.fieldContext >= 0 && mFields.at(s.fieldContext).id > 0)
                s.field = mFields.at(s.fieldContext).id;
        } else if (w == "pict") {
            s.destination = Destination::Picture;
            // Clears data, sizes and a pending half byte left by an earlier picture that
            // pictureDone did not take.
            mPicture = {};
        } else if (w == "stylesheet" || w == "info" || w == "header" || w == "footer" || w == "headerl"
            || w == "headerr" || w == "headerf" || w == "footerl" || w == "footerr" || w == "footerf" || w == "footnote"
            || w == "annotation" || w == "listtable" || w == "listoverridetable" || w == "object" || w == "nonshppict"
            || w == "pntext" || w == "pntxta" || w == "pntxtb" || w == "themedata" || w == "colorschememapping"
            || w == "latentstyles" || w == "datastore" || w == "xmlnstbl" || w == "rsidtbl" || w == "generator"
            || w == "bkmkstart" || w == "bkmkend" || w == "shp" || w == "fldtype" || w == "template" || w == "revtbl") {
            // The group is still walked brace by brace, but its characters are dropped and \bin is
            // the one word acted on. \nonshppict is listed so that a picture also given in
            // \shppict does not appear twice.
            s.destination = Destination::Skip;
        }
        // Text.
        else if (w == "par" || w == "sect") {
            paragraphEnd(false);
        } else if (w == "page") {
            pageBreak();
        } else if (w == "line") {
            append(QString(QChar::LineSeparator));
        } else if (w == "tab") {
            append(QStringLiteral("\t"));
        } else if (w == "u") {
            int code = value;
            if (code < 0)
                code += 65536;
            append(QString(QChar(char16_t(code & 0xFFFF))));
            mSkipCount = s.unicodeSkip;
        } else if (w == "uc") {
            s.unicodeSkip = std::clamp(value, 0, 10);
        } else if (w == "emdash") {
            append(QString(QChar(0x2014)));
        } else if (w == "endash") {
            append(QString(QChar(0x2013)));
        } else if (w == "bullet") {
            append(QString(QChar(0x2022)));
        } else if (w == "lquote") {
            append(QString(QChar(0x2018)));
        } else if (w == "rquote") {
            append(QString(QChar(0x2019)));
        } else if (w == "ldblquote") {
            append(QString(QChar(0x201C)));
        } else if (w == "rdblquote") {
            append(QString(QChar(0x201D)));
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            append(QStringLiteral(" "));
        }
        // Character formats.
        else if (w == "plain") {
            // Resets what look() reads except the field, so \plain inside a link's result does not
            // break the link.
            s.font = -1;
            s.points = 12;
            s.color = 0;
            s.bold = s.italic = s.underline = s.strike = false;
        } else if (w == "b") {
            s.bold = on;
        } else if (w == "i") {
            s.italic = on;
        } else if (w == "ul") {
            s.underline = on;
        } else if (w == "ulnone") {
            s.underline = false;
        } else if (w == "strike") {
            s.strike = on;
        } else if (w == "fs") {
            // Sizes come in half points: \fs25 is 12.5 points. Zero and negative sizes leave the
            // current one.
            if (value > 0)
                s.points = std::min(value, 3276) / 2.0;
        } else if (w == "f") {
            s.font = value;
        } else if (w == "cf") {
            s.color = value;
        } else if (w == "deff") {
            mDefaultFont = value;
        }
        // Paragraph formats.
        else if (w == "pard") {
            s.align = RichTextAlign::Left;
            s.left = s.right = s.first = 0;
            s.tabs.clear();
            s.inTable = false;
            s.pageBefore = false;
        } else if (w == "ql") {
            s.align = RichTextAlign::Left;
        } else if (w == "qc") {
            s.align = RichTextAlign::Center;
        } else if (w == "qr") {
            s.align = RichTextAlign::Right;
        } else if (w == "qj") {
            s.align = RichTextAlign::Justify;
        } else if (w == "li") {
            s.left = value;
        } else if (w == "ri") {
            s.right = value;
        } else if (w == "fi") {
            s.first = value;
        } else if (w == "tx") {
            if (s.tabs.size() < 64)
                s.tabs << value;
        } else if (w == "pagebb") {
            s.pageBefore = true;
        } else if (w == "intbl") {
            s.inTable = true;
        }
        // Tables.
        else if (w == "trowd") {
            // Clears just the edges: a row definition repeated between the cells and \row must not
            // lose the cells already read.
            mRow.rights.clear();
        } else if (w == "trgaph") {
            mRowGap = std::max(value, 0);
        } else if (w == "cellx") {
            if (mRow.rights.size() < kMaxTableColumns)
                mRow.rights << value;
        } else if (w == "cell" || w == "nestcell") {
            // Nested cells and rows are handled like outer ones, so the model gets no table inside
            // a cell from here.
            cellEnd();
        } else if (w == "row" || w == "nestrow") {
            rowEnd();
        }
        // The page.
        else if (w == "paperw") {
            page().width = value;
        } else if (w == "paperh") {
            page().height = value;
        } else if (w == "margl") {
            page().left = value;
        } else if (w == "margr") {
            page().right = value;
        } else if (w == "margt") {
            page().top = value;
        } else if (w == "margb") {
            page().bottom = value;
        } else if (w == "bin" && p > 0) {
            mAt += std::min<long long>(p, mEnd - mAt);
        }
    }

    // Creates the page on the first page word, so a document without any keeps no page at all.
    RtPage& page()
    {
        if (!mDocument.page)
            mDocument.page = RtPage();
        return *mDocument.page;
    }

    // Paragraph properties are those in force when the paragraph ends, not when it began. The runs
    // are moved out, and mRuns is then cleared so the next paragraph starts empty.
    RtParagraph takeParagraph()
    {
        const State& s = state();
        RtParagraph p;
        p.align = s.align;
        p.left = s.left;
        p.right = s.right;
        p.first = s.first;
        p.tabs = s.tabs;
        p.runs = std::move(mRuns);
        mRuns.clear();
        return p;
    }

    // The paragraph ends; one inside a table goes into the cell being read.
    void paragraphEnd(bool pageBreak)
    {
        if (mAfterPage && mRuns.isEmpty() && !pageBreak) {
            mAfterPage = false; // "\page\par": one paragraph end with a page break
            return;
        }
        const bool pageBefore = state().pageBefore;
        RtParagraph p = takeParagraph();
        p.pageBreak = pageBreak;
        if (state().inTable) {
            mCell.append({ std::move(p), nullptr });
            return;
        }
        // The first paragraph ending outside a table closes the table before it, so rows without
        // such a paragraph between them form one table. This comes before markPageBreakBefore,
        // otherwise the break would land on the paragraph in front of the table.
        closeTable();
        if (pageBefore)
            markPageBreakBefore();
        mDocument.blocks.append({ std::move(p), nullptr });
        mAfterPage = pageBreak;
    }

    // For "A\par\page" the break goes onto A and no block is added. A second \page finds
    // mAfterPage set and falls through to paragraphEnd, giving an empty paragraph with its own
    // break.
    void pageBreak()
    {
        // "\par\page": the paragraph that just ended gets the page break.
        if (mRuns.isEmpty() && !state().inTable && mTable.isEmpty() && !mDocument.blocks.isEmpty()
            && !mDocument.blocks.last().table && !mAfterPage) {
            mDocument.blocks.last().paragraph.pageBreak = true;
            mAfterPage = true;
            return;
        }
        paragraphEnd(true);
    }

    // \pagebb is stored as a break after the previous paragraph, so it must run before the new
    // block is appended. At the document's start or after a table there is no such paragraph and
    // nothing is marked.
    void markPageBreakBefore()
    {
        if (!mDocument.blocks.isEmpty() && !mDocument.blocks.last().table)
            mDocument.blocks.last().paragraph.pageBreak = true;
    }

    // Adds the pending paragraph even when it is empty, so a kept cell has at least one paragraph.
    void cellEnd()
    {
        RtParagraph p = takeParagraph();
        mCell.append({ std::move(p), nullptr });
        if (mRow.cells.size() < kMaxTableColumns)
            mRow.cells << mCell;
        mCell.clear();
        mAfterPage = false;
    }

    void rowEnd()
    {
        // Text or paragraphs not yet ended by \cell become the row's last cell instead of leaking
        // into the next row.
        if (!mRuns.isEmpty() || !mCell.isEmpty())
            cellEnd();
        if (mTable.size() < kMaxTableRows)
            mTable << mRow;
        mTableGap = mRowGap;
        mRow.cells.clear();
    }

    // Turns the gathered rows into one table block; without rows it does nothing. Cells and rows
    // left open without \cell or \row are taken in first.
    void closeTable()
    {
        if (!mCell.isEmpty()) {
            mRow.cells << mCell;
            mCell.clear();
        }
        if (!mRow.cells.isEmpty()) {
            mTable << mRow;
            mRow.cells.clear();
        }
        if (mTable.isEmpty())
            return;
        auto table = std::make_shared<RtTable>();
        table->rows = int(mTable.size());
        for (const PendingRow& row : std::as_const(mTable))
            table->columns = std::max(table->columns, int(std::max(row.cells.size(), row.rights.size())));
        // The widest row decides, counting its cells or its edges, whichever are more. At least
        // one column remains even for rows without either.
        table->columns = std::clamp(table->columns, 1, kMaxTableColumns);
        const QList<int>& rights = mTable.first().rights;
        int previous = 0;
        for (int c = 0; c < table->columns; ++c) {
            const int right = c < rights.size() ? rights.at(c) : 0;
            // Edges are distances from the left, so widths are differences: 1000 and 2500 give
            // 1000 and 1500. An edge that is missing or not beyond the furthest so far gives 0,
            // and previous does not move back.
            table->widths << (right > previous ? right - previous : 0);
            previous = std::max(previous, right);
        }
        table->padding = mTableGap;
        for (int r = 0; r < table->rows; ++r) {
            const PendingRow& row = mTable.at(r);
            // Rows with fewer cells than columns add no entry for the rest.
            for (int c = 0; c < table->columns && c < row.cells.size(); ++c)
                table->cells.append({ r, c, 1, 1, -1, row.cells.at(c) });
        }
        mTable.clear();
        mDocument.blocks.append({ {}, table });
    }

    void endDocument()
    {
        mEnded = true;
        // An unfinished row must go into mTable before closeTable builds the block; otherwise its
        // text would become the paragraph after the table.
        if (!mCell.isEmpty() || !mRow.cells.isEmpty() || (state().inTable && !mRuns.isEmpty()))
            rowEnd();
        closeTable();
        // The last paragraph has no end of its own; an empty one after a paragraph end stands
        // for the document's last, empty paragraph.
        const bool pageBefore = state().pageBefore;
        RtParagraph p = takeParagraph();
        // "A\par" yields A and an empty last paragraph, while "A\page" yields A alone, because
        // mAfterPage shows that the break already ended it.
        if (!p.runs.isEmpty() || !mAfterPage) {
            if (pageBefore && !p.runs.isEmpty())
                markPageBreakBefore();
            mDocument.blocks.append({ std::move(p), nullptr });
        }
    }

    // Parses a finished instruction and, for a hyperlink with an address, registers a field. Other
    // instructions leave the id at 0, so their results read as ordinary text.
    void instructionDone(int context)
    {
        if (context < 0 || context >= mFields.size())
            return;
        FieldContext& field = mFields[context];
        const QString instruction = field.instruction.trimmed();
        if (!instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
            return;
        // HYPERLINK "address" [switches]: the address in quotes (backslash escapes the next
        // character) or up to the next blank.
        QString rest = instruction.mid(9).trimmed();
        QString address;
        if (rest.startsWith(u'"')) {
            for (qsizetype i = 1; i < rest.size(); ++i) {
                const QChar c = rest.at(i);
                // Backslashes are escaped twice: four in the file become two in the instruction
                // through controlSymbol, and one in the address here.
                if (c == u'\\' && i + 1 < rest.size()) {
                    address += rest.at(++i);
                    continue;
                }
                if (c == u'"')
                    break;
                address += c;
            }
        } else {
            address = rest.section(u' ', 0, 0);
        }
        if (address.isEmpty())
            return;
        field.id = int(mDocument.fields.size()) + 1;
        RtField model;
        model.kind = RichTextFields::FieldHyperlink;
        model.data = address;
        mDocument.fields.insert(field.id, model);
    }

    // Joins hex digits in pairs: "4" waits in half, then "1" appends 4 * 16 + 1 = 65. Other
    // characters are ignored, and a last unpaired digit is dropped.
    void pictureHex(char c)
    {
        const int digit = QByteArrayView("0123456789abcdef").indexOf(char(std::tolower(uchar(c))));
        if (digit < 0)
            return;
        if (mPicture.half < 0) {
            mPicture.half = digit;
        } else {
            mPicture.data.append(char(mPicture.half * 16 + digit));
            mPicture.half = -1;
        }
    }

    void pictureDone()
    {
        // Formats other than PNG and JPEG do not set usable, so such pictures leave no run.
        if (!mPicture.usable || mPicture.data.isEmpty())
            return;
        RtRun run;
        run.picture = true;
        // The picture's group is already popped, so the look, and with it any link, is that of the
        // surrounding text.
        run.look = look();
        run.data = mPicture.data;
        // Fifteen twips make one unit: 1500 gives 100. Without a goal size the run keeps 0.
        run.width = mPicture.widthTwips > 0 ? mPicture.widthTwips / 15.0 : 0;
        run.height = mPicture.heightTwips > 0 ? mPicture.heightTwips / 15.0 : 0;
        mRuns.append(run);
        mAfterPage = false;
        mPicture = {};
    }

    const char* mAt;
    const char* mEnd;
    // The base state stands outside any group and is not popped, so state() has something to
    // return even after stray closing braces.
    std::vector<State> mStack { State() };
    long long mFlatDepth = 0; // groups open beyond kMaxDepth
    bool mFlattened = false;
    RtDocument mDocument;
    QList<RtRun> mRuns;
    QHash<int, QString> mFonts;
    int mDefaultFont = 0;
    QString mFontName;
    QList<int> mColors;
    int mColor = 0;
    bool mColorSet = false;
    QList<FieldContext> mFields;
    int mSkipCount = 0;
    // Set when a page break has just ended or marked a paragraph; text, pictures and cell ends
    // clear it. It makes "\page\par" count as one paragraph end.
    bool mAfterPage = false;
    bool mEnded = false;
    QList<RtBlock> mCell;
    PendingRow mRow;
    QList<PendingRow> mTable;
    // -1 until a \trgaph is read. The value carries over to later rows, and the table takes the
    // one in force at its last \row.
    int mRowGap = -1;
    int mTableGap = -1;
    struct Picture {
        bool usable = false;
        bool png = true;
        int widthTwips = 0;
        int heightTwips = 0;
        int half = -1;
        QByteArray data;
    } mPicture;
};

} // namespace

bool looksLikeRtf(const QByteArray& bytes)
{
    // Input that is shorter than the five bytes compared, or empty, simply does not match.
    qsizetype at = 0;
    while (at < bytes.size()
        && (bytes.at(at) == ' ' || bytes.at(at) == '\r' || bytes.at(at) == '\n' || bytes.at(at) == '\t'))
        ++at;
    return bytes.mid(at, 5) == "{\\rtf";
}

std::optional<RtDocument> read(const QByteArray& bytes)
{
    if (!looksLikeRtf(bytes))
        return std::nullopt;
    return Reader(bytes).run();
}

} // namespace RichTextRtf
