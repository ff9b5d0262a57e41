#pragma once

#include <QString>

// Where the help viewer of an identifier listens: a local socket in a folder
// private to the user, named after a digest of the identifier. No identifier
// can name a file elsewhere, and another user's viewer never answers.
class THelpSocket
{
public:
    // $XDG_RUNTIME_DIR when it is the user's own private folder, otherwise a
    // private folder of the user's in the temporary folder, made on demand.
    // Empty, with Error set, when neither is safe to use.
    static QString Folder(QString *Error = nullptr);

    // The socket's path; empty, with Error set, when there is no safe folder
    // or the path is too long for a local socket.
    static QString Path(const QString &Identifier, QString *Error = nullptr);

    // Removes Path only when it is a socket of this user; anything else stays.
    static bool RemoveStale(const QString &Path);
};
