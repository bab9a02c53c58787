// The switches of a rich-text control that its views reflect and its owner sets: read-only, rich
// or plain, formatting marks, table grid lines, laying out loads, and the bracket the program
// holds around its own series of changes. A setter tells whether the value changed, so the
// control signals a real change only.
#pragma once

class RichTextViewSwitches {
public:
    bool readOnly() const { return mReadOnly; }
    bool setReadOnly(bool on) { return change(mReadOnly, on); }
    // False once the document holds plain text only.
    bool formatted() const { return mFormatted; }
    bool setFormatted(bool on) { return change(mFormatted, on); }
    bool formattingMarks() const { return mFormattingMarks; }
    bool setFormattingMarks(bool on) { return change(mFormattingMarks, on); }
    bool gridLines() const { return mGridLines; }
    bool setGridLines(bool on) { return change(mGridLines, on); }
    bool laysOutLoads() const { return mLaysOutLoads; }
    bool setLaysOutLoads(bool on) { return change(mLaysOutLoads, on); }
    bool bracket() const { return mBracket; }
    bool setBracket(bool on) { return change(mBracket, on); }

private:
    static bool change(bool& value, bool on)
    {
        const bool changed = value != on;
        value = on;
        return changed;
    }

    bool mReadOnly = false;
    bool mFormatted = true;
    bool mFormattingMarks = false;
    bool mGridLines = true;
    bool mLaysOutLoads = true;
    bool mBracket = false;
};
