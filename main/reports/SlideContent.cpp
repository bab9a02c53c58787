/*
 * Moves slide content between the content files and the shared table, chart and text views, and
 * keeps slots and template codes in step while slides are inserted, copied and exchanged. The
 * views are shared by the slides: CurrentSlide names the slide worked on, LoadedSlide the one the
 * views hold, and a save does nothing unless the two agree. An insertion first adds the slide,
 * which makes it current, and then fills its view, file and code. Code that renumbers slides
 * therefore has to save first and clear LoadedSlide afterwards.
 */
#include "reports/SlideContent.h"

#include "files/FileHeader.h"
#include "files/fg_GridText.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/Win1252.h"
#include "reports/ChartFile.h"
#include "reports/ChartOperations.h"
#include "reports/PresentationSlides.h"
#include "reports/PresentationView.h"
#include "reports/SlideFiles.h"
#include "reports/SlideRecalculation.h"
#include "reports/SlideViews.h"
#include "richtext/RichText.h"
#include "textlib/MatrixText.h"
#include "textlib/SlideText.h"
#include "textlib/TagMarkup.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace {

const QString kInsertFromFile = QStringLiteral("Insert Slide From File");
// Kept in upper case because Preso_SetCurSldCht compares it with the trimmed, upper-cased type
// name.
const QString kPieOrBars = QStringLiteral("PIE (FOR 2, 3 OR 4 CHOICES) OTHERWISE HORIZONTAL BARS");

// A slide number of the presentation: 1 to the slide count.
void checkSlide(const PresentationState& state, int n)
{
    // Slides count from 1, so a current slide of 0, meaning none, is refused here as well.
    if (n < 1 || n > state.SlideCount)
        throw AppError(Rt::ErrSubscript);
}

QByteArray headerOf(const QByteArray& bytes)
{
    return bytes.left(kFileHeaderWidth);
}

bool hasHeader(const QByteArray& bytes, QLatin1String header)
{
    // The comparison covers the length as well as the bytes, so a file cut off inside its header
    // does not match.
    return headerOf(bytes) == QByteArrayView(header.data(), header.size());
}

// The table's text into the grid, which takes the text's shape: a row for every line (the line
// end after the last line ends it and makes no row) and the columns of the widest line.
void loadTable(GridStore& grid, QString text)
{
    // CR LF is tested first; otherwise only the LF would go and the CR left behind would count as
    // another line. Just one line end is removed, so an empty last line that was really saved
    // keeps its row.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\r') || text.endsWith(u'\n'))
        text.chop(1);
    // The counts start at 1, so an empty text still gives one line of one cell, a grid of 2 by 2
    // with the header row and column.
    int lines = 1;
    int widest = 1;
    int cells = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\t') {
            widest = std::max(widest, ++cells);
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is stepped over as one line end, while a lone CR or a lone LF also ends a
            // line.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            ++lines;
            cells = 1;
        }
    }
    // Row 0 and column 0 stay outside the text, which goes in from cell 1, 1. For example, "A",
    // tab, "B", CR LF, "C" has 2 lines and at most 2 cells, so the grid becomes 3 by 3.
    grid.resize(1 + lines, 1 + widest);
    fg_SetContents(grid, text, 1, 1);
}

// The rich text of a text slide's content file: behind the slide-file header the control's own
// format, else RTF.
RichText::LoadResult loadText(RichText& text, const QString& path, const QByteArray& head)
{
    // The native format starts behind the header, so the load skips that many bytes; RTF has no
    // such header and is read from byte 0.
    if (hasHeader(head, kFileHeaderTx5))
        return text.Load(path, kFileHeaderWidth, RichTextFormat::Native);
    return text.Load(path, 0, RichTextFormat::Rtf);
}

QString textLoadProblem(const QString& path, const RichText::LoadResult& loaded)
{
    switch (loaded.error) {
    case RichText::LoadError::NotThisFormat:
    case RichText::LoadError::EarlierEditor:
        return QLatin1String("The file ") + path
            + QLatin1String(" holds a text slide saved by an earlier version of the program, whose text format this "
                            "version cannot read. It was not inserted.");
    case RichText::LoadError::LaterVersion:
        return QLatin1String("The file ") + path
            + QLatin1String(" holds a text slide saved by a later version of this program and cannot be inserted "
                            "here.");
    // Every other load error gets the same wording that Preso_InsSldFil uses for a file without a
    // known header.
    default:
        return QLatin1String("The file ") + path
            + QLatin1String(" is not in the expected format or has become damaged in some way.");
    }
}

void tellInsertFromFile(const PresentationContext& p, const QString& text)
{
    p.prompts().message({ text, kInsertFromFile, PromptIcon::Information });
}

void swapInPlace(const PresentationContext& p, int a, int b)
{
    // Slots and template codes are separate lists under the same slide number, so both are
    // exchanged; with only one, a slide would carry another's markup. CurrentSlide and LoadedSlide
    // are left for Preso_SwapSlides to set.
    PresentationState& state = p.state();
    std::swap(state.slide(a), state.slide(b));
    std::swap(p.codes()[a], p.codes()[b]);
}

// A chart of the suite's earlier chart component, which this version cannot read, is drawn
// again from the current slide's template code as it stands (not evaluated), and the status line
// says so. False when the content is not such a chart or the slide has no code.
bool drawnFromCode(const PresentationContext& p, const SlideSlot& slot)
{
    // The header and a few bytes after it are enough to tell the formats apart. The inner block
    // closes the file before the chart is drawn again.
    QByteArray head;
    {
        QFile file(slot.ContentFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        head = file.read(kFileHeaderWidth + 64);
    }
    // Content whose first non-blank character after the header is "<" is not the earlier
    // component's chart and is left to the normal chart load.
    if (!hasHeader(head, kFileHeaderChartFx3) || head.mid(kFileHeaderWidth).trimmed().startsWith('<'))
        return false;
    const PresentationState& state = p.state();
    // The template code is found through CurrentSlide, so the slot must be that very slide's
    // element of the state. The test compares addresses: a copy of the slot with equal fields
    // gives false.
    if (state.CurrentSlide < 1 || &state.slide(state.CurrentSlide) != &slot)
        return false;
    const QString code = p.codes()[state.CurrentSlide];
    if (code.isEmpty())
        return false;
    Preso_UpdateChart(p, code);
    p.charts().showStatus(QStringLiteral("This chart was saved by an earlier version of the program and was drawn "
                                         "again from its slide's markup; save the presentation to keep it."));
    return true;
}

// The slide list names the slide whose content the views now hold, whoever loaded it (a click,
// a walk over the slides for an output, an update): its row is marked, alone unless it was
// marked already (a walk over the marked slides keeps their marks), and the window shows it.
void markLoadedSlide(const PresentationContext& p, int16_t slide)
{
    GridStore& list = p.views().titles();
    // List rows count from 0 and slides from 1, so slide 3 is row 2. A slide that has no row in
    // the list changes no marks, but the window is still told about it.
    const int row = slide - 1;
    if (row >= 0 && row < list.rows() && !list.rowProps(row).selected) {
        // The marked rows are collected before the loop, since unmarking them changes the
        // selection being walked.
        const std::vector<int> marked = list.selectedRows();
        for (const int other : marked)
            list.setRowSelected(other, false);
        list.setRowSelected(row, true);
    }
    p.view().slideLoaded(slide);
}

} // namespace

// ---- Content files -----------------------------------------------------------------------------

bool Preso_SlideExport(const PresentationContext& p, const SlideSlot& slot)
{
    return guarded(QStringLiteral("Preso_SlideExport"), false, [&] {
        // The views are written as they stand, with no test that they hold this slot's slide. The
        // caller has to know that; Preso_SaveCurSld tests it through LoadedSlide.
        SlideViews& views = p.views();
        switch (slot.Kind) {
        case SlideKind::Table:
            return fg_FileSave(views.table(), slot.ContentFile);
        case SlideKind::Chart:
            return p.charts().cfx_FileSave(views.chart(), slot.ContentFile, ChartFileContent::Chart);
        case SlideKind::Text:
            // Text is written as RTF whatever format it was loaded from. A slide inserted in the
            // control's own format thus changes format at its first save, and loadText tells the
            // two apart by the header.
            views.text().Save(slot.ContentFile, RichTextFormat::Rtf);
            return true;
        }
        Debug_IllegalCase(int(slot.Kind), QStringLiteral("Preso_SlideExport"));
        return false;
    });
}

bool Preso_SlideImport(const PresentationContext& p, const SlideSlot& slot)
{
    return guarded(QStringLiteral("Preso_SlideImport"), false, [&] {
        SlideViews& views = p.views();
        PresentationState& state = p.state();
        switch (slot.Kind) {
        case SlideKind::Table: {
            loadTable(views.table(), fg_FileText(SlideFile_Read(slot.ContentFile)));
            // The code comes from the current slide and not from the slot passed in, so the slot's
            // slide must be made current before this call.
            const QString code = p.codes()[state.CurrentSlide];
            const QString type = XML_GetAtr(code, QStringLiteral("type"), QString());
            const bool computed = type == QLatin1String("banner") || type == QLatin1String("gap");
            // A banner or gap table shows the cells its last drawing saved.
            const bool heading = !XML_GetAtr(code, QStringLiteral("heading"), QString()).isEmpty();
            // Three cases follow: a "banner" or "gap" type is locked and fitted; another type with
            // a heading is locked and fitted and gets the bold first cell; a table with neither
            // can be edited and is not fitted.
            views.tableEditable = !computed && !heading;
            // A table computed from the responses (a question's, a banner's or a crosstab's, a
            // gap table) shows each column as wide as its texts.
            views.tableFitColumns = computed || heading;
            if (!computed && heading)
                fg_SetCellBold(views.table(), 1, 1);
            break;
        }
        case SlideKind::Chart:
            // The earlier component's chart is tried first because cfx_FileOpen cannot read it.
            // Once it is redrawn, the slide goes on to the common ending and counts as loaded.
            if (drawnFromCode(p, slot))
                break;
            // Leaving here skips the ending below, so a chart that failed to open is not recorded
            // as loaded.
            if (!p.charts().cfx_FileOpen(views.chart(), slot.ContentFile, ChartFileContent::Chart))
                return false;
            break;
        case SlideKind::Text: {
            // When the file cannot be opened the head stays empty, loadText takes the RTF path,
            // and the result of that load decides what happens.
            QByteArray head;
            {
                QFile file(slot.ContentFile);
                if (file.open(QIODevice::ReadOnly))
                    head = file.read(kFileHeaderWidth);
            }
            const RichText::LoadResult loaded = loadText(views.text(), slot.ContentFile, head);
            if (!loaded)
                throw AppError(Rt::ErrPathFileAccess,
                    QLatin1String("The text slide's content file ") + slot.ContentFile
                        + QLatin1String(" could not be read: ") + loaded.detail);
            break;
        }
        default:
            Debug_IllegalCase(int(slot.Kind), QStringLiteral("Preso_SlideImport"));
            return false;
        }
        // Set only after the view has been filled. Preso_SaveCurSld trusts this number, so setting
        // it earlier could let a failed load be written over the slide's content file.
        state.LoadedSlide = state.CurrentSlide;
        markLoadedSlide(p, state.CurrentSlide);
        return true;
    });
}

void Preso_SaveCurSld(const PresentationContext& p)
{
    guarded(QStringLiteral("Preso_SaveCurSld"), [&] {
        const PresentationState& state = p.state();
        // Without the second test, a current slide that is not yet loaded would have its content
        // file overwritten with another slide's content.
        if (state.CurrentSlide == 0 || state.LoadedSlide != state.CurrentSlide)
            return;
        Preso_SlideExport(p, state.slide(state.CurrentSlide));
    });
}

bool Preso_LoadCurSld(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_LoadCurSld"), false, [&] {
        const PresentationState& state = p.state();
        return Preso_SlideImport(p, state.slide(state.CurrentSlide));
    });
}

void Preso_SetCurSld(const PresentationContext& p, int16_t slide)
{
    // LoadedSlide keeps its value, so after a change of slide Preso_SaveCurSld writes nothing
    // until the new one is loaded. Edits in the views have to be saved before this call.
    guarded(QStringLiteral("Preso_SetCurSld"), [&] { p.state().CurrentSlide = slide; });
}

int16_t Preso_SlideCount(const PresentationContext& p)
{
    return p.state().SlideCount;
}

int16_t Preso_ReadyForAppend(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_ReadyForAppend"), int16_t(0), [&] {
        PresentationState& state = p.state();
        // The only slide stands for the current one: a new presentation's untouched blank slide.
        if (state.SlideCount == 1 && state.slide(1).Title.isEmpty()) {
            // The file is removed while the slot still holds its path; the next line clears it.
            QFile::remove(state.slide(1).ContentFile);
            state.slide(1) = SlideSlot();
            p.codes()[1].clear();
            state.CurrentSlide = 0;
            state.SlideCount = 0;
            state.LoadedSlide = 0;
            state.Modified = true;
            // The cast gives both returns of the lambda the same type, which the deduction of its
            // return type requires.
            return int16_t(0);
        }
        // New slides go in after the current one, so making the last slide current turns the next
        // insertion into an append.
        state.CurrentSlide = state.SlideCount;
        return state.SlideCount;
    });
}

// ---- Insertion ---------------------------------------------------------------------------------

bool Preso_InsSpaceForNewSlide(const PresentationContext& p, int16_t position)
{
    return guarded(QStringLiteral("Preso_InsSpaceForNewSlide"), false, [&] {
        PresentationState& state = p.state();
        TemplateCodeRecord& codes = p.codes();
        // Everything is checked before the count changes, so a refused call leaves the
        // presentation as it was. A position of SlideCount + 1 is allowed and opens a slot at the
        // end.
        if (state.SlideCount >= PresentationState::kMaxSlides || position < 1 || position > state.SlideCount + 1)
            throw AppError(Rt::ErrSubscript);
        ++state.SlideCount;
        // Runs from the end downwards so that a slot is moved on before it is overwritten. With
        // three slides and position 2 the count is now 4: slide 3 goes to 4, then 2 to 3, and slot
        // 2 is free.
        for (int e = state.SlideCount; e > position; --e) {
            state.slide(e) = std::move(state.slide(e - 1));
            codes[e] = std::move(codes[e - 1]);
        }
        // The slot was moved from, or lies behind the old last slide, so its content is not
        // defined until it is reset. CurrentSlide and LoadedSlide are not shifted here; setting
        // them is up to the caller.
        state.slide(position) = SlideSlot();
        codes[position].clear();
        state.Modified = true;
        return true;
    });
}

bool Preso_InsBlankChtSld(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_InsBlankChtSld"), false, [&] {
        // The chart is cleared only after the slide was added; in the other order a refused
        // insertion would wipe the slide still on view.
        if (!Preso_AddNewSlide(p, SlideKind::Chart, QString()))
            return false;
        ChartModel& chart = p.views().chart();
        chart.resetData(0, 0);
        chart.setTitle(ChartTitle::Top, QString());
        return true;
    });
}

bool Preso_InsBlankTblSld(const PresentationContext& p, const QString& title)
{
    return guarded(QStringLiteral("Preso_InsBlankTblSld"), false, [&] {
        if (!Preso_AddNewSlide(p, SlideKind::Table, title))
            return false;
        GridStore& table = p.views().table();
        // The rectangle names its last row and column, not a size, hence the - 1. The grid keeps
        // its shape while texts, data and formats are cleared.
        const GridRect all { 0, 0, table.rows() - 1, table.cols() - 1 };
        table.clearTexts(all);
        table.clearData(all);
        table.clearFormats(all);
        return true;
    });
}

bool Preso_InsTxtBlankSlide(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_InsTxtBlankSlide"), false, [&] {
        if (!Preso_AddNewSlide(p, SlideKind::Text, QString()))
            return false;
        p.views().text().setText(QString());
        return true;
    });
}

bool Preso_InsDupSlide(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_InsDupSlide"), false, [&] {
        // The copy is made from the content file, so edits that exist only in the view must reach
        // that file first.
        Preso_SaveCurSld(p);
        PresentationState& state = p.state();
        checkSlide(state, state.CurrentSlide);
        // Slot and code are copied before the insertion, because afterwards CurrentSlide names the
        // new slide and no longer leads to the source.
        const SlideSlot source = state.slide(state.CurrentSlide);
        const QString code = p.codes()[state.CurrentSlide];
        if (!Preso_AddNewSlide(p, source.Kind, source.Title))
            return false;
        // The bytes go into the new slide's own file, so the two slides can be changed
        // independently. A source without a file is skipped.
        if (QFileInfo(source.ContentFile).isFile())
            SlideFile_Write(state.slide(state.CurrentSlide).ContentFile, SlideFile_Read(source.ContentFile));
        // Stored before the slide is shown, since loading a table reads its type and heading from
        // the current slide's code.
        p.codes()[state.CurrentSlide] = code;
        Preso_DspSld(p, state.CurrentSlide, true, false);
        return true;
    });
}

bool Preso_InsSldFil(const PresentationContext& p, const QString& path)
{
    return guarded(QStringLiteral("Preso_InsSldFil"), false, [&] {
        const QFileInfo info(path);
        if (!info.exists()) {
            tellInsertFromFile(p, QLatin1String("The file ") + path + QLatin1String(" could not be found."));
            return false;
        }
        // A path that exists but is no file, such as a folder, counts as empty bytes; it matches
        // no header and is refused with the format message.
        const QByteArray bytes = info.isFile() ? SlideFile_Read(path) : QByteArray();
        SlideKind kind;
        if (hasHeader(bytes, kFileHeaderTx5)) {
            kind = SlideKind::Text;
        } else if (hasHeader(bytes, kFileHeaderChartFx3)) {
            kind = SlideKind::Chart;
        } else {
            tellInsertFromFile(p,
                QLatin1String("The file ") + path
                    + QLatin1String(" is not in the expected format or has become damaged in some way."));
            return false;
        }

        // The slide must read before anything changes: a slide that cannot be shown is not
        // inserted.
        ChartSlideFacts facts;
        if (kind == SlideKind::Chart) {
            // A local chart takes the trial load, so the shared view keeps its slide when the file
            // is refused; the text branch does the same.
            ChartModel chart;
            if (!p.charts().cfx_FileOpen(chart, path, ChartFileContent::Chart))
                return false;
            // Facts are taken over only when the chart file carries them; otherwise title and
            // template code stay empty.
            if (const ChartFileRead read = ChartFile_Read(bytes); read.slide)
                facts = *read.slide;
        } else {
            RichText text;
            const RichText::LoadResult loaded = loadText(text, path, headerOf(bytes));
            if (!loaded) {
                tellInsertFromFile(p, textLoadProblem(path, loaded));
                return false;
            }
        }

        if (!Preso_AddNewSlide(p, kind, facts.title))
            return false;
        PresentationState& state = p.state();
        // The bytes are stored with their header, by which the later load recognises the format.
        SlideFile_Write(state.slide(state.CurrentSlide).ContentFile, bytes);
        p.codes()[state.CurrentSlide] = facts.templateCode;
        // Cleared before the load: if that fails, the views still hold something else, and a save
        // must not write it over the new content file.
        state.LoadedSlide = 0;
        Preso_LoadCurSld(p);
        Preso_DspSld(p, state.CurrentSlide, true, false);
        return true;
    });
}

bool Preso_InsTxtSld(const PresentationContext& p, const QString& tag, const QString& body)
{
    return guarded(QStringLiteral("Preso_InsTxtSld"), false, [&] {
        const QString title = SlideText_Decode(XML_GetAtr(tag, QStringLiteral("title"), QStringLiteral("Untitled")));
        if (!Preso_AddNewSlide(p, SlideKind::Text, title))
            return false;
        // Needs the slide just added, because Preso_UpdateText expects the current slide to be a
        // text slide.
        Preso_UpdateText(p, RTFStr_Page(title, body, 10));
        return true;
    });
}

// ---- Order -------------------------------------------------------------------------------------

void Preso_MoveSlideUp(const PresentationContext& p, int16_t slide)
{
    guarded(QStringLiteral("Preso_MoveSlideUp"), [&] {
        checkSlide(p.state(), slide);
        // Preso_SwapSlides makes its second number current, so the moved slide stays the current
        // one: slide 4 moved up is current as slide 3.
        if (slide > 1)
            Preso_SwapSlides(p, slide, int16_t(slide - 1));
    });
}

void Preso_MoveSlideDown(const PresentationContext& p, int16_t slide)
{
    guarded(QStringLiteral("Preso_MoveSlideDown"), [&] {
        const PresentationState& state = p.state();
        checkSlide(state, slide);
        if (slide < state.SlideCount)
            Preso_SwapSlides(p, slide, int16_t(slide + 1));
    });
}

void Preso_SwapSlides(const PresentationContext& p, int16_t a, int16_t b)
{
    guarded(QStringLiteral("Preso_SwapSlides"), [&] {
        PresentationState& state = p.state();
        checkSlide(state, a);
        checkSlide(state, b);
        // Must come before the exchange: afterwards the current number would lead to the other
        // slide's content file.
        Preso_SaveCurSld(p);
        swapInPlace(p, a, b);
        state.CurrentSlide = b;
        // The numbers now stand for other slides, so the views count as holding none until the
        // display below loads slide b.
        state.LoadedSlide = 0;
        state.Modified = true;
        Preso_DspPresoMde(p, state.DisplayMode, b, true);
    });
}

// ---- The current slide's chart, code and text --------------------------------------------------

void Preso_SetCurSldCht(
    const PresentationContext& p, const QString& top, const QString& type, const QString& data, const QString& bottom)
{
    guarded(QStringLiteral("Preso_SetCurSldCht"), [&] {
        PresentationState& state = p.state();
        ChartModel& chart = p.views().chart();
        chart.setTitle(ChartTitle::Top, top);
        chart.setTitle(ChartTitle::Bottom, bottom);
        state.slide(state.CurrentSlide).Title = top;
        state.Modified = true;
        cfx_CreateChartFromData(chart, data, false);
        QString name = type;
        // One CR is taken off for the legend line. A legend and four choices, each ended by a CR,
        // give 5 - 1 = 4 and a pie; with five choices it is 6 - 1 = 5 and bars.
        if (type.trimmed().toUpper() == kPieOrBars)
            name = data.count(u'\r') - 1 < 5 ? QStringLiteral("PIE") : QStringLiteral("BAR");
        cfx_SetTypeFromStr(chart, name);
    });
}

void Preso_SetCurSldTemCde(const PresentationContext& p, const QString& code)
{
    guarded(QStringLiteral("Preso_SetCurSldTemCde"), [&] {
        PresentationState& state = p.state();
        // Changes the stored markup alone; the view and the content file keep what they hold until
        // the slide is drawn again.
        p.codes()[state.CurrentSlide] = code;
        state.Modified = true;
    });
}

void Preso_UpdateText(const PresentationContext& p, const QString& rtf)
{
    const QString name = QStringLiteral("Preso_UpdateText");
    guarded(name, [&] {
        PresentationState& state = p.state();
        Debug_Assert(
            rtf.startsWith(QLatin1String("{\\rtf")) && state.slide(state.CurrentSlide).Kind == SlideKind::Text, name);
        RichText& text = p.views().text();
        text.setText(QString());
        // The loader takes bytes, so the text is encoded as Windows-1252 first. If it is refused,
        // the same text is shown plainly, so the slide does not end up empty.
        if (!text.loadRtf(Win1252::encode(rtf), false)) {
            Debug_Log(Rt::ErrInvalidCall, QLatin1String("RTF text expected: ") + rtf, name);
            text.setText(rtf);
        }
        state.Modified = true;
        // Takes effect only when LoadedSlide already equals CurrentSlide, as in every use of
        // Preso_SaveCurSld.
        Preso_SaveCurSld(p);
    });
}

void Preso_SetDataSource(const PresentationContext& p, const QString& dataSource)
{
    guarded(QStringLiteral("Preso_SetDataSource"), [&] { p.state().DataSource = dataSource; });
}
