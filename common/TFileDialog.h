#pragma once

#include "kcommon_export.h"

#include <QFileDialog>

#include <functional>

// The program's file dialog: Qt's own dialog, the same on every desktop,
// sized on showing so that its side bar and its columns show whole.
//
// A save dialog knows the extension of the chosen filter as its default
// suffix, so the question about replacing a file is asked about the file that
// will really be written ("My" typed with "My.qslproj" present asks).
class KCOMMON_EXPORT TFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit TFileDialog(QWidget *Parent = nullptr);

    // Runs an open dialog for an existing file, starting in Folder (the home
    // folder when empty); empty when cancelled. Name, when given, is the
    // dialog's object name, the help topic F1 shows for it.
    static QString OpenFileName(QWidget *Parent, const QString &Filter, const QString &Folder = {},
                                const QString &Name = {});
    // Runs a save dialog offering Suggested with Filters ("Caption (*.ext)");
    // a Suggested name with a folder starts the dialog in that folder.
    // FilterIndex is the chosen filter, counted from 0, in and out; the
    // result carries the filter's extension when none was typed, and is the
    // file the overwrite question was asked about. Empty when cancelled.
    // Extend, when given, adds the caller's own controls to the dialog before
    // it shows.
    static QString SaveFileName(QWidget *Parent, const QString &Suggested, const QStringList &Filters,
                                int &FilterIndex, const std::function<void(TFileDialog &)> &Extend = {});

    // The extension of a filter such as "Проекты (*.qslproj)", without the dot.
    static QString FilterSuffix(const QString &Filter);
    // FileName with the filter's extension when its name has no dot, as the
    // save dialog adds it.
    static QString WithDefaultSuffix(const QString &FileName, const QString &Filter);

    // A file to save goes into a folder that exists: otherwise the dialog
    // says so and stays open.
    void accept() override;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FitContents();
};
