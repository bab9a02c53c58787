#include "host/gui/ToolPictures.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Every picture is drawn on a square of 32 units; the painter scales it to the size asked.
constexpr qreal kUnits = 32.0;

const QColor kInk(0x37, 0x3f, 0x47); // outlines
const QColor kPaper(0xff, 0xff, 0xff); // sheets
const QColor kBlue(0x2f, 0x6f, 0xc0); // the accent of each picture
const QColor kLightBlue(0xd6, 0xe6, 0xfa);
const QColor kWood(0xc8, 0x8a, 0x3c);

QPen ink(qreal width = 1.6)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with a folded corner, its text lines drawn across it.
void sheet(QPainter& p, const QRectF& r, int lines)
{
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(kBlue, 1.4, Qt::SolidLine, Qt::RoundCap));
    const qreal step = (r.height() - fold - 4) / qMax(1, lines);
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + fold + 2 + step * (i + 0.5);
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3 - (i % 2) * 3, y));
    }
}

void drawPrint(QPainter& p)
{
    // The sheet coming out of the top, the printer's body and its tray.
    sheet(p, QRectF(9, 3, 14, 12), 2);
    p.setPen(ink());
    p.setBrush(kLightBlue);
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2.5, 2.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 20, 16, 9));
    p.setPen(QPen(kBlue, 1.2));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0xa6, 0x55));
    p.drawEllipse(QPointF(25, 16), 1.4, 1.4);
}

void drawCut(QPainter& p)
{
    // Two blades crossing, two finger rings below.
    p.setPen(ink(1.8));
    p.drawLine(QPointF(11, 3), QPointF(20, 20));
    p.drawLine(QPointF(21, 3), QPointF(12, 20));
    p.setBrush(kLightBlue);
    p.setPen(QPen(kBlue, 2.2));
    p.drawEllipse(QPointF(9.5, 24.5), 4.2, 4.2);
    p.drawEllipse(QPointF(22.5, 24.5), 4.2, 4.2);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16, 11.5), 1.3, 1.3);
}

void drawCopy(QPainter& p)
{
    sheet(p, QRectF(4, 3, 16, 20), 3);
    sheet(p, QRectF(12, 9, 16, 20), 3);
}

void drawPaste(QPainter& p)
{
    // A clipboard with its clip, and a sheet laid on it.
    p.setPen(ink());
    p.setBrush(kWood);
    p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
    p.setBrush(QColor(0xd0, 0xd4, 0xd8));
    p.drawRoundedRect(QRectF(9, 2.5, 10, 5.5), 1.5, 1.5);
    sheet(p, QRectF(13, 11, 15, 19), 3);
}

void drawPainter(QPainter& p)
{
    // A paint brush: bristles, ferrule and handle, held at a slant.
    p.save();
    p.translate(16, 16);
    p.rotate(35);
    p.setPen(ink());
    p.setBrush(kWood);
    p.drawRoundedRect(QRectF(-2.5, 1, 5, 14), 2, 2);
    p.setBrush(QColor(0xb8, 0xbe, 0xc6));
    p.drawRect(QRectF(-4, -4, 8, 5));
    QPainterPath bristles;
    bristles.moveTo(-4, -4);
    bristles.lineTo(-4.5, -11);
    bristles.quadTo(0, -15, 4.5, -11);
    bristles.lineTo(4, -4);
    bristles.closeSubpath();
    p.setBrush(kBlue);
    p.drawPath(bristles);
    p.restore();
}

// A curved arrow turning back to the left (undo) or on to the right (redo).
void drawTurn(QPainter& p, bool right)
{
    p.save();
    if (right) {
        p.translate(kUnits, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    arc.moveTo(8, 13);
    arc.cubicTo(14, 7, 26, 8, 26, 17);
    arc.cubicTo(26, 24, 19, 27, 13, 26);
    p.setPen(QPen(kBlue, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(3, 11);
    head.lineTo(12, 5);
    head.lineTo(12, 18);
    head.closeSubpath();
    p.setPen(QPen(kBlue, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kBlue);
    p.drawPath(head);
    p.restore();
}

void drawHome(QPainter& p)
{
    // A house: roof, walls, a door and a window.
    QPainterPath roof;
    roof.moveTo(2.5, 15);
    roof.lineTo(16, 3.5);
    roof.lineTo(29.5, 15);
    p.setPen(QPen(QColor(0xb0, 0x3a, 0x2e), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roof);
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 14, 18, 14));
    p.setBrush(kBlue);
    p.drawRect(QRectF(10.5, 19, 5, 9));
    p.setBrush(kLightBlue);
    p.drawRect(QRectF(18, 17.5, 4.5, 4.5));
}

// The suite's icon: a questionnaire sheet with three boxes, two of them ticked.
void drawApplication(QPainter& p)
{
    QPainterPath back;
    back.addRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(back);
    p.setPen(QPen(QColor(0x1d, 0x4b, 0x86), 1.2));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(6.5, 4.5, 19, 23), 1.5, 1.5);
    for (int i = 0; i < 3; ++i) {
        const qreal y = 8 + i * 6.5;
        p.setPen(QPen(kInk, 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(9, y, 4, 4));
        p.setPen(QPen(QColor(0x9a, 0xa4, 0xae), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, y + 2), QPointF(23 - (i % 2) * 2.5, y + 2));
        if (i != 1) {
            p.setPen(QPen(QColor(0x2e, 0x9d, 0x4f), 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(9.6, y + 2);
            tick.lineTo(11, y + 3.6);
            tick.lineTo(13.8, y - 0.6);
            p.drawPath(tick);
        }
    }
}

using Drawing = std::function<void(QPainter&)>;

const QHash<QString, Drawing>& drawings()
{
    static const QHash<QString, Drawing> table = {
        { QStringLiteral("print"), drawPrint },
        { QStringLiteral("cut"), drawCut },
        { QStringLiteral("copy"), drawCopy },
        { QStringLiteral("paste"), drawPaste },
        { QStringLiteral("painter"), drawPainter },
        { QStringLiteral("undo"), [](QPainter& p) { drawTurn(p, false); } },
        { QStringLiteral("redo"), [](QPainter& p) { drawTurn(p, true); } },
        { QStringLiteral("home"), drawHome },
    };
    return table;
}

QPixmap drawn(const Drawing& drawing, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kUnits, size / kUnits);
    drawing(p);
    return pixmap;
}

// An icon drawn at the size it is shown at, when it is first shown: a picture on a closed menu
// costs nothing, and every size is as sharp as the drawing. Copies share the drawn sizes.
class DrawnIconEngine : public QIconEngine {
public:
    DrawnIconEngine(Drawing drawing, QList<int> sizes)
        : mState(std::make_shared<State>())
    {
        mState->drawing = std::move(drawing);
        mState->sizes = std::move(sizes);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap shown = scaledPixmap(rect.size() * scale, mode, state, scale);
        const int side = qRound(shown.width() / scale);
        painter->drawPixmap(
            QRect(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side), shown);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int side = qMax(1, qMin(size.width(), size.height()));
        QPixmap& normal = mState->drawn[side];
        if (normal.isNull())
            normal = drawn(mState->drawing, side);
        QPixmap result = normal;
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            // The look the style gives every other picture in that mode.
            QStyleOption option;
            option.palette = QApplication::palette();
            result = QApplication::style()->generatedIconPixmap(mode, normal, &option);
        }
        result.setDevicePixelRatio(scale > 0 ? scale : 1.0);
        return result;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : std::as_const(mState->sizes))
            sizes.append(QSize(side, side));
        return sizes;
    }
    QString key() const override { return QStringLiteral("DrawnIcon"); }
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

private:
    struct State {
        Drawing drawing;
        QList<int> sizes; // the sizes a caller asking for all of them is given
        QHash<int, QPixmap> drawn;
    };
    std::shared_ptr<State> mState;
};

QIcon iconOf(const Drawing& drawing, QList<int> sizes = { 16, 24, 32, 48 })
{
    return QIcon(new DrawnIconEngine(drawing, std::move(sizes)));
}

// The files Qt's own styles (Fusion, the common style) make their standard pictures of, in
// their order of size: "<stem>-<size>.png" in Qt's resources. Only the pictures kept in several
// sizes are here; the others are one small file or drawn by the style.
struct StandardFiles {
    QStyle::StandardPixmap which;
    const char* stem;
    std::initializer_list<int> sizes;
    // The pictures' shape, width to height (the toolbars' extension arrows are not square).
    int wide = 1;
    int high = 1;
    // Qt's icon is one picture, of the style's small icon size, made from the files.
    bool smallOnly = false;
};

const StandardFiles kStandardFiles[] = {
    { QStyle::SP_TrashIcon, "trash", { 16, 32, 128 } },
    { QStyle::SP_DriveCDIcon, "cdr", { 16, 32, 128 } },
    { QStyle::SP_DriveDVDIcon, "dvd", { 16, 32, 128 } },
    { QStyle::SP_FileIcon, "file", { 16, 32, 128 } },
    { QStyle::SP_FileLinkIcon, "filelink", { 16, 32, 128 } },
    { QStyle::SP_FileDialogToParent, "up", { 16, 32, 128 } },
    { QStyle::SP_FileDialogNewFolder, "newdirectory", { 16, 32, 128 } },
    { QStyle::SP_FileDialogDetailedView, "viewdetailed", { 16, 32, 128 } },
    { QStyle::SP_FileDialogInfoView, "fileinfo", { 16, 32, 128 } },
    { QStyle::SP_FileDialogContentsView, "filecontents", { 16, 32, 128 } },
    { QStyle::SP_FileDialogListView, "viewlist", { 16, 32, 128 } },
    { QStyle::SP_FileDialogBack, "left", { 16, 32, 128 } },
    { QStyle::SP_DialogOkButton, "standardbutton-ok", { 16, 32, 128 } },
    { QStyle::SP_DialogCancelButton, "standardbutton-cancel", { 16, 32, 128 } },
    { QStyle::SP_DialogHelpButton, "standardbutton-help", { 16, 32, 128 } },
    { QStyle::SP_DialogOpenButton, "standardbutton-open", { 16, 32, 128 } },
    { QStyle::SP_DialogSaveButton, "standardbutton-save", { 16, 32, 128 } },
    { QStyle::SP_DialogCloseButton, "standardbutton-close", { 16, 32, 128 } },
    { QStyle::SP_DialogApplyButton, "standardbutton-apply", { 16, 32, 128 } },
    { QStyle::SP_DialogResetButton, "standardbutton-clear", { 16, 32, 128 } },
    { QStyle::SP_DialogDiscardButton, "standardbutton-delete", { 16, 32, 128 } },
    { QStyle::SP_DialogYesButton, "standardbutton-yes", { 16, 32, 128 } },
    { QStyle::SP_DialogNoButton, "standardbutton-no", { 16, 32, 128 } },
    { QStyle::SP_ArrowUp, "up", { 16, 32, 128 } },
    { QStyle::SP_ArrowDown, "down", { 16, 32, 128 } },
    { QStyle::SP_ArrowLeft, "left", { 16, 32, 128 } },
    { QStyle::SP_ArrowRight, "right", { 16, 32, 128 } },
    { QStyle::SP_ArrowBack, "left", { 16, 32, 128 } },
    { QStyle::SP_ArrowForward, "right", { 16, 32, 128 } },
    { QStyle::SP_BrowserReload, "refresh", { 24, 32 } },
    { QStyle::SP_BrowserStop, "stop", { 24, 32 } },
    { QStyle::SP_MediaPlay, "media-play", { 16, 32 } },
    { QStyle::SP_MediaStop, "media-stop", { 16, 32 } },
    { QStyle::SP_MediaPause, "media-pause", { 16, 32 } },
    { QStyle::SP_MediaSkipForward, "media-skip-forward", { 16, 32 } },
    { QStyle::SP_MediaSkipBackward, "media-skip-backward", { 16, 32 } },
    { QStyle::SP_MediaSeekForward, "media-seek-forward", { 16, 32 } },
    { QStyle::SP_MediaSeekBackward, "media-seek-backward", { 16, 32 } },
    { QStyle::SP_DriveHDIcon, "harddrive", { 16, 32, 128 }, 1, 1, true },
    { QStyle::SP_DriveNetIcon, "networkdrive", { 16, 32, 128 }, 1, 1, true },
    { QStyle::SP_DriveFDIcon, "floppy", { 16, 32, 128 }, 1, 1, true },
    { QStyle::SP_ComputerIcon, "computer", { 16, 32 }, 1, 1, true },
    { QStyle::SP_DesktopIcon, "desktop", { 16, 32 }, 1, 1, true },
    { QStyle::SP_CommandLink, "right", { 16, 32, 128 }, 1, 1, true },
    { QStyle::SP_ToolBarHorizontalExtensionButton, "toolbar-ext-h", { 8, 16, 32 }, 8, 5 },
    { QStyle::SP_ToolBarVerticalExtensionButton, "toolbar-ext-v", { 5, 10, 20 }, 5, 8 },
};

// The names Qt's own styles ask an icon theme for, in turn, before they fall back on the files of
// kStandardFiles (the theme's loader tries each name's shorter forms itself: "go-up", then "go").
// The pictures of kStandardFiles not named here are never taken from a theme.
struct ThemeNames {
    QStyle::StandardPixmap which;
    std::initializer_list<const char*> names;
};

const ThemeNames kThemeNames[] = {
    { QStyle::SP_DesktopIcon, { "user-desktop", "desktop" } },
    { QStyle::SP_TrashIcon, { "user-trash" } },
    { QStyle::SP_ComputerIcon, { "system", "computer" } },
    { QStyle::SP_DriveFDIcon, { "floppy_unmount", "3floppy_unmount", "media-floppy" } },
    { QStyle::SP_DriveHDIcon, { "drive-harddisk", "hdd_unmount" } },
    { QStyle::SP_DriveCDIcon, { "media-optical" } },
    { QStyle::SP_DriveDVDIcon, { "media-optical" } },
    { QStyle::SP_FileIcon, { "text-x-generic" } },
    { QStyle::SP_FileLinkIcon, { "emblem-symbolic-link" } },
    { QStyle::SP_FileDialogToParent, { "go-up" } },
    { QStyle::SP_FileDialogNewFolder, { "folder-new" } },
    { QStyle::SP_FileDialogDetailedView, { "view-list-details" } },
    { QStyle::SP_FileDialogListView, { "view-list-icons" } },
    { QStyle::SP_FileDialogBack, { "go-previous" } },
    { QStyle::SP_DialogOkButton, { "dialog-ok" } },
    { QStyle::SP_DialogCancelButton, { "process-stop", "dialog-cancel" } },
    { QStyle::SP_DialogHelpButton, { "help-contents" } },
    { QStyle::SP_DialogOpenButton, { "folder-open" } },
    { QStyle::SP_DialogSaveButton, { "document-save" } },
    { QStyle::SP_DialogCloseButton, { "window-close" } },
    { QStyle::SP_DialogApplyButton, { "dialog-ok-apply" } },
    { QStyle::SP_DialogResetButton, { "edit-clear" } },
    { QStyle::SP_DialogDiscardButton, { "edit-delete" } },
    { QStyle::SP_DialogYesButton, { "dialog-ok" } },
    { QStyle::SP_DialogNoButton, { "process-stop", "dialog-cancel" } },
    { QStyle::SP_ArrowUp, { "go-up" } },
    { QStyle::SP_ArrowDown, { "go-down" } },
    { QStyle::SP_ArrowLeft, { "go-previous" } },
    { QStyle::SP_ArrowRight, { "go-next" } },
    { QStyle::SP_ArrowBack, { "go-previous" } },
    { QStyle::SP_ArrowForward, { "go-next" } },
    { QStyle::SP_CommandLink, { "forward", "go-next" } },
    { QStyle::SP_BrowserReload, { "view-refresh" } },
    { QStyle::SP_BrowserStop, { "process-stop" } },
    { QStyle::SP_MediaPlay, { "media-playback-start" } },
    { QStyle::SP_MediaStop, { "media-playback-stop" } },
    { QStyle::SP_MediaPause, { "media-playback-pause" } },
    { QStyle::SP_MediaSkipForward, { "media-skip-forward" } },
    { QStyle::SP_MediaSkipBackward, { "media-skip-backward" } },
    { QStyle::SP_MediaSeekForward, { "media-seek-forward" } },
    { QStyle::SP_MediaSeekBackward, { "media-seek-backward" } },
};

// Whether the icon theme set holds the picture under one of the names the style asks for.
bool themeHolds(QStyle::StandardPixmap which)
{
    for (const ThemeNames& t : kThemeNames) {
        if (t.which != which)
            continue;
        for (const char* name : t.names)
            if (!QIcon::fromTheme(QLatin1String(name)).isNull())
                return true;
    }
    return false;
}

// A picture kept in files of several sizes, each read when first needed. It answers as Qt's icon
// of all the files does, call for call: the size shown is served by the smallest file at least
// as large (by area), else by the largest, scaled down smoothly and given the other modes' looks
// by Qt as before. Qt takes a file's size as named until the file has been read, then as the
// picture really is (a few are not square); so does this. Copies share the files read.
class SizedFilesIconEngine : public QIconEngine {
public:
    struct File {
        QString path;
        QSize size; // as named, then as read
        QIcon icon; // of this file alone, once needed
    };

    explicit SizedFilesIconEngine(QList<File> files)
        : mFiles(std::make_shared<QList<File>>(std::move(files)))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize actual = serving(size).size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        File& file = serving(size);
        if (file.icon.isNull()) {
            // Read as what it is: Qt's own reading of a file of unknown kind first loads every
            // image-format plugin to ask each whether the file is its kind.
            QImageReader reader(file.path, "png");
            reader.setAutoDetectImageFormat(false);
            QImage image;
            if (reader.read(&image))
                file.icon.addPixmap(QPixmap::fromImage(image));
            else
                file.icon.addFile(file.path, file.size);
        }
        const QPixmap result = file.icon.pixmap(size, 1.0, mode, state);
        // Read now: Qt's icon knows the file's own size from here on.
        const QList<QSize> read = file.icon.availableSizes();
        if (!read.isEmpty())
            file.size = read.first();
        return result;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // As Qt's icon: the sizes of the files, which are all of the normal look.
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const File& file : std::as_const(*mFiles))
                sizes.append(file.size);
        return sizes;
    }
    QString key() const override { return QStringLiteral("SizedFilesIcon"); }
    QIconEngine* clone() const override { return new SizedFilesIconEngine(*this); }

private:
    File& serving(const QSize& size)
    {
        const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
        const qint64 wanted = area(size);
        File* chosen = nullptr;
        for (File& file : *mFiles) {
            // Qt's choice between two: the smaller when both are large enough, else the larger.
            if (!chosen)
                chosen = &file;
            else if (qMin(area(file.size), area(chosen->size)) >= wanted)
                chosen = area(file.size) < area(chosen->size) ? &file : chosen;
            else
                chosen = area(file.size) > area(chosen->size) ? &file : chosen;
        }
        return *chosen;
    }

    std::shared_ptr<QList<File>> mFiles; // smallest first
};

// An icon made only when it is first shown or measured; copies share it.
class IconWhenShown : public QIconEngine {
public:
    explicit IconWhenShown(std::function<QIcon()> make)
        : mState(std::make_shared<State>())
    {
        mState->make = std::move(make);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // As Qt's icon of pixmaps paints itself: the rectangle is already the one to fill.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, icon().pixmap(rect.size(), scale, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 0)
            scale = 1.0;
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Asked as a button is set up; answered without making the picture.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("IconWhenShown"); }
    QIconEngine* clone() const override { return new IconWhenShown(*this); }

private:
    struct State {
        std::function<QIcon()> make;
        QIcon icon;
    };

    const QIcon& icon()
    {
        if (mState->make) {
            const std::function<QIcon()> make = std::exchange(mState->make, nullptr);
            mState->icon = make();
        }
        return mState->icon;
    }

    std::shared_ptr<State> mState;
};

// The base style's picture, made when first shown: its files read as they are shown
// (StandardPicture), as the tool pictures', where the direction is the program's.
QIcon stylePictureWhenShown(const QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
{
    return QIcon(new IconWhenShown([style = QPointer<const QStyle>(style), which, direction]() -> QIcon {
        if (!style)
            return QIcon();
        if (direction == QGuiApplication::layoutDirection())
            return StandardPicture(which, style);
        QStyleOption option;
        option.direction = direction;
        return style->standardIcon(which, &option, nullptr);
    }));
}

// The pictures every toolbar, title bar and dock window is given as it is made: shared by all of
// them and made when first shown.
bool isShared(QStyle::StandardPixmap which)
{
    switch (which) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_DockWidgetCloseButton:
        return true;
    default:
        return false;
    }
}

// The length of the tiles a toolbar's background is drawn in. Qt's raster painter hands a blend of
// more than 95 spans (the pixels of a translucent line) to a pool of threads, which it starts for
// the first such blend: 6 threads and about 2 ms at the first paint, for the lines the style draws
// along every toolbar.
constexpr int kTile = 88;

// The style Qt would pick, with the shared pictures made when first shown and the toolbars'
// background drawn in tiles.
class ToolBarPicturesStyle final : public QProxyStyle {
public:
    explicit ToolBarPicturesStyle(QStyle* base)
        : QProxyStyle(base)
    {
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (!isShared(which))
            return QProxyStyle::standardIcon(which, option, widget);
        const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
        const int key = int(which) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
        auto it = mSharedPictures.constFind(key);
        if (it == mSharedPictures.cend())
            it = mSharedPictures.insert(key, stylePictureWhenShown(baseStyle(), which, direction));
        return *it;
    }

    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        // Along the toolbar only: across it runs the style's gradient, which a tile's edge would
        // start afresh.
        const bool horizontal = option && (option->state & State_Horizontal);
        if (element != CE_ToolBar || !option || !painter || !inTiles(*painter, option->rect, horizontal)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The same drawing, each tile clipped out of it; the tiles reach a little past the
        // toolbar, as far as the base style's lines may.
        const QRect& r = option->rect;
        constexpr int kMargin = 2;
        const QRect around = r.adjusted(-kMargin, -kMargin, kMargin, kMargin);
        const int first = horizontal ? r.left() : r.top();
        const int last = horizontal ? r.right() : r.bottom();
        for (int from = first; from <= last; from += kTile) {
            const int to = qMin(from + kTile - 1, last);
            QRect tile = around;
            if (horizontal) {
                tile.setLeft(from == first ? around.left() : from);
                tile.setRight(to == last ? around.right() : to);
            } else {
                tile.setTop(from == first ? around.top() : from);
                tile.setBottom(to == last ? around.bottom() : to);
            }
            painter->save();
            painter->setClipRect(tile, Qt::IntersectClip);
            QProxyStyle::drawControl(element, option, painter, widget);
            painter->restore();
        }
    }

private:
    // Whether the toolbar is longer than a tile and the tiles meet on whole pixels of a raster
    // painter, so that no seam can show.
    static bool inTiles(QPainter& painter, const QRect& rect, bool horizontal)
    {
        if ((horizontal ? rect.width() : rect.height()) <= kTile || !painter.paintEngine()
            || painter.paintEngine()->type() != QPaintEngine::Raster)
            return false;
        const QPaintDevice* device = painter.device();
        if (!device || device->devicePixelRatio() != 1.0)
            return false;
        return painter.worldTransform().type() <= QTransform::TxTranslate;
    }

    // One picture of each shared kind for every widget, per text direction.
    mutable QHash<int, QIcon> mSharedPictures;
};

} // namespace

QStyle* ToolBarPicturesStyle_Create(QStyle* base)
{
    return new ToolBarPicturesStyle(base);
}

QIcon StandardPicture(QStyle::StandardPixmap which, const QStyle* style)
{
    if (!style)
        return QIcon();
    // Qt's own styles take these pictures from their files unless an icon theme holds them or
    // the text runs right to left (the arrows turn round).
    // Under a style that passes its pictures on from another (ToolBarPicturesStyle_Create), that
    // other style's.
    const QStyle* own = style;
    while (const auto* proxy = dynamic_cast<const ToolBarPicturesStyle*>(own)) {
        if (!proxy->baseStyle())
            break;
        own = proxy->baseStyle();
    }
    const bool ownFiles
        = qstrcmp(own->metaObject()->className(), "QFusionStyle") == 0 && !QGuiApplication::isRightToLeft();
    if (ownFiles) {
        for (const StandardFiles& f : kStandardFiles) {
            if (f.which != which)
                continue;
            // Under an icon theme, the style's files unless the theme holds the picture: the
            // style's own icon would read every file of the picture at once, though the theme has
            // none of its pictures.
            if (!QIcon::themeName().isEmpty() && themeHolds(which))
                return style->standardIcon(which);
            QList<SizedFilesIconEngine::File> files;
            for (const int side : f.sizes) {
                const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                         .arg(QLatin1String(f.stem))
                                         .arg(side);
                // The files come with the style, all sizes together: the first tells of the others.
                if (files.isEmpty() && !QFile::exists(path))
                    return style->standardIcon(which);
                files.append({ path, QSize(side, side * f.high / f.wide), QIcon() });
            }
            if (f.smallOnly) {
                const int side = style->pixelMetric(QStyle::PM_SmallIconSize);
                return QIcon(new IconWhenShown([files = std::move(files), side] {
                    return QIcon(QIcon(new SizedFilesIconEngine(files)).pixmap(QSize(side, side)));
                }));
            }
            return QIcon(new SizedFilesIconEngine(std::move(files)));
        }
    }
    return style->standardIcon(which);
}

QIcon ToolPicture(const QString& name)
{
    const auto it = drawings().constFind(name);
    return it == drawings().cend() ? QIcon() : iconOf(*it);
}

QStringList ToolPicture_Names()
{
    QStringList names = drawings().keys();
    names.sort();
    return names;
}

QIcon ApplicationIcon()
{
    return iconOf(drawApplication, { 16, 24, 32, 48, 64, 128, 256 });
}

QIcon ApplicationIcon_FrameSizes()
{
    return iconOf(drawApplication, { 16, 24, 32, 48 });
}

QPixmap ApplicationIcon_Pixmap(int size)
{
    return drawn(drawApplication, size);
}
