// The designer's styled text read back into a questionnaire: the input as plain text (tabs, line
// ends and form feeds as typed) or, when it begins with "<", as an HTML fragment, which brings
// tables, pictures and character formatting along.
#include "FuzzSupport.h"
#include "model/tests/QuestionnaireServicesFake.h"
#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"
#include "styledtext/StyledTextParser.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RichText tx;
    tx.setViewWidth(4000);
    const QString text = fuzz::textOf(data, size);
    if (text.startsWith(u'<'))
        TX9_InsertHTML(tx, text);
    else
        tx.setSelText(text);
    // No scanner publishing and no web environments: the parse makes questions, not settings.
    ParseTx(tx, ModelTest::testServices(std::make_shared<WebEnvironmentManager>()), nullptr);
    return 0;
}
