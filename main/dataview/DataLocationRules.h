// The rules of the data location dialog, apart from its widgets: the prompt a caller gives is
// shown once and the next showing starts from the standard prompt again; the list offers the
// recent database files, or the sample database when there is none; OK is offered exactly when
// there is a path.
#pragma once

#include <QString>
#include <QStringList>

class DataLocationRules {
public:
    // "Enter the path to a personal database."
    static QString standardPrompt();

    // A prompt that is not empty replaces the standard one for the next showing.
    void setPrompt(const QString& message);
    // The prompt of this showing (the standard one when none was set); the next one starts from
    // the standard prompt again.
    QString takePrompt();

    // The list entries: the recent database files in their order, or the sample database alone
    // when there are none.
    static QStringList listEntries(const QStringList& recentDatabases, const QString& sampleDatabase);
    // Whether OK may be pressed with the path typed or chosen.
    static bool okEnabled(const QString& text) { return !text.isEmpty(); }

private:
    QString mPrompt;
};
