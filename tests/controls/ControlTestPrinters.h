/*
 * Overloads of googletest's PrintTo hook for QRect, QSize, QPoint, QMargins and QString. Each one
 * writes the type name and its fields to the given stream, so a failed comparison shows the values
 * themselves. QString is converted with toStdString and wrapped in double quotes.
 */
#pragma once

// Readable failure messages for the Qt values the control tests compare.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <ostream>

// Position and size print differently: QRect(20, 20, 120, 28) comes out as "QRect(20, 20, 120 x
// 28)".
inline void PrintTo(const QRect &ARect, std::ostream *AOut)
{
    *AOut << "QRect(" << ARect.x() << ", " << ARect.y() << ", " << ARect.width() << " x " << ARect.height() << ")";
}

inline void PrintTo(const QSize &ASize, std::ostream *AOut)
{
    *AOut << "QSize(" << ASize.width() << " x " << ASize.height() << ")";
}

inline void PrintTo(const QPoint &APoint, std::ostream *AOut)
{
    *AOut << "QPoint(" << APoint.x() << ", " << APoint.y() << ")";
}

inline void PrintTo(const QMargins &AMargins, std::ostream *AOut)
{
    *AOut << "QMargins(" << AMargins.left() << ", " << AMargins.top() << ", " << AMargins.right() << ", "
          << AMargins.bottom() << ")";
}

inline void PrintTo(const QString &AText, std::ostream *AOut) { *AOut << '"' << AText.toStdString() << '"'; }
