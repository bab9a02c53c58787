/*
 * Works out the redo count from two readings of the undo count, one stored when a command is added
 * and one taken when asked.
 */
#include "richtext/RichTextUndoLevels.h"

#include <QTextDocument>
#include <algorithm>

RichTextUndoLevels::RichTextUndoLevels(QTextDocument& document)
    : mDocument(document)
{
    mChanges = QObject::connect(
        &document, &QTextDocument::undoCommandAdded, &document, [this] { mLevels = mDocument.availableUndoSteps(); });
}

RichTextUndoLevels::~RichTextUndoLevels()
{
    QObject::disconnect(mChanges);
}

int RichTextUndoLevels::undoCount() const
{
    return mDocument.availableUndoSteps();
}

int RichTextUndoLevels::redoCount() const
{
    // With 5 steps stored and 3 left after undoing, 2 can be redone.
    return std::max(mLevels - mDocument.availableUndoSteps(), 0);
}

void RichTextUndoLevels::clear()
{
    mDocument.clearUndoRedoStacks();
    mLevels = 0;
    ++mGeneration;
}
