// GuiMain.cpp: starts the editor: the main window with the splash or the tip
// window above it; the main window obeys the command line once shown.
#include "gui/shell/TZuLanguagesStore.h"
#include "gui/shell/main/StartWindows.h"

#include <QApplication>

#include <string>
#include <vector>

int RunGui(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quor"));
    quor::TZuLanguagesStore::EnsureResources();

    // The arguments Qt leaves (it takes its own out of argv), as the bytes
    // they came as: a file name is the file system's, whatever it holds.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    quor::StartWindows start;
    start.Run(args);
    return app.exec();
}
