// The styled-text parser: small styled documents, made as the designer makes them (quick-style
// items and typed text), with the questionnaire each one reads as, written as the questionnaire
// file writes its elements (the attributes the text never carries left out).
#include "matrix/tests/MatrixTestSupport.h"

#include "styledtext/StyledTextParser.h"

#include "host/ScriptedProgress.h"
#include "model/QuestionProperties.h"
#include "model/Questionnaire.h"
#include "richtext/QuickStyles.h"
#include "richtext/RichText.h"
#include "richtext/TX9_Editing.h"

#include <QRegularExpression>

namespace {

// The page elements of the questionnaire's file, one a line, without the attributes that only
// the property pane sets (they are the defaults in every case here).
QString elementsXml(Questionnaire& questionnaire)
{
    const std::optional<XmlDocument> document = questionnaire.XmlSaveDocument();
    if (!document)
        return QStringLiteral("(not saved)");
    static const QRegularExpression defaults(QStringLiteral(
        " (required|hideheading|hidequestion|randomize|reversechoices|appearance|preselection|listcaption|validation|"
        "requirespecifies|layout|symbol|xmltype|min|max|dropdownfile|alignment|cols=\"1\" layout|showlabels|border|"
        "rules|width|cellpadding|cellspacing|repeatcategories|indicateoddeven|wrap|includetotal|totallabel)=\"[^\"]*"
        "\""));
    QStringList kept;
    for (const QString& line : QString::fromUtf8(document->toBytes()).split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("<Section")) || t.startsWith(QLatin1String("<TextBlock"))
            || t.startsWith(QLatin1String("<Question ")) || t.startsWith(QLatin1String("<PageBreak"))
            || t.startsWith(QLatin1String("<Comment")) || t.startsWith(QLatin1String("<Image")))
            kept << QString(t).remove(defaults);
    }
    return kept.join(u'\n');
}

class StyledTextParser : public MatrixTest::MatrixFixture {
protected:
    // The text typed at the caret: "\n" ends a paragraph, "\f" ends one with a page break.
    static void type(RichText& tx, const QString& text) { tx.setSelText(text); }
    static void item(RichText& tx, int style, const QString& html) { QStyleEx_Insert(tx, style, html, false); }
    static void line(RichText& tx) { tx.setSelText(QStringLiteral("\n")); }

    std::shared_ptr<Questionnaire> parse(RichText& tx, Questionnaire* previous = nullptr)
    {
        const StyledTextParse result = ParseTx(tx, previous);
        EXPECT_TRUE(result.questionnaire);
        return result.questionnaire ? result.questionnaire : std::make_shared<Questionnaire>();
    }
};

TEST_F(StyledTextParser, DocumentsReadAsTheirQuestionnaires)
{
    struct Case {
        const char* name;
        std::function<void(RichText&)> write;
        QString xml;
    };
    const QString k35(35, u'_');
    const QList<Case> cases = {
        { "an empty paragraph is an empty text block", [](RichText&) {}, "<TextBlock/>" },
        { "a heading, its text and two choices",
            [](RichText& tx) {
                type(tx, "Q. What is your age?\nPlease answer.\n");
                item(tx, QuickStyleNo::ChooseOne, "Young");
                item(tx, QuickStyleNo::ChooseOne, "Old");
            },
            "<Question name=\"QWhatisyourage\" type=\"single\">Please answer.<ChoiceList><Choice "
            "value=\"1\">Young</Choice><Choice value=\"2\">Old</Choice></ChoiceList></Question>" },
    };
    for (const Case& c : cases) {
        RichText tx;
        c.write(tx);
        auto q = parse(tx);
        EXPECT_EQ(elementsXml(*q), c.xml) << c.name;
    }
}

} // namespace
