// The program's one error channel. Every procedure that catches a failure hands its number,
// text and its own name to Debug_Log and leaves with a neutral result. The channel drops long
// runs of one error number, shows the error dialog for the numbers that need the user, and
// appends one line per report to the diagnostics file TUNEUP.VLM in the reserved folder.
// Nothing here raises an error to its caller.
#pragma once

#include "host/AppError.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>

void Debug_Log(int32_t number, const QString& text, const QString& procedure);
// Shows the error dialog: "An error occurred while <action>  This action could not be
// completed." with the error and any suggested action; records the message as a trace line.
void Debug_ErrorDialog(int number, const QString& text, const QString& action);
void Debug_Assert(bool condition, const QString& procedure);
void Debug_AssertNotEmpty(const QString& text, const QString& procedure);
void Debug_ConditionFailure(const QString& text);
void Debug_IllegalCase(const QVariant& value, const QString& procedure);
void Debug_Programmer(const QString& message, const QString& procedure);
void Debug_Trace(const QString& text);
void Debug_NotImplemented();
QString Debug_UnexpectedErrorText(int number);
// A message for developers: shown only in development mode.
void Debug_Box(const QString& text);
void Debug_WriteDiagnostics(const QString& procedure, int32_t number, const QString& description);

// The suggested action shown for an error number, empty when there is none.
QString Debug_SuggestedAction(int number);

// Development mode (off in normal use; on when QUORVEX_DEVELOPMENT_MODE is "1" at the first
// report) shows assertions, impossible cases and reports as message boxes as well.
void Debug_SetDevelopmentMode(bool on);
bool Debug_DevelopmentMode();

// The clock of the diagnostics lines; tests fix it.
void Debug_SetClock(std::function<QDateTime()> clock);

// Forgets what the channel kept of the run so far, as a new process starts: the repeat count, the
// diagnostics switch, the write failure already told, the development mode and a fixed clock. The
// test main calls it before every test.
void Debug_ResetRun();

// Counts the reports made while it lives: Debug_Log, failed assertions, condition failures and
// programmer errors (trace lines are no reports). A long piece of work that must tell its caller
// whether anything went wrong on the way (a generated page, an export) keeps one on the stack;
// counters may nest, and each sees every report made in its lifetime, repeats the channel drops
// included. Single-threaded, like the channel.
namespace DebugInternal {
void countReport();
}

class Debug_ReportCounter {
public:
    Debug_ReportCounter();
    ~Debug_ReportCounter();
    Debug_ReportCounter(const Debug_ReportCounter&) = delete;
    Debug_ReportCounter& operator=(const Debug_ReportCounter&) = delete;

    int count() const { return mCount; }
    bool any() const { return mCount > 0; }

private:
    friend void DebugInternal::countReport();
    int mCount = 0;
};

// Runs `f`; a failure is reported under `procedure` and `neutral` returned instead.
template <typename F, typename R = std::invoke_result_t<F>> R guarded(const QString& procedure, R neutral, F&& f)
{
    try {
        return f();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), procedure);
    } catch (const std::bad_alloc&) {
        Debug_Log(7, QString(), procedure);
    } catch (const std::exception& e) {
        Debug_Log(51, QString::fromLocal8Bit(e.what()), procedure);
    }
    return neutral;
}

// The same for procedures without a result.
template <typename F> void guarded(const QString& procedure, F&& f)
{
    guarded(procedure, 0, [&] {
        f();
        return 0;
    });
}

// The same, the procedure's name put together (by calling `procedureName`) only when a failure
// is reported: for procedures that run once per element of a file and are named after their
// class. A name that cannot be made leaves the report without one.
template <typename N, typename F, typename R = std::invoke_result_t<F>>
R guardedNamed(N&& procedureName, R neutral, F&& f)
{
    const auto name = [&]() -> QString {
        try {
            return procedureName();
        } catch (...) {
            return QString();
        }
    };
    try {
        return f();
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), name());
    } catch (const std::bad_alloc&) {
        Debug_Log(7, QString(), name());
    } catch (const std::exception& e) {
        Debug_Log(51, QString::fromLocal8Bit(e.what()), name());
    }
    return neutral;
}
template <typename N, typename F> void guardedNamed(N&& procedureName, F&& f)
{
    guardedNamed(procedureName, 0, [&] {
        f();
        return 0;
    });
}
