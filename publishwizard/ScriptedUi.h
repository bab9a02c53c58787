// For tests of the program as a whole: QUORVEX_UI_SCRIPT names a file of steps that stand in for
// the user. "answer <button>" lines answer the program's message boxes in order (Ok, Cancel, Yes,
// No, Retry, Abort, Ignore); "press <objectName>" clicks a button of the window and
// "select <objectName> <text>" picks an entry of a list, each as soon as that control is visible
// and enabled. Every box shown is appended to the script's file name + ".log" as one line:
// title, text and the answer given, separated by " | ". A box the script has no answer for gets
// the answer of a box nobody answers. Lines beginning with "#" and empty lines are skipped.
#pragma once

#include "host/Prompter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>

class QTimer;
class QWidget;

class ScriptedUi : public QObject, public Prompter {
public:
    explicit ScriptedUi(const QString& scriptPath);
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
    std::deque<Step> mSteps;
    QPointer<QWidget> mWindow;
    QTimer* mTimer;
};
