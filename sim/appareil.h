#pragma once

#include "acquisition.h"
#include "defauts.h"
#include "scenario.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

enum class FluxAppareil { Reponse, Acquisition, Cardiaque, RadarAuto };

// Bytes the device has ready for the line. The line sends them in order, none before `instant`.
struct Emission {
    QByteArray octets;
    double instant = 0;         // seconds, on the device's clock
    int vitesse = 9600;         // the device's speed when it produced them
    FluxAppareil flux = FluxAppareil::Reponse;
    bool raccroche = false;     // hang the line up once these bytes are out
    quint64 numero = 0;         // order of production, to notice one withdrawn while being sent
};

// The Zelmo Varnel II seen from its serial line: bytes in, timed bytes out. Knows nothing of
// ptys or clocks: the caller gives the time (seconds, any origin) with every call, so the whole
// device can be driven from a test.
class AppareilZelmo {
public:
    // rapide: finite streams and measurements do not wait for their real duration.
    AppareilZelmo(ScenarioZelmo scenario, ListeDefauts defauts, bool rapide);

    void recoit(const QByteArray &octets, double t);
    void avance(double t);              // produces the stream bytes due by t
    double prochainInstant() const;     // when avance next has work; infinity when nothing runs

    std::deque<Emission> &emissions() { return m_emissions; }
    int vitesse() const { return m_vitesse; }
    bool binaire() const { return m_binaire; }
    bool raccroche() const { return m_raccroche; }
    // The sockets, which a live inputs file may change while the device runs.
    std::array<DouilleSimulee, 4> &douilles() { return m_scenario.douilles; }

    // Notes for the transcript: unknown commands, refused programs, faults, speed changes.
    void setJournal(std::function<void(double, const QString &)> journal) { m_journal = std::move(journal); }

private:
    struct Flux {
        bool actif = false;
        double prochain = 0;
        SuiviReponse suivi;
    };

    void execute(const QByteArray &ligne, double t);
    bool executeIdentification(const QList<QByteArray> &c, double t);
    bool executeAcquisition(const QList<QByteArray> &c, double t);
    bool executeCapteurs(const QList<QByteArray> &c, double t);
    bool executeMemoire(const QList<QByteArray> &c, double t);
    bool executeReglages(const QList<QByteArray> &c, double t);

    void repond(const QByteArray &commande, const QByteArray &octets, double instant);
    void emet(const QByteArray &octets, double instant, FluxAppareil flux, SuiviReponse &suivi);
    void retire(FluxAppareil flux);
    void note(double t, const QString &texte);
    SuiviReponse suiviPour(const QByteArray &commande, double t);

    QByteArray reconnaissance(double t) const;
    int lectureEntree(int code, double t) const;
    void demarreAcquisition(double debut, double t);
    double instantEchantillon(int indice) const;
    void avanceAcquisition(double t);
    void avanceCardiaque(double t);
    void avanceRadar(double t);
    double intervalleCardiaque(double t) const;
    double frequence(int douille, double t) const; // of a socket's logic input, 0 once pulled out
    uint32_t comptageRadar(double t) const;

    ScenarioZelmo m_scenario;
    InjecteurDefauts m_defauts;
    bool m_rapide;
    std::function<void(double, const QString &)> m_journal;
    std::deque<Emission> m_emissions;
    quint64 m_numeroEmission = 0;

    int m_vitesse = 9600;
    bool m_binaire = false;
    bool m_raccroche = false;
    QByteArray m_ligne;
    QByteArray m_derniere;

    std::optional<ProgrammeAcquisition> m_programme;
    double m_debutAcquisition;          // NaN: not started; infinity: waiting for an edge that never comes
    bool m_frontMontant[4] = {true, true, true, true};
    Flux m_resultat;                    // the samples asked for by ZRESUL!
    int m_suivantResultat = 0;
    int m_finResultat = 0;

    Flux m_cardiaque;
    double m_origineCardiaque = 0;
    int m_douilleCardiaque = 0;         // socket of ZDEF
    Flux m_radar;

    bool m_comptageFourche = false;
    double m_debutFourche = 0;
    double m_referenceFourche = 0;
    QByteArray m_enregistrementsFourche;
};
