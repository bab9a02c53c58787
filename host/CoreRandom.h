// Random whole numbers in a range and random texts for names, passwords and MIME boundaries.
// By default it draws from the system-seeded generator; a seeded one makes a run repeatable.
#pragma once

#include <QRandomGenerator>
#include <QString>
#include <optional>

class CoreRandom {
public:
    // Draws from QRandomGenerator::global(), seeded by the system.
    CoreRandom() = default;
    // Draws from a generator of its own with this seed: the same seed gives the same sequence.
    explicit CoreRandom(quint32 seed);

    // A whole number from lower to upper, both included; the bounds may come in either order.
    int RandomInt(int upper, int lower);
    int Next(int upper, int lower) { return RandomInt(upper, lower); }

    // A text of exactly `length` characters (none for 0 or less) drawn from the lower-case
    // letters a-z and the digits 0-9. These are valid in a MIME boundary, in a file name on
    // every file system, and in a password; lower case only, so a drawn file name means the same
    // file whether or not the file system ignores case, and two drawn passwords that are
    // compared without regard to case differ only when they really differ.
    QString RandomText(int length);

    static const QString& alphabet();

private:
    QRandomGenerator* generator();

    std::optional<QRandomGenerator> mOwn;
};
