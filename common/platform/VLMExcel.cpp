/*
 * Writes grids and HTML tables into xlsx workbooks through libxlsxwriter, and opens existing
 * workbooks for reading. One object does one or the other: ensureWorkbook() refuses after
 * OpenFile(), and OpenFile() refuses once a workbook is begun. Added sheets go to temporary spool
 * files, so they can still be deleted or read back; the first SaveAs() replays them into the
 * library, and later calls copy the finished file again. mClosed says the library's workbook is
 * used up, mBuilt that the temporary xlsx is complete.
 */
#include "platform/VLMExcel.h"

#include "files/Shell_Execute.h"
#include "files/fg_SaveAs.h"
#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/AppProgress.h"
#include "host/Debug.h"
#include "host/DesktopDefaults.h"
#include "host/FileErrors.h"
#include "host/GridStore.h"
#include "host/HostPaths.h"
#include "host/LibraryOnFirstUse.h"
#include "host/Prompter.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "textlib/HtmlTables.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <optional>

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

// One pointer for each function in the list above, typed from the library's own header. The same
// list drives fillWriter(), so a function added there is both declared and looked up.
struct VLMExcel::WriterFunctions {
// The leading :: is needed because the member has the same name as the library's function.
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
    // Made on the first call and shared by all workbooks in the process, so setWriterLibrary()
    // acts on all of them. The 4 is the version that the missing-function message below asks for.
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
    // An empty function name means the library itself did not load; otherwise it loaded but lacks
    // the function named.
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
    // "1.5e3", "5." and " -.5 " match; "1,000", "0x10" and an empty text do not and stay text.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    // The pattern sets no limit on size: "1e999" matches but fits no double, so it is refused here
    // and stays text.
    return ok && std::isfinite(value);
}

} // namespace

namespace {

// The longest sheet name a workbook takes, in characters.
constexpr int kMaxSheetName = 31;

const QString kProgressTitle = QStringLiteral("Exporting to Excel");
const QString kProgressMessage = QStringLiteral("Generating Worksheet...");

// The progress window of one sheet, when the workbook shows it.
class SheetProgress {
public:
    explicit SheetProgress(bool shown)
    {
        // Without a window the optional stays empty, and stepCancelled() then answers false each
        // time.
        if (shown)
            mProgress.emplace(kProgressTitle, kProgressMessage, true);
    }
    // After a row: the bar at done / total (when there is more than one row); true when the user
    // has cancelled.
    bool stepCancelled(int64_t done, int64_t total)
    {
        if (!mProgress)
            return false;
        // A total of 0 leaves the bar where it is, but a cancel is still noticed below.
        if (total > 0)
            mProgress->step(done, total);
        return mProgress->cancelled();
    }

private:
    std::optional<AppProgress> mProgress;
};

} // namespace

WorkbookDesktop WorkbookDesktop::system(Prompter& prompts)
{
    WorkbookDesktop desktop;
    desktop.programRegistered = Desktop_HasProgramForExtension;
    // The lambda holds the prompter by reference, so the prompter must outlive every copy of this
    // desktop.
    desktop.openWithProgram = [&prompts](const QString& file) { return Shell_OpenFile(prompts, file); };
    return desktop;
}

// One written sheet: its name and its cells, spooled to a temporary file in the order written
// (rows ascending, each row's columns ascending, as the workbook is then built).
struct VLMExcel::SheetSpool {
    QString name;
    QTemporaryFile file;
    // Declared after the file it writes to, so it is destroyed first, while its device still
    // exists.
    QDataStream out;

    explicit SheetSpool(const QString& sheetName)
        : name(sheetName)
        , file(HostPaths::tempDir() + QLatin1String("/sheet-XXXXXX.bin"))
    {
        // Cleared so that the code reported on failure comes from this open and not from an
        // earlier call.
        errno = 0;
        if (!file.open())
            throw FileErrors::openError(file.fileTemplate(), true, errno);
        out.setDevice(&file);
    }
    // A record is row, column, a kind byte and the value; kind 0 is a number, 1 a text. A number
    // takes 4 + 4 + 1 + 8 = 17 bytes. replay() reads the same layout, so the two must change
    // together.
    void number(int row, int column, double value) { out << qint32(row) << qint32(column) << quint8(0) << value; }
    void text(int row, int column, const QString& value) { out << qint32(row) << qint32(column) << quint8(1) << value; }
    // Reads the cells back, in the order written, handing each to `f(row, column, value)`.
    template <typename F> void replay(F&& f)
    {
        // number() and text() do not check their writes; a failed one leaves its mark in the
        // stream's status and is reported here. The flush is needed because the cells are read
        // through a second file handle.
        if (out.status() != QDataStream::Ok || !file.flush())
            throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
        // The spool's own position is the end of what was written. Reading through another handle
        // leaves it there, so a sheet can be replayed more than once, by Worksheet() and then by
        // SaveAs().
        const qint64 end = file.pos();
        QFile in(file.fileName());
        errno = 0;
        if (!in.open(QIODevice::ReadOnly))
            throw FileErrors::openError(file.fileName(), false, errno);
        QDataStream stream(&in);
        while (in.pos() < end && stream.status() == QDataStream::Ok) {
            qint32 row = 0;
            qint32 column = 0;
            quint8 kind = 0;
            stream >> row >> column >> kind;
            if (kind == 0) {
                double value = 0;
                stream >> value;
                // The variant's type carries the kind onward: SaveAs() writes a double as a number
                // cell and anything else as a string.
                f(row, column, QVariant(value));
            } else {
                QString value;
                stream >> value;
                f(row, column, QVariant(value));
            }
        }
        if (stream.status() != QDataStream::Ok)
            throw AppError(
                Rt::ErrDeviceIO, QStringLiteral("The sheet \"") + name + QStringLiteral("\" cannot be read back"));
    }
};

VLMExcel::VLMExcel(Prompter& prompts)
    : VLMExcel(prompts, WorkbookDesktop::system(prompts))
{
}

VLMExcel::VLMExcel(Prompter& prompts, WorkbookDesktop desktop)
    : mPrompts(prompts)
    , mDesktop(std::move(desktop))
{
}

std::pair<QString, int> VLMExcel::setWriterLibrary(const QString& name, int version)
{
    // The former name and version are returned so that a caller can put them back.
    const std::pair<QString, int> before = writerLibrary().library();
    writerLibrary().setLibrary(name, version);
    return before;
}

VLMExcel::~VLMExcel()
{
    // Once mClosed is set, SaveAs() has handed the workbook to the library's close or freed it
    // itself; freeing it again here would be a double free.
    if (mWorkbook && !mClosed)
        mWriter->lxw_workbook_free(mWorkbook); // discarded without writing anything
    if (!mTempFile.isEmpty())
        QFile::remove(mTempFile);
}

void VLMExcel::ensureWorkbook()
{
    if (mHasOpened)
        throw AppError(Rt::ErrInvalidCall,
            QStringLiteral("The workbook was opened for reading; sheets are written into a new workbook"));
    if (mClosed)
        throw AppError(Rt::ErrInvalidCall, QStringLiteral("The workbook has been saved; no sheet can be added"));
    // The first sheet makes the workbook, the following ones share it.
    if (mWorkbook)
        return;
    // The library first: when it is missing, nothing is made.
    const WriterFunctions& lxw = writerFunctions();
    QTemporaryFile temp(HostPaths::tempDir() + QLatin1String("/workbook-XXXXXX.xlsx"));
    // Only the unique name is wanted here: the library writes to that path later, so the file must
    // survive this object. The destructor removes it through mTempFile.
    temp.setAutoRemove(false);
    errno = 0;
    if (!temp.open())
        throw FileErrors::openError(temp.fileTemplate(), true, errno);
    mTempFile = temp.fileName();
    temp.close();
    // Held in a member because the options carry a bare pointer to these bytes, which thus stays
    // valid as long as this object.
    mTempDir = QFile::encodeName(HostPaths::tempDir());
    lxw_workbook_options options {};
    // Rows go to the writer's temporary files as they are written.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = mTempDir.data();
    // Allows parts of the xlsx, which is a ZIP archive, to grow past 4 GB.
    options.use_zip64 = LXW_TRUE;
    // Set before the workbook is made, as the destructor frees the workbook through this table.
    mWriter = &lxw;
    mWorkbook = lxw.workbook_new_opt(QFile::encodeName(mTempFile).constData(), &options);
    if (!mWorkbook)
        throw AppError(Rt::ErrOutOfMemory);
}

// Why the workbook refuses `name` for a new sheet; empty when it takes it. A name is refused when
// it is empty or longer than 31 characters, holds one of []:*?/\, begins or ends with an
// apostrophe, or is a sheet's name already, whatever the case.
QString VLMExcel::nameRefusal(const QString& name) const
{
    // ensureWorkbook() must have run before, since the last test uses mWriter and mWorkbook. A
    // name of blanks only counts as empty.
    if (name.trimmed().isEmpty())
        return QStringLiteral("a sheet name cannot be empty");
    // Counted in code points: a character outside the basic plane is two QChars but counts once.
    if (name.toUcs4().size() > kMaxSheetName)
        return QStringLiteral("a sheet name has at most 31 characters");
    for (QChar c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            return QStringLiteral("a sheet name cannot hold any of [ ] : * ? / \\");
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("a sheet name cannot begin or end with an apostrophe");
    // The spools are searched because the library gets its worksheets only in SaveAs() and cannot
    // know these names yet.
    for (const auto& used : mWritten)
        if (used->name.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("the workbook has a sheet of that name already");
    // The library has the last word, so a name it would reject is refused now and not when the
    // workbook is built.
    const QByteArray utf8 = name.toUtf8();
    if (const lxw_error refused = mWriter->workbook_validate_sheet_name(mWorkbook, utf8.constData()))
        return QString::fromUtf8(mWriter->lxw_strerror(refused));
    return QString();
}

// Appends a sheet under `name`, or under the first default name ("Sheet" and a number) no sheet
// has when `name` is empty.
VLMExcel::SheetSpool& VLMExcel::appendSheet(const QString& name)
{
    QString chosen = name;
    // The loop is skipped for a given name, which the caller must have checked. Numbering starts
    // one above the count of sheets: with only "Sheet2" left, 2 is tried and taken, so the new
    // sheet is "Sheet3", not "Sheet1".
    for (int n = int(mWritten.size()) + 1; chosen.isEmpty(); ++n) {
        const QString candidate = QStringLiteral("Sheet") + QString::number(n);
        if (nameRefusal(candidate).isEmpty())
            chosen = candidate;
    }
    mWritten.push_back(std::make_unique<SheetSpool>(chosen));
    return *mWritten.back();
}

bool VLMExcel::AddSheetVS(const GridStore& grid, const QString& Title, bool UseFilter)
{
    // The flag does not filter by itself: true asks the user whether hidden rows are written too,
    // false leaves them out.
    return AddSheetVS(grid, Title, UseFilter ? HiddenRows::AskUser : HiddenRows::Leave);
}

bool VLMExcel::AddSheetVS(const GridStore& grid, const QString& Title, HiddenRows hidden)
{
    return guarded(QStringLiteral("VLMExcel.AddSheetVS"), false, [&] {
        bool writeHidden = hidden == HiddenRows::Write;
        if (hidden == HiddenRows::AskUser)
            writeHidden = fg_SaveAllRecords(mPrompts, grid);
        ensureWorkbook();
        // A refused title is an error here, whereas AddSheetXML() tries other names.
        if (!Title.isEmpty()) {
            const QString refused = nameRefusal(Title);
            if (!refused.isEmpty())
                throw AppError(1004,
                    QStringLiteral("The sheet name \"") + Title + QStringLiteral("\" is not allowed: ") + refused);
        }
        // The sheet belongs to the workbook from here on; after a cancel it stays, with the rows
        // written so far.
        SheetSpool& sheet = appendSheet(Title);

        SheetProgress progress(mShowProgressBar);
        // Grid column 0 is not exported, so grid column c becomes sheet column c - 1. A grid that
        // is too wide gets the columns that fit, and the overflow is raised after the last row.
        const int lastCol = std::min(grid.cols() - 1, int(LXW_COL_MAX));
        lxw_row_t sheetRow = 0;
        for (int r = 0; r < grid.rows(); ++r) {
            // A skipped row takes no sheet row, which is why sheetRow is counted apart from r:
            // with row 1 hidden, grid rows 0 and 2 become sheet rows 0 and 1.
            if (!writeHidden && grid.rowProps(r).hidden)
                continue;
            if (sheetRow >= LXW_ROW_MAX)
                throw AppError(Rt::ErrOverflow, QStringLiteral("The grid has more rows than a worksheet holds"));
            for (int c = 1; c <= lastCol; ++c) {
                const QString shown = grid.displayText(r, c);
                if (shown.isEmpty())
                    continue;
                double value = 0;
                // A string column keeps its digits as text, so a code such as "00123" does not
                // lose its zeros.
                if (grid.column(c).dataType != GridColumn::DataTypeString && readsAsNumber(shown, value))
                    sheet.number(int(sheetRow), c - 1, value);
                else
                    sheet.text(int(sheetRow), c - 1, shown);
            }
            ++sheetRow;
            // Five rows step the bar from 0/4 to 4/4. A single row would give a total of 0, for
            // which the bar is not moved.
            if (progress.stepCancelled(r, grid.rows() > 1 ? grid.rows() - 1 : 0))
                return false;
        }
        if (grid.cols() - 1 > lastCol)
            throw AppError(Rt::ErrOverflow, QStringLiteral("The grid has more columns than a worksheet holds"));
        return true;
    });
}

bool VLMExcel::AddSheetXML(const QString& markup, const QString& Title)
{
    return guarded(QStringLiteral("VLMExcel.AddSheetXML"), false, [&] {
        ensureWorkbook();
        QString name;
        if (!Title.isEmpty()) {
            // The title, else the title numbered; a title refused in every form leaves the default.
            for (int n = 0; n <= 101 && name.isEmpty(); ++n) {
                // With "Data" already in use, the next names tried are "Data #1", "Data #2" and so
                // on.
                const QString candidate = n == 0 ? Title : Title + QStringLiteral(" #") + QString::number(n);
                if (nameRefusal(candidate).isEmpty())
                    name = candidate;
            }
        }
        SheetSpool& sheet = appendSheet(name);

        SheetProgress progress(mShowProgressBar);
        QStringList lines = HTM_ToMatStr(markup).split(QStringLiteral("\r\n"));
        // Even an empty text splits into one piece, so there is one to remove; the sheet is then
        // left without cells.
        lines.removeLast(); // the empty piece after the last line's end
        const int count = int(lines.size());
        for (int r = 0; r < count; ++r) {
            if (r >= int(LXW_ROW_MAX))
                throw AppError(Rt::ErrOverflow, QStringLiteral("The table has more rows than a worksheet holds"));
            const QStringList fields = lines.at(r).split(QLatin1Char('\t'));
            for (int c = 0; c < int(fields.size()); ++c) {
                const QString& field = fields.at(c);
                if (field.isEmpty())
                    continue;
                if (c > int(LXW_COL_MAX))
                    throw AppError(
                        Rt::ErrOverflow, QStringLiteral("The table has more columns than a worksheet holds"));
                double value = 0;
                // Markup brings no column types, so whatever reads as a number is stored as one:
                // "007" becomes 7.
                if (readsAsNumber(field, value))
                    sheet.number(r, c, value);
                else
                    sheet.text(r, c, field);
            }
            if (progress.stepCancelled(r + 1, count))
                return false;
        }
        return true;
    });
}

void VLMExcel::OpenFile(const QString& FileName)
{
    guarded(QStringLiteral("VLMExcel.OpenFile"), [&] {
        if (mWorkbook)
            throw AppError(Rt::ErrInvalidCall, QStringLiteral("The workbook being written is not closed"));
        // The old sheets are dropped before reading, so a failed read leaves the object with no
        // opened workbook and not with the previous one.
        mHasOpened = false;
        mOpened.clear();
        mOpened = readWorkbook(FileName);
        mHasOpened = true;
    });
}

void VLMExcel::DeleteSheet(int Index)
{
    const QString procedure = QStringLiteral("VLMExcel.DeleteSheet");
    guarded(procedure, [&] {
        // Sheets count from 1. An index out of range is only reported to the programmer, while
        // deleting after a save is an error.
        if (Index < 1 || Index > sheetCount()) {
            Debug_Programmer(QStringLiteral("Index Out of Bounds"), procedure);
            return;
        }
        if (mHasOpened)
            mOpened.erase(mOpened.begin() + (Index - 1));
        else if (mClosed)
            throw AppError(Rt::ErrInvalidCall, QStringLiteral("The workbook has been saved; no sheet can be deleted"));
        else
            mWritten.erase(mWritten.begin() + (Index - 1));
    });
}

QStringList VLMExcel::WorkSheets() const
{
    QStringList names;
    if (!mHasOpened) {
        for (const auto& sheet : mWritten)
            names.append(sheet->name);
        return names;
    }
    for (const auto& sheet : mOpened)
        names.append(sheet->name());
    return names;
}

std::shared_ptr<const WorkbookSheet> VLMExcel::Worksheet(int Index) const
{
    return guarded(QStringLiteral("VLMExcel.Worksheet"), std::shared_ptr<const WorkbookSheet>(), [&] {
        if (Index < 1)
            throw AppError(Rt::ErrSubscript, QStringLiteral("A worksheet's index begins at 1"));
        // An index past the end gives a null pointer and no error, so a caller can walk the sheets
        // until it gets null.
        if (Index > sheetCount())
            return std::shared_ptr<const WorkbookSheet>();
        if (mHasOpened)
            return std::shared_ptr<const WorkbookSheet>(mOpened.at(size_t(Index - 1)));
        // The cells written, read back from the sheet's spool (rows and columns from 1).
        SheetSpool& spool = *mWritten.at(size_t(Index - 1));
        // A written sheet is rebuilt from its spool on each call, so the caller gets a copy of its
        // own; an opened sheet is shared.
        auto sheet = std::make_shared<WorkbookSheet>(spool.name);
        spool.replay([&](int row, int column, const QVariant& value) { sheet->setCell(row + 1, column + 1, value); });
        return std::shared_ptr<const WorkbookSheet>(sheet);
    });
}

bool VLMExcel::SaveAs(const QString& FileName)
{
    return guarded(QStringLiteral("VLMExcel.SaveAs"), false, [&] {
        if (!mWorkbook)
            throw AppError(Rt::ErrObjectNotSet,
                mHasOpened ? QStringLiteral("A workbook opened for reading is not saved again")
                           : QStringLiteral("The workbook has no sheet"));
        // Building happens once; saving again under another name goes straight to the copy below.
        if (!mBuilt) {
            // Closed but not built means that an earlier build failed and the library's workbook
            // is gone, so a retry is refused.
            if (mClosed)
                throw AppError(Rt::ErrInvalidCall, QStringLiteral("The workbook could not be written"));
            if (mWritten.empty())
                throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The workbook has no sheet"));
            // The workbook is built from the sheets' spools, in order; the library frees it on its
            // close, or here when building fails before.
            const WriterFunctions& lxw = *mWriter;
            // Set before the first sheet is added: however the build ends, the workbook is freed
            // in this function, and the destructor must leave it alone.
            mClosed = true;
            try {
                for (const auto& spool : mWritten) {
                    lxw_worksheet* sheet = lxw.workbook_add_worksheet(mWorkbook, spool->name.toUtf8().constData());
                    if (!sheet)
                        throw AppError(Rt::ErrOutOfMemory);
                    spool->replay([&](int row, int column, const QVariant& value) {
                        const lxw_error error = value.typeId() == QMetaType::Double
                            ? lxw.worksheet_write_number(
                                sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(), nullptr)
                            : lxw.worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                value.toString().toUtf8().constData(), nullptr);
                        if (error)
                            throwWriterError(lxw, error);
                    });
                }
            } catch (...) {
                lxw.lxw_workbook_free(mWorkbook);
                throw;
            }
            // Outside the try on purpose: workbook_close() frees the workbook even when it returns
            // an error, so the catch above must not free it again.
            const lxw_error error = lxw.workbook_close(mWorkbook);
            if (error)
                throwWriterError(lxw, error);
            mBuilt = true;
        }
        // The finished workbook replaces the file in one step.
        QFile source(mTempFile);
        errno = 0;
        if (!source.open(QIODevice::ReadOnly))
            throw FileErrors::openError(mTempFile, false, errno);
        // QSaveFile writes beside the target, so an error thrown before the commit leaves an
        // existing file as it was.
        QSaveFile target(FileName);
        errno = 0;
        if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw FileErrors::openError(FileName, true, errno);
        while (!source.atEnd()) {
            errno = 0;
            const QByteArray chunk = source.read(1 << 20);
            // An empty chunk is a failure only when the source also reports an error. Chunks are
            // at most 1,048,576 bytes, so a large workbook is not held in memory whole.
            if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
                throw FileErrors::ioError(errno, Rt::ErrDeviceIO);
            FileErrors::writeAll(target, chunk);
        }
        errno = 0;
        if (!commitWhole(target))
            throw FileErrors::ioError(errno, Rt::ErrPathFileAccess);
        return true;
    });
}

bool VLMExcel::Show()
{
    const QString procedure = QStringLiteral("VLMExcel.Show");
    return guarded(procedure, false, [&] {
        if (!mWorkbook)
            throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The workbook has no sheet"));
        // A desktop without this callback counts as one where no program is registered.
        if (!mDesktop.programRegistered || !mDesktop.programRegistered(QStringLiteral("xlsx"))) {
            mPrompts.message({ QStringLiteral("Microsoft Excel must be installed to use this feature"),
                appEnv().productNameLong(), PromptIcon::Information, PromptButtons::Ok });
            return false;
        }
        // The program reads the file after this returns: it stays in the program's temporary
        // folder.
        QTemporaryFile file(HostPaths::tempDir() + QLatin1String("/Workbook-XXXXXX.xlsx"));
        file.setAutoRemove(false);
        errno = 0;
        if (!file.open())
            throw FileErrors::openError(file.fileTemplate(), true, errno);
        const QString path = file.fileName();
        // The file was opened only to reserve a unique name; it is closed first because SaveAs()
        // replaces the file at that path.
        file.close();
        // SaveAs() builds and closes the workbook, so no sheet can be added after Show(), though
        // showing or saving again works. Its own failures come back as false and are passed on.
        if (!SaveAs(path))
            return false;
        if (!mDesktop.openWithProgram(path))
            throw AppError(Rt::ErrPathFileAccess, QStringLiteral("The spreadsheet program could not open ") + path);
        return true;
    });
}
