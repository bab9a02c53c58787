// The questionnaire targets' shared set-up and checks: the program's application data (branding,
// folders, settings, the web environments) and question classes as the program installs them at
// start-up, so that a new questionnaire starts from the shipped defaults and the language file;
// and the round-trip checks that end the run with a report when a property fails.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class Questionnaire;
struct QuestionnaireServices;

namespace fuzz {

// Installs what the program installs before it opens a questionnaire. Call once, from
// LLVMFuzzerInitialize, after fuzz::initialize.
void initializeQuestionnaires();
// What the program's questionnaires are made with (the scanner ids of the questions, the web
// environments of the user's file), as initializeQuestionnaires made them.
const QuestionnaireServices& questionnaireServices();

// A new questionnaire made as the program makes one to open a file into: from the user's
// defaults (the installation's default.xml and language file; no user.xml is ever written).
std::shared_ptr<Questionnaire> newQuestionnaire();

// A new questionnaire of the four fields the record import targets read: an essay (1), a single
// choice (2), a multiple choice (3) and a fill-in (4). Needs the question classes registered.
std::shared_ptr<Questionnaire> importQuestionnaire();

// The questionnaire file's bytes as the program writes them; empty when it cannot be written.
QByteArray savedBytes(Questionnaire& questionnaire);

} // namespace fuzz
