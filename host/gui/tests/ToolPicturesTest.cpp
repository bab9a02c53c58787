// The style's standard pictures as the command bar makes them (each file read when first shown):
// they must look exactly as the style's own icons at every size, mode and state, or the tools
// would change their look.
#include "host/gui/ToolPictures.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The icon painted into a square of the side, as a toolbar button paints it.
QImage painted(const QIcon& icon, int side, QIcon::Mode mode, QIcon::State state)
{
    QImage image(side + 6, side + 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(3, 3, side, side), Qt::AlignCenter, mode, state);
    return image;
}

// Where StandardPicture's icons differ from the style's own, at every size, mode and state.
QStringList differencesFromTheStyle(QStyle* style)
{
    const QMetaEnum pictures = QMetaEnum::fromType<QStyle::StandardPixmap>();
    const int sides[] = { 8, 12, 16, 20, 22, 24, 28, 32, 40, 48, 64, 100, 128, 160 };
    const QIcon::Mode modes[] = { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected };
    const QIcon::State states[] = { QIcon::Off, QIcon::On };
    QStringList differences;
    for (int k = 0; k < pictures.keyCount(); ++k) {
        const auto which = QStyle::StandardPixmap(pictures.value(k));
        if (which >= QStyle::SP_CustomBase)
            continue;
        const QString name = QLatin1String(pictures.key(k));
        const QIcon theirs = style->standardIcon(which);
        const QIcon ours = StandardPicture(which, style);
        if (ours.isNull() != theirs.isNull()) {
            differences << name + QStringLiteral(": null");
            continue;
        }
        for (const QIcon::Mode mode : modes) {
            for (const QIcon::State state : states) {
                const QString at = QStringLiteral("%1 mode %2 state %3").arg(name).arg(mode).arg(state);
                if (ours.availableSizes(mode, state) != theirs.availableSizes(mode, state))
                    differences << at + QStringLiteral(": sizes");
                for (const int side : sides) {
                    for (const QSize size : { QSize(side, side), QSize(side * 2, side) }) {
                        const QString where
                            = QStringLiteral("%1 at %2x%3").arg(at).arg(size.width()).arg(size.height());
                        if (ours.actualSize(size, mode, state) != theirs.actualSize(size, mode, state))
                            differences << where + QStringLiteral(": actual size");
                        if (imageOf(ours.pixmap(size, mode, state)) != imageOf(theirs.pixmap(size, mode, state)))
                            differences << where + QStringLiteral(": pixmap");
                    }
                    if (painted(ours, side, mode, state) != painted(theirs, side, mode, state))
                        differences << at + QStringLiteral(" at %1: painted").arg(side);
                }
            }
        }
    }
    return differences;
}

TEST(StandardPicture, LooksAsTheStylesOwnIconAtEverySizeModeAndState)
{
    QStyle* style = QApplication::style();
    // Under the tests' platform the style takes its pictures from its files, so the pictures
    // read one size at a time are the ones compared here.
    ASSERT_STREQ(style->metaObject()->className(), "QFusionStyle");
    ASSERT_TRUE(QIcon::themeName().isEmpty());

    const QStringList differences = differencesFromTheStyle(style);
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " differences, the first: "
                                       << differences.mid(0, 30).join(u'\n').toStdString();
    EXPECT_TRUE(StandardPicture(QStyle::SP_FileIcon, nullptr).isNull());
}

// An icon theme of the test's own, in the test root, set for the program while it lives: one
// 16-pixel picture of one colour under each name given. The theme, its search paths and the
// fallback theme are put back as they were when it goes.
class IconThemeOfTheTest {
public:
    IconThemeOfTheTest(const QString& themeName, const QStringList& pictures, QColor colour)
        : mTheme(QIcon::themeName())
        , mSearchPaths(QIcon::themeSearchPaths())
        , mFallbackTheme(QIcon::fallbackThemeName())
    {
        const QString folder = TestEnv::freshDir(QStringLiteral("icons-") + themeName);
        const QString theme = folder + u'/' + themeName;
        QDir().mkpath(theme + QStringLiteral("/16x16/actions"));
        TestEnv::writeBytes(theme + QStringLiteral("/index.theme"),
            "[Icon Theme]\nName=" + themeName.toUtf8()
                + "\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(colour);
        for (const QString& name : pictures)
            picture.save(
                TestEnv::insideRoot(theme + QStringLiteral("/16x16/actions/") + name + QStringLiteral(".png")));
        QIcon::setThemeSearchPaths({ folder });
        QIcon::setFallbackThemeName(themeName);
        QIcon::setThemeName(themeName);
    }
    ~IconThemeOfTheTest()
    {
        QIcon::setThemeName(mTheme);
        QIcon::setFallbackThemeName(mFallbackTheme);
        QIcon::setThemeSearchPaths(mSearchPaths);
    }
    IconThemeOfTheTest(const IconThemeOfTheTest&) = delete;
    IconThemeOfTheTest& operator=(const IconThemeOfTheTest&) = delete;

private:
    QString mTheme;
    QStringList mSearchPaths;
    QString mFallbackTheme;
};

// A display without a desktop names an icon theme that has none of the style's pictures: they are
// the style's own, read as they are shown, as without a theme.
TEST(StandardPicture, UnderAnIconThemeWithoutThePictureLooksAsTheStylesOwnIcon)
{
    const IconThemeOfTheTest theme(QStringLiteral("no-pictures"), { QStringLiteral("unrelated-picture") }, Qt::red);
    const QStringList differences = differencesFromTheStyle(QApplication::style());
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " differences, the first: "
                                       << differences.mid(0, 30).join(u'\n').toStdString();
}

// Where the theme holds the picture, under the first name the style asks for, a later one, or a
// shorter form of one, the picture is the theme's, as the style's own icon is.
TEST(StandardPicture, UnderAnIconThemeThatHoldsThePictureIsTheThemes)
{
    struct Case {
        QStyle::StandardPixmap which;
        const char* file;
    };
    const Case cases[] = {
        { QStyle::SP_DialogSaveButton, "document-save" },
        { QStyle::SP_ArrowUp, "go-up" },
        { QStyle::SP_FileDialogToParent, "go" }, // "go-up", shortened
        { QStyle::SP_ComputerIcon, "computer" }, // the second name asked
        { QStyle::SP_DriveHDIcon, "hdd_unmount" }, // one size of the picture only
        { QStyle::SP_DialogApplyButton, "dialog-ok" }, // "dialog-ok-apply", shortened
        { QStyle::SP_DialogCancelButton, "dialog-cancel" },
        { QStyle::SP_TrashIcon, "user-trash" },
        { QStyle::SP_BrowserReload, "view-refresh" },
    };
    QStyle* style = QApplication::style();
    const QColor colour(0x20, 0xa0, 0x40);
    int n = 0;
    for (const Case& c : cases) {
        // A theme of its own for each case: the theme's loader keeps what it found per theme.
        const IconThemeOfTheTest theme(QStringLiteral("holds-%1").arg(++n), { QLatin1String(c.file) }, colour);
        const QImage theirs = imageOf(style->standardIcon(c.which).pixmap(16));
        const QImage ours = imageOf(StandardPicture(c.which, style).pixmap(16));
        // The case is one the style takes from the theme.
        ASSERT_EQ(theirs.pixelColor(8, 8), colour) << c.file;
        EXPECT_EQ(ours, theirs) << c.file;
    }
}

// A style that counts the pictures asked of it.
class CountingStyle : public QProxyStyle {
public:
    explicit CountingStyle(QStyle* base)
        : QProxyStyle(base)
    {
    }
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        ++asked[which];
        return QProxyStyle::standardIcon(which, option, widget);
    }
    mutable QHash<int, int> asked;
};

TEST(ToolBarPicturesStyle, MakesEachSharedPictureOnceWhenFirstShownAndDrawsItAsTheStyle)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    auto* counting = new CountingStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> ours(ToolBarPicturesStyle_Create(counting));
    const QStyle::StandardPixmap horizontal = QStyle::SP_ToolBarHorizontalExtensionButton;
    // What every toolbar, title bar and dock window asks for as it is made.
    const QStyle::StandardPixmap shared[] = { horizontal, QStyle::SP_ToolBarVerticalExtensionButton,
        QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton,
        QStyle::SP_TitleBarNormalButton, QStyle::SP_DockWidgetCloseButton };

    // Seven widgets are made: nothing is asked of the base style yet, and they share a picture.
    QStyleOption leftToRight;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    QList<QIcon> icons;
    for (const QStyle::StandardPixmap which : shared) {
        QList<QIcon> made;
        for (int i = 0; i < 7; ++i)
            made.append(ours->standardIcon(which, &leftToRight));
        EXPECT_FALSE(made.first().isNull()) << which;
        EXPECT_EQ(made.first().cacheKey(), made.last().cacheKey()) << which;
        icons.append(made.first());
    }
    EXPECT_TRUE(counting->asked.isEmpty());

    // Shown, they look as the style's own, in both directions.
    const QIcon::Mode modes[] = { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected };
    const QIcon::State states[] = { QIcon::Off, QIcon::On };
    QStringList differences;
    for (const QStyle::StandardPixmap which : shared) {
        for (const QStyleOption* option : { &leftToRight, &rightToLeft }) {
            const QIcon theirs = fusion->standardIcon(which, option);
            const QIcon mine = ours->standardIcon(which, option);
            for (const QIcon::Mode mode : modes) {
                for (const QIcon::State state : states) {
                    const QString at = QStringLiteral("%1 direction %2 mode %3 state %4")
                                           .arg(which)
                                           .arg(option->direction)
                                           .arg(mode)
                                           .arg(state);
                    if (mine.availableSizes(mode, state) != theirs.availableSizes(mode, state))
                        differences << at + QStringLiteral(": sizes");
                    for (const int side : { 8, 12, 16, 24, 32, 48 }) {
                        const QSize size(side, side);
                        if (mine.actualSize(size, mode, state) != theirs.actualSize(size, mode, state))
                            differences << at + QStringLiteral(" at %1: actual size").arg(side);
                        if (imageOf(mine.pixmap(size, mode, state)) != imageOf(theirs.pixmap(size, mode, state)))
                            differences << at + QStringLiteral(" at %1: pixmap").arg(side);
                        if (painted(mine, side, mode, state) != painted(theirs, side, mode, state))
                            differences << at + QStringLiteral(" at %1: painted").arg(side);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " differences, the first: "
                                       << differences.mid(0, 30).join(u'\n').toStdString();
    // Once per kind and direction, whatever the number of widgets and paintings.
    for (const QStyle::StandardPixmap which : shared)
        EXPECT_EQ(counting->asked.value(which), 2) << which;
    icons.first().pixmap(16);
    ours->standardIcon(horizontal, &leftToRight).pixmap(24);
    EXPECT_EQ(counting->asked.value(horizontal), 2);

    // A button showing it (as the extension button does) looks as one showing the style's.
    QToolButton mine;
    QToolButton theirs;
    mine.setIcon(icons.first());
    theirs.setIcon(fusion->standardIcon(horizontal, &leftToRight));
    for (QToolButton* button : { &mine, &theirs }) {
        button->setStyle(fusion.get());
        button->setAutoRaise(true);
        button->resize(14, 24);
    }
    EXPECT_EQ(mine.grab().toImage(), theirs.grab().toImage());

    // Every other picture is the base style's.
    const QIcon file = ours->standardIcon(QStyle::SP_FileIcon, &leftToRight);
    EXPECT_EQ(counting->asked.value(QStyle::SP_FileIcon), 1);
    EXPECT_EQ(imageOf(file.pixmap(32)), imageOf(fusion->standardIcon(QStyle::SP_FileIcon).pixmap(32)));
}

// The first pixel where two images differ, for the message of a failed comparison.
QString firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("at %1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
    return QString();
}

TEST(ToolBarPicturesStyle, DrawsTheToolbarBackgroundAsItsBaseStyle)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> ours(ToolBarPicturesStyle_Create(QStyleFactory::create(QStringLiteral("Fusion"))));
    // Small toolbars drawn whole, long and tall ones in tiles: a tile's edge falling on the last
    // pixel, one before it, several tiles each way; on screens of one and of two device pixels to a
    // pixel.
    const QRect rects[] = { QRect(0, 0, 400, 30), QRect(3, 5, 30, 90), QRect(0, 0, 32, 91), QRect(2, 1, 34, 176),
        QRect(0, 0, 30, 177), QRect(4, 7, 36, 600), QRect(0, 0, 1000, 300) };
    for (const qreal ratio : { 1.0, 2.0 }) {
        for (const QRect& rect : rects) {
            for (const bool vertical : { false, true }) {
                QStyleOptionToolBar option;
                option.rect = rect;
                option.palette = QApplication::palette();
                option.state = QStyle::State_Enabled | (vertical ? QStyle::State_None : QStyle::State_Horizontal);
                option.toolBarArea = vertical ? Qt::LeftToolBarArea : Qt::TopToolBarArea;
                const QSize canvas(rect.right() + 8, rect.bottom() + 8);
                QList<QImage> images;
                for (const QStyle* style : { fusion.get(), ours.get() }) {
                    QImage image(canvas * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    style->drawControl(QStyle::CE_ToolBar, &option, &painter, nullptr);
                    painter.end();
                    images.append(image);
                }
                EXPECT_EQ(images[0], images[1]) << "ratio " << ratio << ", " << rect.width() << "x" << rect.height()
                                                << (vertical ? " vertical" : " horizontal") << ": "
                                                << firstDifference(images[1], images[0]).toStdString();
            }
        }
    }
}

TEST(ToolBarPicturesStyle, LeavesTheToolPicturesAsUnderItsBaseStyle)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> ours(ToolBarPicturesStyle_Create(QStyleFactory::create(QStringLiteral("Fusion"))));
    for (const QStyle::StandardPixmap which :
        { QStyle::SP_FileIcon, QStyle::SP_DialogOkButton, QStyle::SP_MediaPlay }) {
        const QIcon mine = StandardPicture(which, ours.get());
        const QIcon theirs = StandardPicture(which, fusion.get());
        EXPECT_EQ(mine.availableSizes(), theirs.availableSizes()) << which;
        for (const int side : { 16, 24, 32 })
            EXPECT_EQ(imageOf(mine.pixmap(side)), imageOf(theirs.pixmap(side))) << which << " at " << side;
    }
}

} // namespace
