// Wizard answers for a test, handed to what builds slides in place of the wizard engine's: answers
// from a table (names compared without regard to case, unknown names and answers give the empty
// text). A question can be made to fail on reading, and the reads of each are counted.
#pragma once

#include "appenv/LastWizardAnswers.h"
#include "host/AppError.h"

#include <QMap>
#include <QStringList>

class FakeWizardAnswers {
public:
    FakeWizardAnswers() = default;
    FakeWizardAnswers(const FakeWizardAnswers&) = delete;
    FakeWizardAnswers& operator=(const FakeWizardAnswers&) = delete;

    // What is handed in; it reads this table for as long as the table lives.
    const LastWizardAnswers& answers() const { return mAnswers; }

    // Answers 1 and 2 of the named question.
    void set(const QString& name, const QString& first, const QString& second = QString())
    {
        mTable.insert(name.toLower(), { first, second });
    }
    // Reading the named question raises the error, from its `afterReads`-th + 1 read on.
    void failOn(const QString& name, int afterReads = 0)
    {
        mFailing = name.toLower();
        mReadsBeforeFailure = afterReads;
    }
    // How often the named question was read.
    int reads(const QString& name) const { return mReads.value(name.toLower()); }

private:
    QString answer(const QString& name, int which)
    {
        const QString key = name.toLower();
        const int count = ++mReads[key];
        if (key == mFailing && count > mReadsBeforeFailure)
            throw AppError(5, QStringLiteral("Wizard answer unavailable"));
        const QStringList values = mTable.value(key);
        return which >= 1 && which <= values.size() ? values.at(which - 1) : QString();
    }

    QMap<QString, QStringList> mTable;
    QMap<QString, int> mReads;
    QString mFailing;
    int mReadsBeforeFailure = 0;
    LastWizardAnswers mAnswers { [this](const QString& name, int which) { return answer(name, which); } };
};
