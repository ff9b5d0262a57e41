#pragma once

#include <QStringList>

#include <functional>

// kardolan-cli log import, log export and merge. Command is "log" or
// "merge", Args what follows it. Returns the exit code; wrong arguments go
// to UsageError, which prints the message with the usage and gives its code.
int RunLogCommand(const QString &Command, const QStringList &Args,
                  const std::function<int(const QString &)> &UsageError);
