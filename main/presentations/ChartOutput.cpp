/*
 * Sends a chart drawn by the engine to a printer, a picture file or the clipboard, and saves its
 * format to a file the user picks. Each command runs in a guard that reports failures under the
 * command's name, so the steps inside simply throw. The printed page and the clipboard picture
 * share one layout size, while a picture file takes its size from the caller.
 */
#include "presentations/ChartOutput.h"

#include "host/AppError.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "host/SaveFile.h"
#include "mainwindow/RecentFiles.h"
#include "platform/CommonDialogs.h"
#include "presentations/ChartEngine.h"
#include "reports/ChartOperations.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

namespace {

// The chart is laid out as in a presentation window of this size, then scaled to the page.
const QSizeF kWindowSize(800, 600);

} // namespace

bool cfx_FilePrint(ChartEngine& engine, const ChartModel& chart, QPrinter& printer)
{
    return guarded(QStringLiteral("cfx_FilePrint"), false, [&] {
        // Nothing goes to the printer when the chart cannot be drawn.
        if (!engine.ready())
            throw AppError(Rt::ErrCannotCreateObject, engine.problem());
        QPainter painter;
        if (!painter.begin(&printer))
            throw AppError(Rt::ErrPrinter, QStringLiteral("The printer could not be started."));
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF page = painter.viewport();
        // Fits 4:3 into the page, centred across and at the top. A page of 1400 by 900 gives a
        // chart of 1200 by 900 that starts 100 from the left; one of 1000 by 1400 gives 1000 by
        // 750 with no margin.
        QSizeF size = kWindowSize.scaled(page.size(), Qt::KeepAspectRatio);
        const QRectF target(QPointF(page.left() + (page.width() - size.width()) / 2, page.top()), size);
        engine.render(chart, painter, target, kWindowSize);
        // Ended by hand, because the painter's destructor could not report that this failed.
        if (!painter.end())
            throw AppError(Rt::ErrPrinter, QStringLiteral("The printer did not take the page."));
        return true;
    });
}

bool ChartPicture_Save(ChartEngine& engine, const ChartModel& chart, const QString& path, const QSize& size)
{
    return guarded(QStringLiteral("ChartPicture_Save"), false, [&] {
        // Case does not matter: "a.JPEG" is written as JPG. Any suffix other than these, or none,
        // gives BMP.
        const QString suffix = QFileInfo(path).suffix().toLower();
        const QByteArray format = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? QByteArray("JPG")
            : suffix == QLatin1String("png")                                                        ? QByteArray("PNG")
                                                                                                    : QByteArray("BMP");
        // Drawn before the file is opened, so an engine that cannot draw leaves the path
        // untouched.
        const QImage picture = engine.picture(chart, size);
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw AppError(Rt::ErrPathFileAccess, QLatin1String("The picture cannot be written to ") + path + u'.');
        // When encoding fails the commit is not reached, and QSaveFile drops its temporary file
        // and keeps the old one.
        if (!picture.save(&out, format.constData()) || !commitWhole(out))
            throw AppError(Rt::ErrDeviceIO, QLatin1String("The picture could not be written to ") + path + u'.');
        return true;
    });
}

void ChartPicture_Copy(ChartEngine& engine, const ChartModel& chart)
{
    // The picture is made before setImage() runs, so a failed drawing leaves the clipboard as it
    // was.
    guarded(QStringLiteral("ChartPicture_Copy"),
        [&] { QGuiApplication::clipboard()->setImage(engine.picture(chart, kWindowSize.toSize())); });
}

void cfx_ExportTemplate_Dlg(Prompter& prompts, const ChartModel& chart, const ChartOperations& operations)
{
    guarded(QStringLiteral("cfx_ExportTemplate_Dlg"), [&] {
        const QString path = Prompt_FileSave(
            prompts, QStringLiteral("Save Chart Format"), QStringLiteral("chf"), QStringLiteral("chf"), QString());
        if (path.isEmpty())
            return;
        // Leaving here keeps a file that was not saved out of the status line and the recent
        // files.
        if (!operations.cfx_FileSave(chart, path, ChartFileContent::Format))
            return;
        operations.showStatus(QLatin1String("The slide format was saved to the file ") + path + u'.');
        RecentFiles_Add(path);
    });
}
