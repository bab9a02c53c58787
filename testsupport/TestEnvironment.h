// Helpers shared by the tests: the temporary root every written folder points at, byte-level file
// access for exact comparisons, and the guard through which a test changes the environment.
// A test never writes or deletes outside the root, however the test program is run (whole,
// shuffled, filtered): every helper here that writes or deletes checks its path first and ends the
// test program when the path lies elsewhere.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace TestEnv {

// Called once by the test main with the fresh folder it made and named in QUORVEX_ROOT.
void adoptRoot(const QString& path);
// The test root. Ends the test program when QUORVEX_ROOT is empty or names another folder than
// the one the test main made (a test that took it away and did not put it back).
QString root();
// The path, unchanged, when it lies inside the root (links resolved as far as the path exists);
// otherwise the test program ends. Every helper that writes or deletes calls it.
QString insideRoot(const QString& path);
// Empties the root but for the runtime folder the test main made in it: the test main calls it
// before every test, so each test finds the root as a process of its own would.
void emptyRoot();
// A new empty folder under the root, for one test's files.
QString freshDir(const QString& name);
// Removes the folder and everything in it (links are removed, never followed); the folder must
// lie inside the root.
bool removeTree(const QString& path);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Process state of a layer that its tests change as the program does (a registry of kinds, the
// program's application data installed as the environment): `save` runs before every test and
// returns what puts the state back, which runs after the test. A layer's test support registers
// it once, from an inline variable: `inline const bool kSaved = TestEnv::restoredAfterEveryTest(...);`.
using StateSaver = std::function<std::function<void()>()>;
bool restoredAfterEveryTest(StateSaver save);
// Runs every registered saver, and the restores they gave back in reverse order (the test main).
void saveRegisteredState();
void restoreRegisteredState();

// Sets and removes environment variables for its lifetime and puts back every one it touched as
// it was (its value, or not set at all) when it goes. Every test that changes the environment
// does it through one of these, so no later test runs under a changed environment.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const char* name, const QByteArray& value) { set(name, value); }
    ScopedEnv(const char* name, const char* value) { set(name, value); }
    ScopedEnv(const char* name, const QString& path) { set(name, path); }
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    ScopedEnv& set(const char* name, const QByteArray& value);
    ScopedEnv& set(const char* name, const char* value) { return set(name, QByteArray(value)); }
    // A path, in the file-name encoding.
    ScopedEnv& set(const char* name, const QString& path);
    ScopedEnv& unset(const char* name);

private:
    void remember(const char* name);
    struct Saved {
        QByteArray name;
        std::optional<QByteArray> value;
    };
    std::vector<Saved> mSaved;
};

} // namespace TestEnv
