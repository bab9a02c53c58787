/*
 * Adds, deletes and shows the slides of a presentation and carries out its edit commands. A slide
 * is spread over its slot, its template code and its content file, and the slide on view is also
 * in the shared views, so the order of steps matters: the views are saved before another slide
 * takes them, then the current slide is set, then its content is loaded. LoadedSlide says whose
 * content the views hold and has to follow when slots shift. Drawing the list with Preso_DspTtls
 * saves the views too.
 */
#include "reports/PresentationSlides.h"

#include "appenv/ApplicationData.h"
#include "files/FileName.h"
#include "files/File_ReadWrite.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "reports/ChartFile.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationFileSave.h"
#include "reports/PresentationView.h"
#include "reports/SlideContent.h"
#include "reports/SlideFiles.h"
#include "reports/SlideMarkupSetters.h"
#include "reports/SlideViews.h"
#include "reports/TitlesRefreshingOn.h"
#include "textlib/String_Numbers.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kDeleteSlide = QStringLiteral("Delete Slide");

// The picture of a kind in the window's image list; 0 for none.
int kindPicture(SlideKind kind)
{
    // A stored code outside the three kinds matches no case and gives 0, for which Preso_DspTtls
    // sets no picture.
    switch (kind) {
    case SlideKind::Table:
        return 2;
    case SlideKind::Chart:
        return 3;
    case SlideKind::Text:
        return 1;
    }
    return 0;
}

QString clipboardSlidePath(const PresentationContext& p)
{
    // The user's own reserved folder: the installation's is read-only.
    return p.appData().ReservedDir + QLatin1String(kClipboardSlideFile);
}

// Copy of a chart slide: its picture onto the clipboard and the slide into the clipboard's slide
// file. True when the file was written.
bool copyChartSlide(const PresentationContext& p)
{
    const PresentationState& state = p.state();
    // The chart is taken from the views and not from the content file, so changes not yet saved
    // are copied as well. The title and the template code come from the record.
    const ChartModel& chart = p.views().chart();
    p.view().copyChartPicture(chart);
    const ChartSlideFacts facts { state.slide(state.CurrentSlide).Title, p.codes()[state.CurrentSlide] };
    SlideFile_Write(clipboardSlidePath(p), ChartFile_SlideBytes(chart, facts));
    return true;
}

} // namespace

bool Preso_AddNewSlide(const PresentationContext& p, SlideKind kind, const QString& title)
{
    return guarded(QStringLiteral("Preso_AddNewSlide"), false, [&] {
        PresentationState& state = p.state();
        if (state.SlideCount >= PresentationState::kMaxSlides) {
            p.prompts().message({
                QStringLiteral("This presentation already holds 999 slides, the most a presentation can hold.  "
                               "Delete a slide before you add another one."),
                QStringLiteral("Insert Slide"),
                PromptIcon::Information,
            });
            return false;
        }
        // What the views show of the slide on view goes into its content file before another
        // slide takes the views.
        Preso_SaveCurSld(p);
        // The name is fetched before any slot moves, so that a failure here leaves the slides in
        // their places.
        const QString contentFile = p.appData().RandomFile(QStringLiteral("tmp"));
        if (contentFile.isEmpty())
            throw AppError(Rt::ErrPathFileAccess, QStringLiteral("No name for the slide's content file is free."));
        // The new slide goes right after the current one: with slide 3 of 5 on view it becomes
        // slide 4, and the old 4 and 5 become 5 and 6. With no current slide (0) it becomes slide
        // 1.
        const int16_t position = int16_t(state.CurrentSlide + 1);
        if (!Preso_InsSpaceForNewSlide(p, position))
            return false;
        state.CurrentSlide = position;
        SlideSlot& slot = state.slide(position);
        slot.Kind = kind;
        slot.ContentFile = contentFile;
        slot.Title = title;
        // From here the views count as the new slide's, and the next Preso_SaveCurSld writes them
        // into its content file. The caller has to fill them before that.
        state.LoadedSlide = position;
        state.Modified = true;
        return true;
    });
}

bool Preso_DelSlide(const PresentationContext& p, bool confirm)
{
    return guarded(QStringLiteral("Preso_DelSlide"), false, [&] {
        PresentationState& state = p.state();
        TemplateCodeRecord& codes = p.codes();
        const int n = state.CurrentSlide;
        if (n < 1 || n > state.SlideCount)
            throw AppError(Rt::ErrSubscript);
        // Cutting the only chart slide also ends here, after its copy was made, which is why the
        // message speaks of the Clipboard.
        if (state.SlideCount == 1) {
            p.prompts().message({
                QStringLiteral("This presentation contains only one slide.  You cannot delete the last slide from a "
                               "presentation.\r\rIf you selected Cut (Ctrl+X), the contents of this slide have still "
                               "been copied to the Clipboard."),
                kDeleteSlide,
                PromptIcon::Warning,
            });
            return false;
        }
        if (confirm) {
            const PromptAnswer answer = p.prompts().message({
                QStringLiteral("Are you sure you want to delete the current slide?  (This action cannot be undone.)"),
                kDeleteSlide,
                PromptIcon::Information,
                PromptButtons::YesNo,
            });
            if (answer != PromptAnswer::Yes)
                return false;
        }
        // The content file goes aside under the ".del" name; a rename that fails (the name is
        // taken) ends the deletion before any slide moves. A slide never saved has no file.
        const QString contentFile = state.slide(n).ContentFile;
        if (QFileInfo::exists(contentFile)) {
            const QString aside = FileName_NoExt(contentFile) + QLatin1String(".del");
            if (QFileInfo::exists(aside) || !QFile::rename(contentFile, aside))
                throw AppError(
                    Rt::ErrFileExists, QLatin1String("The slide's content file cannot be renamed to ") + aside + u'.');
        }
        // Slots and codes move down together in ascending order, so each is read before it is
        // overwritten. Deleting slide 2 of 4 moves 3 to 2 and 4 to 3.
        for (int i = n; i < state.SlideCount; ++i) {
            state.slide(i) = std::move(state.slide(i + 1));
            codes[i] = std::move(codes[i + 1]);
        }
        // A moved-from slot may still hold old text, so the freed last place is emptied
        // explicitly, while SlideCount still names it.
        state.slide(state.SlideCount) = SlideSlot();
        codes[state.SlideCount].clear();
        --state.SlideCount;
        // Follows the shift: with slide 2 deleted, a loaded slide 4 is now 3. If the deleted slide
        // was the loaded one, the views belong to none, or they would be saved into the slide that
        // took its number.
        if (state.LoadedSlide == n)
            state.LoadedSlide = 0;
        else if (state.LoadedSlide > n)
            --state.LoadedSlide;
        // The slide that moved into place n is shown next. When the last slide was deleted there
        // is none, so the new last one is shown, and CurrentSlide is set to 0 because its old
        // value lies past the end.
        int16_t show = int16_t(n);
        if (n > state.SlideCount) {
            state.CurrentSlide = 0;
            show = state.SlideCount;
        }
        state.Modified = true;
        Preso_DspPresoMde(p, state.DisplayMode, show, false);
        return true;
    });
}

// The slide and saveFirst arguments count only in the single-slide mode. The titles mode keeps the
// current slide and saves the views in any case, through Preso_DspTtls.
void Preso_DspPresoMde(const PresentationContext& p, int16_t mode, int16_t slide, bool saveFirst)
{
    guarded(QStringLiteral("Preso_DspPresoMde"), [&] {
        PresentationState& state = p.state();
        if (mode == PresentationDisplay::Slide) {
            Preso_DspSld(p, slide, saveFirst, false);
        } else if (mode == PresentationDisplay::Titles) {
            Preso_DspTtls(p);
            p.view().UpdateVisibleSlide(PresentationDisplay::Titles);
        } else {
            Debug_IllegalCase(int(mode), QStringLiteral("Preso_DspPresoMde"));
        }
        state.DisplayMode = mode;
    });
}

void Preso_DspSld(const PresentationContext& p, int16_t slide, bool saveFirst, bool keepList)
{
    guarded(QStringLiteral("Preso_DspSld"), [&] {
        PresentationState& state = p.state();
        // Has to come before the current slide changes, while the views and CurrentSlide still
        // refer to the slide being left.
        if (saveFirst)
            Preso_SaveCurSld(p);
        Preso_SetCurSld(p, slide);
        state.DisplayMode = PresentationDisplay::Slide;
        Preso_LoadCurSld(p);
        // Drawn after the load, so that the save inside Preso_DspTtls finds the views holding the
        // new slide.
        if (!keepList)
            Preso_DspTtls(p);
        // The window gets the slide's kind here, 0 to 2, but the display code 4 from
        // Preso_DspPresoMde for the titles; the two sets of numbers do not overlap.
        p.view().UpdateVisibleSlide(int16_t(state.slide(state.CurrentSlide).Kind));
    });
}

void Preso_DspTtls(const PresentationContext& p)
{
    guarded(QStringLiteral("Preso_DspTtls"), [&] {
        Preso_SaveCurSld(p);
        const PresentationState& state = p.state();
        // Declared before the first change to the list, so that the flag covers both the filling
        // and the marking of the row.
        const TitlesRefreshingOn refreshing(p.registry());
        GridStore& list = p.views().titles();
        // Shrinking to no rows first drops the old texts, pictures and selection, so nothing of
        // the former list shows through in the new rows.
        list.resize(0, 1);
        list.resize(state.SlideCount, 1);
        for (int i = 1; i <= state.SlideCount; ++i) {
            const SlideSlot& slot = state.slide(i);
            list.setText(i - 1, 0, String_Padded(i, state.SlideCount) + QLatin1String(". ") + slot.Title);
            if (const int picture = kindPicture(slot.Kind); picture != 0)
                list.setData(i - 1, 0, picture);
        }
        // Rows count from 0 and slides from 1, so slide 1 is row 0. With no current slide no row
        // is marked.
        if (state.CurrentSlide >= 1 && state.CurrentSlide <= state.SlideCount)
            list.setRowSelected(state.CurrentSlide - 1, true);
    });
}

// ---- Edit commands ---------------------------------------------------------------------------

void Preso_EditCopy(const PresentationContext& p)
{
    const QString name = QStringLiteral("Preso_EditCopy");
    guarded(name, [&] {
        // Each known kind returns from its own case, so the line after the switch is reached only
        // for a stored code outside the enum.
        switch (Preso_CurSldTyp(p)) {
        case SlideKind::Table:
            p.view().tableEditCopy();
            return;
        case SlideKind::Chart:
            copyChartSlide(p);
            return;
        case SlideKind::Text:
            Debug_NotImplemented();
            return;
        }
        Debug_IllegalCase(int(Preso_CurSldTyp(p)), name);
    });
}

void Preso_EditCut(const PresentationContext& p)
{
    const QString name = QStringLiteral("Preso_EditCut");
    guarded(name, [&] {
        switch (Preso_CurSldTyp(p)) {
        case SlideKind::Table:
            p.view().tableEditCut();
            p.state().Modified = true;
            return;
        case SlideKind::Chart:
            // The copy comes first, so a failure that throws while copying leaves the slide in
            // place. The whole slide is cut, without a question to the user; Preso_DelSlide sets
            // Modified itself.
            if (copyChartSlide(p))
                Preso_DelSlide(p, false);
            return;
        case SlideKind::Text:
            Debug_NotImplemented();
            return;
        }
        Debug_IllegalCase(int(Preso_CurSldTyp(p)), name);
    });
}

void Preso_EditPaste(const PresentationContext& p)
{
    const QString name = QStringLiteral("Preso_EditPaste");
    guarded(name, [&] {
        // The kind of the slide on view decides what is pasted, not what was copied: a copied
        // chart slide is inserted only while a chart slide is on view. Without a clipboard file
        // nothing happens.
        switch (Preso_CurSldTyp(p)) {
        case SlideKind::Table:
            p.view().tableEditPaste();
            p.state().Modified = true;
            return;
        case SlideKind::Chart: {
            const QString path = clipboardSlidePath(p);
            if (QFileInfo(path).isFile())
                Preso_InsSldFil(p, path);
            return;
        }
        case SlideKind::Text:
            Debug_NotImplemented();
            return;
        }
        Debug_IllegalCase(int(Preso_CurSldTyp(p)), name);
    });
}

void Preso_EditDatasheet(const PresentationContext& p)
{
    guarded(QStringLiteral("Preso_EditDatasheet"), [&] {
        if (Preso_CurSldTyp(p) != SlideKind::Chart)
            return;
        ChartModel& chart = p.views().chart();
        // The data come from the chart itself; the user's clipboard is never touched.
        const QString data = chart.dataText();
        const std::optional<QString> edited = p.view().editDatasheet(QStringLiteral("Edit Datasheet"), data);
        // Compared before the line ends are made uniform, so a text that differs only in its line
        // ends still counts as edited.
        if (!edited || *edited == data)
            return;
        QString lines = *edited;
        // Brings mixed line ends to "\r\n" in three steps: "a\r\nb\nc" becomes "a\rb\nc", then
        // "a\rb\rc", then "a\r\nb\r\nc". Without the first step an existing "\r\n" would end up as
        // two line ends.
        lines.replace(QLatin1String("\r\n"), QLatin1String("\r"));
        lines.replace(u'\n', u'\r');
        lines.replace(u'\r', QLatin1String("\r\n"));
        // The data sheet's first line holds the series legends, as the chart's data text does.
        cfx_CreateChartFromData(chart, lines, false);
        Preso_UpdateChartDataXML(p, lines, false);
        p.state().Modified = true;
        Preso_SaveCurSld(p);
    });
}

void Preso_EditTitle(const PresentationContext& p)
{
    guarded(QStringLiteral("Preso_EditTitle"), [&] {
        PresentationState& state = p.state();
        SlideSlot& slot = state.slide(state.CurrentSlide);
        const std::optional<QString> answer
            = p.prompts().input({ QStringLiteral("Enter new title"), QStringLiteral("Edit title"), slot.Title });
        // An empty answer is treated like a cancelled prompt, so a title cannot be cleared here.
        if (!answer || answer->isEmpty())
            return;
        slot.Title = *answer;
        state.Modified = true;
        Preso_SetSlideTitleXML(p, *answer);
        Preso_DspTtls(p);
    });
}

void Preso_Close(const PresentationContext& p, bool& cancel)
{
    // A window without a presentation has nothing to save or delete; cancel keeps the value the
    // caller gave it.
    if (p.index() == 0)
        return;
    // Set before any work and taken back only at the very end, so that a failure reported by
    // guarded, like an early return, keeps the window open.
    cancel = true;
    guarded(QStringLiteral("Preso_Close"), [&] {
        const PresentationState& state = p.state();
        if (state.Modified) {
            const PromptAnswer answer = p.prompts().message({
                QStringLiteral("Do you want to save this file before closing?"),
                QStringLiteral("Presentation Save"),
                PromptIcon::Warning,
                PromptButtons::YesNoCancel,
            });
            if (answer == PromptAnswer::Cancel)
                return;
            // A save that failed or was called off stops the closing before the content files are
            // deleted. The answer No goes straight on to the deletion.
            if (answer == PromptAnswer::Yes && !Preso_FileSave_Dlg(p))
                return;
        }
        // Has to come after the save, which reads these files. The record itself stays in the
        // registry.
        for (int i = 1; i <= state.SlideCount; ++i)
            File_Delete(state.slide(i).ContentFile);
        cancel = false;
    });
}
