// Helpers shared by the launcher tests: a clock the test sets by hand, a stand-in main program
// that records how it was started, and waits that spin the event loop with an upper bound.
#pragma once

#include "launcher/LauncherClock.h"

#include <QString>
#include <QStringList>

#include <functional>

class FakeClock final : public LauncherClock {
public:
    qint64 wholeSeconds() const override { return now; }
    qint64 now = 1000;
};

// A shell script named like the main program in its own folder. When started it writes
// args.txt: the argument count, its working folder, then each argument on a line of its own.
// It then stays running until release() (or about 30 s), and writes "ended" as it exits.
class StandInProgram {
public:
    explicit StandInProgram(const QString& folderName);
    ~StandInProgram(); // releases the script so no process outlives the test

    QString dir() const { return mDir; }
    QString argsFile() const;
    bool hasEnded() const;
    void release();

    // Waits for args.txt and returns {count, working folder, arguments...}; empty on time-out.
    QStringList waitForRecord(int timeoutMs = 20000) const;

private:
    QString mDir;
};

// Spins the event loop until cond() holds or timeoutMs passed; returns cond().
bool spinUntil(const std::function<bool()>& cond, int timeoutMs);
// Spins the event loop for about ms milliseconds.
void spinFor(int ms);
