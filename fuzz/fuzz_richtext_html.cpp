// HTML fragments as questionnaire files hold them, put into the rich-text control (links become
// fields, pictures are read only from regular files), selected and written out again.
#include "FuzzSupport.h"
#include "richtext/RichText.h"
#include "richtext/TX9_TextHelpers.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RichText tx;
    tx.setViewWidth(4000);
    TX9_InsertHTML(tx, fuzz::textOf(data, size));
    tx.select(0, -1);
    tx.SelectionHtml();
    for (int line = 0; line < tx.LineCount(); ++line)
        TX9_GetLineText(tx, line);
    tx.fields().Fields();
    tx.pictures().Images();
    return 0;
}
