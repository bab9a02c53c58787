// A table slide's content file: loaded into the table, which takes the text's shape; what is
// loaded saves and loads again as the same table, and saves the same bytes again.
#include "FuzzPresentation.h"
#include "FuzzSupport.h"
#include "host/GridStore.h"
#include "reports/SlideContent.h"

#include <QFile>

namespace {

bool sameTexts(const GridStore& a, const GridStore& b)
{
    // Equal sizes come first, so the loops can use one pair of indexes for both grids.
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    for (int r = 0; r < a.rows(); ++r) {
        for (int c = 0; c < a.cols(); ++c) {
            if (a.text(r, c) != b.text(r, c))
                return false;
        }
    }
    return true;
}

// Copies size and texts cell by cell; the copy keeps the loaded table for comparison while the
// view's own table is resized and loaded again.
GridStore copyOf(const GridStore& grid)
{
    GridStore copy;
    copy.resize(grid.rows(), grid.cols());
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c)
            copy.setText(r, c, grid.text(r, c));
    }
    return copy;
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    fuzz::initializePresentations();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzPresentation& presentation = fuzz::FuzzPresentation::instance();
    presentation.restore();
    const PresentationContext p = presentation.context();
    const QString contentFile = presentation.state().slide(1).ContentFile;
    {
        // The block closes the file, and so flushes it, before the slide is loaded from it.
        QFile file(contentFile);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    fuzz::require(Preso_LoadCurSld(p), "a table slide's content file always loads");
    const GridStore loaded = copyOf(presentation.views.table());
    fuzz::require(loaded.rows() >= 2 && loaded.cols() >= 2, "the table has a header row and column and a cell");

    Preso_SaveCurSld(p);
    const QByteArray saved = bytesOf(contentFile);
    // Shrinking the view's table makes the reload prove itself: a table of 5 rows and 3 columns
    // must get its size and texts back from the file, not from what was left in the view.
    presentation.views.table().resize(2, 2);
    fuzz::require(Preso_LoadCurSld(p), "a saved table loads again");
    fuzz::require(sameTexts(presentation.views.table(), loaded), "a saved table loads back as the same table");
    Preso_SaveCurSld(p);
    // The first save was read into memory before the second one wrote to the content file, so this
    // compares two separate writings.
    fuzz::requireSameBytes(saved, bytesOf(contentFile), "a table loaded from its file saves the same bytes");
    return 0;
}
