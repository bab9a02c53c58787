/*
 * Creates, opens and saves presentations, with the three main commands run inside guarded so that
 * a failure is reported and comes back as false. Creating and opening both go through newIndex,
 * which adds a record and moves the window to it; the steps after that use the context from
 * newContext instead of the one passed in. While a presentation is open its slide contents live in
 * temporary content files: opening unpacks the file's blocks into them, and saving first brings
 * the slide on view up to date, then packs them all into one file.
 */
#include "reports/PresentationFileSave.h"

#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "host/SaveFile.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationFile.h"
#include "reports/PresentationSlides.h"
#include "reports/PresentationView.h"
#include "reports/SlideContent.h"
#include "reports/SlideFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

const QString kPresentationError = QStringLiteral("Presentation Error");
const QString kSaveTitle = QStringLiteral("Save Presentation");

// Turns the slides 2 and 5 into "2, 5" for the notes after a save. An empty list gives an empty
// string, so the callers test for that first.
QString numbers(const QList<int>& slides)
{
    QStringList out;
    for (int n : slides)
        out.append(QString::number(n));
    return out.join(QStringLiteral(", "));
}

// The new presentation's context: the window now refers to the index it was told.
PresentationContext newContext(const PresentationContext& p)
{
    return PresentationContext(p.registry(), p.view(), p.views(), p.services());
}

int16_t newIndex(const PresentationContext& p)
{
    p.registry().BannerPercentage = AppCon_GetInt(QStringLiteral("BannerPercentage"), 1, 1, 3);
    // The record is added before the window is told its index: addPresentation throws when the
    // indexes run out, and the window then still refers to the presentation it had.
    const int16_t index = p.registry().addPresentation();
    p.view().Ca_SetPresentationIndex(index);
    return index;
}

} // namespace

bool Preso_HasPath(const PresentationContext& p)
{
    return !p.state().Path.isEmpty();
}

bool Preso_FileNew(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_FileNew"), false, [&] {
        newIndex(p);
        const PresentationContext q = newContext(p);
        q.state().DisplayMode = PresentationDisplay::Slide;
        if (!Preso_InsBlankChtSld(q))
            return false;
        // The blank chart into its content file, from which the slide is shown.
        Preso_SaveCurSld(q);
        // Cleared after the insertion and the save, so that closing an untouched new presentation
        // does not ask to save it.
        q.state().Modified = false;
        Preso_DspSld(q, 1, false, false);
        return true;
    });
}

bool Preso_NewForSurvey(const PresentationContext& p, VlmSurvey& survey, const PresentationWizard& wizard)
{
    if (!Preso_FileNew(p))
        return false;
    // An empty wizard ends the command before the setting is read. The result is true on every
    // path from here, because the blank presentation already exists.
    if (!wizard || !AppCon_IsYes(QStringLiteral("Show VodoDodezor Wizard at New Presentation Load")))
        return true;
    const PresentationContext q = newContext(p);
    // A wizard that fails with an AppError does not undo the new presentation: the error is shown
    // and the result stays true. Other exceptions pass on to the caller.
    try {
        wizard(q, survey);
    } catch (const AppError& e) {
        Debug_ErrorDialog(
            e.number(), e.text(), QStringLiteral("trying to create a new presentation with the VodoDodezor Wizard"));
    }
    return true;
}

int16_t Preso_PresentationCount(const PresentationRegistry& registry)
{
    return registry.upperBound();
}

bool Preso_FileOpen(const PresentationContext& p, const QString& path)
{
    return guarded(QStringLiteral("Preso_FileOpen"), false, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            p.prompts().message({ QStringLiteral("The presentation ") + path + QStringLiteral(" could not be opened: ")
                    + file.errorString() + u'.',
                kPresentationError, PromptIcon::Critical });
            return false;
        }
        PresentationFileContent content;
        // The file is read and checked in memory before anything else changes, so each refusal
        // below leaves the window on the presentation it had.
        const PresentationFileRead read = PresentationFile_Read(file, content);
        file.close();
        switch (read.status) {
        case PresentationFileStatus::Read:
            break;
        case PresentationFileStatus::EarlierVersion:
            p.prompts().message(
                { QStringLiteral("This presentation was created in an earlier version of Quorvex.\r\n\r\n"
                                 "Please rerun VodoDodezor against the original database to create a "
                                 "new Presentation."),
                    QStringLiteral("Previous Presentation Format"), PromptIcon::Warning });
            return false;
        case PresentationFileStatus::NotAPresentation:
            p.prompts().message({ QStringLiteral("This does not appear to be a Quorvex Presentation, please verify you "
                                                 "selected the correct file."),
                kPresentationError, PromptIcon::Critical });
            return false;
        case PresentationFileStatus::Damaged:
            p.prompts().message({ QStringLiteral("The presentation ") + path
                    + QStringLiteral(" is damaged and cannot be opened. ") + read.problem,
                kPresentationError, PromptIcon::Critical });
            return false;
        }

        // Every slide's content into a new content file before the presentation is made.
        QStringList files;
        // Undoes a loop that stops partway: if no name is free for the third slide, the two files
        // already written are deleted and the exception goes on to guarded, with no record added.
        const auto removeFiles = [&] {
            for (const QString& f : files)
                QFile::remove(f);
        };
        try {
            // Block n is the content of slide n, and the names are collected in the same order;
            // the assignment through n - 1 further down relies on it.
            for (const QByteArray& block : content.blocks) {
                const QString name = p.appData().RandomFile(QStringLiteral("tmp"));
                if (name.isEmpty())
                    throw AppError(75, QStringLiteral("No name for a slide's content file is free."));
                SlideFile_Write(name, block);
                files.append(name);
            }
        } catch (...) {
            removeFiles();
            throw;
        }

        const int16_t index = newIndex(p);
        PresentationState& state = p.registry().Presentations(index);
        state = std::move(content.state);
        p.registry().TemplateCodes(index) = content.codes;
        for (int n = 1; n <= state.SlideCount; ++n)
            state.slide(n).ContentFile = files.at(n - 1);
        state.Path = path;
        state.Modified = false;
        const PresentationContext q = newContext(p);
        const int16_t current = state.CurrentSlide;
        // The views still hold what was shown before the open. With no slide marked as loaded, the
        // Preso_SaveCurSld that runs while the list is drawn does not write them over a slide just
        // read.
        state.LoadedSlide = 0;
        // A stored current slide of 0 is shown as 1, so a file with five slides and 0 stored opens
        // at the first. A presentation without slides is opened with nothing to draw.
        if (state.SlideCount > 0)
            Preso_DspPresoMde(q, state.DisplayMode, current < 1 ? int16_t(1) : current, false);
        return true;
    });
}

bool Preso_FileSave(const PresentationContext& p, const QString& path)
{
    return guarded(QStringLiteral("Preso_FileSave"), false, [&] {
        PresentationState& state = p.state();
        // Remembered and put back around the save of the views, so that the file records the slide
        // that was current when the command began.
        const int16_t current = state.CurrentSlide;
        Preso_SaveCurSld(p);
        state.CurrentSlide = current;

        PresentationFileContent content;
        // The encoder gets copies of the record and the codes, so text replaced or shortened for
        // the file stays as it is in the open presentation.
        content.state = state;
        content.codes = p.codes();
        QList<int> missing;
        // A slide without a content file still gets an empty block, because the file needs one
        // block for each slide. With slide 2 of 3 missing, the blocks are content, empty, content,
        // and slide 3 keeps its place.
        for (int n = 1; n <= state.SlideCount; ++n) {
            const QString& file = state.slide(n).ContentFile;
            if (QFileInfo(file).isFile()) {
                content.blocks.push_back(SlideFile_Read(file));
            } else {
                missing.append(n);
                content.blocks.emplace_back();
            }
        }
        const PresentationFileEncoded encoded = PresentationFile_Encode(content);
        if (!encoded.ok) {
            p.prompts().message({ QStringLiteral("The presentation was not saved to ") + path + QStringLiteral(": ")
                    + encoded.problem + QStringLiteral(" The file was not changed."),
                kSaveTitle, PromptIcon::Critical });
            return false;
        }

        // Each step of the condition below runs only when the one before it succeeded. A short
        // write counts as a failure, since the count returned is compared with the full size.
        QSaveFile out(path);
        // The buffer is flushed before the commit, so that a disk that is full is seen here.
        if (!out.open(QIODevice::WriteOnly) || out.write(encoded.bytes) != encoded.bytes.size() || !out.flush()
            || !commitWhole(out)) {
            // Read before the writing is cancelled, so that the message carries the error of the
            // step that failed.
            const QString reason = out.errorString();
            out.cancelWriting();
            p.prompts().message({ QStringLiteral("The presentation could not be saved to ") + path
                    + QStringLiteral(" (the disk may be full, or the folder not writable: ") + reason
                    + QStringLiteral("). The file as it was before is unchanged."),
                kSaveTitle, PromptIcon::Critical });
            return false;
        }
        // Reached only after the commit; a refused or failed save leaves the flag as it was, and
        // closing can still offer to save.
        state.Modified = false;

        // Whatever had to be altered for the file is gathered into one message. The save counts as
        // successful all the same.
        QStringList notes;
        if (!encoded.titlesReplaced.isEmpty())
            notes.append(QStringLiteral("The titles of slides ") + numbers(encoded.titlesReplaced)
                + QStringLiteral(" hold characters a presentation file cannot store; they were saved as \"?\"."));
        if (encoded.dataSourceReplaced)
            notes.append(QStringLiteral("The name of the presentation's data source holds characters a presentation "
                                        "file cannot store; they were saved as \"?\"."));
        if (!encoded.codesShortened.isEmpty())
            notes.append(QStringLiteral("The typed answers of slides ") + numbers(encoded.codesShortened)
                + QStringLiteral(" are too long for the presentation file and were saved as \"No answers\"; the "
                                 "slides show them, and Update Slide computes them again."));
        if (!missing.isEmpty())
            notes.append(QStringLiteral("The contents of slides ") + numbers(missing)
                + QStringLiteral(" could not be found and were saved empty."));
        if (!notes.isEmpty())
            p.prompts().message({ notes.join(QStringLiteral("\r\n\r\n")), kSaveTitle, PromptIcon::Warning });
        return true;
    });
}

bool Preso_FileSave_Dlg(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_FileSave_Dlg"), false, [&] {
        if (Preso_HasPath(p))
            return Preso_FileSave(p, p.state().Path);
        // Preso_Close takes false as "not saved" and keeps the window open, so the handler has to
        // return true only when the file was written.
        if (p.services().saveAs)
            return p.services().saveAs(p);
        p.prompts().message({
            QStringLiteral("This presentation has not been saved to a file yet. Use Save As to choose its file; it "
                           "stays open."),
            kSaveTitle,
            PromptIcon::Information,
        });
        return false;
    });
}
