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

    std::vector<std::string> args;
    for (const QString& a : QApplication::arguments().mid(1))
        args.push_back(a.toStdString());
    quor::StartWindows start;
    start.Run(args);
    return app.exec();
}
