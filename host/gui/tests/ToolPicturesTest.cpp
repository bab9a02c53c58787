// The style's standard pictures as the command bar makes them (each file read when first shown):
// they must look exactly as the style's own icons at every size, mode and state, or the tools
// would change their look.
#include "host/gui/ToolPictures.h"

#include <QApplication>
#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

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

TEST(StandardPicture, LooksAsTheStylesOwnIconAtEverySizeModeAndState)
{
    QStyle* style = QApplication::style();
    // Under the tests' platform the style takes its pictures from its files, so the pictures
    // read one size at a time are the ones compared here.
    ASSERT_STREQ(style->metaObject()->className(), "QFusionStyle");
    ASSERT_TRUE(QIcon::themeName().isEmpty());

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
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " differences, the first: "
                                       << differences.mid(0, 30).join(u'\n').toStdString();
    EXPECT_TRUE(StandardPicture(QStyle::SP_FileIcon, nullptr).isNull());
}

} // namespace
