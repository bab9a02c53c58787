// The questionnaire in the designer's rich text: the Normal view and the paper form of one
// questionnaire that holds every kind of element, compared with their text and font runs as
// golden files (tests/data/richtext), and both drawn as pages.
#include "SampleQuestionnaire.h"

#include "richtext/tests/FontRuns.h"

#include "webgen/RichTextViews.h"

#include "answers/ChoiceAnchor.h"
#include "host/ScriptedProgress.h"
#include "model/Comment.h"
#include "model/TextBlock.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "richtext/RichText.h"
#include "websettings/WebLabels.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

using FontRunsTest::fontRuns;

class RichTextViews : public WebGenTest::SampleQuestionnaire {
protected:
    static std::shared_ptr<ChoiceAnchor> anchor(const QString& label, int16_t span)
    {
        auto a = std::make_shared<ChoiceAnchor>();
        a->Label = label;
        a->span = span;
        return a;
    }

    // Every element kind and every case of the two views:
    //   an empty text block, a comment, a section;
    //   Q1  choose one: anchors of spans 2 and 0 over five choices, choice 3 a specify choice
    //   --  page break
    //   Q2  choose many: reversed choices, choice 2 jumps (goto text on paper), heading hidden
    //       on paper
    //   Age fill-in, rows 1, 1, 2, the last field blank first
    //   Q4  essay of 3 lines of 40
    //   Q5  choose one, hidden on paper
    //   a text block; a page break
    //   Q6  matrix of one row: topics and a single group
    //   Q7  matrix of two rows: a top-left text, a text group with a category, a multiple group
    //   Q8  matrix of three rows: a group that stands for question 12
    void buildAll()
    {
        doc().Labels()->GotoText = QStringLiteral("(go to %Q)");
        doc().AddTextBlock();
        auto note = std::make_shared<Comment>();
        note->Body = QStringLiteral("Check the <b>wording</b>");
        doc().PageElements()->Add(note);
        doc().AddSection(QStringLiteral("Background"));

        auto q1 = choiceQuestion<QChooseOne>(QStringLiteral("single"), QStringLiteral("1"),
            QStringLiteral("How old are <i>you</i>?"),
            { QStringLiteral("Under 30"), QStringLiteral("30 to 60"), QStringLiteral("Over 60"),
                QStringLiteral("Rather not say"), QStringLiteral("Don't know") });
        q1->ChoiceList()->Anchors()->Add(anchor(QStringLiteral("Ages"), 2));
        q1->ChoiceList()->Anchors()->Add(anchor(QStringLiteral("Others"), 0));
        giveSpecify(*q1, 3);
        choice(*q1, 3).TextField->Size = 35;
        doc().AddPageBreak();

        auto q2 = choiceQuestion<QChooseMany>(QStringLiteral("multiple"), QStringLiteral("2"),
            QStringLiteral("Which do you use?"),
            { QStringLiteral("Bus"), QStringLiteral("Car"), QStringLiteral("Bike") });
        q2->Properties()->ReverseChoices = true;
        q2->Properties()->HideHeading = true;
        choice(*q2, 2).Destination = QStringLiteral("4");

        auto first = field(QStringLiteral("First name"));
        first->Row = 1;
        first->Size = 10;
        auto last = field(QStringLiteral("Last name"));
        last->Row = 1;
        last->Size = 12;
        auto town = field(QStringLiteral("town"));
        town->Row = 2;
        town->Size = 5;
        town->TopicFirst = false;
        fillInOf(QStringLiteral("Age"), QStringLiteral("Your name"), { first, last, town });

        auto q4 = make<QEssay>(QStringLiteral("textarea"));
        q4->setHeading(QStringLiteral("4"));
        q4->setBody(QStringLiteral("Anything else?"));
        q4->Rows = QStringLiteral("3");
        q4->Cols = QStringLiteral("40");
        doc().AddQuestion(q4);

        auto q5 = choiceQuestion<QChooseOne>(QStringLiteral("single"), QStringLiteral("5"),
            QStringLiteral("Interviewer only"), { QStringLiteral("Done") });
        q5->Properties()->HideQuestion = true;
        doc().AddTextBlock();
        std::dynamic_pointer_cast<TextBlock>(doc().PageElements()->Item(doc().PageElements()->Count()))->Body
            = QStringLiteral("Now the tables.");
        doc().AddPageBreak();

        auto q6 = matrix(QStringLiteral("6"), { QStringLiteral("Price"), QStringLiteral("Speed") });
        q6->setBody(QStringLiteral("Are you happy?"));
        q6->AddTables(MatrixTest::groups(
            { MatrixTest::choiceGroup(QStringLiteral("single"), { QStringLiteral("Yes"), QStringLiteral("No") }) }));
        doc().AddQuestion(q6);

        auto q7 = matrix(QStringLiteral("7"), { QStringLiteral("Tea"), QStringLiteral("Coffee") });
        q7->TopicCell = QStringLiteral("Drink");
        auto noteGroup = MatrixTest::textGroup(QStringLiteral("Note"));
        noteGroup->setCategory(QStringLiteral("Comments"));
        noteGroup->TextField->Size = 10;
        auto used = MatrixTest::choiceGroup(
            QStringLiteral("multiple"), { QStringLiteral("Hot"), QStringLiteral("Iced"), QStringLiteral("Never") });
        used->setCategory(QStringLiteral("<b>How?</b>"));
        q7->AddTables(MatrixTest::groups({ noteGroup, used }));
        doc().AddQuestion(q7);

        auto q8 = matrix(QStringLiteral("8"), { QStringLiteral("Home") });
        auto own = MatrixTest::choiceGroup(QStringLiteral("single"), { QStringLiteral("Own"), QStringLiteral("Rent") });
        auto other = MatrixTest::choiceGroup(QStringLiteral("single"), { QStringLiteral("Yes"), QStringLiteral("No") });
        other->setHeading(QStringLiteral("12"));
        q8->AddTables(MatrixTest::groups({ own, other }));
        doc().AddQuestion(q8);
    }

    static QString golden(const QString& name)
    {
        QFile file(QStringLiteral(QUORVEX_TEST_DATA_DIR "/richtext/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    // The pages drawn at 96 dots per inch, saved where screenshots are collected.
    static void drawPages(const RichText& tx, const QString& name)
    {
        for (int page = 1; page <= std::min(tx.PageCount(), 4); ++page) {
            QImage image(816, 1056, QImage::Format_RGB32);
            image.setDotsPerMeterX(qRound(96 / 0.0254));
            image.setDotsPerMeterY(qRound(96 / 0.0254));
            image.fill(Qt::white);
            QPainter painter(&image);
            tx.drawPage(painter, page);
            painter.end();
            const QString shots = qEnvironmentVariable("QUORVEX_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                image.save(QDir(shots).filePath(QStringLiteral("RichTextViews-%1-%2.png").arg(name).arg(page)));
        }
    }

    static void letter(RichText& tx)
    {
        tx.setPageSize(12240, 15840);
        tx.setPageMargins(1440, 1440, 1440, 1440);
    }
};

TEST_F(RichTextViews, NormalViewMatchesItsGoldenText)
{
    buildAll();
    ScriptedProgress progress;
    RichText tx;
    letter(tx);
    tx.setSelText(QStringLiteral("left from before"));
    GenTX_Normal(doc(), tx);
    EXPECT_EQ(fontRuns(tx), golden(QStringLiteral("normal.txt")));
    EXPECT_EQ(tx.SelStart(), 0);
    EXPECT_EQ(tx.SelLength(), 0);
    EXPECT_FALSE(tx.Bracket());
    ASSERT_EQ(progress.openings().size(), 1);
    EXPECT_EQ(progress.openings().at(0).title, "Questionnaire");
    EXPECT_EQ(progress.openings().at(0).message, "Loading Questionnaire");
    EXPECT_FALSE(progress.openings().at(0).allowCancel);
    const int count = doc().PageElements()->Count();
    ASSERT_EQ(progress.fractions().size(), count);
    EXPECT_DOUBLE_EQ(progress.fractions().first(), 1.0 / count);
    EXPECT_DOUBLE_EQ(progress.fractions().last(), 1.0);
    EXPECT_FALSE(progress.visible());
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
    drawPages(tx, QStringLiteral("Normal"));
}

TEST_F(RichTextViews, PaperFormMatchesItsGoldenText)
{
    buildAll();
    ScriptedProgress progress;
    RichText tx;
    letter(tx);
    GenTX_Paper(doc(), tx);
    EXPECT_EQ(fontRuns(tx), golden(QStringLiteral("paper.txt")));
    EXPECT_EQ(tx.SelStart(), 0);
    EXPECT_FALSE(tx.Bracket());
    EXPECT_EQ(progress.fractions().size(), doc().PageElements()->Count());
    EXPECT_FALSE(progress.visible());
    EXPECT_TRUE(TestEnv::diagnostics().isEmpty()) << TestEnv::diagnostics().toStdString();
    drawPages(tx, QStringLiteral("Paper"));
}

TEST_F(RichTextViews, AFailingElementIsReportedAndTheNextOneWritten)
{
    auto essay = make<QEssay>(QStringLiteral("textarea"));
    essay->setHeading(QStringLiteral("1"));
    essay->setBody(QStringLiteral("Tell us"));
    essay->Rows = QStringLiteral("three");
    doc().AddQuestion(essay);
    doc().AddSection(QStringLiteral("After"));
    RichText tx;
    GenTX_Normal(doc(), tx);
    EXPECT_EQ(tx.Text(), "1. Tell us\nS. After");
    EXPECT_EQ(TestEnv::diagnostics().count(QLatin1String("GenerateTxFormat")), 1);

    // An empty questionnaire gives an empty control, whatever it held.
    auto empty = std::make_shared<Questionnaire>(ModelTest::testServices());
    tx.setSelText(QStringLiteral("old text"));
    GenTX_Paper(*empty, tx);
    EXPECT_EQ(tx.Text(), QString());
    EXPECT_FALSE(tx.Bracket());
}

} // namespace
