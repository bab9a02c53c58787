// The question classes by type name, and the maker of survey images. The libraries that build
// the question, matrix and answer classes register them with an explicit call at start-up (the
// question library: "single", "CHOICE", "CHOICE-VALUE", "multiple" ... ; the matrix library:
// "matrix", "DROPDOWN", "DROP-VALUE"), so this folder links none of them. Names compare exactly:
// the lower-case names are the XML types of the questionnaire file, the upper-case ones the
// types of the older command format.
#pragma once

#include "host/KeyedList.h"
#include "host/xml/XmlDocument.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class ChoiceCondition;
class ChoiceResponse;
class InputTypeManager;
class ISurveyImage;
class QuestionBase;

// What the questionnaire file and the verification passes need of the answer classes, which this
// folder does not link: the answer library fills it in with its start-up call. An empty member
// is a programming error the caller reports.
// What the page scripts of rules read of a choice: its place, visibility and answer code.
struct ChoiceFacts {
    int Index = 0;
    int Visibility = 0; // 1 hidden
    int DbValue = 0;
};

struct AnswerParts {
    // A new input-type manager read from a Types element; failures go to the caller.
    std::function<std::shared_ptr<InputTypeManager>(const XmlNode& TypesElement)> readInputTypes;
    // The manager's Types element; the null node after a failure the manager reports.
    std::function<XmlNode(const InputTypeManager& types, XmlDocument& document)> writeInputTypes;
    // An image's Image element in and out.
    std::function<void(ISurveyImage& image, const XmlNode& ImageElement)> readImage;
    std::function<XmlNode(const ISurveyImage& image, XmlDocument& document)> writeImage;
    // A choice's skip destination, to read and to clear.
    std::function<QString(ChoiceResponse& choice)> choiceDestination;
    std::function<void(ChoiceResponse& choice, const QString& destination)> setChoiceDestination;
    // A choice's conditions (the list itself, never null).
    std::function<std::shared_ptr<KeyedList<ChoiceCondition>>(ChoiceResponse& choice)> choiceConditions;
    // Whether a fill-in question's text field (an item of its Topics) takes numbers.
    std::function<bool(const QVariant& field)> isNumericField;
    // Page scripts of rules: a choice's place, visibility and answer code.
    std::function<ChoiceFacts(ChoiceResponse& choice)> choiceFacts;
};

class QuestionRegistry {
public:
    using QuestionMaker = std::function<std::shared_ptr<QuestionBase>()>;
    using ImageMaker = std::function<std::shared_ptr<ISurveyImage>(const QString& ImagePath)>;

    // Registers (or, with an empty maker, removes) the class of a type name; returns the maker
    // the name had before, so that a caller can put it back.
    static QuestionMaker registerType(const QString& typeName, QuestionMaker make);
    // The maker of the type name, empty when none is registered.
    static QuestionMaker maker(const QString& typeName);
    static QStringList typeNames();

    // Registers (or removes) the maker of a new image for a path; returns the one before.
    static ImageMaker registerImage(ImageMaker make);
    static ImageMaker imageMaker();

    // Installs the answer library's parts; returns the ones before.
    static AnswerParts registerAnswerParts(AnswerParts parts);
    static const AnswerParts& answerParts();
};
