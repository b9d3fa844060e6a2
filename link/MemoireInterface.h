#pragma once
// The interface's own recordings: the memory directory ("ZMEMO") read at the first detection
// and on request, one page turned into channels, a time base and a date, its samples read
// back ("ZRESUL s n") and decoded by exercise, the return to direct acquisition and the
// erasure ("ZRAZRAM"). A subsystem beside the engine's parts; the generic and dosage samples
// go through the stream decoders, the exercises through the decoders here.

#include "link/Memoire.h"
#include "link/PartieMoteur.h"
#include "link/Reglages.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <functional>

class TdonneesGraphe;
class TReveil;
class VueMemoire;

class TmemoireInterface : public TpartieMoteur
{
public:
    TmemoireInterface(TMoteurAcquisition &moteur, TdonneesGraphe &donnees, TReveil &reveil, VueMemoire &vueMemoire);
    ~TmemoireInterface() override;

    TrepertoireMemoire repertoire;                 // ReponseMemo, NbrePages
    std::array<bool, NbrePagesMax + 1> PageSauvee{}; // pages 1..32 sent on, or with nothing to lose
    int PageCourante = 1;                          // page shown
    int NumeroTP = 0;
    bool zmemoAuto = true;                         // the directory read is the one of the detection
    bool DataOK = false;                           // the page holds more than 2 points
    QDateTime DateAcq;
    int Year = 0;                                  // year of the recordings; taken at first use
    std::function<double()> pasFourche = [] { return 0.0018; }; // optical fork stripe pitch, m
    std::function<QDateTime()> horloge = [] { return QDateTime::currentDateTime(); };
    // A directory that stops arriving for this long is taken as it is.
    int delaiRepertoireMs = 3000;

    void LanceLectureMemoire();
    // "Lire" and "Lire les données de Varnel": the directory read again, live activity paused.
    void LireBtnClick();
    // WM_LITPAGE: shows page `page` and reads its samples.
    void LitPage(int page);
    void PosteLitPage(int page);
    // The page selector: the chosen page is read.
    void PageSEChange(int page);
    // Asks for the samples of the page shown.
    void LitPageMemoire();
    // "Acquisition directe": back to live readings; the memory is erased.
    void StopMemoBtnClick();
    // "Effacer" and "Effacer les données de Varnel".
    void RazRamItemClick();
    // The wake-up reply did not complete in 3 s: the record as it stands gives the time base.
    void FinReveil();
    // An export sent the page shown on (file, clipboard or Tabulor).
    void MarquePageSauvee();
    bool PagesNonSauvees() const;
    // Directory entry of the page shown.
    const EntreeMemo &entree() const;

private:
    // Directory.
    void DecodeMemo(quint8 octet);
    qsizetype DecodeMemoBloc(const quint8 *octets, qsizetype nombre);
    // The directory was asked for or a byte of it came: its time-out counts from now (a watch
    // already running measures from here when it fires, rather than being set again).
    void AttenteRepertoireDepuisMaintenant();
    void FinRepertoire();
    void RepertoireInterrompu();
    void MontrePages();
    void SansDonnees();

    // Page set-ups (PagesMemoire.cpp).
    void ParseGenerique(int voie);
    void Recompte();
    void PreparationGenerique();
    void PreparationCardiaque();
    void PreparationChute();
    void PreparationRespiration();
    void PreparationDosage();
    void PageInconnue();
    void PreparationNumeroPoint();
    void PreparationReveil();
    void ComptePoints(int pasDiviseur);
    void BaseTemps();
    void BaseTempsReveil();
    void CourbeTemps(double periode, const QString &unite);
    void VoieExercice(int voie, double maxi, const QString &unite, const QString &nom, const QString &signif,
                      int capsule);
    void MontreDate();
    void AfficheReglage();

    // Exercise decoders.
    void DecodeRythme(quint8 octet);
    void DecodeChute(quint8 octet);
    void DecodeRespiration(quint8 octet);
    void DecodeReveil(quint8 octet);
    bool GardeEnregistrement(); // counts one record; true when it is a kept one
    // One byte of a record of `taille` bytes; true when the record is complete.
    bool RecoitOctet(quint8 octet, int taille);
    // A record's point at NbreCourant, decimated, ending the page at its count. `stocke(i)`
    // writes the point; a template, so no callable object is built per record.
    template <class Stocke>
    void StockePoint(const Stocke &stocke);
    void FinPage();
    void FinChute();
    void OrigineChute();
    void PageInterrompue();

    // Back to live readings.
    void ArretePage();
    void RetourDirect(bool effacer);
    void SauveReglagesDirects();
    void RestaureReglagesDirects();

    TdonneesGraphe &donnees;
    TReveil &reveil;
    VueMemoire &vueMemoire;
    // Armed once per read, not per byte: on expiry it waits again for what remains of the
    // delay counted from the last byte (re-arming a QTimer per byte costs more than decoding it).
    QTimer m_attenteRepertoire;
    QElapsedTimer m_dernierOctetRepertoire;
    double m_periodeBase = 0;        // one record's period before decimation (s, or min on wake-up)
    bool m_reveilPage = false;       // the page shown was started by the wake-up
    int m_indexReveil = 0;
    quint8 m_octetReveil6 = 0;
    std::array<quint8, 4> m_enregistrement{};
    int m_index = 0;                 // byte of the record being assembled

    // Live settings put back by "Acquisition directe".
    struct ReglagesDirects {
        bool valides = false;
        TmodeAcquisition ModeAcquisition = maTemps;
        TmodeSynchro ModeSynchro = msUtilisateur;
        double DureeAcq = 1;
        double PeriodeEch = 1.0 / 64;
        int NbreInter = 64;
        int voieAbscisse = 4;
        bool AnalyseurLogique = false;
        bool PointAuto = false;
    } m_direct;
};
