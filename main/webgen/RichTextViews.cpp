#include "webgen/RichTextViews.h"

#include "host/AppEnvironment.h"
#include "host/Debug.h"
#include "model/IPageElement.h"
#include "model/Questionnaire.h"
#include "richtext/LineEnds.h"
#include "richtext/RichText.h"
#include "richtext/RichTextPlainText.h"
#include "richtext/TX9_Editing.h"

namespace {

// The wait cursor and the progress window for the length of a view's writing.
class LoadingWindow {
public:
    LoadingWindow()
    {
        App_ShowWaitCursor();
        App_ProgressOpen(QStringLiteral("Questionnaire"), QStringLiteral("Loading Questionnaire"), false);
    }
    ~LoadingWindow()
    {
        App_RestoreCursor();
        App_ProgressHide();
    }
    LoadingWindow(const LoadingWindow&) = delete;
    LoadingWindow& operator=(const LoadingWindow&) = delete;
};

// What the view does with a page break that ends the questionnaire.
enum class LastBreak { Keep, Drop };

template <typename Write>
void writeView(const QString& name, Questionnaire& questionnaire, RichText& control, LastBreak lastBreak, Write write)
{
    guarded(name, [&] {
        const LoadingWindow loading;
        const RichTextBracket bracket(control);
        TX9_ClearAll(control);
        const PageElementList& elements = *questionnaire.PageElements();
        const int count = elements.Count();
        for (int i = 1; i <= count; ++i) {
            App_ProgressSet(double(i) / count);
            write(*elements.Item(i));
        }
        // Every element ends with a line end; the last one would leave an empty line behind. After
        // a table (a matrix ends with its table) the character before the caret is the table's
        // end, which is not deleted: that would take the whole table with it. The Normal view
        // keeps a page break that ends the questionnaire (it is the author's break, which the
        // parse reads back); the paper form has no page after its last.
        const int end = control.SelStart();
        const bool keep
            = lastBreak == LastBreak::Keep && RichTextPlainText::charAt(*control.document(), end - 1) == u'\f';
        if (LineEndAt(control, end - 1) && !keep) {
            control.select(end - 1, 1);
            control.setSelText(QString());
        }
        control.setSelStart(0);
    });
}

} // namespace

void GenTX_Normal(Questionnaire& questionnaire, RichText& control)
{
    writeView(QStringLiteral("GenTX_Normal"), questionnaire, control, LastBreak::Keep,
        [&](IPageElement& element) { element.GenerateTxFormat(control); });
}

void GenTX_Paper(Questionnaire& questionnaire, RichText& control)
{
    writeView(QStringLiteral("GenTX_Paper"), questionnaire, control, LastBreak::Drop,
        [&](IPageElement& element) { element.GenerateTxPaper(control, questionnaire); });
}
