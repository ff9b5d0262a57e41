#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Finds the help viewer by its identifier (starting it from the program folder
// when none runs) and hands it the book folder, the page and the title.
class THelpSystem
{
public:
    // The pause between two lookups of a starting viewer.
    using TWait = std::function<void(int Milliseconds)>;

    static constexpr int Lookups = 9;
    static constexpr int LookupPauseMs = 1000;

    explicit THelpSystem(TWait Wait = {});

    void ShowHelp(const QString &Identifier, const QString &Folder, const QString &Topic);
    // Sends nothing while no viewer was found.
    void SetTitle(const QString &Title) const;

    // The viewer's main window as it reported it at the last lookup; 0 when
    // that lookup found none.
    uintptr_t ViewerWindow() const { return FViewerWindow; }

private:
    bool FindViewer(const QString &Identifier);
    bool StartViewer(const QString &Identifier) const;
    void Send(int32_t Kind, int32_t ByteCount, const QString &Text) const;

    TWait FWait;
    QString FIdentifier;
    uintptr_t FViewerWindow = 0;
};
