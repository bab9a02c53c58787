/*
 * Routes a save by the path's extension to one of the writers handed in or to the presentation's
 * own save, and opens files back into the window. Save falls back to Save As when there is no
 * path; Save As asks for a name and passes it to Preso_FileSaveAsPath, which does the dispatch and
 * the bookkeeping after it. Cancel, an absent writer and a failed write all come back as false,
 * and the code here then changes neither the Path nor the recent files.
 */
#include "presentations/PresentationFileCommands.h"

#include "host/AppWaitCursor.h"
#include "host/Debug.h"
#include "host/Prompter.h"
#include "mainwindow/RecentFiles.h"
#include "platform/CommonDialogs.h"
#include "presentations/SlideFileOpening.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationFileSave.h"

#include <QFileInfo>

namespace {

const QString kSaveAs = QStringLiteral("Save As");
// The kinds of file Save As offers, in the dialog's order; the first is the default.
const QString kSaveAsKinds = QStringLiteral("pre|pptx|htm|rtf|docx");

// Tests the writer before calling it, because calling an empty std::function throws. `kind` lands
// in the middle of the sentence, so it has to bring its own article, as in "a web page".
bool written(
    const PresentationContext& p, const PresentationOutputs::Writer& writer, const QString& path, const QString& kind)
{
    if (!writer) {
        p.prompts().message({ QStringLiteral("This version of the program cannot write a presentation as ") + kind
                + QStringLiteral(" yet, so ") + path + QStringLiteral(" was not written."),
            kSaveAs, PromptIcon::Information });
        return false;
    }
    return writer(p, path);
}

} // namespace

bool Preso_FileSaveAsPath(const PresentationContext& p, const PresentationOutputs& outputs, QString path)
{
    return guarded(QStringLiteral("Preso_FileSaveAs"), false, [&] {
        QString extension = QFileInfo(path).suffix().toUpper();
        // The path and the extension must change together: "Talk.ppt" becomes "Talk.pptx" with
        // PPTX, which the dispatch below then matches. `path` is a copy, so the caller's string
        // keeps the old name.
        if (extension == QLatin1String("PPT") || extension == QLatin1String("DOC")) {
            path += u'x';
            extension += u'X';
        }
        const AppWaitCursor wait;
        bool ok = false;
        bool exported = true;
        if (extension == QLatin1String("HTM") || extension == QLatin1String("HTML"))
            ok = written(p, outputs.webPage, path, QStringLiteral("a web page"));
        else if (extension == QLatin1String("RTF"))
            ok = written(p, outputs.richText, path, QStringLiteral("a rich text document"));
        else if (extension == QLatin1String("DOCX"))
            ok = written(p, outputs.wordDocument, path, QStringLiteral("a Word document"));
        else if (extension == QLatin1String("PPTX"))
            ok = Preso_FileSavePPT(p, outputs, path);
        else {
            // A path without an extension ends up here too, since its suffix is empty.
            ok = Preso_FileSave(p, path);
            exported = false;
        }
        if (!ok)
            return false;
        // An export is not opened again: only the presentation goes on the recent list.
        if (!exported)
            RecentFiles_Add(path);
        // Narrower than the recent list: "notes.txt" is written as a presentation and listed, but
        // the Path stays as it was, so a later Save does not go to "notes.txt".
        if (extension == QLatin1String("PRE"))
            p.state().Path = path;
        return true;
    });
}

bool Preso_FileSaveAs(const PresentationContext& p, const PresentationOutputs& outputs)
{
    return guarded(QStringLiteral("Preso_FileSaveAs"), false, [&] {
        const QStringList kinds = kSaveAsKinds.split(u'|');
        // A name typed without an extension takes that of the kind of file chosen in the dialog
        // ("All Files": a presentation file), so that it is written, named and found again as
        // that kind.
        const QString path = Prompt_FileSave(p.prompts(), kSaveAs, kSaveAsKinds, kinds.first(), QString());
        if (path.isEmpty())
            return false;
        return Preso_FileSaveAsPath(p, outputs, path);
    });
}

bool Preso_FileSaveWindow(const PresentationContext& p, const PresentationOutputs& outputs)
{
    return guarded(QStringLiteral("Preso_FileSave_Dlg"), false, [&] {
        // Save to a known Path skips the extension dispatch and writes the presentation format
        // directly.
        if (Preso_HasPath(p))
            return Preso_FileSave(p, p.state().Path);
        return Preso_FileSaveAs(p, outputs);
    });
}

bool Preso_OpenSavedPresentation(const PresentationContext& p, const QString& path)
{
    return guarded(QStringLiteral("Preso_FileOpen"), false, [&] {
        const QString file = path.isEmpty()
            ? Prompt_FileOpen(p.prompts(), QStringLiteral("Open"), QStringLiteral("pre"), QString())
            : path;
        if (file.isEmpty())
            return false;
        // A text or chart slide saved on its own opens as a presentation of that slide.
        const bool opened = SlideFile_HasSlideHeader(file) ? Preso_OpenSlideFile(p, file) : Preso_FileOpen(p, file);
        // Leaves before the recent list is touched, so a file that did not open is not added to
        // it.
        if (!opened)
            return false;
        RecentFiles_Add(file);
        return true;
    });
}

// Writes to the path exactly as given; changing ".ppt" to ".pptx" and updating the recent files
// belong to Preso_FileSaveAsPath.
bool Preso_FileSavePPT(const PresentationContext& p, const PresentationOutputs& outputs, const QString& path)
{
    return guarded(QStringLiteral("Preso_FileSavePPT"), false,
        [&] { return written(p, outputs.slideShow, path, QStringLiteral("a PowerPoint slide show")); });
}

void Preso_FilePageSetup(const PresentationContext& p, const std::function<void()>& textPageSetup)
{
    guarded(QStringLiteral("Preso_FilePageSetup"), [&] {
        switch (Preso_CurSldTyp(p)) {
        case SlideKind::Table:
        case SlideKind::Chart:
            Prompt_PrinterSetup();
            return;
        case SlideKind::Text:
            if (textPageSetup)
                textPageSetup();
            return;
        }
        // Reached only for a value outside the three kinds, because each case returns. A new slide
        // kind needs its own case above.
        Debug_IllegalCase(int(Preso_CurSldTyp(p)), QStringLiteral("Preso_FilePageSetup"));
    });
}
