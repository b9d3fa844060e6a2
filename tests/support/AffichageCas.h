#pragma once

#include <QByteArray>

#include <cstdio>
#include <ostream>
#include <string>

// Parameters of table-driven tests shown as text (in CTest's test names and in failures)
// rather than as raw bytes: control and non-ASCII bytes are escaped.
inline std::string TexteLisible(const QByteArray &octets)
{
    std::string s;
    for (const char c : octets) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\r')
            s += "\\r";
        else if (c == '\n')
            s += "\\n";
        else if (u < 0x20 || u >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            s += hex;
        } else
            s += c;
    }
    return s;
}
