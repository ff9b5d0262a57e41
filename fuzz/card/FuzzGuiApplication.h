#pragma once

#include <QGuiApplication>

// The GUI application picture readers need (fonts, image plug-ins), off
// screen. It lives until the process ends: tearing Qt down from exit
// handlers, after its own statics are gone, crashes.
inline void StartFuzzGuiApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int Argc = *argc;
    static QGuiApplication *App = new QGuiApplication(Argc, *argv);
    Q_UNUSED(App);
}
