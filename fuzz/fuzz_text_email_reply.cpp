// The readers of plain-text survey replies: one piece of a reply read by each question class
// (a choose-one and a choose-many question with a specify field, an essay, a fill-in question
// with a text and a numeric blank) into one record.
#include "FuzzSupport.h"

#include "answers/InputType.h"
#include "answers/TextResponse.h"
#include "host/CoreCollection.h"
#include "model/FieldDictionary.h"
#include "questions/QChooseMany.h"
#include "questions/QChooseOne.h"
#include "questions/QEssay.h"
#include "questions/QFillIn.h"

namespace {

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
    for (const bool numeric : { false, true }) {
        auto field = std::make_shared<TextResponse>();
        if (numeric) {
            auto type = std::make_shared<InputType>();
            type->XMLType = QStringLiteral("int");
            type->FieldCode = QStringLiteral("N");
            field->setInputType(type);
        }
        fields->Add(QVariant::fromValue(field));
    }
    q->setTopics(fields);
    return q;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::shared_ptr<QChooseOne> one = withChoices(QChooseOne::create());
    static const std::shared_ptr<QChooseMany> many = withChoices(QChooseMany::create());
    static const std::shared_ptr<QEssay> essay = QEssay::create();
    static const std::shared_ptr<QFillIn> blanks = fillIn();
    const QString piece = fuzz::textOf(data, size);
    FieldDictionary record;
    for (IQuestion* q : std::initializer_list<IQuestion*> { one.get(), many.get(), essay.get(), blanks.get() })
        q->ParseTextEmail(piece, record);
    return 0;
}
