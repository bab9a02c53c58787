/*
 * Installs the application data and the question classes once, then makes questionnaires from one
 * shared set of services and turns them into bytes. Initialization has to come first: it fills the
 * static services that the later calls hand to each new questionnaire, and registers the classes
 * the import questionnaire's fields are made from.
 */
#include "FuzzQuestionnaire.h"

#include "answers/AnswerClasses.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/Prompter.h"
#include "host/xml/XmlDocument.h"
#include "matrix/MatrixClasses.h"
#include "model/QuestionBase.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "questions/QuestionClasses.h"
#include "websettings/WebEnvironment.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

// What the target's questionnaires are made with, for the whole run (initializeQuestionnaires).
QuestionnaireServices& madeWith()
{
    // Built on first use; callers outside see it only as const.
    static QuestionnaireServices services;
    return services;
}

} // namespace

const QuestionnaireServices& questionnaireServices()
{
    return madeWith();
}

void initializeQuestionnaires()
{
    if (!appBranding().LoadBrandingXML(prompter())) {
        std::fprintf(stderr, "the branding file of the installation cannot be read\n");
        std::abort();
    }
    appData().Initialize(prompter());
    // The settings store the application data installed is another than fuzz::initialize's:
    // millions of refused inputs would fill its diagnostics file.
    AppCon_SetVal(QStringLiteral("Record diagnostics to TUNEUP.VLM"), QStringLiteral("NO"));
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    ScannerServices scanner;
    scanner.ACNextQuestion = ACNextQuestionOfQuestionnaire;
    auto environments = std::make_shared<WebEnvironmentManager>();
    // Done while the manager is still held here, before it is moved into the services.
    environments->ReInit(prompter());
    madeWith() = QuestionnaireServices {
        .scanner = std::make_shared<const ScannerServices>(std::move(scanner)),
        .webEnvironments = std::move(environments),
    };
}

std::shared_ptr<Questionnaire> newQuestionnaire()
{
    return Questionnaire::New(prompter(), madeWith());
}

std::shared_ptr<Questionnaire> importQuestionnaire()
{
    std::shared_ptr<Questionnaire> made = newQuestionnaire();
    const struct {
        const char* type;
        const char* heading;
    } questions[] = { { "textarea", "1" }, { "single", "2" }, { "multiple", "3" }, { "text", "4" } };
    // A type the factory does not make is skipped. Headings come from the table and not from a
    // counter, so "text" keeps "4" even if an earlier type is missing.
    for (const auto& q : questions) {
        auto question = made->QuestionFactory(QString::fromLatin1(q.type));
        if (!question)
            continue;
        question->setHeading(QString::fromLatin1(q.heading));
        made->AddQuestion(question);
    }
    return made;
}

QByteArray savedBytes(Questionnaire& questionnaire)
{
    const std::optional<XmlDocument> saved = questionnaire.XmlSaveDocument();
    // No document gives an empty array, so callers can test for failure without an exception.
    return saved ? saved->toBytes() : QByteArray();
}

} // namespace fuzz
