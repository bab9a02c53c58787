// The question classes by type name, and the maker of survey images. The libraries that build
// the question, matrix and answer classes register them with an explicit call at start-up (the
// question library: "single", "CHOICE", "CHOICE-VALUE", "multiple" ... ; the matrix library:
// "matrix", "DROPDOWN", "DROP-VALUE"), so this folder links none of them. Names compare exactly:
// the lower-case names are the XML types of the questionnaire file, the upper-case ones the
// types of the older command format.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ISurveyImage;
class QuestionBase;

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
};
