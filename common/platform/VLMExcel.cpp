#include "platform/VLMExcel.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/FileErrors.h"
#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/LibraryOnFirstUse.h"
#include "host/Runtime.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>

#include <xlsxwriter.h>

// The functions of libxlsxwriter the workbook uses. The library is loaded when the first
// workbook is made, not at start: most runs never write one.
#define QUORVEX_XLSXWRITER_FUNCTIONS(X)                                                                                \
    X(workbook_new_opt)                                                                                                \
    X(workbook_add_worksheet)                                                                                          \
    X(workbook_validate_sheet_name)                                                                                    \
    X(workbook_close)                                                                                                  \
    X(lxw_workbook_free)                                                                                               \
    X(worksheet_write_number)                                                                                          \
    X(worksheet_write_string)                                                                                          \
    X(lxw_strerror)

struct VLMExcel::WriterFunctions {
#define QUORVEX_MEMBER(name) decltype(&::name) name = nullptr;
    QUORVEX_XLSXWRITER_FUNCTIONS(QUORVEX_MEMBER)
#undef QUORVEX_MEMBER
};

namespace {

using WriterFunctions = VLMExcel::WriterFunctions;

// The error of a library that cannot be loaded; reported, it is shown to the user.
constexpr int kErrLibraryNotLoaded = 48;

void fillWriter(WriterFunctions& table, LibraryResolver& from)
{
#define QUORVEX_TAKE(name) from.take(table.name, #name);
    QUORVEX_XLSXWRITER_FUNCTIONS(QUORVEX_TAKE)
#undef QUORVEX_TAKE
}

LibraryOnFirstUse<WriterFunctions>& writerLibrary()
{
    static LibraryOnFirstUse<WriterFunctions> library(
        QStringLiteral("xlsxwriter"), 4, QStringLiteral("workbook library"), fillWriter);
    return library;
}

// The workbook writer's functions, the library loaded on first use. A library that cannot be
// loaded, or lacks one of the functions, is reported by name; it is tried again next time.
const WriterFunctions& writerFunctions()
{
    LibraryFailure failure;
    if (const WriterFunctions* table = writerLibrary().tryFunctions(failure))
        return *table;
    const QString start = QLatin1String("Excel files cannot be written: the workbook library ") + failure.fileName;
    if (failure.function.isEmpty())
        throw AppError(kErrLibraryNotLoaded,
            start + QLatin1String(" cannot be loaded (") + failure.reason
                + QLatin1String("). Install the package that provides it (libxlsxwriter)."));
    throw AppError(kErrLibraryNotLoaded,
        start + QLatin1String(" has no function ") + failure.function + QLatin1String(". Install version ")
            + QString::number(writerLibrary().library().second) + QLatin1String(" of libxlsxwriter."));
}

// The workbook writer's failures as the program's errors.
[[noreturn]] void throwWriterError(const WriterFunctions& lxw, lxw_error error)
{
    throw AppError(Rt::ErrPathFileAccess, QString::fromUtf8(lxw.lxw_strerror(error)));
}

// What a spreadsheet reads as a number when typed into a cell (a plain decimal, optionally
// signed, with an optional exponent; surrounding blanks allowed).
bool readsAsNumber(const QString& text, double& value)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

VLMExcel::VLMExcel() = default;

std::pair<QString, int> VLMExcel::setWriterLibrary(const QString& name, int version)
{
    const std::pair<QString, int> before = writerLibrary().library();
    writerLibrary().setLibrary(name, version);
    return before;
}

VLMExcel::~VLMExcel()
{
    if (mWorkbook && !mClosed)
        mWriter->lxw_workbook_free(mWorkbook); // discarded without writing anything
    if (!mTempFile.isEmpty())
        QFile::remove(mTempFile);
}

void VLMExcel::ensureWorkbook()
{
    if (mClosed)
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("The workbook has been saved; no sheet can be added"));
    if (mWorkbook)
        return;
    // The library first: when it is missing, nothing is made.
    const WriterFunctions& lxw = writerFunctions();
    QTemporaryFile temp(HostPaths::tempDir() + QLatin1String("/workbook-XXXXXX.xlsx"));
    temp.setAutoRemove(false);
    errno = 0;
    if (!temp.open())
        throw FileErrors::openError(temp.fileTemplate(), true, errno);
    mTempFile = temp.fileName();
    temp.close();
    mTempDir = QFile::encodeName(HostPaths::tempDir());
    lxw_workbook_options options {};
    // Rows go to the writer's temporary files as they are written.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = mTempDir.data();
    options.use_zip64 = LXW_TRUE;
    mWriter = &lxw;
    mWorkbook = lxw.workbook_new_opt(QFile::encodeName(mTempFile).constData(), &options);
    if (!mWorkbook)
        throw AppError(Rt::ErrOutOfMemory);
}

bool VLMExcel::AddSheetVS(const GridStore& grid, const QString& Title, bool OnlyRowsShown)
{
    return guarded(QStringLiteral("VLMExcel.AddSheetVS"), false, [&] {
        ensureWorkbook();
        const WriterFunctions& lxw = *mWriter;
        const QByteArray name = Title.toUtf8();
        lxw_error refused = LXW_NO_ERROR;
        if (!Title.isEmpty())
            refused = lxw.workbook_validate_sheet_name(mWorkbook, name.constData());
        lxw_worksheet* sheet
            = lxw.workbook_add_worksheet(mWorkbook, Title.isEmpty() || refused ? nullptr : name.constData());
        if (!sheet)
            throw AppError(Rt::ErrOutOfMemory);
        ++mSheets;
        if (refused)
            throw AppError(1004,
                QStringLiteral("The sheet name \"") + Title + QStringLiteral("\" is not allowed: ")
                    + QString::fromUtf8(lxw.lxw_strerror(refused)));

        const int lastCol = std::min(grid.cols() - 1, int(LXW_COL_MAX));
        lxw_row_t sheetRow = 0;
        for (int r = 0; r < grid.rows(); ++r) {
            if (OnlyRowsShown && grid.rowProps(r).hidden)
                continue;
            if (sheetRow >= LXW_ROW_MAX)
                throw AppError(Rt::ErrOverflow, QStringLiteral("The grid has more rows than a worksheet holds"));
            for (int c = 1; c <= lastCol; ++c) {
                const QString shown = grid.displayText(r, c);
                if (shown.isEmpty())
                    continue;
                double value = 0;
                lxw_error error;
                if (grid.column(c).dataType != GridColumn::DataTypeString && readsAsNumber(shown, value))
                    error = lxw.worksheet_write_number(sheet, sheetRow, lxw_col_t(c - 1), value, nullptr);
                else
                    error = lxw.worksheet_write_string(
                        sheet, sheetRow, lxw_col_t(c - 1), shown.toUtf8().constData(), nullptr);
                if (error)
                    throwWriterError(lxw, error);
            }
            ++sheetRow;
        }
        if (grid.cols() - 1 > lastCol)
            throw AppError(Rt::ErrOverflow, QStringLiteral("The grid has more columns than a worksheet holds"));
        return true;
    });
}

bool VLMExcel::SaveAs(const QString& FileName)
{
    return guarded(QStringLiteral("VLMExcel.SaveAs"), false, [&] {
        if (!mWorkbook)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The workbook has no sheet"));
        if (!mClosed) {
            mClosed = true;
            const lxw_error error = mWriter->workbook_close(mWorkbook);
            if (error)
                throwWriterError(*mWriter, error);
        }
        // The finished workbook replaces the file in one step.
        QFile source(mTempFile);
        errno = 0;
        if (!source.open(QIODevice::ReadOnly))
            throw FileErrors::openError(mTempFile, false, errno);
        QSaveFile target(FileName);
        errno = 0;
        if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw FileErrors::openError(FileName, true, errno);
        while (!source.atEnd()) {
            errno = 0;
            const QByteArray chunk = source.read(1 << 20);
            if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
                throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
            FileErrors::writeAll(target, chunk);
        }
        errno = 0;
        if (!target.commit())
            throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
        return true;
    });
}
