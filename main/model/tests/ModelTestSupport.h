// Helpers of the model tests: what a call reported to the error channel, and a question that
// has the shared members and nothing else.
#pragma once

#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "model/QuestionBase.h"
#include "testsupport/TestHelpers.h"

#include <QString>
#include <functional>

namespace ModelTest {

// The diagnostics lines that the call wrote. The channel drops the fourth and later reports of
// one error number in a row; a report of another number first starts a new run, so every call
// of a table is seen.
inline QString reportsOf(const std::function<void()>& call)
{
    Debug_Log(-1, QStringLiteral("run separator"), QStringLiteral("ModelTest"));
    TestEnv::clearDiagnostics();
    call();
    return TestEnv::diagnostics();
}

// A question with the shared members only: every other member does nothing.
class BareQuestion : public QuestionBase {
public:
    void AddFieldData(FieldCatalogue&) override { }
    void AddProperties(IQuestion&) override { }
    void AddSpecified(const QString&) override { }
    void AddBannerSlide(const LastWizardAnswers&, CoreCollection&, const CoreCollection&) override { }
    void AddSlide(const LastWizardAnswers&, CoreCollection&, bool, bool) override { }
    void AddToBannerMatrix(const LastWizardAnswers&, QString&, QString&, QString&) override { }
    void AddDataDictionaryCmd(const QString&, CoreCollection&, int&) override { }
    bool AddTestData(IDataConnection&, const CoreCollection&, bool, bool, bool) override { return false; }
    std::shared_ptr<ChoiceCollection> Choices() override { return std::make_shared<ChoiceCollection>(); }
    std::shared_ptr<::ChoiceList> ChoiceList() override { return nullptr; }
    void setChoiceList(const std::shared_ptr<::ChoiceList>&) override { }
    void ClearPreselection() override { }
    QString FieldValue(const QString&, const QString&) override { return QString(); }
    void GeneratePipedLabels(CoreStringBuilder&) override { }
    void GenerateSkipLogic(CoreStringBuilder&, Questionnaire&) override { }
    void GenerateValidationScript(CoreStringBuilder&, const TextDictionary&) override { }
    QStringList GetDestinations() override { return {}; }
    int GetItemIndex(const QString&) override { return 0; }
    QString GetQuestionText(const QString&) override { return DisplayText(); }
    bool IsDynamicQuestion() override { return false; }
    bool MatchesHeading(const QString&) override { return false; }
    void ParseCommandString(const QString&, const QString&) override { }
    void ParseFormatCommands(const TextDictionary&) override { }
    void ParseTextEmail(const QString&, FieldDictionary&) override { }
    std::shared_ptr<QuestionProperties> Properties() override { return nullptr; }
    int SubHeadingCount() override { return 0; }
    void SetPreselection(const QString&, int) override { }
    void ProfilePreselection(const QString&, const QString&) override { }
    bool SPSSCreateHeading(Prompter&, int32_t, FieldDictionary&, int32_t&) override { return false; }
    bool SPSSSetValue(Prompter&, int32_t, const QString&, const QString&, const QString&) override { return false; }
    std::shared_ptr<CoreCollection> Topics() override { return std::make_shared<CoreCollection>(); }
    void setTopics(const std::shared_ptr<CoreCollection>&) override { }
    bool UsesValidation() override { return false; }
    QString XMLType() const override { return QStringLiteral("textarea"); }

    ::XmlNode ACXmlNode(XmlDocument&, Questionnaire&) override { return {}; }
    void GenerateOstrunML(CoreStringBuilder&) override { }
    void GenerateHtml(CoreStringBuilder&, Questionnaire&) override { }
    void GenerateResultsPage(CoreStringBuilder&, Questionnaire&, bool) override { }
    void GenerateText(CoreStringBuilder&, const TextDictionary&, bool) override { }
    void GenerateTxFormat(RichText&) override { }
    void GenerateTxPaper(RichText&, Questionnaire&) override { }
    void GenerateWizLang(CoreStringBuilder&, Questionnaire&, const WizLangServices&, bool) override { }
    void GenerateDuduviDuzir(CoreStringBuilder&, Glossary&, CoreCollection&, CoreCollection&, int&) override { }
    ::XmlNode XmlNode(XmlDocument&) override { return {}; }
    void XmlLoad(const ::XmlNode&) override { }
};

} // namespace ModelTest
