// The user's layout-changes file, applied to a main window with a small command bar.
#include "FuzzSupport.h"
#include "host/AppError.h"
#include "host/gui/CommandBar.h"

#include <QMainWindow>

namespace {

const char* const kLayout = "[Tools]\n"
                            "1|FileOpen|button|File|&Open|Opens a file||\n"
                            "2|FileSave|button|File|&Save|Saves the file||\n"
                            "3|Zoom|combo|View|Zoom|The zoom||\n"
                            "4|Sep|separator|||||\n"
                            "[Band MainMenu|menubar|Main]\n"
                            "FileOpen\n"
                            "[Band Standard|toolbar|Standard]\n"
                            "FileOpen\nSep\nFileSave\nZoom\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv, fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An input that starts with a zero byte is the saved window state alone, put into a file that
    // is otherwise well formed, so that the fuzzer reaches the window's own state reader.
    QByteArray bytes = fuzz::bytesOf(data, size);
    if (!bytes.isEmpty() && bytes.at(0) == 0) {
        bytes = QByteArray("{\"format\":\"Quorvex command-bar changes\",\"version\":1,\"windowState\":\"")
            + bytes.mid(1).toBase64() + QByteArray("\",\"tools\":[],\"bands\":[]}");
    }
    const QString path = fuzz::writeInput(
        reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), QStringLiteral("UserChanges.chg"));
    static const CommandBarLayout layout = CommandBarLayout::parse(QString::fromLatin1(kLayout));
    QMainWindow window;
    CommandBar bar(&window);
    bar.load(layout);
    try {
        bar.loadLayoutChanges(path);
    } catch (const AppError&) {
        // a refused file
    }
    return 0;
}
