#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Finds the help viewer by its identifier (starting it from the program folder
// when none runs) and hands it the book folder, the page and the title. A
// book has its translations beside it, "<folder>.<language>" (Help.en beside
// Help), each with its own Id.dat: in another interface language than
// Russian the translation is shown when it is installed, the book itself
// when not.
class THelpSystem
{
public:
    // The pause between two lookups of a starting viewer.
    using TWait = std::function<void(int Milliseconds)>;

    static constexpr int Lookups = 9;
    static constexpr int LookupPauseMs = 1000;
    // Longer identifiers come only from a damaged Id.dat.
    static constexpr int MaxIdentifierLength = 255;

    explicit THelpSystem(TWait Wait = {});

    // Raises EtvnAPI with the reason when the identifier is empty or too
    // long, or the viewer is missing, cannot be started or does not answer.
    void ShowHelp(const QString &BookIdentifier, const QString &BookFolder, const QString &Topic);
    // Sends nothing while no viewer was found.
    void SetTitle(const QString &Title) const;

    // The viewer's main window as it reported it at the last lookup; 0 when
    // that lookup found none.
    uintptr_t ViewerWindow() const { return FViewerWindow; }

private:
    struct TBook
    {
        QString Identifier;
        QString Folder;
    };
    // The book to show in the interface language: the translation's
    // identifier and folder, or the given ones.
    static TBook LocalBook(const QString &Identifier, const QString &Folder);
    static void CheckIdentifier(const QString &Identifier, const QString &Folder);
    static QString ViewerFile();
    bool FindViewer(const QString &Identifier);
    void StartViewer(const QString &Identifier) const;
    void Send(int32_t Kind, int32_t ByteCount, const QString &Text) const;

    TWait FWait;
    // The socket of the viewer last looked up.
    QString FSocket;
    uintptr_t FViewerWindow = 0;
};
