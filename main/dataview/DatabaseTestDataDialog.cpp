/*
 * Asks how many test records to add and how to spread their answers, then has AddTestRecords write
 * them to the survey's store. Af_Open remembers the survey, runs the dialog modally and returns
 * what OKButton_Click left in mMade. The input fields are read when OK is clicked, not while the
 * user edits them.
 */
#include "dataview/DatabaseTestDataDialog.h"

#include "datastores/VlmSurvey.h"
#include "dataview/TestRecords.h"
#include "host/AppWaitCursor.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "model/IDataConnection.h"
#include "model/Questionnaire.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

DatabaseTestDataDialog::DatabaseTestDataDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mPrompts(prompter)
{
    setObjectName(QStringLiteral("DatabaseTestDataDialog"));
    setWindowTitle(QLatin1String(kTestRecordsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    RecCountField = new QLineEdit(QStringLiteral("100"), this);
    RecCountField->setObjectName(QStringLiteral("RecCountField"));
    // Five characters cap a typed count at 99999; whether the text is a usable count is decided by
    // TestRecordCount on OK.
    RecCountField->setMaxLength(5);
    form->addRow(QStringLiteral("Number of records"), RecCountField);
    layout->addLayout(form);
    auto* frame = new QGroupBox(QStringLiteral("Data Distribution"), this);
    auto* options = new QHBoxLayout(frame);
    // Both buttons share the group box as parent, which makes Qt treat them as exclusive: checking
    // one unchecks the other. Giving them different parents would break that.
    DataOption[0] = new QRadioButton(QStringLiteral("Equal"), frame);
    DataOption[0]->setObjectName(QStringLiteral("DataOption(0)"));
    DataOption[1] = new QRadioButton(QStringLiteral("Random"), frame);
    DataOption[1]->setObjectName(QStringLiteral("DataOption(1)"));
    DataOption[0]->setChecked(true);
    options->addWidget(DataOption[0]);
    options->addWidget(DataOption[1]);
    layout->addWidget(frame);
    NotAskedCheckbox = new QCheckBox(QStringLiteral("Include Not Asked"), this);
    NotAskedCheckbox->setObjectName(QStringLiteral("NotAskedCheckbox"));
    NotAskedCheckbox->setChecked(true);
    NotAnsweredCheckbox = new QCheckBox(QStringLiteral("Include Not Answered"), this);
    NotAnsweredCheckbox->setObjectName(QStringLiteral("NotAnsweredCheckbox"));
    NotAnsweredCheckbox->setChecked(true);
    layout->addWidget(NotAskedCheckbox);
    layout->addWidget(NotAnsweredCheckbox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, &DatabaseTestDataDialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int DatabaseTestDataDialog::Af_Open(VlmSurvey& survey)
{
    // A plain pointer is enough while exec() blocks, but it is not cleared afterwards, so the
    // survey has to stay alive for as long as the dialog can still be clicked.
    mSurvey = &survey;
    // Reset before each run, so that Cancel, or a second use of the same dialog, returns 0 and not
    // the result of an earlier run.
    mMade = 0;
    exec();
    return mMade;
}

void DatabaseTestDataDialog::OKButton_Click()
{
    guarded(QStringLiteral("OKButton_Click"), [&] {
        const std::optional<int> count = TestRecordCount(RecCountField->text());
        if (!count) {
            mPrompts.message(
                { QLatin1String(kTestRecordCountText), QLatin1String(kTestRecordsTitle), PromptIcon::Warning });
            return;
        }
        IDataConnection* store = mSurvey ? mSurvey->DataConnection().get() : nullptr;
        Questionnaire* questionnaire = mSurvey ? mSurvey->GetQuestionnaire().get() : nullptr;
        // Without a survey, a store or a questionnaire there is nothing to write to or to build
        // answers from, so mMade stays 0.
        if (!store || !questionnaire)
            return;
        TestRecordChoice choice;
        choice.count = *count;
        // One flag is enough for the two buttons: Equal checked gives true, Random gives false.
        choice.equalDistribution = DataOption[0]->isChecked();
        choice.includeNotAnswered = NotAnsweredCheckbox->isChecked();
        choice.includeNotAsked = NotAskedCheckbox->isChecked();
        // Created after the checks, so it does not cover the warning above. It lasts to the end of
        // the lambda and is released there even if adding the records throws.
        const AppWaitCursor wait;
        // Assigned only when the call returns; after an exception mMade is still the 0 set by
        // Af_Open, even if some records had been written by then.
        mMade = AddTestRecords(mPrompts, *store, *questionnaire, choice);
    });
    accept();
}
