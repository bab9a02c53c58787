/*
 * Reports errors, failed assertions and programmer mistakes through message boxes and a
 * diagnostics file. Such a report raises the live report counters, may show a message, and then
 * passes to Debug_WriteDiagnostics, which appends a line when the setting allows it. Debug_Log and
 * Debug_ErrorDialog can call each other: the first opens the dialog for certain numbers, the
 * second logs its own failure. The repeat count, the cached setting, the development switch and
 * the clock live in one shared State.
 */
#include "host/Debug.h"

#include "host/AppCon.h"
#include "host/AppEnvironment.h"
#include "host/HostPaths.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SettingsStore.h"
#include "host/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The product identification that starts every diagnostics line.
const QLatin1String kProductId("Quorvexer");

// What the reports remember between calls. The default values describe a run that has not reported
// anything yet, and Debug_ResetRun relies on that, so a new field needs a default that fits a
// fresh start.
struct State {
    int32_t lastNumber = 0;
    int32_t repeatCount = 0;
    bool settingRead = false;
    uint64_t settingGeneration = 0; // the settings generation the switch was read at
    bool recordDiagnostics = false;
    bool writing = false; // re-entrancy guard of the writer
    bool writeFailedOnce = false;
    int developmentMode = -1; // -1: not yet read from the environment
    std::function<QDateTime()> clock;
};

State& state()
{
    static State s;
    return s;
}

// The report counters alive now, innermost last.
std::vector<Debug_ReportCounter*>& liveCounters()
{
    // A counter's constructor calls this function, so the vector exists before any counter is
    // complete and outlives even a static one.
    static std::vector<Debug_ReportCounter*> counters;
    return counters;
}

// Chooses the errors that open a dialog outside development mode as well. Having a suggested
// action is not enough: 70 and 3000 have one but are not listed here, so Debug_Log shows them only
// as development messages.
bool isDialogNumber(int32_t n)
{
    switch (n) {
    case 7:
    case 48:
    case 57:
    case 61:
    case 68:
    case 71:
    case 481:
    case 482:
        return true;
    default:
        return false;
    }
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A file name in the phrase ("... SURVEY.QUE") is shown in display form ("Survey.que"): only
// the first full stop is examined, and only when exactly three letters follow it.
QString displayFileName(const QString& phrase)
{
    const qsizetype dot = phrase.indexOf(u'.');
    // Three characters must fit after the full stop: in a phrase of 10 characters a stop at
    // position 6 just passes, since 6 + 4 is 10.
    if (dot < 0 || dot + 4 > phrase.size())
        return phrase;
    for (int k = 1; k <= 3; ++k)
        if (!isAsciiLetter(phrase.at(dot + k)))
            return phrase;
    // After the three letters only the end or a blank may follow, so "a.html" and "SURVEY.QUE,"
    // stay as they are.
    if (dot + 4 < phrase.size() && phrase.at(dot + 4) != u' ')
        return phrase;
    // With no blank before the stop, lastIndexOf gives -1 and the name starts at 0. In "opening
    // SURVEY.QUE" the blank is at 7 and the name starts at 8.
    const qsizetype start = phrase.lastIndexOf(u' ', dot) + 1;
    const QString lower = phrase.mid(start, dot - start).toLower();
    QString name = lower;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (c >= u'a' && c <= u'z') {
            const QChar prev = i > 0 ? lower.at(i - 1) : QChar();
            // A letter is raised unless a letter or an apostrophe precedes it: "MY-FILE" becomes
            // "My-File", "DON'T" becomes "Don't". The previous character is read from the
            // lower-case copy, because a letter already raised in the result would fail the a-z
            // test and raise its neighbour too.
            if (!(prev >= u'a' && prev <= u'z') && prev != u'\'')
                name[i] = c.toUpper();
        }
    }
    return phrase.left(start) + name + u'.' + phrase.mid(dot + 1, 3).toLower() + phrase.mid(dot + 4);
}

// Cuts characters up to code 32 from both ends, control characters and line breaks included. A
// no-break space (160) stays.
QString trimControls(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

QString cleanActionPhrase(const QString& action)
{
    QString p = action;
    if (!p.isEmpty()) {
        p = trimControls(p);
        // The dialog puts "An error occurred while " before the phrase, so that word is taken off
        // however often it leads: "while while saving" ends as "saving.".
        while (p.startsWith(QLatin1String("while ")))
            p = trimControls(p.mid(6));
        p = displayFileName(p);
    }
    if (!p.endsWith(u'.'))
        p += u'.';
    return p;
}

void showDevelopmentMessage(const QString& text, const QString& title)
{
    if (Debug_DevelopmentMode())
        Prompt_Message(text, title, PromptIcon::Information);
}

} // namespace

// An empty result means there is no advice for the number; Debug_ErrorDialog then leaves the
// suggestion out.
QString Debug_SuggestedAction(int number)
{
    // clang-format off
    static const QHash<int, const char*> actions = {
        {7, "The system has insufficient memory to complete an operation (this may be RAM itself, or more likely, a subsection of RAM reserved for use by Windows).  Close other open programs.  If that doesn't help, please restart Windows."},
        {48, "A Dynamically Linked Library file could not be loaded.  The program may not have been installed correctly.  Please report the problem to technical support."},
        {57, "An input or output such as the printer or disk drive caused an unexpected error.  Check that it is connected and working properly or try restarting Windows."},
        {61, "The program was trying to save a file to a drive with insufficient space.  Please empty the Recycle Bin.  If that doesn't help, then delete any unneeded files on the affected drive."},
        {68, "The device you are trying to access is not online or does not exist.  The problem may be with your network or with the hardware of the affected device itself.  Please contact technical support"},
        {70, "Another program or user may be accessing the needed file.  If it is open in another program, please close it now and try again."},
        {71, "There is no disk in the drive specified, or the drive door is open.  Insert a disk in the drive, close the door, and retry the operation."},
        {481, "The program attempted to use a picture in an illegal file format;  the only allowed formats are icon (ICO), bitmap (BMP) and Windows metafile (WMF).  If you have customized a picture used by the interface, you may need to restore the original version from a backup or the installation disks."},
        {482, "Some possible solutions to this print error are:  1) make sure you have a printer selected from the Windows Control Panel;  2) make sure your printer is online;  3) make sure your printer is not jammed or out of paper;  4) make sure your printer is not in a mode where it can accept only text."},
        {3000, "If the database is open in another program (e.g., Microsoft Access), please close it and try again."},
        {3117, "The Microsoft Access database cannot sort the answers to the Essay Question.  For your next survey, consider using the Fill In The Blank response style, which limits answers to 255 characters but can be sorted."},
        {3219, "The Microsoft Access database was recently opened for another purpose.  Try restarting the application or opening and closing another database, then trying this again."},
        {20008, "The format of the information is nonstandard.  Try opening the source document in its native application, copying it to the clipboard and then selecting Edit/Paste Special."},
        {20011, "The file may be in use by another application or by another user on the network.  If it is open in another application, close it now."},
    };
    // clang-format on
    const auto it = actions.constFind(number);
    return it == actions.cend() ? QString() : QString::fromLatin1(it.value());
}

// Raises every live counter, not just the innermost, so a report made inside a nested counter also
// counts for the ones around it.
void DebugInternal::countReport()
{
    for (Debug_ReportCounter* c : liveCounters())
        ++c->mCount;
}

Debug_ReportCounter::Debug_ReportCounter()
{
    // The address is registered, so the object must stay in place until its destructor removes it.
    liveCounters().push_back(this);
}

Debug_ReportCounter::~Debug_ReportCounter()
{
    auto& counters = liveCounters();
    // Removal goes by address instead of taking the last entry, so counters may end in any order.
    counters.erase(std::remove(counters.begin(), counters.end(), this), counters.end());
}

void Debug_Log(int32_t number, const QString& text, const QString& procedure)
{
    // Counted before the check for repeats, so a report that is dropped below still shows in the
    // counters.
    DebugInternal::countReport();
    State& s = state();
    // A cursor that cannot be restored must not keep the error from being reported.
    try {
        App_RestoreCursor();
    } catch (...) {
    }
    App_ProgressHide(); // ignores a failure of the window

    QString description = text;
    // Only the number decides what a repeat is, not the text or procedure. If 70 comes five times,
    // the first three are reported and the last two end here; a following 71 then carries the note
    // that the previous error occurred 5 times.
    if (number == s.lastNumber) {
        ++s.repeatCount;
        if (s.repeatCount > 3)
            return;
    } else {
        // The old count must be read before it is reset below.
        if (s.repeatCount > 3)
            description += QLatin1String("  [Previous error occurred ") + QString::number(s.repeatCount)
                + QLatin1String(" times in a row.]");
        s.lastNumber = number;
        s.repeatCount = 1;
    }

    // The repeat state is already updated here, because a failing dialog calls Debug_Log again. If
    // it keeps failing with the same number, the fourth report returns early and ends the nesting.
    try {
        if (isDialogNumber(number)) {
            Debug_ErrorDialog(number, description,
                QLatin1String("processing.  If you need technical support, inform them the error was in process ")
                    + procedure);
        } else {
            showDevelopmentMessage(
                procedure + QLatin1String("\r\rERROR ") + QString::number(number) + QLatin1String(": ") + description,
                QStringLiteral("Debug_Log"));
        }
    } catch (...) {
    }
    // Reached even when showing the message failed. An error shown in the dialog gives two lines
    // in the file: the dialog's own trace and this one, which names the procedure.
    Debug_WriteDiagnostics(procedure, number, description);
}

void Debug_ErrorDialog(int number, const QString& text, const QString& action)
{
    try {
        const QString phrase = cleanActionPhrase(action);
        // Without a text of its own, the error gets the standard text for its number.
        QString errorText = text.isEmpty() ? Rt::errorText(number) : text;
        if (!errorText.endsWith(u'.'))
            errorText += u'.';
        const QString suggestion = Debug_SuggestedAction(number);
        if (!suggestion.isEmpty())
            errorText += QLatin1String("\r\rSUGGESTED ACTION:  ") + suggestion;
        const QString message = QLatin1String("An error occurred while ") + phrase
            + QLatin1String("  This action could not be completed.\r\rERROR ") + QString::number(number)
            + QLatin1String(": ") + errorText;
        Prompt_Message(message, appEnv().productNameLong() + u' ' + appEnv().formattedVersion(), PromptIcon::Critical,
            PromptButtons::Ok);
        // Traced only once the prompt has returned; a prompt that throws is logged by the handlers
        // below instead.
        Debug_Trace(message);
        App_RestoreCursor();
    } catch (const AppError& e) {
        // Caught ahead of the general handler so that the failure keeps its own number; other
        // standard exceptions are logged as 51.
        Debug_Log(e.number(), e.text(), QStringLiteral("Debug_ErrorDialog"));
    } catch (const std::exception& e) {
        Debug_Log(51, QString::fromLocal8Bit(e.what()), QStringLiteral("Debug_ErrorDialog"));
    }
}

// A failed assertion is reported and the function returns, so the caller goes on and must cope
// with the condition being false. It bypasses Debug_Log, hence repeated failures are not cut off
// after three.
void Debug_Assert(bool condition, const QString& procedure)
{
    if (condition)
        return;
    DebugInternal::countReport();
    showDevelopmentMessage(QLatin1String("Assertion failed in ") + procedure + u'.', QStringLiteral("Debug_Assert"));
    Debug_WriteDiagnostics(procedure, 0, QStringLiteral("Assertion failed."));
}

void Debug_AssertNotEmpty(const QString& text, const QString& procedure)
{
    Debug_Assert(!text.isEmpty(), procedure);
}

void Debug_ConditionFailure(const QString& text)
{
    DebugInternal::countReport();
    showDevelopmentMessage(
        QLatin1String("Condition failure in ") + text + u'.', QStringLiteral("Debug_ConditionFailure"));
    Debug_WriteDiagnostics(text, 0, QStringLiteral("Condition failure."));
}

void Debug_IllegalCase(const QVariant& value, const QString& procedure)
{
    // Debug_Programmer does the counting; raising the counters here as well would count one
    // mistake twice.
    Debug_Programmer(QLatin1String("Unknown switch in Select Case statement (") + value.toString() + u')', procedure);
}

void Debug_Programmer(const QString& message, const QString& procedure)
{
    DebugInternal::countReport();
    showDevelopmentMessage(procedure + QLatin1String(": ") + message, QStringLiteral("Programmer error"));
    Debug_WriteDiagnostics(procedure, 32766, QLatin1String("Programmer error - ") + message);
}

void Debug_Trace(const QString& text)
{
    // A trace is not a report, so the counters stay unchanged. The traced text takes the
    // procedure's place in the line and "Trace" that of the description.
    Debug_WriteDiagnostics(text, 9999, QStringLiteral("Trace"));
}

void Debug_NotImplemented()
{
    try {
        Prompt_Message(QStringLiteral("That feature is not yet implemented."),
            QStringLiteral("Feature Not Implemented"), PromptIcon::Information, PromptButtons::Ok);
    } catch (const AppError& e) {
        Debug_Log(e.number(), e.text(), QStringLiteral("Debug_NotImplemented"));
    }
}

QString Debug_UnexpectedErrorText(int number)
{
    // Only builds the text; showing or logging it is left to the caller.
    return QLatin1String("--ERROR-- An unexpected error was encountered: ") + QString::number(number)
        + QLatin1String(", ") + Rt::errorText(number)
        + QLatin1String(".  Please contact technical support for more assistance.");
}

void Debug_Box(const QString& text)
{
    showDevelopmentMessage(text, QStringLiteral("Debug"));
}

void Debug_WriteDiagnostics(const QString& procedure, int32_t number, const QString& description)
{
    State& s = state();
    // A failure while writing must not come back here: the file that cannot be written would
    // be asked for again and again.
    if (s.writing)
        return;
    // Exceptions are swallowed below so that control reaches the reset at the end. A return added
    // in between would leave the guard set and silence the diagnostics from then on.
    s.writing = true;
    try {
        // Read once per run: a change of the setting during the run waits for the next start,
        // and a run with other settings (a new settings generation) reads it again.
        if (!s.settingRead || s.settingGeneration != SettingsStore::generation()) {
            // Marked as read before the attempt, so a read that throws is not repeated at each
            // report.
            s.settingRead = true;
            s.recordDiagnostics = false; // when the read fails, nothing is recorded
            // Stored now in case the read throws, and again after it: if adding the key moves the
            // generation from 4 to 5, the second store keeps the next report from reading again.
            s.settingGeneration = SettingsStore::generation();
            s.recordDiagnostics = AppCon_IsYes(QStringLiteral("Record diagnostics to TUNEUP.VLM"));
            // Reading may add the missing key; that is no change of the run's settings.
            s.settingGeneration = SettingsStore::generation();
        }
        if (s.recordDiagnostics) {
            const QDateTime now = s.clock ? s.clock() : QDateTime::currentDateTime();
            const QString& q = QuoteChar();
            const QString line = kProductId + u',' + appEnv().formattedVersion() + QLatin1String(", '") + procedure
                + QLatin1String("', ") + QString::number(number) + QLatin1String(", ") + q + description + q
                + QLatin1String(", ") + now.toString(QStringLiteral("MM/dd/yy HH:mm:ss")) + QLatin1String("\r\n");
            const QString path = appEnv().reservedFile(QStringLiteral("TUNEUP.VLM"));
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            const QByteArray bytes = Win1252::encode(line);
            // Append keeps the earlier lines. Unbuffered, the write goes straight to the file, so
            // its result shows a failure such as a full disk at once.
            const bool opened = f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
            if (opened)
                HostPaths::limitToFolderAccess(f, path); // private in the user's private folder
            // A write that takes only part of the line counts as a failure too.
            if (!opened || f.write(bytes) != bytes.size()) {
                // The complaint goes to the error stream once, not again for each report that
                // cannot be written.
                if (!s.writeFailedOnce) {
                    s.writeFailedOnce = true;
                    std::fprintf(
                        stderr, "Cannot record diagnostics to %s: %s\n", qPrintable(path), qPrintable(f.errorString()));
                }
            }
        }
    } catch (...) {
    }
    s.writing = false;
}

void Debug_SetDevelopmentMode(bool on)
{
    // Replaces the undecided -1, so the environment is not consulted afterwards.
    state().developmentMode = on ? 1 : 0;
}

bool Debug_DevelopmentMode()
{
    State& s = state();
    // The environment is read at the first question and the answer kept. Only the exact value "1"
    // turns the mode on; "true" leaves it off.
    if (s.developmentMode < 0)
        s.developmentMode = qEnvironmentVariable("QUORVEX_DEVELOPMENT_MODE") == QLatin1String("1") ? 1 : 0;
    return s.developmentMode == 1;
}

void Debug_ResetRun()
{
    // Assigning in place keeps references from state() valid. The clock and the development mode
    // are dropped too and must be set again if still wanted; live report counters are held
    // elsewhere and keep their counts.
    state() = State {};
}

void Debug_SetClock(std::function<QDateTime()> clock)
{
    // An empty function brings back the system time.
    state().clock = std::move(clock);
}
