/*
 * Edits a questionnaire's validation message templates in a column of line edits built from one
 * static table. The table's order ties the parts together: the constructor appends one box per
 * entry, and loading, saving and lookup all pair entry i with box i. Opening stores a pointer to
 * the questionnaire and fills the boxes, and the OK and Defaults handlers then work through that
 * pointer, so opening comes first and the questionnaire has to live as long as the dialog is in
 * use. Text goes from the boxes back to the questionnaire in the OK handler alone.
 */
#include "ruledialogs/ValidationMessageDialog.h"

#include "host/AppCon.h"
#include "host/Debug.h"
#include "host/xml/TextDictionary.h"
#include "model/Questionnaire.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

const QList<ValidationMessageDialog::Template>& ValidationMessageDialog::Templates()
{
    // Built once, on the first call. A new entry here gets its box, its loading and its saving
    // without further changes, because the loops run over this list; reordering it reorders the
    // rows on screen.
    static const QList<Template> templates {
        { "ReqAns", "Answer Required", "TxtReqAns" },
        { "ReqSpecify", "Specifies Required", "TxtReqSpecify" },
        { "ChkMin", "Choose At Least X Choices", "TxtChkMin" },
        { "ChkMax", "Choose At Most X Choices", "TxtChkMax" },
        { "ChkExc", "Choose Exactly X Choices", "TxtChkExc" },
        { "ReqSum", "Required Sum", "TxtReqSum" },
        { "MinLen", "Minimum Character Length", "TxtMinLen" },
        { "Range", "Numeric Range", "TxtRange" },
        { "ReqRnk", "Rank Order", "TxtReqRnk" },
    };
    return templates;
}

ValidationMessageDialog::ValidationMessageDialog(Prompter& prompts, QWidget* parent)
    : QDialog(parent)
    , mPrompts(prompts)
{
    setObjectName(QStringLiteral("ValidationMessageDialog"));
    setWindowTitle(QStringLiteral("Edit Validation Messages"));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const Template& t : Templates()) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(t.box));
        auto* label = new QLabel(QString::fromLatin1(t.label), this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        mBoxes.append(edit);
    }
    box->addLayout(form);
    box->addStretch();
    auto* buttons = new QHBoxLayout;
    mReset = new QPushButton(QStringLiteral("Defaults"), this);
    mReset->setObjectName(QStringLiteral("ResetButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // the one that has the focus or follows it. With this off here and on Cancel, Enter in a box
    // goes to OK.
    mReset->setAutoDefault(false);
    mOK = new QPushButton(QStringLiteral("OK"), this);
    mOK->setObjectName(QStringLiteral("OKButton"));
    mOK->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("CancelButton"));
    mCancel->setAutoDefault(false);
    buttons->addWidget(mReset);
    buttons->addStretch();
    buttons->addWidget(mOK);
    buttons->addWidget(mCancel);
    box->addLayout(buttons);
    connect(mReset, &QPushButton::clicked, this, [this] { ResetButton_Click(); });
    connect(mOK, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(mCancel, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    setFixedHeight(kFixedHeight);
    setMinimumWidth(420);
    resize(520, kFixedHeight);
}

ValidationMessageDialog::~ValidationMessageDialog() = default;

// Compares the whole key, case included. An unknown key gives null, so the result needs a test
// before use.
QLineEdit* ValidationMessageDialog::box(const QString& key) const
{
    for (int i = 0; i < Templates().size(); ++i)
        if (key == QLatin1String(Templates().at(i).key))
            return mBoxes.at(i);
    return nullptr;
}

void ValidationMessageDialog::Af_Open(Questionnaire& questionnaire)
{
    prepare(questionnaire);
    exec();
}

void ValidationMessageDialog::OpenMessages(Questionnaire& questionnaire)
{
    prepare(questionnaire);
    show();
}

void ValidationMessageDialog::prepare(Questionnaire& questionnaire)
{
    // Not owned. Opening the dialog again on another questionnaire replaces the pointer, and the
    // load below rewrites each box, so no text of the earlier one is left.
    mQuestionnaire = &questionnaire;
    // A questionnaire without templates opens with empty boxes; OK gives it the templates.
    LoadMessages(questionnaire.ValidationMessages().get());
    mBoxes.first()->setFocus();
}

void ValidationMessageDialog::LoadMessages(const TextDictionary* messages)
{
    for (int i = 0; i < Templates().size(); ++i)
        mBoxes.at(i)->setText(messages ? messages->Item(QString::fromLatin1(Templates().at(i).key)) : QString());
}

void ValidationMessageDialog::OKButton_Click()
{
    guarded(QStringLiteral("ValidationMessageDialog.OKButton_Click"), [&] {
        if (!mQuestionnaire)
            return;
        // An existing dictionary is changed in place through this pointer, which is why keys
        // outside the table survive. A new one is handed to the questionnaire first and filled
        // afterwards.
        std::shared_ptr<TextDictionary> messages = mQuestionnaire->ValidationMessages();
        if (!messages) {
            messages = std::make_shared<TextDictionary>();
            mQuestionnaire->setValidationMessages(messages);
        }
        // An emptied box is written as an empty text under its key; it is not skipped.
        for (int i = 0; i < Templates().size(); ++i)
            messages->setItem(QString::fromLatin1(Templates().at(i).key), mBoxes.at(i)->text());
        mQuestionnaire->IsDirty = true;
    });
    // Outside the guarded block: the early return above leaves only the lambda, so the dialog
    // closes as accepted even when no questionnaire was set.
    accept();
}

void ValidationMessageDialog::CancelButton_Click()
{
    reject();
}

void ValidationMessageDialog::ResetButton_Click()
{
    guarded(QStringLiteral("ValidationMessageDialog.ResetButton_Click"), [&] {
        // A new questionnaire reads the user's or the installation's defaults; the default
        // language's file then gives the templates. The new questionnaire is dropped afterwards.
        const std::shared_ptr<Questionnaire> defaults = Questionnaire::New(mPrompts, mQuestionnaire->services());
        // Has to run before the templates are read below. LoadMessages gets a bare pointer, which
        // stays valid because `defaults` holds its questionnaire until the lambda ends.
        defaults->LoadLanguageSettings(
            mPrompts, AppCon_GetStr(QStringLiteral("Default Language"), QStringLiteral("English")));
        // Without any template file the boxes keep what they hold.
        if (defaults->ValidationMessages())
            LoadMessages(defaults->ValidationMessages().get());
    });
}

void ValidationMessageDialog::resizeEvent(QResizeEvent* event)
{
    // Puts a differing height back: 600 by 450 becomes 600 by 389. The inner resize brings another
    // event, and the comparison ends the recursion there because the height then matches.
    QDialog::resizeEvent(event);
    if (height() != kFixedHeight)
        resize(width(), kFixedHeight);
}
