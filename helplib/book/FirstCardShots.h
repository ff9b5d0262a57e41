// The pictures of the walk-through "Первая карточка": a new card in a window
// of its own, step by step to a printed PDF, as a user does it.
#pragma once

#include <QStringList>

#include <functional>

class QDir;

// Saves the pictures (FirstCard01.png ...) into Out and hands each one taken
// to Taken with the source files of the window it shows; false when a step
// did not come out.
bool ShootFirstCard(const QDir &Out,
                    const std::function<void(const QString &Picture, const QStringList &Sources)> &Taken);
