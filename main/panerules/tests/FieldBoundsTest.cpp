// The fill-in tab's rules over the real question classes: bound edits with their forced texts,
// colours and validation codes, the input-type change, the piping placeholders and the field a
// row stands for.
#include "matrix/tests/MatrixTestSupport.h"

#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "host/AppError.h"
#include "panerules/FieldBounds.h"

namespace {

// Red sits in the lowest byte of these colour numbers and blue in the third, the reverse of the
// usual RRGGBB notation.
constexpr int32_t kBlue = 0x00C00000;
constexpr int32_t kRed = 0x000000FF;

class FieldBoundsTest : public MatrixTest::MatrixFixture {
protected:
    template <class T> std::shared_ptr<T> added(std::shared_ptr<T> q, const QString& heading)
    {
        q->setHeading(heading);
        doc().AddQuestion(q);
        return q;
    }
    // A field of the questionnaire's type of that name; "other" is a type of its own with the
    // field code "D".
    std::shared_ptr<TextResponse> fieldOf(const QString& type)
    {
        // Other names are looked up in the questionnaire's own type list. "other" is built by hand
        // to give the tables a type that is neither text or password nor a number type, and it
        // does not enter that list.
        auto field = std::make_shared<TextResponse>();
        if (type == QLatin1String("other")) {
            auto date = std::make_shared<InputType>();
            date->XMLType = QStringLiteral("date");
            date->FieldCode = QStringLiteral("D");
            field->setInputType(date);
        } else {
            field->setInputType(doc().InputTypes()->Item(type));
        }
        return field;
    }
    // Adds a fill-in question with one field for each type name: { "int", "text" } gives field 1
    // the whole number type and field 2 the text type.
    std::shared_ptr<QFillIn> fillInAt(const QString& heading, const QStringList& types)
    {
        QStringList labels;
        for (int i = 0; i < types.size(); ++i)
            labels << QStringLiteral("Field %1").arg(i + 1);
        // The labels decide how many fields the question has, so they must be complete before the
        // types are set on fields 1 to n.
        auto q = fillIn(labels);
        q->setHeading(heading);
        for (int i = 0; i < types.size(); ++i)
            field(*q, i + 1)->setInputType(doc().InputTypes()->Item(types.at(i)));
        doc().AddQuestion(q);
        return q;
    }
    static std::shared_ptr<TextResponse> field(IQuestion& q, int n)
    {
        // Fields are counted from 1. The value comes out of a variant, so a topic that holds
        // something else would give a null pointer here, not an exception.
        return q.Topics()->Item(n).value<std::shared_ptr<TextResponse>>();
    }
};

TEST_F(FieldBoundsTest, ABoundEditForcesColoursAndSetsTheValidation)
{
    // One row is one edit: the two bounds before it, the box typed into, and what the box, the
    // field and the colours must be afterwards.
    struct Case {
        const char* type;
        const char* minimum; // the boxes before the edit
        const char* maximum;
        bool editMaximum;
        const char* typed;
        // On a text field a value outside 0 to 255, an empty one or one that is no number is
        // replaced by the limit of its box: -5 as the minimum becomes 0, "abc" as the maximum
        // becomes 255. The other types keep what was typed, even an empty text.
        const char* shown;
        // Bounds in the wrong order are stored all the same: a minimum of 10 over a maximum of 5
        // leaves 10 and 5 in the field, and the colours alone tell the user.
        const char* storedMin;
        const char* storedMax;
        // Both boxes turn red when the minimum exceeds the maximum. A single box turns red when
        // its own value is out of reach: for "int", -2147483647 is still blue and -2147483648 is
        // red, with the other box staying blue.
        int32_t minColor;
        int32_t maxColor;
        // A text field gets "chrmin" once its minimum is not 0. A number field gets "range", but
        // nothing for 0 and 0 or for an emptied minimum. The hand-made type gets the empty text in
        // each row.
        const char* validation;
    };
    // clang-format off
    const Case cases[] = {
        { "text", "0", "255", false, "-5", "0", "0", "255", kBlue, kBlue, "" },
        { "text", "0", "255", true, "300", "255", "0", "255", kBlue, kBlue, "" },
        { "text", "0", "255", true, "abc", "255", "0", "255", kBlue, kBlue, "" },
        { "text", "0", "255", true, "", "255", "0", "255", kBlue, kBlue, "" },
        { "text", "0", "255", false, "", "0", "0", "255", kBlue, kBlue, "" },
        { "text", "0", "255", false, "3", "3", "3", "255", kBlue, kBlue, "chrmin" },
        { "text", "3", "255", false, "0", "0", "0", "255", kBlue, kBlue, "" },
        { "text", "0", "20", false, "30", "30", "30", "20", kRed, kRed, "chrmin" },
        { "int", "0", "5", false, "10", "10", "10", "5", kRed, kRed, "range" },
        { "float", "10", "0", true, "5", "5", "10", "5", kRed, kRed, "range" },
        { "int", "5", "0", false, "0", "0", "0", "0", kBlue, kBlue, "" },
        { "int", "0", "100", false, "", "", "", "100", kBlue, kBlue, "" },
        { "int", "0", "0", true, "2147483647", "2147483647", "0", "2147483647", kBlue, kBlue, "range" },
        { "int", "0", "10", false, "-2147483647", "-2147483647", "-2147483647", "10", kBlue, kBlue, "range" },
        { "int", "0", "10", false, "-2147483648", "-2147483648", "-2147483648", "10", kRed, kBlue, "range" },
        { "int", "0", "10", true, "2147483648", "2147483648", "0", "2147483648", kBlue, kRed, "range" },
        { "int", "%QAge_1%", "0", true, "%QAge_1%", "%QAge_1%", "%QAge_1%", "%QAge_1%", kBlue, kBlue, "range" },
        { "other", "0", "255", false, "%Q1_1%", "%Q1_1%", "%Q1_1%", "255", kBlue, kBlue, "" },
        { "other", "0", "255", false, "-5", "-5", "-5", "255", kRed, kBlue, "" },
        { "other", "0", "255", true, "300", "300", "0", "300", kBlue, kRed, "" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.editMaximum ? " max " : " min ") + c.typed);
        auto f = fieldOf(QString::fromLatin1(c.type));
        f->Minimum = QString::fromLatin1(c.minimum);
        f->Maximum = QString::fromLatin1(c.maximum);
        // A value that no row expects, so a validation left untouched fails the check, also where
        // the expected result is the empty text.
        f->Validation = QStringLiteral("old");
        // The edit is given the text of the box that was not typed into, and needs it to compare
        // the two: with "10" as the minimum, a typed maximum of 5 turns both red.
        const QString other = QString::fromLatin1(c.editMaximum ? c.minimum : c.maximum);
        const FieldBoundsEdit edit = FieldBounds_Apply(*f, c.editMaximum, QString::fromLatin1(c.typed), other);
        EXPECT_EQ(edit.shown, QString::fromLatin1(c.shown));
        // The forced flag must say exactly whether the box has to be rewritten: an empty minimum
        // on a text field is shown as 0 and is forced, whereas an empty one on an "int" field
        // stays empty and is not.
        EXPECT_EQ(edit.forced, edit.shown != QString::fromLatin1(c.typed));
        EXPECT_EQ(f->Minimum, QString::fromLatin1(c.storedMin));
        EXPECT_EQ(f->Maximum, QString::fromLatin1(c.storedMax));
        EXPECT_EQ(edit.colors.minimum, c.minColor);
        EXPECT_EQ(edit.colors.maximum, c.maxColor);
        EXPECT_EQ(f->Validation, QString::fromLatin1(c.validation));
    }
}

TEST_F(FieldBoundsTest, ATypeChangeResetsBoundsOnlyBetweenNumberAndText)
{
    struct Case {
        // The key names the new type. An unknown key such as "nosuchtype" falls back to "text",
        // and "AutoDropdown" gives a text field whose dropdown file is the shown text of the row.
        const char* from;
        const char* key;
        const char* shownText;
        const char* type; // the field's type afterwards
        const char* dropdown;
        // Going from a number type to text or password resets the bounds to 0 and 255, the other
        // way to 0 and 0, and both empty the validation. A change within one kind, or from the
        // hand-made type, keeps 5, 9 and "range"; so does "AutoDropdown", although it also ends as
        // a text field.
        const char* minimum;
        const char* maximum;
        const char* validation;
    };
    // clang-format off
    const Case cases[] = {
        { "int", "text", "Text", "text", "(None)", "0", "255", "" },
        { "int", "password", "Password", "password", "(None)", "0", "255", "" },
        { "text", "int", "Whole number", "int", "(None)", "0", "0", "" },
        { "password", "float", "Number", "float", "(None)", "0", "0", "" },
        { "int", "float", "Number", "float", "(None)", "5", "9", "range" },
        { "text", "password", "Password", "password", "(None)", "5", "9", "range" },
        { "other", "int", "Whole number", "int", "(None)", "5", "9", "range" },
        { "int", "nosuchtype", "Gone", "text", "(None)", "0", "255", "" },
        { "int", "AutoDropdown", "STATES", "text", "STATES", "5", "9", "range" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.key);
        auto f = fieldOf(QString::fromLatin1(c.from));
        // 5 and 9 differ from the reset values 0/255 and 0/0, so a kept bound cannot be mistaken
        // for a reset one.
        f->Minimum = QStringLiteral("5");
        f->Maximum = QStringLiteral("9");
        f->Validation = QStringLiteral("range");
        // True means the row was a type that could be applied, and that includes the unknown key
        // that ends as text.
        EXPECT_TRUE(FieldBounds_ChangeType(*f, doc(), QString::fromLatin1(c.key), QString::fromLatin1(c.shownText)));
        EXPECT_EQ(f->XMLType(), QString::fromLatin1(c.type));
        EXPECT_EQ(f->DropdownFile, QString::fromLatin1(c.dropdown));
        EXPECT_EQ(f->Minimum, QString::fromLatin1(c.minimum));
        EXPECT_EQ(f->Maximum, QString::fromLatin1(c.maximum));
        EXPECT_EQ(f->Validation, QString::fromLatin1(c.validation));
    }
    // A category row changes nothing.
    auto f = fieldOf(QStringLiteral("int"));
    // A dropdown file is set beforehand because a real type change would overwrite it with
    // "(None)"; a category row has an empty key and must return false before touching either
    // value.
    f->DropdownFile = QStringLiteral("STATES");
    EXPECT_FALSE(FieldBounds_ChangeType(*f, doc(), QString(), QStringLiteral("Numbers")));
    EXPECT_EQ(f->XMLType(), QStringLiteral("int"));
    EXPECT_EQ(f->DropdownFile, QStringLiteral("STATES"));
}

TEST_F(FieldBoundsTest, PlaceholdersOfferEarlierNumericFieldsInDocumentOrder)
{
    // The order of these calls is the document order that the expected lists rely on. Questions
    // without number fields, like "2", add nothing to the lists but still serve as a place to ask
    // from.
    fillInAt(QStringLiteral("Age"), { "int", "text" });
    added(chooseOne({ "Yes", "No" }), QStringLiteral("2"));
    fillInAt(QStringLiteral("Q5"), { "text", "password", "float" });
    fillInAt(QStringLiteral("7"), { "int", "text", "int", "float" });
    fillInAt(QStringLiteral("8"), { "int" });
    struct Case {
        const char* heading;
        int choice;
        // Without this flag just the questions before the named one count. With it, the number
        // fields above the given row in the same question are added: row 3 of "7" gains %Q7_1%,
        // skips the text field 2 and leaves out itself.
        bool rdc;
        // A placeholder is "%Q", the heading, "_", the field number and "%", so the heading "Q5"
        // gives a double Q in %QQ5_3%. The number is the position among all fields of the
        // question, not among the numeric ones: the float field after two others is 3.
        QStringList expected;
    };
    const Case cases[] = {
        { "Age", 1, false, {} },
        { "Age", 2, true, { "%QAge_1%" } },
        { "Age", 1, true, {} },
        { "2", 1, false, { "%QAge_1%" } },
        { "7", 3, false, { "%QAge_1%", "%QQ5_3%" } },
        { "7", 3, true, { "%QAge_1%", "%QQ5_3%", "%Q7_1%" } },
        { "7", 4, true, { "%QAge_1%", "%QQ5_3%", "%Q7_1%", "%Q7_3%" } },
        { "8", 1, false, { "%QAge_1%", "%QQ5_3%", "%Q7_1%", "%Q7_3%", "%Q7_4%" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.heading) + (c.rdc ? " rdc" : ""));
        EXPECT_EQ(FieldBounds_Placeholders(doc(), QString::fromLatin1(c.heading), c.choice, c.rdc), c.expected);
    }
}

TEST_F(FieldBoundsTest, ARowNamesAFillInFieldOrAChoicesSpecifyField)
{
    auto fill = fillInAt(QStringLiteral("1"), { "int", "text" });
    auto one = added(chooseOne({ "Yes", "Other" }), QStringLiteral("2"));
    // Choice 2 alone gets a specify field, which leaves choice 1 as the case of a choice that
    // exists but has no field to edit.
    one->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
    // The comparison is between pointers: the very field of the question must come back, so that
    // an edit made through it reaches the questionnaire.
    EXPECT_EQ(FieldBounds_Field(*fill, 2), field(*fill, 2));
    EXPECT_EQ(FieldBounds_Field(*one, 2), one->Choices()->Item(2)->TextField);
    // Four rows that stand for no field: number 3 is past the two fields, 0 is the question's own
    // row, choice 1 has no specify field and choice 5 does not exist. Each must throw and not hand
    // back a null pointer.
    for (const auto& [q, n] :
        { std::pair<IQuestion*, int> { fill.get(), 3 }, { fill.get(), 0 }, { one.get(), 1 }, { one.get(), 5 } })
        EXPECT_THROW(FieldBounds_Field(*q, n), AppError) << n;
}

} // namespace
