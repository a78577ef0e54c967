#pragma once
// Pictures of the line-up screen's buttons, white on the button's colour, drawn at the size
// asked for.

#include <QImage>
#include <QSize>

// A circular arrow turning clockwise or anticlockwise, as the tokens move on screen.
QImage RotateIcon(bool clockwise, QSize size);
// A waste bin: the court is emptied.
QImage ResetIcon(QSize size);
