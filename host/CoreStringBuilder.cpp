/*
 * Builds the text by appending, with one flag that tells whether the next text starts a line.
 * Append and AppendLine let startLineIfNeeded write the indentation before they add their text.
 */
#include "host/CoreStringBuilder.h"

#include <algorithm>

namespace {
const QLatin1String kLineEnd("\r\n");
}

CoreStringBuilder::CoreStringBuilder(int indentWidth)
{
    setIndentWidth(indentWidth);
}

void CoreStringBuilder::startLineIfNeeded(const QString& text)
{
    // An empty text leaves the flag set, so the next non-empty text on that line is still
    // indented.
    if (!mAtLineStart || text.isEmpty())
        return;
    if (mLevel > 0)
        mText.append(QString(mLevel * mIndentWidth, QLatin1Char(' ')));
    mAtLineStart = false;
}

void CoreStringBuilder::Append(const QString& text)
{
    startLineIfNeeded(text);
    mText.append(text);
}

void CoreStringBuilder::AppendLine(const QString& text)
{
    startLineIfNeeded(text);
    mText.append(text);
    mText.append(kLineEnd);
    mAtLineStart = true;
}

void CoreStringBuilder::Indent()
{
    ++mLevel;
}

void CoreStringBuilder::Outdent()
{
    mLevel = std::max(0, mLevel - 1);
}

void CoreStringBuilder::setIndentWidth(int blanks)
{
    mIndentWidth = std::max(0, blanks);
}

void CoreStringBuilder::SetText(const QString& text)
{
    mText = text;
    mAtLineStart = mText.isEmpty() || mText.endsWith(QLatin1Char('\n')) || mText.endsWith(QLatin1Char('\r'));
}
