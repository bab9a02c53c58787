/*
 * Turns a picture number into an icon of the current application style: the number, less one,
 * indexes a fixed table whose length is also the upper bound.
 */
#include "platform/DialogPictures.h"

#include <QApplication>
#include <QStyle>

namespace {

// From the style's own icons, so they follow the desktop's theme.
constexpr QStyle::StandardPixmap kPictures[] = {
    QStyle::SP_MessageBoxInformation, // 1
    QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
    QStyle::SP_FileDialogDetailedView, // 5: Change Case
    QStyle::SP_ComputerIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DirIcon, QStyle::SP_FileIcon,
    QStyle::SP_DesktopIcon, // 10
    QStyle::SP_TrashIcon, QStyle::SP_DriveNetIcon, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogInfoView,
    QStyle::SP_DialogSaveButton, // 15
    QStyle::SP_DialogOpenButton, QStyle::SP_BrowserReload,
    QStyle::SP_DialogHelpButton, // 18: How Do I...?
    QStyle::SP_MediaPlay,
    QStyle::SP_ArrowRight, // 20
    QStyle::SP_DirHomeIcon, QStyle::SP_FileLinkIcon, QStyle::SP_DialogApplyButton,
    QStyle::SP_TitleBarMenuButton, // 24
};

} // namespace

QIcon DialogPicture(int index)
{
    // Tested before the table is read: 0 would index -1 and 25 would run past the 24 entries.
    if (index < 1 || index > DialogPicture_Count())
        return QIcon();
    return QApplication::style()->standardIcon(kPictures[index - 1]);
}

int DialogPicture_Count()
{
    // Follows the table's length, so a picture added at the end raises the limit; one inserted
    // earlier would renumber those after it.
    return int(std::size(kPictures));
}
