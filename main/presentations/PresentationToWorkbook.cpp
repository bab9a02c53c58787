/*
 * Sends table slides to an Excel workbook, one AddSheetXML call for each. The user's choice is
 * first turned into a list of slide codes, which may include other kinds of slide;
 * Preso_IsTableCode then filters them during the export. The workbook is shown only after the
 * whole list has been gone through, so a cancel or a failed sheet leaves before Show.
 */
#include "presentations/PresentationToWorkbook.h"

#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "platform/VLMExcel.h"
#include "reports/PresentationContext.h"
#include "reports/SlideViews.h"
#include "textlib/SlideText.h"
#include "textlib/TagMarkup.h"

// Code that holds both tags does not count as a table.
bool Preso_IsTableCode(const QString& code)
{
    return code.contains(QLatin1String("<table"), Qt::CaseInsensitive)
        && !code.contains(QLatin1String("<chart"), Qt::CaseInsensitive);
}

void Preso_AnalyzeWithExcel(const PresentationContext& p, const WorkbookDesktop& desktop)
{
    guarded(QStringLiteral("Preso_AnalyzeWithExcel"), [&] {
        VLMExcel workbook(p.prompts(), desktop);
        // Tested before the prompt, so the user is not asked to choose slides when there is no
        // workbook to fill.
        if (!workbook.Success())
            return;
        const PresentationState& state = p.state();
        const TemplateCodeRecord& codes = p.codes();
        const std::vector<int>& marked = p.views().titles().selectedRows();

        // "Selected Table Slides" is offered when the last slide marked is a table slide.
        PromptList list { QStringLiteral("Analyze With Excel..."),
            { QStringLiteral("All Table Slides"), QStringLiteral("Current Table Slide") }, 0, 1 };
        if (!marked.empty()) {
            // Title rows count from 0 and slides from 1, so row 2 is slide 3. The range is checked
            // before codes is indexed.
            const int last = marked.back() + 1;
            if (last >= 1 && last <= state.SlideCount && Preso_IsTableCode(codes[last]))
                list.choices << QStringLiteral("Selected Table Slides");
        }
        const int choice = p.prompts().choose(list).index;
        if (choice == 0)
            return;

        QStringList chosen;
        if (choice == 1) {
            for (int n = 1; n <= state.SlideCount; ++n)
                chosen << codes[n];
        } else if (choice == 2) {
            // With no current slide the list stays empty and the message below answers.
            if (state.CurrentSlide >= 1)
                chosen << codes[state.CurrentSlide];
        } else {
            for (int row : marked)
                if (row + 1 >= 1 && row + 1 <= state.SlideCount)
                    chosen << codes[row + 1];
        }
        // none_of is true for an empty list as well, so having no slides and having no table
        // slides end in the same message.
        if (std::none_of(chosen.cbegin(), chosen.cend(), Preso_IsTableCode)) {
            p.prompts().message({ QStringLiteral("No Table Slides Found"), QStringLiteral("Presentation Error"),
                PromptIcon::Information, PromptButtons::Ok });
            return;
        }

        workbook.setShowProgressBar(false);
        {
            // The inner block ends the progress object's life before the workbook is shown.
            AppProgress progress(QStringLiteral("Exporting to Excel"), QStringLiteral("Generating Workbook..."), true);
            const int count = int(chosen.size());
            for (int i = 0; i < count; ++i) {
                const QString& code = chosen.at(i);
                if (Preso_IsTableCode(code)) {
                    // Counts positions in the chosen list, not tables: with tables at 1 and 4 of
                    // four slides, the steps are 1 of 4 and 4 of 4.
                    progress.step(i + 1, count);
                    const QString title
                        = SlideText_Decode(XML_GetAtr(code, QStringLiteral("title"), QStringLiteral("Untitled")));
                    if (!workbook.AddSheetXML(code, title))
                        return; // reported by the workbook
                }
                // Checked after slides that were passed over too, so a cancel does not have to
                // wait for the next table.
                if (progress.cancelled())
                    return;
            }
        }
        workbook.Show();
    });
}
