// The made-up answers of test records: the value lists the question classes and matrix column
// groups draw from, and the rule that picks an entry for a record.
//
// Equal distribution cycles through a list in its order: record n takes entry n mod c, a
// remainder of 0 standing for entry c. Random distribution draws an entry anew for every record
// from the program's random source, which tests seed so that a run repeats.
#pragma once

#include <QString>
#include <QStringList>

class CoreRandom;

class TestDataValues {
public:
    // The ten sentences of essay answers, in their fixed order.
    static const QStringList& sentences();
    // The 23 names of text blanks, in their fixed order.
    static const QStringList& names();

    // The entry of the list for record n (from 1). An empty list has no entry to give: it throws
    // AppError(11) with a text that says so, before anything is drawn.
    static QString pick(const QStringList& values, int n, bool EqualDistribution);

    // The program's random source (the application data's).
    static CoreRandom& random();
};
