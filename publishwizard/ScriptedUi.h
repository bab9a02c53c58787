// For tests of the program as a whole: QUORVEX_UI_SCRIPT names a file of steps that stand in for
// the user. "answer <button>" lines answer the program's message boxes in order (Ok, Cancel, Yes,
// No, Retry, Abort, Ignore); "press <objectName>" clicks a button of the window and
// "select <objectName> <text>" picks an entry of a list, each as soon as that control is visible
// and enabled. Every box shown is appended to the script's file name + ".log" as one line:
// title, text and the answer given, separated by " | ". A box the script has no answer for gets
// the answer of a box nobody answers. An answer the box does not offer (Ok to a Yes/No box) is a
// mistake of the script, not an answer: it is logged as refused ("refused Ok: the box offers Yes,
// No"), said on standard error and ends the program with status 3. Lines beginning with "#" and
// empty lines are skipped.
#pragma once

#include "host/Prompter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QTimer;
class QWidget;

class ScriptedUi : public QObject, public Prompter {
public:
    // What a refused answer does; by default it ends the program.
    using Refusal = std::function<void(const QString& why)>;
    explicit ScriptedUi(const QString& scriptPath, Refusal refusal = {});
    ~ScriptedUi() override;

    // Starts working the window's controls as the script says.
    void drive(QWidget* window);

    PromptAnswer message(const PromptMessage& m) override;
    std::optional<QString> input(const PromptInput& in) override;

private:
    struct Step {
        QString verb;
        QString target;
        QString text;
    };
    void tick();
    void record(const QString& line);

    QString mLogPath;
    Refusal mRefusal;
    std::deque<Step> mSteps;
    QPointer<QWidget> mWindow;
    QTimer* mTimer;
};
