/*
 * Plays a user's part from a text file: the constructor turns its lines into a queue of steps, and
 * two consumers take them from the front. A timer works the window's buttons and lists, while
 * message() takes an answer when the program shows a box. Since both look at the front step alone,
 * the order of the lines ties the clicks to the boxes they cause. What the boxes said goes to a
 * log beside the script.
 */
#include "ScriptedUi.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

const char* answerName(PromptAnswer a)
{
    switch (a) {
    case PromptAnswer::Ok:
        return "Ok";
    case PromptAnswer::Cancel:
        return "Cancel";
    case PromptAnswer::Yes:
        return "Yes";
    case PromptAnswer::No:
        return "No";
    case PromptAnswer::Retry:
        return "Retry";
    case PromptAnswer::Abort:
        return "Abort";
    case PromptAnswer::Ignore:
        return "Ignore";
    }
    return "";
}

std::optional<PromptAnswer> answerOf(const QString& name)
{
    for (PromptAnswer a : { PromptAnswer::Ok, PromptAnswer::Cancel, PromptAnswer::Yes, PromptAnswer::No,
             PromptAnswer::Retry, PromptAnswer::Abort, PromptAnswer::Ignore })
        if (name.compare(QLatin1String(answerName(a)), Qt::CaseInsensitive) == 0)
            return a;
    return std::nullopt;
}

// The answers a box offers.
QList<PromptAnswer> offered(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return { PromptAnswer::Ok };
    case PromptButtons::OkCancel:
        return { PromptAnswer::Ok, PromptAnswer::Cancel };
    case PromptButtons::YesNo:
        return { PromptAnswer::Yes, PromptAnswer::No };
    case PromptButtons::YesNoCancel:
        return { PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel };
    case PromptButtons::RetryCancel:
        return { PromptAnswer::Retry, PromptAnswer::Cancel };
    case PromptButtons::AbortRetryIgnore:
        return { PromptAnswer::Abort, PromptAnswer::Retry, PromptAnswer::Ignore };
    }
    return {};
}

} // namespace

ScriptedUi::ScriptedUi(const QString& scriptPath, Refusal refusal)
    : mLogPath(scriptPath + QLatin1String(".log"))
    , mRefusal(std::move(refusal))
    , mTimer(new QTimer(this))
{
    if (!mRefusal)
        mRefusal = [](const QString& why) {
            std::fprintf(stderr, "sendwright: the test script is wrong: %s\n", qPrintable(why));
            // _Exit runs no destructors and need not flush streams, hence the flush here; the log
            // line is already written, as record() closes its file before the refusal is called.
            std::fflush(stderr);
            std::_Exit(3);
        };
    QFile file(scriptPath);
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (QString line : lines) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            Step step;
            step.verb = line.section(u' ', 0, 0).toLower();
            step.target = line.section(u' ', 1, 1);
            // Section 2 runs to the line's end, so an entry may hold spaces: "select
            // WebServerCombo My Server" gives the text "My Server".
            step.text = line.section(u' ', 2);
            mSteps.push_back(step);
        }
    }
    mTimer->setInterval(50);
    connect(mTimer, &QTimer::timeout, this, &ScriptedUi::tick);
}

ScriptedUi::~ScriptedUi() = default;

void ScriptedUi::drive(QWidget* window)
{
    mWindow = window;
    mTimer->start();
}

void ScriptedUi::record(const QString& line)
{
    QFile log(mLogPath);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}

void ScriptedUi::tick()
{
    if (!mWindow || mSteps.empty())
        return;
    const Step step = mSteps.front();
    if (step.verb != QLatin1String("press") && step.verb != QLatin1String("select"))
        return; // an answer waits for its box
    auto* control = mWindow->findChild<QWidget*>(step.target);
    // The step stays at the front until its control can be used, and the next tick tries again 50
    // ms later.
    if (!control || !control->isVisible() || !control->isEnabled())
        return;
    // Taken off before the click: a click can open a box and stay inside it, and message() must
    // then find the answer that follows at the front.
    mSteps.pop_front();
    if (step.verb == QLatin1String("press")) {
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->click();
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int index = combo->findText(step.text);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is
        // emitted by hand for the handlers that wait for it.
        if (index >= 0)
            emit combo->activated(index);
    }
}

PromptAnswer ScriptedUi::message(const PromptMessage& m)
{
    QString text = m.text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    PromptAnswer answer = unansweredMessage(m.buttons);
    // With a press or select step at the front the box gets the unanswered reply, and the step
    // stays in the queue.
    if (!mSteps.empty() && mSteps.front().verb == QLatin1String("answer")) {
        const QString written = mSteps.front().target;
        mSteps.pop_front();
        const auto scripted = answerOf(written);
        const QList<PromptAnswer> buttons = offered(m.buttons);
        if (!scripted || !buttons.contains(*scripted)) {
            QStringList names;
            for (PromptAnswer a : buttons)
                names << QLatin1String(answerName(a));
            const QString why = QLatin1String("refused ") + written + QLatin1String(": the box offers ")
                + names.join(QLatin1String(", "));
            record(m.title + QLatin1String(" | ") + text + QLatin1String(" | ") + why);
            // A refusal passed to the constructor may return; the box then gets the unanswered
            // reply, and the wrong step is already gone.
            mRefusal(m.title + QLatin1String(" | ") + text + QLatin1String(" | ") + why);
            return answer;
        }
        answer = *scripted;
    }
    record(m.title + QLatin1String(" | ") + text + QLatin1String(" | ") + QLatin1String(answerName(answer)));
    return answer;
}

std::optional<QString> ScriptedUi::input(const PromptInput&)
{
    return std::nullopt;
}
