/*
 * Turns a flat set of named limits into XML and back, and supplies the parts their names are built
 * from. XmlLoad opens the document and hands its root to loadRoot, which replaces Parameters;
 * XmlSave builds a new document from Parameters each time. Both run inside guarded, with false as
 * the result of a failure, while loadRoot has no guard of its own.
 */
#include "handheld/ACConfigParams.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/xml/XML_Extensions.h"
#include "host/xml/XmlDocument.h"

namespace {

const QString kRoot = QStringLiteral("ConfigurableParameters");
const QString kProperty = QStringLiteral("Property");

} // namespace

bool ACConfigParams::XmlLoad(const QString& FileName, Prompter& prompter)
{
    return guarded(QStringLiteral("XmlLoad"), false, [&] {
        XmlNode root;
        // The loader has already shown its message here, so a second box would repeat it.
        if (!XML_LoadRootElement(prompter, FileName, root))
            return false;
        if (!loadRoot(root)) {
            prompter.message({ QLatin1String("This file is not a valid ") + appEnv().productNameShort()
                    + QLatin1String(" Configurable Parameters file."),
                QStringLiteral("File Error"), PromptIcon::Warning });
            return false;
        }
        return true;
    });
}

bool ACConfigParams::loadRoot(const XmlNode& root)
{
    if (root.isNull() || !root.isElement(kRoot))
        return false;
    // No dictionary still counts as a load: the old contents give way to an empty set, the loop
    // below puts its four entries in, and the result is true.
    Parameters = XML_LoadDictionary(root, kProperty).value_or(TextDictionary());
    // These are the prefixes of Prefix, spelled out again, so a change to one list belongs in
    // both. An entry of "0" is not empty and stays.
    for (const char* type : { "Trig", "Esurv", "Admin", "Paper" }) {
        const QString name = QLatin1String(type) + QLatin1String("LenQuestionAnswers");
        if (Parameters.Item(name).isEmpty())
            Parameters.setItem(name, QStringLiteral("504"));
    }
    return true;
}

bool ACConfigParams::XmlSave(const QString& FileName) const
{
    return guarded(QStringLiteral("XmlSave"), false, [&] {
        XmlDocument document = XML_NewDocument(QStringLiteral("windows-1252"));
        XmlNode root = document.createElement(kRoot);
        XML_SaveDictionary(document, root, kProperty, Parameters);
        document.appendChild(root);
        // A failed save has to arrive as an exception, which guarded turns into false.
        document.save(FileName);
        return true;
    });
}

QString ACConfigParams::Prefix(int surveyType)
{
    static const QStringList prefixes { QStringLiteral("Trig"), QStringLiteral("Esurv"), QStringLiteral("Admin"),
        QStringLiteral("Paper") };
    // Both -1 and 4 fall outside the list and give the empty string instead of an index out of
    // range.
    return surveyType >= 0 && surveyType < prefixes.size() ? prefixes.at(surveyType) : QString();
}

QStringList ACConfigParams::SurveyTypeNames()
{
    // The position is the survey type, so the order has to match Prefix: entry 1 here goes with
    // "Esurv".
    return { QStringLiteral("Trigger Survey"), QStringLiteral("E-Survey"), QStringLiteral("Administrative Survey"),
        QStringLiteral("Paper Survey") };
}

QStringList ACConfigParams::LimitNames()
{
    // Each entry follows a prefix to make a parameter's name: Prefix(3) and "NumStores" give
    // "PaperNumStores".
    return { QStringLiteral("NumQuestions"), QStringLiteral("NumSurveys"), QStringLiteral("LenQuestions"),
        QStringLiteral("LenAnswers"), QStringLiteral("LenQuestionAnswers"), QStringLiteral("LenTitle"),
        QStringLiteral("NumUPCs"), QStringLiteral("NumStores") };
}
