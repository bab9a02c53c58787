// The scanner survey's element of the four single-question classes: "q" with the attributes id,
// tp, dxq, pxq and nxq in this order (each only where it applies), then the question text as an
// LTX child in the survey's language, then, for the choice questions, one "ans" element per
// choice shown. The scanner ids come from the scanner publishing services.
#include "answers/ChoiceList.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/xml/XmlDocument.h"
#include "model/Questionnaire.h"
#include "model/ScannerServices.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"
#include "textlib/String_Html.h"

namespace {

struct ScannerAttributes {
    QString type; // tp; none when empty
    bool loopExit = false; // dxq, at a loop start
    bool nextQuestion = false; // nxq, for a question without choices
};

const ScannerServices& installedScannerServices(const Questionnaire& questionnaire)
{
    const ScannerServices& services = questionnaire.scanner();
    if (!services.ACNextQuestion || !services.LanguageCode)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("No scanner publishing is installed to give scanner ids."));
    return services;
}

// A heading of the scanner loop settings ("Q12") as a scanner id ("12"); empty for a text of one
// character or less.
QString scannerId(const QString& XmlHeading)
{
    return XmlHeading.size() > 1 ? XmlHeading.mid(1) : QString();
}

::XmlNode questionElement(
    XmlDocument& XmlDoc, Questionnaire& questionnaire, IQuestion& Question, const ScannerAttributes& attributes)
{
    const ScannerServices& services = installedScannerServices(questionnaire);
    QuestionProperties& properties = *Question.Properties();
    ::XmlNode q = XmlDoc.createElement(QStringLiteral("q"));
    q.setAttribute(QStringLiteral("id"), Question.Heading());
    if (!attributes.type.isEmpty())
        q.setAttribute(QStringLiteral("tp"), attributes.type);
    if (attributes.loopExit && properties.ACLoopStart) {
        if (properties.ACLoopExit == QLatin1String("End"))
            q.setAttribute(QStringLiteral("dxq"), QStringLiteral("0"));
        else if (properties.ACLoopExit.size() > 1)
            q.setAttribute(QStringLiteral("dxq"), scannerId(properties.ACLoopExit));
    }
    if (properties.ACLoopParent.size() > 1)
        q.setAttribute(QStringLiteral("pxq"), scannerId(properties.ACLoopParent));
    if (attributes.nextQuestion)
        q.setAttribute(
            QStringLiteral("nxq"), services.ACNextQuestion(questionnaire, Question.Heading(), properties.Destination));
    ::XmlNode text = XmlDoc.createElement(QStringLiteral("LTX"));
    text.setAttribute(QStringLiteral("lang"), services.LanguageCode(questionnaire));
    text.appendText(String_FromHTM(Question.Body()));
    q.appendChild(text);
    return q;
}

// The fill-in question's type by its scanner question type; none for a type above 3.
QString fillInType(const QuestionProperties& properties)
{
    // clang-format off
    switch (properties.ACQuestionType) {
    case 0: return QStringLiteral("OPEN");                                                    // fill in the blank
    case 1: return properties.ACLoopStart ? QStringLiteral("LPSB") : QStringLiteral("OPSB");  // bar code
    case 2: return properties.ACLoopStart ? QStringLiteral("LPSH") : QStringLiteral("FXSH");  // single shopper
    case 3: return properties.ACLoopStart ? QStringLiteral("LPSH") : QStringLiteral("MCSH");  // multiple shoppers
    default: return QString();
    }
    // clang-format on
}

} // namespace

::XmlNode ChoiceQuestion::ACXmlNode(XmlDocument& XmlDoc, Questionnaire& questionnaire)
{
    return guarded(className() + QStringLiteral(".ACXmlNode"), ::XmlNode(), [&] {
        ::XmlNode q = questionElement(XmlDoc, questionnaire, *this, { scannerType(), false, false });
        ChoiceList()->ACXmlNode(XmlDoc, q, questionnaire);
        return q;
    });
}

::XmlNode QEssay::ACXmlNode(XmlDocument& XmlDoc, Questionnaire& questionnaire)
{
    return guarded(QStringLiteral("QEssay.ACXmlNode"), ::XmlNode(), [&] {
        return questionElement(XmlDoc, questionnaire, *this, { QStringLiteral("OPEN"), false, true });
    });
}

::XmlNode QFillIn::ACXmlNode(XmlDocument& XmlDoc, Questionnaire& questionnaire)
{
    return guarded(QStringLiteral("QFillIn.ACXmlNode"), ::XmlNode(), [&] {
        return questionElement(XmlDoc, questionnaire, *this, { fillInType(*Properties()), true, true });
    });
}
