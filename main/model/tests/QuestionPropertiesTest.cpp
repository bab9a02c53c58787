// Question properties: the attributes they write and read back, the variants' extra
// attributes, the defaults of missing and empty attributes, the older attribute set, the
// appearance display names and the required flag of a fill-in's text fields.
#include "QuestionnaireTestSupport.h"

#include "host/xml/XmlDocument.h"
#include "model/QuestionXml.h"

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

class QuestionPropertiesTest : public QuestionnaireFixture {
protected:
    // A Question element with the attributes given as name=value pairs.
    XmlNode element(const QList<QPair<QString, QString>>& attributes)
    {
        XmlNode e = mXml.createElement("Question");
        for (const auto& a : attributes)
            e.setAttribute(a.first, a.second);
        return e;
    }
    XmlDocument mXml;
};

QuestionProperties everythingSet()
{
    QuestionProperties p;
    p.setRequiredFlag(true);
    p.HideHeading = true;
    p.HideQuestion = true;
    p.Randomize = true;
    p.ReverseChoices = true;
    p.Appearance = "combobox";
    p.Preselection = "2";
    p.setListCaption("Pick one");
    // The validation must be "allocation" here, or the forced total would not be written and the
    // attribute list checked in the next test would come out one short.
    p.Validation = "allocation";
    p.ForcedTotal = "100";
    p.RequireSpecifies = true;
    p.Layout = 3;
    p.Symbol = "%";
    p.Destination = "Q9";
    p.ACQuestionType = 2;
    p.ACLoopStart = true;
    p.ACLoopParent = "Q4";
    p.ACLoopExit = "Q8";
    return p;
}

TEST_F(QuestionPropertiesTest, SavedAttributesInOrderByVariantAndReadBack)
{
    // The names are compared as an ordered list, so a new attribute or a changed order shows here.
    // The variants add to the end: RDC adds the question type alone, the scanner variant adds it
    // and the three loop attributes.
    const QStringList common
        = { "required", "hideheading", "hidequestion", "randomize", "reversechoices", "appearance", "preselection",
              "listcaption", "validation", "requirespecifies", "layout", "symbol", "forcedtotal", "destination" };
    // clang-format off
    const struct { bool scanner; bool rdc; QStringList extra; } cases[] = {
        { false, false, {} },
        { false, true,  { "acqsttype" } },
        { true,  false, { "acqsttype", "acloopstart", "acloopparent", "acloopexit" } },
    };
    // clang-format on
    for (const auto& c : cases) {
        appData().IsDOZedorid = c.scanner;
        appData().IsDOZedoridRDC = c.rdc;
        QuestionProperties saved = everythingSet();
        XmlNode e = element({});
        saved.XmlSave(e);
        EXPECT_EQ(e.attributeNames(), common + c.extra);
        EXPECT_EQ(e.attribute("required"), "True");
        EXPECT_EQ(e.attribute("layout"), "3");
        EXPECT_EQ(e.attribute("listcaption"), "Pick one");

        QuestionProperties read;
        read.XmlLoad(e);
        EXPECT_TRUE(read.Required());
        EXPECT_TRUE(read.HideHeading && read.HideQuestion && read.Randomize && read.ReverseChoices);
        EXPECT_EQ(read.Appearance, "combobox");
        EXPECT_EQ(read.Preselection, "2");
        EXPECT_EQ(read.ListCaption(), "Pick one");
        EXPECT_EQ(read.Validation, "allocation");
        EXPECT_EQ(read.ForcedTotal, "100");
        EXPECT_TRUE(read.RequireSpecifies);
        EXPECT_EQ(read.Layout, 3);
        EXPECT_EQ(read.Symbol, "%");
        EXPECT_EQ(read.Destination, "Q9");
        // The condition groups as (rdc or scanner), so both variants read the type back as 2;
        // without them the attribute was not written and the fresh value 0 stays.
        EXPECT_EQ(read.ACQuestionType, c.rdc || c.scanner ? 2 : 0);
        EXPECT_EQ(read.ACLoopStart, c.scanner);
        EXPECT_EQ(read.ACLoopExit, c.scanner ? "Q8" : "");
    }
}

TEST_F(QuestionPropertiesTest, OptionalAttributesAndTheEmptyCaptionSurviveASave)
{
    QuestionProperties p;
    p.Validation = "ranked";
    p.ForcedTotal = "50"; // kept in memory, not written without "allocation"
    p.setListCaption("");
    XmlNode e = element({});
    p.XmlSave(e);
    EXPECT_FALSE(e.hasAttribute("forcedtotal"));
    EXPECT_FALSE(e.hasAttribute("destination"));
    EXPECT_FALSE(e.hasAttribute("acqsttype"));
    EXPECT_EQ(e.attribute("listcaption"), "");
    // Reading back proves that the empty attribute is really there: had it been missing, the
    // reader would have put "(Click here to choose)" in place of the empty caption.
    QuestionProperties read;
    read.XmlLoad(e);
    EXPECT_EQ(read.ListCaption(), "");
}

TEST_F(QuestionPropertiesTest, LoadDefaultsOfMissingAndEmptyAttributes)
{
    // The flag must be set before the object is made, because a new object takes its starting
    // value of required from it.
    appData().IsDOZedoridRDC = true;
    QuestionProperties fresh;
    EXPECT_TRUE(fresh.Required()); // the RDC variant starts required ...
    fresh.XmlLoad(element({}));
    EXPECT_FALSE(fresh.Required()); // ... but a file without the attribute says otherwise
    EXPECT_EQ(fresh.ListCaption(), "(Click here to choose)");
    appData().IsDOZedoridRDC = false;

    // clang-format off
    const struct { const char* listcaption; const char* caption; } captions[] = {
        { nullptr,    "(Click here to choose)" },   // missing
        { "",         "" },                         // present and empty
        { "(None)",   "" },
        { "   ",      "" },
        { " Choose ", " Choose " },                 // kept with its blanks
    };
    // clang-format on
    for (const auto& c : captions) {
        QuestionProperties p;
        // A null caption stands for an element without the attribute, which is different from an
        // empty one: the first gives the default text, the second no caption. "(None)" and a text
        // of blanks also give no caption, while " Choose " keeps its outer blanks, so the reader
        // does not trim what it stores.
        p.XmlLoad(c.listcaption ? element({ { "listcaption", c.listcaption } }) : element({}));
        EXPECT_EQ(p.ListCaption(), c.caption) << (c.listcaption ? c.listcaption : "(missing)");
    }

    // clang-format off
    const struct { const char* validation; const char* forcedtotal; } totals[] = {
        { "ranked",     "50" },    // keeps what it had
        { "allocation", "100" },
        { "Allocation", "50" },    // exact comparison
    };
    // clang-format on
    for (const auto& c : totals) {
        QuestionProperties p;
        // 50 is set first so that a total the reader passes over can be told from one it takes.
        // The element offers 100 each time, and of these three words just the exact "allocation"
        // lets it in.
        p.ForcedTotal = "50";
        p.XmlLoad(element({ { "validation", c.validation }, { "forcedtotal", "100" } }));
        EXPECT_EQ(p.ForcedTotal, c.forcedtotal) << c.validation;
    }

    // Unlike required, which a missing attribute sets to false, requirespecifies keeps the value
    // in memory when it is missing, and a written "False" clears it. Loading into a used object
    // can therefore end differently from loading into a fresh one.
    QuestionProperties keeps;
    keeps.RequireSpecifies = true;
    keeps.XmlLoad(element({}));
    EXPECT_TRUE(keeps.RequireSpecifies);
    keeps.XmlLoad(element({ { "requirespecifies", "False" } }));
    EXPECT_FALSE(keeps.RequireSpecifies);

    // A value that does not convert stops the reading; what came before stays read.
    QuestionProperties bad;
    // The attributes lie on both sides of the failure: hideheading is read before layout, and
    // symbol after it. "wide" is no number, so the heading flag is set, "$" is not taken, and
    // error 13 shows in the reports.
    const QString reports = reportsOf([&] {
        bad.XmlLoad(element({ { "hideheading", "True" }, { "layout", "wide" }, { "symbol", "$" } }));
    });
    EXPECT_TRUE(bad.HideHeading);
    EXPECT_EQ(bad.Symbol, "");
    EXPECT_TRUE(reports.contains("'QuestionProperties.XmlLoad', 13,")) << reports.toStdString();
}

TEST_F(QuestionPropertiesTest, LegacyAttributesMapOntoTheProperties)
{
    // The defaults let a case stop at the last value that matters to it. "keep" is the total set
    // before the call, so a case that ends with "keep" shows that the total in its element, if
    // there is one, was not taken.
    struct Expect {
        bool hideHeading = false;
        bool hideQuestion = false;
        QString appearance;
        QString caption;
        QString preselection;
        QString validation;
        QString forcedTotal = "keep";
        bool randomize = false;
    };
    // clang-format off
    const struct { QList<QPair<QString, QString>> attributes; Expect expect; } cases[] = {
        { {},                                         { false, false, "", "", "", "" } },
        { { { "showname", "False" } },                { true,  false, "", "", "", "" } },
        { { { "showbody", "False" } },                { false, true,  "", "", "", "" } },
        { { { "validation", "Fill In The Total" }, { "forcedtotal", "10" } },
                                                      { false, false, "", "", "", "allocation", "10" } },
        { { { "validation", "Choose Rank Per Topic" }, { "forcedtotal", "10" } },
                                                      { false, false, "", "", "", "ranked" } },
        { { { "validation", "Choose Any That Apply" } }, { false, false, "", "", "", "" } },
        { { { "validation", "Fill In Anything" } },   { false, false, "", "", "", "" } },
        { { { "validation", "Choose One Per Topic" } }, { false, false, "", "", "", "" } },
        { { { "validation", "sum>5" } },              { false, false, "", "", "", "sum>5" } },
        { { { "preselection", "(None)" } },           { false, false, "", "", "", "" } },
        { { { "preselection", "Red" } },              { false, false, "", "", "Red", "" } },
        { { { "selectioncaption", "Pick" }, { "appearance", "Dropdown Boxes" } },
                                                      { false, false, "combobox", "Pick", "", "" } },
        { { { "selectioncaption", "Pick" }, { "appearance", "List Box" } },
                                                      { false, false, "list", "", "", "" } },
        { { { "randomize", "True" }, { "appearance", "RadioButtons" } },
                                                      { false, false, "radio", "", "", "", "keep", false } },
        { { { "randomize", "True" } },                { false, false, "", "", "", "", "keep", true } },
    };
    // clang-format on
    for (const auto& c : cases) {
        QuestionProperties p;
        p.ForcedTotal = "keep";
        // "Fill In The Total" becomes "allocation" and takes the total 10; "Choose Rank Per Topic"
        // becomes "ranked" and leaves the total alone; the three other old phrases become empty. A
        // text that is none of these, such as "sum>5", passes through unchanged.
        p.GetLegacyAttributes(element(c.attributes));
        const QString label = c.attributes.isEmpty() ? "(none)" : c.attributes.first().second;
        EXPECT_EQ(p.HideHeading, c.expect.hideHeading) << label.toStdString();
        EXPECT_EQ(p.HideQuestion, c.expect.hideQuestion) << label.toStdString();
        EXPECT_EQ(p.Appearance, c.expect.appearance) << label.toStdString();
        EXPECT_EQ(p.ListCaption(), c.expect.caption) << label.toStdString();
        EXPECT_EQ(p.Preselection, c.expect.preselection) << label.toStdString();
        EXPECT_EQ(p.Validation, c.expect.validation) << label.toStdString();
        EXPECT_EQ(p.ForcedTotal, c.expect.forcedTotal) << label.toStdString();
        // Old radio buttons lose the random order: with "RadioButtons" a randomize of "True" ends
        // as false, and without an appearance it stays true.
        EXPECT_EQ(p.Randomize, c.expect.randomize) << label.toStdString();
    }
}

TEST_F(QuestionPropertiesTest, AppearanceDisplayNamesBothWays)
{
    // clang-format off
    const struct { const char* name; const char* code; const char* shown; } cases[] = {
        { "Radio Buttons",  "radio",    "Radio Buttons" },
        { "RadioButtons",   "radio",    "Radio Buttons" },
        { "Checkboxes",     "checkbox", "Checkboxes" },
        { "Text Box",       "text",     "Text Box" },
        { "TextBox",        "text",     "Text Box" },
        { "List Box",       "list",     "List Box" },
        { "Dropdown Box",   "combobox", "Dropdown Box" },
        { "Dropdown Boxes", "combobox", "Dropdown Box" },
    };
    // clang-format on
    for (const auto& c : cases) {
        // Two spellings may share one code, so the way back does not always give the text put in:
        // "RadioButtons" is stored as "radio" and shown as "Radio Buttons".
        QuestionProperties p;
        p.SetDescriptiveAppearance(c.name);
        EXPECT_EQ(p.Appearance, c.code) << c.name;
        EXPECT_EQ(p.GetDescriptiveAppearance(), c.shown) << c.name;
    }

    QuestionProperties p;
    p.Randomize = true;
    p.SetDescriptiveAppearance("Radio Buttons");
    EXPECT_FALSE(p.Randomize);
    EXPECT_EQ(p.ListCaption(), "");

    QuestionProperties q;
    // "radio" is the stored code and not a display name, so it is refused and the appearance stays
    // empty. The empty name passes without a report, which is why the two calls leave a single
    // line.
    const QString reports = reportsOf([&] {
        q.SetDescriptiveAppearance("radio");
        q.SetDescriptiveAppearance("");
    });
    EXPECT_EQ(q.Appearance, "");
    EXPECT_EQ(q.GetDescriptiveAppearance(), "");
    EXPECT_EQ(reports.count(u'\n'), 1) << reports.toStdString();
    EXPECT_TRUE(reports.contains("'SetDescriptiveAppearance', 32766,")) << reports.toStdString();
}

TEST_F(QuestionPropertiesTest, RequiredReachesTheTextFieldsOfAFillIn)
{
    auto fillIn = std::make_shared<StandInFillIn>("4", QStringList { "text", "email", "float" });
    const auto p = fillIn->Properties();
    // The properties reach the text fields through this parent link, so it has to be set before
    // setRequired; the flag then goes to all three fields.
    p->setParent(fillIn);
    p->setRequired(true);
    EXPECT_EQ(fillIn->required, (QList<bool> { true, true, true }));
    p->setRequired(false);
    EXPECT_EQ(fillIn->required, (QList<bool> { false, false, false }));

    // The fields are false from the step before, so a load that passed the flag on to them would
    // show as true below.
    p->XmlLoad(element({ { "required", "True" } })); // the reader sets the question's flag only
    EXPECT_TRUE(p->Required());
    EXPECT_EQ(fillIn->required, (QList<bool> { false, false, false }));
}

} // namespace

namespace {

// The common part of a question's element: text, name, type, then the property attributes.
TEST_F(QuestionPropertiesTest, QuestionElementCommonPartRoundTrip)
{
    auto q = question("12", "single");
    q->setBody("Pick <b>one</b> & go");
    q->Properties()->Destination = "Q14";
    XmlNode e = QuestionXml_Node(*q, mXml);
    EXPECT_EQ(e.name(), "Question");
    EXPECT_EQ(e.attributeNames().mid(0, 3), (QStringList { "name", "type", "required" }));
    // The heading is stored with one letter in front, "12" as "Q12", and the reader takes that
    // letter off again.
    EXPECT_EQ(e.attribute("name"), "Q12");
    EXPECT_EQ(e.attribute("type"), "single");
    EXPECT_EQ(e.attribute("destination"), "Q14");
    EXPECT_EQ(e.text(), "Pick <b>one</b> & go");

    auto read = question("old", "single");
    QuestionXml_Load(*read, e);
    EXPECT_EQ(read->Heading(), "12");
    EXPECT_EQ(read->Body(), "Pick <b>one</b> & go");
    EXPECT_EQ(read->Properties()->Destination, "Q14");

    // The first character is dropped whatever it is; a missing name or text reads as empty.
    XmlNode bare = element({ { "name", "X5" } });
    // The same question is loaded again, so its old body and the destination Q14 must be cleared:
    // a missing destination does not keep the earlier value, in contrast to a missing
    // requirespecifies.
    QuestionXml_Load(*read, bare);
    EXPECT_EQ(read->Heading(), "5");
    EXPECT_EQ(read->Body(), "");
    EXPECT_EQ(read->Properties()->Destination, "");
    // With no name at all there is no character to drop, and the heading becomes empty instead of
    // keeping the "5" from the load before.
    QuestionXml_Load(*read, element({}));
    EXPECT_EQ(read->Heading(), "");
}

} // namespace
