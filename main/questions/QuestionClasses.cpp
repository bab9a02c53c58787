/*
 * Ties the type names of a questionnaire to functions that make the matching question object. The
 * makers go through create() and return the base class, so users of the registry need no concrete
 * class.
 */
#include "questions/QuestionClasses.h"

#include "model/QuestionRegistry.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"

void registerQuestionClasses()
{
    // Several names share one maker: "text", "VALUE" and "MULTITEXT" each get their own entry and
    // all produce a QFillIn.
    const auto add = [](std::initializer_list<const char*> names, const QuestionRegistry::QuestionMaker& make) {
        for (const char* name : names)
            QuestionRegistry::registerType(QString::fromLatin1(name), make);
    };
    add({ "single", "CHOICE", "CHOICE-VALUE" }, [] { return std::shared_ptr<QuestionBase>(QChooseOne::create()); });
    add({ "multiple", "CHOICES", "MULTIPLE" }, [] { return std::shared_ptr<QuestionBase>(QChooseMany::create()); });
    add({ "text", "VALUE", "MULTITEXT" }, [] { return std::shared_ptr<QuestionBase>(QFillIn::create()); });
    add({ "textarea", "QUOTE" }, [] { return std::shared_ptr<QuestionBase>(QEssay::create()); });
}
