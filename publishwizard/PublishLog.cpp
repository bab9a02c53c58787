#include "PublishLog.h"

#include <QPlainTextEdit>
#include <QScrollBar>

PublishLog::PublishLog(QPlainTextEdit* view)
    : mView(view)
{
}

void PublishLog::AddLogLine(const QString& text)
{
    mText += QLatin1String("\r\n") + text;
    if (!mView)
        return;
    // The box shows the log's lines: the first, empty line is the box's own first line.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    mView->appendPlainText(shown);
    mView->verticalScrollBar()->setValue(mView->verticalScrollBar()->maximum());
    mView->repaint();
}

void PublishLog::clear()
{
    mText.clear();
    if (mView)
        mView->clear();
}
