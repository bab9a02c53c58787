// The pictures of the suite's own drawing: the tools whose meaning the style's standard pictures
// do not show (print, cut, copy, paste, the format painter, undo, redo, the home page) and the
// suite's icon. Drawn with lines and fills at any size, so they stay sharp on every screen and
// need no picture files; the disabled look comes from the style, as for every other picture.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QStyle>

// The picture of the name ("print", "cut", "copy", "paste", "painter", "undo", "redo", "home"),
// drawn at the size it is shown at (16, 24, 32 and 48 pixels to those asking for every size),
// when it is first shown; a null icon for a name it does not know.
QIcon ToolPicture(const QString& name);
// The names ToolPicture knows.
QStringList ToolPicture_Names();
// The suite's icon: a questionnaire sheet with ticked boxes, drawn like the tool pictures (16 to
// 256 pixels to those asking for every size).
QIcon ApplicationIcon();
// The suite's icon at the sizes a window's frame and a task switcher show (16 to 48 pixels). A
// window manager is sent every size an icon has; the large ones cost far more to draw and send
// than these, so a window shown at start-up takes this one and ApplicationIcon() once painted.
QIcon ApplicationIcon_FrameSizes();
// One size of the suite's icon (for the files of a desktop entry).
QPixmap ApplicationIcon_Pixmap(int size);
// The style's standard picture, as style->standardIcon(which) gives it, but each of its files read
// only when the picture is first shown at a size that file serves (the style's own icon reads and
// decodes every size, up to 128 pixels, at once), and read as the PNG it is (Qt's own reading
// first loads every image-format plugin to ask each whether the file is its kind). Where the style
// would not take its picture from its own files (another style, an icon theme that holds the
// picture, right-to-left text), the style's icon itself.
QIcon StandardPicture(QStyle::StandardPixmap which, const QStyle* style);
// A style that is the base style (the one Qt would pick for the program when null) in all but
// two things. The pictures each toolbar, title bar and dock window is given as it is made (a
// toolbar's extension arrow, a title bar's and a dock window's buttons) are one shared picture per
// kind, made by the base style only when first shown: Qt's styles read and decode their picture
// files for each widget as it is made. And a toolbar's background is drawn in tiles, pixel for
// pixel as the base style draws it whole: Qt's raster painter starts a pool of threads for the
// first long translucent line it draws. For QApplication::setStyle, before any widget is made.
QStyle* ToolBarPicturesStyle_Create(QStyle* base = nullptr);
