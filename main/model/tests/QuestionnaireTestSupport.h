// Stand-in questions for the questionnaire tests: small classes with a heading, a body, a type,
// their own properties and a list of response fields, so the questionnaire's operations can be
// tested before the real question classes exist. Also a fixture that readies the application
// data and the web environments (which the web properties bind to) and puts back what it
// changed.
#pragma once

#include "ModelTestSupport.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "host/ScriptedPrompter.h"
#include "model/IDataView.h"
#include "model/IFillInQuestion.h"
#include "model/IMatrixQuestion.h"
#include "model/ITableElement.h"
#include "model/QuestionProperties.h"
#include "model/QuestionRegistry.h"
#include "model/Questionnaire.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "websettings/WebEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace ModelTest {

class FieldView : public IDataView {
public:
    QString ColComboList(bool) override { return QString(); }
    QString FieldType() override { return QStringLiteral("T"); }
};

// A question of any XML type with its own properties, response fields and destinations.
class StandInQuestion : public BareQuestion {
public:
    explicit StandInQuestion(const QString& heading = QString(), const QString& type = QStringLiteral("textarea"))
        : mType(type)
    {
        setHeading(heading);
    }

    QString XMLType() const override { return mType; }
    std::shared_ptr<QuestionProperties> Properties() override
    {
        if (!mProperties)
            mProperties = std::make_shared<QuestionProperties>();
        return mProperties;
    }
    // Choose-one and choose-many questions accept their specify fields; any question the names
    // in `acceptedNames`, exactly (as a matrix accepts its column groups' headings).
    bool MatchesHeading(const QString& name) override
    {
        return ((mType == QLatin1String("single") || mType == QLatin1String("multiple"))
                   && name.startsWith(XmlHeading() + QLatin1String("Specified"), Qt::CaseInsensitive))
            || acceptedNames.contains(name);
    }
    // The same for the question index, unless `listsAccepted` is off (the index then asks
    // MatchesHeading).
    bool HeadingMatches(QStringList& exact, QStringList& prefixes) override
    {
        if (!listsAccepted)
            return false;
        if (mType == QLatin1String("single") || mType == QLatin1String("multiple"))
            prefixes.append(XmlHeading() + QLatin1String("Specified"));
        exact.append(acceptedNames);
        return true;
    }
    // The question's own field, or the listed ones.
    void AddFieldData(FieldCatalogue& catalogue) override
    {
        const QStringList names = fields.isEmpty() ? QStringList { XmlHeading() } : fields;
        for (const QString& name : names)
            catalogue.Add(std::make_shared<FieldView>(), name);
    }
    QStringList GetDestinations() override { return destinations; }
    bool UsesValidation() override { return validates; }
    // Records which question's settings it was handed.
    void AddProperties(IQuestion& old) override { adoptedFrom = &old; }

    QStringList fields;
    QStringList destinations;
    bool validates = false;
    bool listsAccepted = true;
    QStringList acceptedNames;
    IQuestion* adoptedFrom = nullptr;

private:
    QString mType;
    std::shared_ptr<QuestionProperties> mProperties;
};

// A fill-in question with typed text fields.
class StandInFillIn : public StandInQuestion, public IFillInQuestion {
public:
    StandInFillIn(const QString& heading, const QStringList& fieldTypes)
        : StandInQuestion(heading, QStringLiteral("text"))
        , types(fieldTypes)
        , required(fieldTypes.size(), false)
    {
    }
    int FieldCount() override { return int(types.size()); }
    QString FieldXmlType(int n) override { return types.at(n - 1); }
    void setFieldsRequired(bool value) override { required.fill(value); }

    QStringList types;
    QList<bool> required;
};

// A matrix whose column groups are found by the field name's group letters.
class StandInMatrix : public StandInQuestion, public IMatrixQuestion {
public:
    explicit StandInMatrix(const QString& heading)
        : StandInQuestion(heading, QStringLiteral("matrix"))
    {
    }
    std::shared_ptr<ITableElement> GetTableElement(const QString&) override { return nullptr; }
};

inline std::shared_ptr<StandInQuestion> question(
    const QString& heading, const QString& type = QStringLiteral("textarea"))
{
    return std::make_shared<StandInQuestion>(heading, type);
}

// Readies the application data and the web environments, installs a scripted prompter and
// puts the scanner-variant flags back afterwards.
class QuestionnaireFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appBranding().LoadBrandingXML(prompter()));
        appData().Initialize(prompter());
        mVariant = appData().IsDOZedorid;
        mVariantRdc = appData().IsDOZedoridRDC;
        mPrompter = std::make_unique<ScriptedPrompter>();
        mServices = testServices();
        mDoc = std::make_shared<Questionnaire>(mServices);
    }
    void TearDown() override
    {
        mDoc.reset();
        mServices = {};
        appData().IsDOZedorid = mVariant;
        appData().IsDOZedoridRDC = mVariantRdc;
        mPrompter.reset();
    }

    Questionnaire& doc() { return *mDoc; }
    ScriptedPrompter& prompts() { return *mPrompter; }
    // What the test's questionnaires are made with: scanner services with every slot empty and
    // web environments of the test's own, read at the start.
    const QuestionnaireServices& questionnaireServices() const { return mServices; }
    // The test's questionnaire, and those made from now on, made with the scanner services (its
    // input types kept).
    void madeWithScanner(ScannerServices scanner)
    {
        mServices.scanner = std::make_shared<const ScannerServices>(std::move(scanner));
        auto types = mDoc->InputTypes();
        mDoc = std::make_shared<Questionnaire>(mServices);
        mDoc->setInputTypes(types);
    }

    std::shared_ptr<Questionnaire> mDoc;

private:
    QuestionnaireServices mServices;
    bool mVariant = false;
    bool mVariantRdc = false;
    std::unique_ptr<ScriptedPrompter> mPrompter;
};

} // namespace ModelTest
