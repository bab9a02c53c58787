/*
 * Builds a rich-text document page by page from the slide now loaded in the presentation's views.
 * SlidePages_AppendCurrent chooses by the slide's kind: a table becomes generated RTF, a chart
 * goes through a temporary PNG file, and text is copied through memory. Each way writes to the one
 * shared target control, moving its selection to the end first. The caller loads a slide into the
 * views before each call.
 */
#include "presentations/SlidePages.h"

#include "appenv/ApplicationData.h"
#include "files/File_ReadWrite.h"
#include "files/fg_GridText.h"
#include "host/AppError.h"
#include "host/Debug.h"
#include "host/GridStore.h"
#include "host/Runtime.h"
#include "presentations/ChartEngine.h"
#include "reports/PresentationContext.h"
#include "reports/SlideViews.h"
#include "richtext/RichText.h"
#include "richtext/RichTextUnits.h"
#include "textlib/MatrixText.h"
#include "textlib/SlideText.h"
#include "textlib/String_Escape.h"
#include "textlib/String_Pieces.h"
#include "textlib/TagMarkup.h"

#include <cmath>

namespace {

// A letter page with one-inch margins, Arial, and the tab stops of the table slides.
const QLatin1String kTableHeader(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil Monotype Sorts;}}{\\colortbl;\\red0\\green0\\blue0;"
    "\\red255\\green255\\blue255;}\\deftab720\\plain\\f0\\pard\\li374\\tx720\\tx1134\\tx2268\\paperw12240\\paperh15840"
    "\\margl1440\\margt1440\\margr1440\\margb1440");

// The chart's picture, written to a file of the program's temporary folder (its path used as it
// is), inserted at the target's end and the file deleted again.
void appendChart(const PresentationContext& p, const SlideDocumentTools& tools)
{
    const ChartModel& chart = p.views().chart();
    const QImage picture = tools.chartPicture ? tools.chartPicture(chart)
                                              : tools.charts.picture(chart, SlideDocumentTools::kChartPictureSize);
    // A null picture must stop here: its width would otherwise end up in the scale.
    if (picture.isNull() || picture.width() <= 0)
        throw AppError(Rt::ErrInvalidPicture, QStringLiteral("The chart gave no picture."));
    const QString file = p.appData().RandomFile(QStringLiteral("png"));
    if (file.isEmpty() || !picture.save(file, "PNG"))
        throw AppError(Rt::ErrPathFileAccess, QStringLiteral("The chart's picture could not be written to ") + file);
    RichText& target = tools.target;
    const int textWidth = target.PageWidth() - target.PageMarginL() - target.PageMarginR();
    // On a letter page with one-inch margins the text width is 12240 - 1440 - 1440 = 9360 twips. A
    // picture 640 pixels wide is 9600 twips, so the exact 97.5 becomes 98 percent.
    const int scale = SlidePages_PictureScale(textWidth, qRound(picture.width() * RichTextUnits::kTwipsPerUnit));
    target.setSelStart(target.TextLength());
    const bool inserted = target.pictures().ImageInsert(file, scale, scale);
    // Deleted before the result is looked at, so a failed insert leaves no file behind either.
    File_Delete(file);
    if (!inserted)
        throw AppError(Rt::ErrInvalidPicture, QStringLiteral("The chart's picture could not be inserted."));
}

} // namespace

int SlidePages_PictureScale(int textWidth, int pictureWidth)
{
    if (pictureWidth <= 0)
        return 100;
    const double exact = 100.0 * textWidth / pictureWidth;
    const double rounded = std::nearbyint(exact); // the default rounding: halves to the even number
    // Clamped while still a double, so a huge quotient cannot overflow the int. A picture of 1500
    // twips on 9360 would need 624 percent and gets 250.
    return int(std::clamp(rounded, 10.0, 250.0));
}

QString SlidePages_TableRtf(const QString& templateCode, const GridStore& table)
{
    // The entities are decoded before String_RTFText escapes the result; the other way round,
    // characters that come out of the decoding would reach the RTF unescaped.
    const QString heading = SlideText_Decode(XML_GetAtr(templateCode, QStringLiteral("heading"), QString()));
    const QString title = SlideText_Decode(XML_GetAtr(templateCode, QStringLiteral("title"), QString()));
    // kTableHeader opens the RTF group that the last brace here closes, so the two have to be
    // changed together.
    return kTableHeader + QLatin1String("\\b Q.") + String_RTFText(heading) + QLatin1String("  ")
        + String_RTFText(title) + QLatin1String("\\plain\\par\\par")
        + String_MatrixToRTF(String_RTrimCR(fg_GetContents(table, 3, 1))) + QLatin1String("\\par\\par\\par}");
}

bool SlidePages_AppendCurrent(const PresentationContext& p, const SlideDocumentTools& tools, const QString& procedure)
{
    RichText& target = tools.target;
    // A throw inside ends in guarded, which reports it and yields false. The page break stands
    // outside this block so that it is reached in that case too.
    const bool appended = guarded(procedure, false, [&] {
        target.setSelStart(target.TextLength());
        switch (Preso_CurSldTyp(p)) {
        case SlideKind::Table: {
            const QString rtf = SlidePages_TableRtf(Preso_CurSldTemCde(p), p.views().table());
            if (!target.loadRtf(rtf.toLatin1(), true))
                throw AppError(Rt::ErrInvalidPropertyValue, QStringLiteral("The table slide's RTF could not be read."));
            return true;
        }
        case SlideKind::Chart:
            appendChart(p, tools);
            return true;
        case SlideKind::Text: {
            const RichTextMemory copy = p.views().text().SaveToMemory(RichTextFormat::Copy);
            if (!target.LoadFromMemory(copy, true))
                throw AppError(Rt::ErrInvalidPropertyValue, QStringLiteral("The text slide could not be copied."));
            return true;
        }
        }
        // Reached by a kind value outside the three cases, since each of them returns or throws.
        Debug_IllegalCase(int(Preso_CurSldTyp(p)), procedure);
        return false;
    });
    SlidePages_EndPage(target, procedure);
    return appended;
}

void SlidePages_EndPage(RichText& target, const QString& procedure)
{
    // Guarded on its own: a failure here does not alter what SlidePages_AppendCurrent returns.
    guarded(procedure, [&] {
        target.setSelStart(target.TextLength());
        // With nothing selected at the end, setting the selected text inserts the form feed and
        // replaces nothing.
        target.setSelText(QString(QChar(12)));
    });
}
