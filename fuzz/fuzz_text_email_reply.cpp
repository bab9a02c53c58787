// The readers of plain-text survey replies: one piece of a reply read by each question class
// (a choose-one and a choose-many question with a specify field, an essay, a fill-in question
// with a text and a numeric blank) and by a matrix with a text, a single and a multiple column
// group, into one record.
#include "FuzzSupport.h"

#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "matrix/ChoiceTable.h"
#include "matrix/QMatrix.h"
#include "matrix/TextTable.h"
#include "model/FieldDictionary.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"

namespace {

// Works for both choice classes because it uses only members they share. The choices go in first:
// Item(2) must exist before its TextField can be set, and the other two stay without one.
template <class T> std::shared_ptr<T> withChoices(std::shared_ptr<T> q)
{
    q->setHeading(QStringLiteral("5"));
    for (int i = 1; i <= 3; ++i)
        q->ChoiceList()->AddChoice(QStringLiteral("Choice ") + QString::number(i), int16_t(i));
    q->Choices()->Item(2)->TextField = std::make_shared<TextResponse>();
    return q;
}

std::shared_ptr<QFillIn> fillIn()
{
    auto q = QFillIn::create();
    q->setHeading(QStringLiteral("6"));
    auto fields = std::make_shared<CoreCollection>();
    // False comes first, so the text blank precedes the numeric one and only the second field gets
    // an InputType.
    for (const bool numeric : { false, true }) {
        auto field = std::make_shared<TextResponse>();
        if (numeric) {
            auto type = std::make_shared<InputType>();
            type->XMLType = QStringLiteral("int");
            type->FieldCode = QStringLiteral("N");
            field->setInputType(type);
        }
        // The QVariant holds exactly a shared_ptr to TextResponse, so code taking the field out
        // must ask for that same type.
        fields->Add(QVariant::fromValue(field));
    }
    q->setTopics(fields);
    return q;
}

std::shared_ptr<QMatrix> matrix()
{
    auto m = QMatrix::create();
    m->setHeading(QStringLiteral("7"));
    m->Topics()->Add(QStringLiteral("Price"));
    m->Topics()->Add(QStringLiteral("Speed"));
    auto groups = std::make_shared<TableElementList>();
    auto text = std::make_shared<TextTable>();
    text->AddTextField(std::make_shared<TextResponse>());
    groups->Add(text);
    // One class serves both kinds of group; only the XML type tells them apart, and both get the
    // same two choices.
    for (const char* kind : { "single", "multiple" }) {
        auto group = std::make_shared<ChoiceTable>();
        group->setXmlType(QString::fromLatin1(kind));
        group->AddChoice(QStringLiteral("Good"), 1);
        group->AddChoice(QStringLiteral("Bad"), 2);
        groups->Add(group);
    }
    m->AddTables(groups);
    return m;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built at the first input, after LLVMFuzzerInitialize has run, and kept for all later ones.
    // Whatever a question keeps from a parse is therefore still there for the next input.
    static const std::shared_ptr<QChooseOne> one = withChoices(QChooseOne::create());
    static const std::shared_ptr<QChooseMany> many = withChoices(QChooseMany::create());
    static const std::shared_ptr<QEssay> essay = QEssay::create();
    static const std::shared_ptr<QFillIn> blanks = fillIn();
    static const std::shared_ptr<QMatrix> grid = matrix();
    const QString piece = fuzz::textOf(data, size);
    // New for each input but shared by the five questions, so a later question meets the entries
    // left by earlier ones.
    FieldDictionary record;
    // The classes differ, so the list needs the common base pointer; the statics above keep
    // ownership.
    for (IQuestion* q :
        std::initializer_list<IQuestion*> { one.get(), many.get(), essay.get(), blanks.get(), grid.get() })
        q->ParseTextEmail(piece, record);
    return 0;
}
