// The answers of the most recent wizard run, by question name, for code below the wizard engine
// (question classes building result slides, report code). The engine installs the lookup at
// start-up; until then every answer is empty.
#pragma once

#include <QString>
#include <functional>

// which 1: the answer text; 2: the answer value.
std::function<QString(const QString& name, int which)>& wizardAnswerLookup();
QString WizardAnswer(const QString& name, int which);
