// Slide markup as presentations store it (template codes), evaluated against a small survey: a
// questionnaire of a choose-one, a choose-many and an essay question in a wide response database
// whose answers look like markup. Whatever the code, the evaluation ends, and evaluating its
// result again gives the same code. The same input read as a banner definition gives columns
// whose every item, placed in a header cell, is one tag with a filter, its title and the end tag.
#include "FuzzQuestionnaire.h"
#include "FuzzSupport.h"
#include "datastores/JetDataConnection.h"
#include "datastores/VlmSurvey.h"
#include "host/ScriptedPrompter.h"
#include "model/FieldDictionary.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireOpeningFake.h"
#include "reports/ReportSlideGenerators.h"
#include "reports/ReportStatistics.h"
#include "reports/SlideEvaluation.h"
#include "textlib/SlideText.h"
#include "textlib/StrList.h"
#include "textlib/TagMarkup.h"

#include <QFile>
#include <memory>
#include <optional>

namespace {

// clang-format off
const char kQuestionnaire[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<Questionnaire version="6">
  <Question name="Q1" type="single" appearance="radio" required="False" hideheading="False" hidequestion="False" randomize="False" reversechoices="False" preselection="" listcaption="(Click here to choose)" validation="" requirespecifies="False" layout="0" symbol="">Agree?<ChoiceList cols="1" layout="0" showlabels="True"><Choice value="1">Yes</Choice><Choice value="2">No</Choice></ChoiceList></Question>
  <Question name="Q2" type="multiple" appearance="checkbox" required="False" hideheading="False" hidequestion="False" randomize="False" reversechoices="False" preselection="" listcaption="(Click here to choose)" validation="" requirespecifies="False" layout="0" symbol="">Colours<ChoiceList cols="1" layout="0" showlabels="True"><Choice value="1">Red</Choice><Choice value="2">Blue</Choice></ChoiceList></Question>
  <Question name="Q3" type="textarea" appearance="" required="False" hideheading="False" hidequestion="False" randomize="False" reversechoices="False" preselection="" listcaption="(Click here to choose)" validation="" requirespecifies="False" layout="0" symbol="" rows="5" cols="40">Comments</Question>
</Questionnaire>
)xml";
// clang-format on

const char* const kAnswers[] = { "Age <18", "Fish & Chips", "</lookup>", "<td field=\"Q1\" stat=\"cnt\">1</td>",
    "file=tips.txt", "say \"hi\"", "", "<p>" };

VlmSurvey* theSurvey = nullptr;
ReportRun* theRun = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    fuzz::initializeQuestionnaires();
    const QString file = fuzz::root() + QLatin1String("/survey.que");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(kQuestionnaire) < 0)
            fuzz::require(false, "the survey's questionnaire is written");
    }
    std::shared_ptr<Questionnaire> questionnaire = fuzz::newQuestionnaire();
    // No user: a question of the store or the survey gets the answer that ends it. The prompter,
    // the survey and the run live for the run.
    ScriptedPrompter& quiet = *new ScriptedPrompter;
    fuzz::require(questionnaire->XmlLoad(quiet, file), "the survey's questionnaire loads");
    auto store = std::make_shared<JetDataConnection>(quiet);
    const QString database = fuzz::root() + QLatin1String("/survey.mdb");
    fuzz::require(store->CreateDatabase(*questionnaire, database) && store->OpenConnection(database),
        "the survey's response database opens");
    int record = 0;
    for (const char* answer : kAnswers) {
        ++record;
        FieldDictionary answers;
        answers.Add(QStringLiteral("Q1"), QString::number(record % 3));
        answers.Add(QStringLiteral("Q2_1"), QString::number(record % 2));
        answers.Add(QStringLiteral("Q2_2"), QString::number((record / 2) % 2));
        answers.Add(QStringLiteral("Q3"), QString::fromUtf8(answer));
        fuzz::require(store->AddRecord(answers), "the survey's answers are stored");
    }
    theSurvey = new VlmSurvey(quiet, OpeningTest::idleOpening());
    theSurvey->SetQuestionnaire(questionnaire);
    theSurvey->SetDataConnection(store);
    theRun = new ReportRun;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString code = fuzz::textOf(data, size);
    if (code.isEmpty())
        return 0;
    const QString once = Preso_UpdXMLTemCde(*theRun, *theSurvey, code);
    const QString twice = Preso_UpdXMLTemCde(*theRun, *theSurvey, once);
    fuzz::requireSameBytes(once.toUtf8(), twice.toUtf8(), "an evaluated code evaluates to itself");

    if (const std::optional<CoreCollection> banners = ResRpt_ParseBanners(code)) {
        for (const QString& item : banners->toStringList()) {
            StrList tokens;
            XML_Parse(QStringLiteral("<th stat=cnt filter=") + item + QStringLiteral("</th>"), tokens);
            fuzz::require(tokens.count() == 3, "a banner column is a header tag, its title and the end tag");
            const QString filter = SlideText_Decode(XML_GetAtr(tokens.at(1), QStringLiteral("filter"), QString()));
            fuzz::require(filter.contains(u'=') && filter.endsWith(u'|'), "a banner column's filter reads whole");
        }
    }
    return 0;
}
