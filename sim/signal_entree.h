#pragma once

#include <QList>
#include <QString>

// A signal as a function of time (seconds), written in a scenario as one or more terms joined
// by " + ", for example "sine 512 341 50 + noise 0 3". The unit is the caller's: raw 10-bit
// readings for the inputs, beats per minute for a heart, metres for the radar target.
//   constant V                                 (or just V)
//   sine CENTRE AMPLITUDE FREQUENCY [PHASE_DEGREES]
//   square LOW HIGH FREQUENCY [DUTY]          (HIGH from each period's start for DUTY of it, 0.5 by default)
//   triangle LOW HIGH FREQUENCY
//   ramp LOW HIGH PERIOD                       (saw tooth rising from LOW to HIGH in PERIOD seconds)
//   noise CENTRE AMPLITUDE [SEED]              (uniform, reproducible: the same time gives the same value)
class GenerateurSignal {
public:
    GenerateurSignal() = default;   // constant 0
    static GenerateurSignal constante(double valeur);

    // Returns false and sets erreur when the text is not a signal.
    bool lis(const QString &texte, QString *erreur);

    double valeur(double t) const;

private:
    enum class Forme { Constante, Sinus, Carre, Triangle, Rampe, Bruit };
    struct Terme {
        Forme forme = Forme::Constante;
        double p[4] = {0, 0, 0, 0};
    };
    QList<Terme> m_termes;
};
