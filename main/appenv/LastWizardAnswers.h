// The answers of the most recent wizard run, by question name, for the code below the wizard
// engine: the analysis wizards read what the user chose, and the question classes build their
// result slides by it (chart types, the "Not Answered" row). The program's composition root makes
// one over the wizard engine and hands it to what builds slides; a test hands one over a table.
#pragma once

#include <QString>
#include <functional>

class LastWizardAnswers {
public:
    // which 1: the answer text; 2: the answer value.
    using Lookup = std::function<QString(const QString& name, int which)>;

    // The lookup must be bound (std::invalid_argument otherwise): nothing falls back to empty
    // answers.
    explicit LastWizardAnswers(Lookup lookup);

    // Answer 1 of the named question.
    QString text(const QString& name) const { return mLookup(name, 1); }
    // Answer 2 of the named question.
    QString value(const QString& name) const { return mLookup(name, 2); }

private:
    Lookup mLookup;
};
