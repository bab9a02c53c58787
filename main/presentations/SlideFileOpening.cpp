/*
 * Recognises a slide saved on its own and makes a presentation of it. Opening starts an empty
 * presentation, inserts the file's slide beside the blank one and then deletes the blank. The
 * shared PresentationState is reset by hand when the insert fails.
 */
#include "presentations/SlideFileOpening.h"

#include "files/FileHeader.h"
#include "files/FileName.h"
#include "files/File_ReadWrite.h"
#include "host/Debug.h"
#include "reports/PresentationContext.h"
#include "reports/PresentationFileSave.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"

#include <QFile>

bool SlideFile_HasSlideHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The comparison takes in length as well as bytes, so a file shorter than a header does not
    // match it.
    const QByteArray head = file.read(kFileHeaderWidth);
    const auto is = [&](QLatin1String header) { return head == QByteArrayView(header.data(), header.size()); };
    return is(kFileHeaderTx5) || is(kFileHeaderChartFx3);
}

bool Preso_OpenSlideFile(const PresentationContext& p, const QString& path)
{
    return guarded(QStringLiteral("Preso_OpenSlideFile"), false, [&] {
        if (!Preso_FileNew(p))
            return false;
        // The new presentation is the window's now.
        const PresentationContext q(p.registry(), p.view(), p.views(), p.services());
        PresentationState& state = q.state();
        // Taken before the insert and the delete, while number 1 is still the blank slide.
        const QString blank = state.slide(1).ContentFile;
        if (!Preso_InsSldFil(q, path)) {
            // The loop needs the old count, so the files go before the count is zeroed.
            for (int n = 1; n <= state.SlideCount; ++n)
                File_Delete(state.slide(n).ContentFile);
            state.SlideCount = 0;
            state.CurrentSlide = 0;
            state.LoadedSlide = 0;
            state.Modified = false;
            return false;
        }
        // The file's slide takes the place of the new presentation's blank one.
        Preso_DspSld(q, 1, false, false);
        // Preso_DelSlide is given no slide number, hence the display of slide 1 just before.
        if (!Preso_DelSlide(q, false))
            return false;
        File_Delete(FileName_NoExt(blank) + QStringLiteral(".del"));
        state.Modified = false;
        return true;
    });
}
