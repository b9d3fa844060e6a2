#pragma once

#include <QRect>
#include <QString>

#include <ostream>

// Rectangles as "x,y w×h" in failure messages.
inline QString Decrit(const QRect &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << Decrit(r).toStdString();
}
