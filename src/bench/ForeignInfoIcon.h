#pragma once
// The two pictures of the foreign-player warning on the line-up and substitution screens,
// drawn at the size asked for: 0 while the rule holds, 1 when the limit is exceeded.

#include <QImage>
#include <QSize>

enum TForeignInfoIcon { fiRegular = 0, fiLimitExceeded = 1 };

// A null image for an empty size or an unknown index.
QImage ForeignInfoIcon(int index, QSize size);
