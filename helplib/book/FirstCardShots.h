// The pictures of the walk-through "Первая карточка": a new card in a window
// of its own, step by step to a printed PDF, as a user does it.
#pragma once

class QDir;

// Saves the pictures (FirstCard01.png ...) into Out; false when a step did
// not come out.
bool ShootFirstCard(const QDir &Out);
