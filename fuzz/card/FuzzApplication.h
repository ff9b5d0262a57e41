// The GUI application a fuzz target of the picture code needs: metafiles
// need fonts, and fonts a GUI application.
#pragma once

#include <QGuiApplication>

inline void StartFuzzApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the process ends: tearing Qt down from exit handlers,
    // after its own statics are gone, crashes.
    static int Argc = *argc;
    static QGuiApplication *App = new QGuiApplication(Argc, *argv);
    Q_UNUSED(App);
}
