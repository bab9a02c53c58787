/*
 * Edits the limits of one survey type at a time through a single set of line edits that the types
 * share. Values go from the file into mParams in load(), from there into the fields in
 * Load_SurveyTypeValues, and back in Save_SurveyTypeValues when the type changes or OK is pressed.
 * mShownType tells whose values the fields hold, so it has to be right before CmbSurveyType_Click
 * saves them. cmdOK_Click alone writes the file, so until then edits exist only in the fields and
 * in mParams.
 */
#include "handhelddialogs/RUVConfigurableParameters.h"

#include "handheld/ACConfigParams.h"
#include "handhelddialogs/ScannerLimits.h"
#include "host/Debug.h"
#include "host/Prompter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The fields' names and captions, in the order of the limit names.
// clang-format off
const struct { const char* name; const char* caption; } kFields[] = {
    { "NumQuestions",       "Number of combined questions and answers per survey:" },
    { "NumSurveys",         "Number of surveys per scanner (panelist):" },
    { "LenQuestions",       "Length of question in characters:" },
    { "LenAnswers",         "Length of answers in chracters:" },
    { "LenQuestionAnswers", "Length of question and answers in chracters:" },
    { "LenTitles",          "Length of survey title in characters:" },
    { "NumUPCs",            "Number of UPC's:" },
    { "NumStores",          "Number of Stores:" },
};
// clang-format on
constexpr int kFirstTriggerOnly = 6; // the UPC and store fields

} // namespace

RUVConfigurableParameters::RUVConfigurableParameters(
    Prompter& prompter, std::function<void(int tab)> options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mPrompts(prompter)
    , mOptions(std::move(options))
    , mParams(std::make_unique<ACConfigParams>())
{
    setWindowTitle(QStringLiteral("Configurable Parameters"));
    setObjectName(QStringLiteral("RUVConfigurableParameters"));
    auto* form = new QFormLayout;
    mSurveyType = new QComboBox(this);
    mSurveyType->setObjectName(QStringLiteral("CmbSurveyType"));
    form->addRow(QStringLiteral("SurveyType:"), mSurveyType);
    // mFields and mCaptions grow in step with kFields, so one index reaches a field, its caption
    // and its name in ACConfigParams::LimitNames(). A new entry has to take the same place in both
    // lists.
    for (const auto& f : kFields) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QLatin1String(f.name));
        // The limits are read as 16-bit numbers.
        field->setValidator(new QIntValidator(0, 32767, field));
        auto* caption = new QLabel(QLatin1String(f.caption), this);
        caption->setBuddy(field);
        form->addRow(caption, field);
        mFields.append(field);
        mCaptions.append(caption);
    }
    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setObjectName(QStringLiteral("cmdOK"));
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(mOk, &QPushButton::clicked, this, &RUVConfigurableParameters::cmdOK_Click);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    // setCurrentIndex does not emit activated, so load() has to call CmbSurveyType_Click itself.
    connect(mSurveyType, &QComboBox::activated, this, &RUVConfigurableParameters::CmbSurveyType_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The window follows its size hint, so it shrinks and grows as the UPC and store rows are
    // hidden and shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here, where ACConfigParams is a complete type, as the unique_ptr needs for deleting it.
RUVConfigurableParameters::~RUVConfigurableParameters() = default;

void RUVConfigurableParameters::Af_Open()
{
    if (load())
        exec();
}

bool RUVConfigurableParameters::load()
{
    mFile = AC_ConfigParamsFile();
    if (mFile.isEmpty() || !QFileInfo(mFile).isFile()) {
        mPrompts.message({ QStringLiteral("Configurable Parameters File Not Found"), QString() });
        if (mOptions)
            mOptions(7);
        return false;
    }
    if (!mParams->XmlLoad(mFile, mPrompts))
        return false;
    mSurveyType->clear();
    mSurveyType->addItems(ACConfigParams::SurveyTypeNames());
    mShownType = 0;
    // CmbSurveyType_Click first saves the fields under mShownType. Filling them with type 0
    // beforehand makes that save write back what was just read, not blanks or values left by an
    // earlier load.
    Load_SurveyTypeValues(0);
    mSurveyType->setCurrentIndex(0);
    CmbSurveyType_Click();
    return true;
}

void RUVConfigurableParameters::Load_SurveyTypeValues(int surveyType)
{
    const QString prefix = ACConfigParams::Prefix(surveyType);
    const QStringList limits = ACConfigParams::LimitNames();
    for (int i = 0; i < mFields.size(); ++i)
        mFields.at(i)->setText(mParams->Parameters.Item(prefix + limits.at(i)));
}

void RUVConfigurableParameters::Save_SurveyTypeValues(int surveyType)
{
    const QString prefix = ACConfigParams::Prefix(surveyType);
    // Without a prefix the values would land under bare limit names that belong to no survey type.
    if (prefix.isEmpty())
        return;
    const QStringList limits = ACConfigParams::LimitNames();
    for (int i = 0; i < mFields.size(); ++i)
        mParams->Parameters.setItem(prefix + limits.at(i), mFields.at(i)->text());
}

void RUVConfigurableParameters::CmbSurveyType_Click()
{
    // The old type's values are stored before mShownType moves on: going from index 0 to 2 saves
    // the fields for 0, then refills them for 2.
    Save_SurveyTypeValues(mShownType);
    const bool trigger = mSurveyType->currentIndex() == 0;
    // Fields 6 and 7 are visible for type 0 only; while hidden they are still loaded and saved
    // with the rest.
    for (int i = kFirstTriggerOnly; i < mFields.size(); ++i) {
        mFields.at(i)->setVisible(trigger);
        mCaptions.at(i)->setVisible(trigger);
    }
    mShownType = mSurveyType->currentIndex();
    Load_SurveyTypeValues(mShownType);
}

void RUVConfigurableParameters::cmdOK_Click()
{
    // Edits to the type on show are still only in the fields, so they are stored before the file
    // is written.
    Save_SurveyTypeValues(mSurveyType->currentIndex());
    // The writer has told why a save failed; the values stay for another try.
    if (mParams->XmlSave(mFile))
        accept();
}
