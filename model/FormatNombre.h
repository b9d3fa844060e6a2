#pragma once

#include <QString>

// Text <-> number conversions. The decimal mark is always ".". Decimal text conversions
// round their last digit half away from zero.

// Tolerant text to number: "2,5" (first comma), a final SI prefix letter ("3m", "1.2k",
// "4µ", "5E" = exa), surrounding blanks. valeurAbsente when the text is not a number
// or is out of range.
double LitReel(const QString &texte);

// General format: rounded to `precision` significant digits (1 to 17), plain decimal unless
// the decimal exponent is at least the precision or below -4, then "1.5E-07" style with at
// least `chiffresExposant` exponent digits and no "+" sign. Trailing zeros are dropped.
QString FormatGeneral(double x, int precision, int chiffresExposant);

// General format with 7 significant digits and at least 2 exponent digits.
QString ReelVersTexte(double x);
// General format; valeurAbsente gives one blank; 1 exponent digit from 1e10 up, else 2.
QString FormatReel(int precision, double x);
QString FormatReel4(double x);

// Fixed notation with exactly `decimales` decimals (0 to 20).
QString FormatFixe(double x, int decimales);
// x rounded to `chiffres` significant digits (1 to 17) as a decimal text would show it.
double ArrondiSignificatif(double x, int chiffres);

// Decimal text of n in superscript characters ("⁻¹²"); 0 gives the empty string.
QString TexteExposant(int n);
// 0 to 9 for an ASCII or superscript digit, 0 for any other character.
int ValeurChiffre(QChar c);
// Removes every character whose code is 32 or less.
void SupprimeBlancs(QString &s);
