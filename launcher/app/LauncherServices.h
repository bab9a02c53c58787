// The composition root of the launcher `quorvex`: the launcher's run over the program folder (the
// launcher's own) and the arguments it was given, with the clock and the message box it uses by
// default; its end ends the program (0 when the main program was started, 1 otherwise). The
// launcher links Qt only, so there is nothing else to make.
#pragma once

#include <QStringList>
#include <memory>

class Launcher;

class LauncherServices {
public:
    explicit LauncherServices(const QStringList& arguments);
    ~LauncherServices();
    LauncherServices(const LauncherServices&) = delete;
    LauncherServices& operator=(const LauncherServices&) = delete;

    Launcher& launcher() const { return *mLauncher; }

private:
    std::unique_ptr<Launcher> mLauncher;
};
