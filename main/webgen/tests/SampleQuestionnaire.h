// One questionnaire that holds every case of the interview script and the server-side markup:
// questions with and without jumps, specify choices, bounds of fill-in fields, both fill-in
// layouts, matrices with text, single and multiple column groups, empty texts and texts with
// line breaks. Its scripts and markup are kept as golden files under tests/data/outputs.
//
//   Q1  choose one, required, two-line text, no specify choice and no destination: no jumps
//   Q2  choose one, specify choices 1 and 3 (specify required), choice 2 jumps to the fill-in
//       Q4, choice 4's label holds a line break
//   Q3  choose many, specify choices 2 and 4 of five; choice 5's destination is not written
//   Q4  fill-in, Layout 1: bounds 0/255 (numeric, required), 0/0, 1900/2030; a label with a
//       line break
//   Q5  essay, required
//   --  page break
//   Q6  fill-in, Layout 0, both fields required: one step on the handheld
//   Q7  fill-in, one e-mail field;  Q8  fill-in, one numeric field
//   Q9  matrix, required: text group A (category "Comments"), single group B (no category;
//       Low, Mid, High), multiple group C; three topics
//   Q10 matrix, empty text: one single group with Layout 1 and no category; one topic
//   Q11 choose one as a drop-down box: choice 1 jumps to Q12 (nothing to ask, so the end),
//       choice 2 has no destination (the end: nothing after it asks anything)
//   Q12 matrix whose only group is multiple: no steps, no markup
//
// The published survey (buildRoutedSample) adds two pages and the jumps across pages, which the
// scripts and markup above leave out:
//   --  page break
//   Q13 fill-in, an allocation of three numeric fields to a total of 100, required, with its
//       running total shown
//   --  page break
//   Q14 essay
//   A skip rule at Q1: "Over 60" goes to Q13, past page 2; and Q11's choice 2 ("Never") goes to
//   Q14, past page 3.
#pragma once

#include "matrix/tests/MatrixTestSupport.h"

#include "answers/InputType.h"
#include "model/Branch.h"
#include "model/QuestionProperties.h"

namespace WebGenTest {

class SampleQuestionnaire : public MatrixTest::MatrixFixture {
protected:
    std::shared_ptr<InputType> inputType(const QString& xmlType, const QString& fieldCode)
    {
        auto type = std::make_shared<InputType>();
        type->XMLType = xmlType;
        type->FieldCode = fieldCode;
        return type;
    }

    std::shared_ptr<TextResponse> field(const QString& label, const QString& minimum = QStringLiteral("0"),
        const QString& maximum = QStringLiteral("255"))
    {
        auto f = std::make_shared<TextResponse>();
        f->Label = label;
        f->Minimum = minimum;
        f->Maximum = maximum;
        return f;
    }

    std::shared_ptr<QFillIn> fillInOf(const QString& heading, const QString& body,
        std::initializer_list<std::shared_ptr<TextResponse>> fields, int32_t layout = 0)
    {
        auto q = make<QFillIn>(QStringLiteral("text"));
        q->setHeading(heading);
        q->setBody(body);
        auto topics = std::make_shared<CoreCollection>();
        for (const auto& f : fields)
            topics->Add(QVariant::fromValue(f));
        q->setTopics(topics);
        q->Properties()->Layout = layout;
        doc().AddQuestion(q);
        return q;
    }

    template <class T>
    std::shared_ptr<T> choiceQuestion(
        const QString& type, const QString& heading, const QString& body, const QStringList& labels)
    {
        auto q = make<T>(type);
        q->setHeading(heading);
        q->setBody(body);
        for (int i = 0; i < labels.size(); ++i)
            q->ChoiceList()->AddChoice(labels.at(i), int16_t(i + 1));
        doc().AddQuestion(q);
        return q;
    }

    static ChoiceResponse& choice(IQuestion& q, int n) { return *q.Choices()->Item(n); }
    static void giveSpecify(IQuestion& q, int n) { choice(q, n).TextField = std::make_shared<TextResponse>(); }

    void buildSample()
    {
        auto messages = std::make_shared<TextDictionary>();
        messages->Add(QStringLiteral("ReqAns"), QStringLiteral("Please answer %Q."));
        doc().setValidationMessages(messages);

        auto q1 = choiceQuestion<QChooseOne>(QStringLiteral("single"), QStringLiteral("1"),
            QStringLiteral("<b>Your</b> age group?\r\nPick one &amp; only one."),
            { QStringLiteral("Under 30"), QStringLiteral("30 to 60"), QStringLiteral("Over 60") });
        q1->Properties()->setRequiredFlag(true);

        auto q2 = choiceQuestion<QChooseOne>(QStringLiteral("single"), QStringLiteral("2"),
            QStringLiteral("How do you travel?"),
            { QStringLiteral("Bus"), QStringLiteral("Car"), QStringLiteral("Other"),
                QStringLiteral("Walk\r\nor run") });
        giveSpecify(*q2, 1);
        giveSpecify(*q2, 3);
        choice(*q2, 2).Destination = QStringLiteral("4");
        q2->Properties()->RequireSpecifies = true;

        auto q3 = choiceQuestion<QChooseMany>(QStringLiteral("multiple"), QStringLiteral("3"),
            QStringLiteral("Which do you read?"),
            { QStringLiteral("News"), QStringLiteral("Blogs"), QStringLiteral("Books"), QStringLiteral("Comics"),
                QStringLiteral("Nothing") });
        giveSpecify(*q3, 2);
        giveSpecify(*q3, 4);
        choice(*q3, 5).Destination = QStringLiteral("5");

        auto age = field(QStringLiteral("Age"));
        age->setInputType(inputType(QStringLiteral("int"), QStringLiteral("N")));
        age->Required = true;
        auto year
            = field(QStringLiteral("Year of birth\r\n(four digits)"), QStringLiteral("1900"), QStringLiteral("2030"));
        year->setInputType(inputType(QStringLiteral("int"), QStringLiteral("N")));
        fillInOf(QStringLiteral("4"), QStringLiteral("About you"),
            { age, field(QStringLiteral("Nickname"), QStringLiteral("0"), QStringLiteral("0")), year }, 1);

        auto q5 = make<QEssay>(QStringLiteral("textarea"));
        q5->setHeading(QStringLiteral("5"));
        q5->setBody(QStringLiteral("Anything else?"));
        q5->Properties()->setRequiredFlag(true);
        doc().AddQuestion(q5);
        doc().AddPageBreak();

        auto first = field(QStringLiteral("First name"));
        first->Required = true;
        auto last = field(QStringLiteral("Last &amp; family name"));
        last->Required = true;
        fillInOf(QStringLiteral("6"), QStringLiteral("Your name"), { first, last });

        auto mail = field(QStringLiteral("E-mail"));
        mail->setInputType(inputType(QStringLiteral("email"), QStringLiteral("T")));
        fillInOf(QStringLiteral("7"), QStringLiteral("Your address"), { mail });
        auto count = field(QStringLiteral("Count"));
        count->setInputType(inputType(QStringLiteral("float"), QStringLiteral("F")));
        fillInOf(QStringLiteral("8"), QStringLiteral("How many?"), { count });

        auto q9 = matrix(QStringLiteral("9"),
            { QStringLiteral("Price"), QStringLiteral("Service &amp; staff"), QStringLiteral("Speed") });
        q9->setBody(QStringLiteral("Rate our shop"));
        q9->Properties()->setRequiredFlag(true);
        auto comments = MatrixTest::textGroup(QStringLiteral("Note"));
        comments->setCategory(QStringLiteral("<i>Comments</i>"));
        q9->AddTables(MatrixTest::groups({ comments,
            MatrixTest::choiceGroup(
                QStringLiteral("single"), { QStringLiteral("Low"), QStringLiteral("Mid"), QStringLiteral("High") }),
            MatrixTest::choiceGroup(QStringLiteral("multiple"), { QStringLiteral("Yes"), QStringLiteral("No") }) }));
        doc().AddQuestion(q9);

        auto q10 = matrix(QStringLiteral("10"), { QStringLiteral("Overall") });
        auto single
            = MatrixTest::choiceGroup(QStringLiteral("single"), { QStringLiteral("Yes"), QStringLiteral("No") });
        single->setLayout(1);
        q10->AddTables(MatrixTest::groups({ single }));
        doc().AddQuestion(q10);

        auto q11 = choiceQuestion<QChooseOne>(QStringLiteral("single"), QStringLiteral("11"),
            QStringLiteral("Will you come again?"), { QStringLiteral("Again"), QStringLiteral("Never") });
        q11->Properties()->Appearance = QStringLiteral("combobox");
        choice(*q11, 1).Destination = QStringLiteral("12");

        auto q12 = matrix(QStringLiteral("12"), { QStringLiteral("Row") });
        q12->setBody(QStringLiteral("Tick all"));
        q12->AddTables(MatrixTest::groups(
            { MatrixTest::choiceGroup(QStringLiteral("multiple"), { QStringLiteral("A"), QStringLiteral("B") }) }));
        doc().AddQuestion(q12);
    }

    // The sample with the pages 3 and 4, the skip rule and the jump from a choice of page 2.
    void buildRoutedSample()
    {
        buildSample();
        doc().ValidationMessages()->Add(QStringLiteral("ReqSum"), QStringLiteral("%Q adds up to %2, not %1."));
        doc().AddPageBreak();
        QList<std::shared_ptr<TextResponse>> shares;
        for (const char* label : { "Work", "Family", "Leisure" }) {
            auto share = field(QString::fromLatin1(label), QStringLiteral("0"), QStringLiteral("100"));
            share->setInputType(inputType(QStringLiteral("int"), QStringLiteral("N")));
            shares.append(share);
        }
        auto q13 = fillInOf(QStringLiteral("13"), QStringLiteral("Share out your week (percent)"),
            { shares.at(0), shares.at(1), shares.at(2) });
        q13->Properties()->Validation = QStringLiteral("allocation");
        q13->Properties()->ForcedTotal = QStringLiteral("100");
        q13->Properties()->setRequiredFlag(true);
        q13->IncludeTotal = true;
        q13->TotalLabel = QStringLiteral("Sum");
        doc().AddPageBreak();

        auto q14 = make<QEssay>(QStringLiteral("textarea"));
        q14->setHeading(QStringLiteral("14"));
        q14->setBody(QStringLiteral("Why not?"));
        doc().AddQuestion(q14);

        auto rule = std::make_shared<Branch>();
        rule->CheckPoint = QStringLiteral("Q1");
        rule->Destination = QStringLiteral("Q13");
        auto over60 = std::make_shared<BranchCriteria>();
        over60->Heading = QStringLiteral("Q1");
        over60->value = QStringLiteral("3");
        rule->Criteria().Add(over60);
        doc().Branches()->Add(rule);
        choice(*doc().GetQuestion(QStringLiteral("11")), 2).Destination = QStringLiteral("14");
    }
};

} // namespace WebGenTest
