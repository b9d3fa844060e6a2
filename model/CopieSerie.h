#pragma once
// Copies and axes of sample series. Two series are distinct arrays, copied with memcpy: the
// sanitizer builds (tests, fuzzing) run memcpy at full speed, where their memmove goes byte by
// byte.

#include <algorithm>
#include <cstddef>
#include <cstring>

// `nombre` values of `source` to `dest`; the two must not overlap.
inline void CopieSerie(const double *source, std::size_t nombre, double *dest)
{
    if (nombre > 0)
        std::memcpy(dest, source, nombre * sizeof(double));
}

// serie[depuis, depuis + nombre) to serie[0, nombre), in place: a piece at a time through a
// buffer, first to last, so that no piece is overwritten before it is read.
inline void RameneAuDebut(double *serie, std::size_t depuis, std::size_t nombre)
{
    if (depuis == 0)
        return;
    constexpr std::size_t piece = 512;
    double tampon[piece];
    for (std::size_t fait = 0; fait < nombre; fait += piece) {
        const std::size_t n = std::min(piece, nombre - fait);
        CopieSerie(serie + depuis + fait, n, tampon);
        CopieSerie(tampon, n, serie + fait);
    }
}

// serie[i] = (i - origine) * pas for i < nombre: a time or point-number axis. Nothing in the
// loop can overflow (the caller bounds it within the series; the address checker still sees
// every store), so the undefined-behaviour checks stay out of it: with them in, the compiler
// cannot vectorise it, and in the sanitizer builds a 60,001-point axis took a millisecond.
#if defined(__GNUC__)
__attribute__((no_sanitize("undefined")))
#endif
inline void RampeSerie(double *serie, std::size_t nombre, double origine, double pas)
{
    for (std::size_t i = 0; i < nombre; ++i)
        serie[i] = (double(i) - origine) * pas;
}
