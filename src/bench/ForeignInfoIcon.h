#pragma once
// The two foreign-information icons of the foreign-player warning: 0 a purple badge with the
// foreign initial (the count holds), 1 a red warning sign (the rule is broken).

#include <QPixmap>
#include <QString>

QPixmap ForeignInfoIcon(int index, const QString& initial);
