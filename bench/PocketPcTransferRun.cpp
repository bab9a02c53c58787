// The designer's transfer to a Pocket PC as a program of its own, so that bench/ppc-transfer.sh
// can time it beside cp copying the same pictures into the same device folder:
//   quorvex_ppc_transfer <pictures folder> <device folder>
// makes a survey of one question showing every picture of the folder (in name order) and
// transfers it as the designer does, into the device folder standing for the Pocket PC. Every
// message the transfer would show is printed. Exit status 0 when the only one told is the closing
// message that names the file copied.
#include "answers/AnswerClasses.h"
#include "answers/ChoiceList.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "handheld/FieldtallyLink.h"
#include "handhelddialogs/HandheldTransferCommands.h"
#include "host/AppCon.h"
#include "host/ScriptedPrompter.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "questions/QChooseOne.h"
#include "questions/QuestionClasses.h"
#include "websettings/WebProperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    // Every folder the libraries would write goes under a temporary root.
    QTemporaryDir root;
    qputenv("QUORVEX_ROOT", root.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: quorvex_ppc_transfer <pictures folder> <device folder>\n", stderr);
        return 2;
    }
    ScriptedPrompter prompter; // no user
    appBranding().LoadBrandingXML(prompter);
    appData().Initialize(prompter);
    registerAnswerClasses();
    registerQuestionClasses();

    // No scanner publishing; the web environments of the user's file, as the program reads them.
    auto environments = std::make_shared<WebEnvironmentManager>();
    environments->ReInit(prompter);
    auto questionnaire = std::make_shared<Questionnaire>(QuestionnaireServices {
        .scanner = std::make_shared<const ScannerServices>(), .webEnvironments = environments });
    auto question = std::dynamic_pointer_cast<QChooseOne>(questionnaire->QuestionFactory(QStringLiteral("single")));
    if (!question)
        return 2;
    question->setHeading(QStringLiteral("1"));
    QString body = QStringLiteral("Which picture?");
    const QDir pictures(args.at(1));
    for (const QString& name : pictures.entryList(QDir::Files, QDir::Name))
        body += QStringLiteral("<img src=\"file://%1\" alt=\"\">").arg(pictures.absoluteFilePath(name));
    question->setBody(body);
    question->ChoiceList()->AddChoice(QStringLiteral("A"), 1);
    question->ChoiceList()->AddChoice(QStringLiteral("B"), 2);
    questionnaire->AddQuestion(question);
    questionnaire->Properties()->ProjectID = QStringLiteral("P");

    AppCon_SetVal(kPocketPcDeviceFolderKey, args.at(2));
    HandheldTransferCommands(prompter, {}).QD_TransferToPPC(*questionnaire);
    for (const PromptMessage& m : prompter.messages())
        std::fprintf(stderr, "told: %s | %s\n", qPrintable(m.title), qPrintable(m.text));
    const bool copied = prompter.messages().size() == 1
        && prompter.messages().front().text.startsWith(QLatin1String("The survey was copied to the Pocket PC"));
    return copied ? 0 : 1;
}
