/*
 * Keeps at most one pending prompt, which is used up when taken, and chooses what the location
 * list offers.
 */
#include "dataview/DataLocationRules.h"

QString DataLocationRules::standardPrompt()
{
    return QStringLiteral("Enter the path to a personal database.");
}

void DataLocationRules::setPrompt(const QString& message)
{
    // An empty message leaves a prompt set earlier in place.
    if (!message.isEmpty())
        mPrompt = message;
}

QString DataLocationRules::takePrompt()
{
    QString prompt = mPrompt.isEmpty() ? standardPrompt() : mPrompt;
    // Cleared only after the copy, so a second call in a row gives the standard prompt.
    mPrompt.clear();
    return prompt;
}

QStringList DataLocationRules::listEntries(const QStringList& recentDatabases, const QString& sampleDatabase)
{
    return recentDatabases.isEmpty() ? QStringList { sampleDatabase } : recentDatabases;
}
