// The elements of a questionnaire file: every child of the root element is read by the class its
// name stands for (a question type through the registered classes, a page element, a rule, the
// answer parts and the settings objects). Each reader takes the parsed element.
#include "FuzzSupport.h"
#include "answers/AnswerClasses.h"
#include "answers/ChoiceList.h"
#include "answers/GlossaryItem.h"
#include "answers/InputType.h"
#include "answers/SurveyImage.h"
#include "answers/TextResponse.h"
#include "answers/TopicList.h"
#include "host/AppError.h"
#include "host/xml/XmlDocument.h"
#include "matrix/MatrixClasses.h"
#include "model/Branch.h"
#include "model/BranchCriteria.h"
#include "model/ChoiceCondition.h"
#include "model/Comment.h"
#include "model/PageBreak.h"
#include "model/QuestionBase.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "model/ReadTableFromFile.h"
#include "model/ScannerServices.h"
#include "model/SectionHeading.h"
#include "model/TextBlock.h"
#include "questions/QuestionClasses.h"
#include "websettings/WebLabels.h"
#include "websettings/WebProperties.h"

#include <functional>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    registerAnswerClasses();
    registerQuestionClasses();
    registerMatrixClasses();
    return 0;
}

namespace {

void readElement(const std::shared_ptr<Questionnaire>& doc, const XmlNode& element)
{
    const QString lower = element.name().toLower();
    if (lower == "question") {
        if (auto question = doc->QuestionFactory(element.attribute(QStringLiteral("type")).value_or(QString())))
            question->XmlLoad(element);
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            if (child.isElement() && child.name() == QLatin1String("ChoiceList"))
                ChoiceList().XmlLoad(child);
    } else if (lower == "pagebreak")
        PageBreak().XmlLoad(element);
    else if (lower == "section" || lower == "sectionheading")
        SectionHeading().XmlLoad(element);
    else if (lower == "comment")
        Comment().XmlLoad(element);
    else if (lower == "textblock")
        TextBlock().XmlLoad(element);
    else if (lower == "branch")
        Branch().XmlLoad(element);
    else if (lower == "criteria")
        BranchCriteria().XmlLoad(element);
    else if (lower == "condition")
        ChoiceCondition().XmlLoad(element);
    else if (lower == "properties")
        QuestionProperties().XmlLoad(element);
    else if (lower == "types" || lower == "inputtypes")
        InputTypeManager().XmlLoad(element);
    else if (lower == "textfield")
        TextResponse().XmlLoad(element, doc.get());
    else if (lower == "choicelist")
        ChoiceList().XmlLoad(element);
    else if (lower == "image")
        SurveyImage().XmlLoad(element);
    else if (lower == "glossaryitem")
        GlossaryItem().XmlLoad(element);
    else if (lower == "topiclist")
        TopicList().XmlLoad(element);
    else if (lower == "webproperties")
        WebProperties(doc->webEnvironments()).XmlLoad(element, doc->webEnvironments());
    else if (lower == "weblabels")
        WebLabels().XmlLoad(element);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    ReadTableFromBytes(bytes);
    XmlDocument document;
    if (!document.loadBytes(bytes))
        return 0;
    const XmlNode root = document.documentElement();
    if (root.isNull())
        return 0;
    // Scanner services without entries and an empty set of web environments: the elements are read
    // as a questionnaire without the scanner publishing reads them.
    auto doc = std::make_shared<Questionnaire>(QuestionnaireServices {
        .scanner = std::make_shared<const ScannerServices>(),
        .webEnvironments = std::make_shared<WebEnvironmentManager>(),
    });
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        try {
            readElement(doc, child);
        } catch (const AppError&) {
            // a reader that hands its failure to the file reader, as a conversion error
        }
    }
    return 0;
}
