/*
 * Reads and writes a set-up file through TFichierIni, with all state reached through the
 * references held by TcibleConfig. EcritConfig writes the global sections, then the channel
 * sections only when avecVoies is set. LitConfig reads in the same order: litReglages, then
 * litVoie for channels 0 to 3, then the calculated-channel callback. The first value out of range
 * throws ValeurHorsLimites, which ends the reading at that key, so every field after it keeps its
 * current value. The optional callbacks in TcibleConfig are called only when set, and apresLecture
 * runs even when a reading stopped early.
 */
#include "shell/ConfigP2.h"

#include "graph/DonneesGraphe.h"
#include "link/Reglages.h"
#include "model/Capsule.h"
#include "model/Symbole.h"
#include "platform/FichierIni.h"


#include <climits>
#include <cmath>

namespace {

// Section names shared by the writer and the reader; a name changed on one side only sends the
// reader to its defaults.
const QString sAffichage = QStringLiteral("Affichage");
const QString sAuto = QStringLiteral("Auto");
const QString sAcquisition = QStringLiteral("Acquisition");
const QString sBalayage = QStringLiteral("Balayage");
const QString sSynchro = QStringLiteral("Synchro");
const QString sFrequence = QStringLiteral("Frequence");
const QString sFrequenceZper = QStringLiteral("FrequenceZper");
const QString sClavier = QStringLiteral("Clavier");
const QString kMini = QStringLiteral("Mini");
const QString kMaxi = QStringLiteral("Maxi");
const QString kNom = QStringLiteral("Nom");
// The unit of a sensor calibrated on a voltage capsule (N for a force sensor): without it the
// calibrated range would come back in V.
const QString kUniteEtalon = QStringLiteral("Unite");

// Upper bound for the "Nombre" key: one below TailleVecteur.
constexpr int NombreInterMaxi = TailleVecteur - 1;

// A value that would put the program in a state it cannot be in ends the reading.
struct ValeurHorsLimites {};

// Reads with the given default, then throws when the value lies outside [mini, maxi], bounds
// included; the default must itself be in range, or a missing key would end the reading.
int entierDans(const TFichierIni &f, const QString &section, const QString &cle, int defaut, int mini, int maxi)
{
    const int v = f.litEntier(section, cle, defaut);
    if (v < mini || v > maxi)
        throw ValeurHorsLimites{};
    return v;
}

// The negated test also rejects NaN, since every comparison with NaN is false.
double reelDans(const TFichierIni &f, const QString &section, const QString &cle, double defaut, double mini,
                double maxi)
{
    const double v = f.litReel(section, cle, defaut);
    if (!(v >= mini && v <= maxi))
        throw ValeurHorsLimites{};
    return v;
}

// Rejects only infinities and NaN; any finite value, negative included, passes.
double reelFini(const TFichierIni &f, const QString &section, const QString &cle, double defaut)
{
    const double v = f.litReel(section, cle, defaut);
    if (!std::isfinite(v))
        throw ValeurHorsLimites{};
    return v;
}

// Channel 2 gives section "Voie2".
QString sectionVoie(int i)
{
    return QStringLiteral("Voie") + QString::number(i);
}

// An inactive channel is written as Capsule -1 with every flag false and an empty name, which
// litVoie reads back as "no capsule expected". For an active channel, the calibrated range, unit
// and UseCapteur are written only when the calibration can be replayed.
void ecritVoie(TFichierIni &f, const Tvoie &v, int i, bool capteurVolt)
{
    const QString s = sectionVoie(i);
    if (!v.active) {
        f.ecritEntier(s, QStringLiteral("Capsule"), -1);
        f.ecritBooleen(s, QStringLiteral("UseBis"), false);
        f.ecritBooleen(s, QStringLiteral("CalibreBis"), false);
        f.ecritBooleen(s, QStringLiteral("UseCapteur"), false);
        // A calibration left by an earlier save must not come back on a later channel.
        f.ecritBooleen(s, QStringLiteral("Etalon"), false);
        EcritChaineSymbole(f, s, kNom, QString());
        return;
    }
    EcritChaineSymbole(f, s, kNom, v.nom);
    f.ecritEntier(s, QStringLiteral("Capsule"), v.indexCapsule);
    f.ecritEntier(s, QStringLiteral("Offset"), v.offset);
    f.ecritBooleen(s, QStringLiteral("UseBis"), v.UseBis);
    f.ecritBooleen(s, QStringLiteral("CalibreBis"), v.calibreBis);
    // A calibration is kept only when the voltmeter-sensor preference is on, the calibration was
    // done, and the channel's capsule is a voltage capsule.
    const bool etalon = capteurVolt && v.EtalonnageFait && TableCapsules().EstCapsuleTension(v.indexCapsule);
    if (etalon) {
        f.ecritReel(s, kMini, v.Mini);
        f.ecritReel(s, kMaxi, v.Maxi);
        EcritChaineSymbole(f, s, kUniteEtalon, v.nomUnite());
        f.ecritBooleen(s, QStringLiteral("UseCapteur"), v.UseCapteur);
    } else {
        f.ecritBooleen(s, QStringLiteral("UseCapteur"), false);
    }
    f.ecritBooleen(s, QStringLiteral("Etalon"), etalon);
}

// Stores the capsule and name the file expects in indexConfig and nomConfig, not in the channel's
// active capsule. configCharge needs both an index of 0 or more and a non-empty name, so a file
// with Capsule -1 or no Nom leaves it false.
void litVoie(const TFichierIni &f, Tvoie &v, int i, bool avecVoies, TcibleConfig &c)
{
    const QString s = sectionVoie(i);
    v.indexConfig = entierDans(f, s, QStringLiteral("Capsule"), -1, -1, NbreCapsules);
    v.nomConfig = LitChaineSymbole(f, s, kNom);
    v.UseBis = f.litBooleen(s, QStringLiteral("UseBis"), false);
    v.calibreBis = f.litBooleen(s, QStringLiteral("CalibreBis"), false);
    v.UseCapteur = f.litBooleen(s, QStringLiteral("UseCapteur"), false);
    // An offset outside -1024..1024 ends the reading here.
    v.offset = entierDans(f, s, QStringLiteral("Offset"), 0, -1024, 1024);
    v.configCharge = v.indexConfig >= 0 && !v.nomConfig.isEmpty();
    v.EtalonnageFait = f.litBooleen(s, QStringLiteral("Etalon"), false);
    const TtableCapsules &table = TableCapsules();
    // Cleared first so that a calibration pending from an earlier reading does not survive this
    // one.
    v.etalonConfig = false;
    // The channel's current capsule is a voltage capsule: the range is applied at once, the unit
    // only when the file has one, and both limits are then recomputed with the MilliPermis
    // setting.
    if (v.EtalonnageFait && table.EstCapsuleTension(v.indexCapsule)) {
        const Tcapsule &capsule = table[v.indexCapsule];
        // Missing limits fall back to the capsule's own Valeur0 and valeur1024.
        const double mini = reelFini(f, s, kMini, capsule.Valeur0);
        const double maxi = reelFini(f, s, kMaxi, capsule.valeur1024);
        v.setMinMax(mini, maxi);
        const QString unite = LitChaineSymbole(f, s, kUniteEtalon);
        if (!unite.isEmpty())
            v.setNomUnite(unite);
        v.CalculMinMax(c.reglages.MilliPermis);
        c.CapteurVolt = true;
    } else if (v.EtalonnageFait && v.indexCapsule == 0 && table.EstCapsuleTension(v.indexConfig)) {
        // Read at start, before the capsules are known: kept for the capsule the file names.
        const Tcapsule &capsule = table[v.indexConfig];
        v.miniConfig = reelFini(f, s, kMini, capsule.Valeur0);
        v.maxiConfig = reelFini(f, s, kMaxi, capsule.valeur1024);
        v.uniteConfig = LitChaineSymbole(f, s, kUniteEtalon);
        v.etalonConfig = true;
        c.CapteurVolt = true;
    }
    // Only a reading with avecVoies can raise the flag that later opens the verification dialog.
    if (avecVoies && v.configCharge)
        c.ConfigChargeGlb = true;
}

// Keys are read one by one; a throw keeps everything assigned before it, so the order of these
// lines decides what survives a bad file.
void litReglages(const TFichierIni &f, TcibleConfig &c)
{
    TdonneesGraphe &g = c.graphe;
    TreglagesAcquisition &r = c.reglages;
    g.voieAbscisse = entierDans(f, sAffichage, QStringLiteral("Abscisse"), 0, 0, voieX);
    r.EcartAuto = entierDans(f, sAuto, QStringLiteral("Ecart"), 1, 1, 5);
    g.PointAuto = f.litBooleen(sAuto, QStringLiteral("Actif"), false);
    g.modeTrace = TmodeTrace(entierDans(f, sAffichage, QStringLiteral("Ligne"), mtAuto, mtAuto, mtMotifLigne));
    const auto mode =
        TmodeAcquisition(entierDans(f, sAcquisition, QStringLiteral("Mode"), 0, 0, NbreModesAcquisition - 1));
    // Fork, radar and heart rate come only from the capsules found.
    r.ModeAcquisition = EstModeCapteur(mode) ? maTemps : mode;
    r.DureeAcq = reelDans(f, sBalayage, QStringLiteral("Durée"), 1, 1e-6, 1e9);
    g.PreAcq = reelDans(f, sBalayage, QStringLiteral("Preacq"), 0, 0, 1);
    // No lower bound is checked, so small counts are raised instead of rejected: Nombre=4 becomes
    // 10, and Nombre above NombreInterMaxi throws.
    g.NbreInter = std::max(entierDans(f, sBalayage, QStringLiteral("Nombre"), 128, INT_MIN, NombreInterMaxi), 10);
    // Derived, never read: a duration of 1 with 128 intervals gives 1/128 = 0.0078125.
    r.PeriodeEch = r.DureeAcq / g.NbreInter;
    g.monocoup = f.litBooleen(sSynchro, QStringLiteral("Monocoup"), true);
    g.montant = f.litBooleen(sSynchro, QStringLiteral("Montant"), true);
    g.valeurSynchro = qint16(entierDans(f, sSynchro, QStringLiteral("Valeur"), 512, 0, 1024));
    // A negative channel throws; any channel above 3 becomes 0. For example, Voie=7 gives 0.
    int voieSeuil = entierDans(f, sSynchro, QStringLiteral("Voie"), 0, 0, INT_MAX);
    r.VoieSeuil = voieSeuil > 3 ? 0 : voieSeuil;
    g.avecUnAxe = f.litBooleen(sAffichage, QStringLiteral("AxeY"), true);
    g.quadrillage = f.litBooleen(sAffichage, QStringLiteral("Grille"), false);
    g.AnalyseurLogique = f.litBooleen(sAffichage, QStringLiteral("AnalLog"), false);
    g.DimPoint = entierDans(f, sAffichage, QStringLiteral("DimPoint"), g.DimPoint, 0, 5);
    // Older files keep the limits under [Frequence]; [FrequenceZper] is the one in force.
    c.FreqMin = reelFini(f, sFrequence, kMini, c.FreqMin);
    c.FreqMax = reelFini(f, sFrequence, kMaxi, c.FreqMax);
    // A minimum below 0.1 is raised to 0.1; for example, 0.05 gives 0.1.
    c.FreqMin = std::max(reelFini(f, sFrequenceZper, kMini, 1), 0.1);
    c.FreqMax = reelFini(f, sFrequenceZper, kMaxi, 100);
    // The keyboard variable lives on the voieX curve, with defaults "V" and "mL" and a range of 0
    // to 1.
    Tcourbe &x = g.voie(voieX);
    x.nom = LitChaineSymbole(f, sClavier, kNom, QStringLiteral("V"));
    x.setNomUnite(LitChaineSymbole(f, sClavier, QStringLiteral("Unite"), QStringLiteral("mL")));
    const double mini = reelFini(f, sClavier, kMini, 0);
    x.setMinMax(mini, reelFini(f, sClavier, kMaxi, 1));
}

} // namespace

// Adds the extension and records the file name before writing. ecritConstante goes first and
// ecritVoieCalc goes after the keyboard section. The result is whatever enregistre reports.
bool EcritConfig(const QString &nomFichier, bool avecVoies, TcibleConfig &c)
{
    c.FichierConfig = AvecExtensionP2(nomFichier);
    TFichierIni f(c.FichierConfig);
    TdonneesGraphe &g = c.graphe;
    if (c.ecritConstante)
        c.ecritConstante(f);
    f.ecritEntier(sAffichage, QStringLiteral("Abscisse"), g.voieAbscisse);
    f.ecritEntier(sAuto, QStringLiteral("Ecart"), c.reglages.EcartAuto);
    f.ecritBooleen(sAuto, QStringLiteral("Actif"), g.PointAuto);
    f.ecritEntier(sAffichage, QStringLiteral("Ligne"), g.modeTrace);
    f.ecritEntier(sAffichage, QStringLiteral("Abscisse"), g.voieAbscisse);
    f.ecritEntier(sAcquisition, QStringLiteral("Mode"), c.reglages.ModeAcquisition);
    f.ecritReel(sBalayage, QStringLiteral("Durée"), c.reglages.DureeAcq);
    f.ecritReel(sBalayage, QStringLiteral("Preacq"), g.PreAcq);
    f.ecritEntier(sBalayage, QStringLiteral("Nombre"), g.NbreInter);
    // A single-shot mode that is only temporary is saved as off.
    f.ecritBooleen(sSynchro, QStringLiteral("Monocoup"), g.monocoup && !c.monocoupTemporaire);
    f.ecritBooleen(sSynchro, QStringLiteral("Montant"), g.montant);
    f.ecritEntier(sSynchro, QStringLiteral("Valeur"), g.valeurSynchro);
    f.ecritEntier(sSynchro, QStringLiteral("Voie"), c.reglages.VoieSeuil);
    f.ecritBooleen(sAffichage, QStringLiteral("AxeY"), g.avecUnAxe);
    f.ecritBooleen(sAffichage, QStringLiteral("Grille"), g.quadrillage);
    f.ecritBooleen(sAffichage, QStringLiteral("AnalLog"), g.AnalyseurLogique);
    f.ecritEntier(sAffichage, QStringLiteral("DimPoint"), g.DimPoint);
    // The same limits go to both sections; litReglages reads them in this order, and the second
    // section prevails.
    f.ecritReel(sFrequence, kMini, c.FreqMin);
    f.ecritReel(sFrequence, kMaxi, c.FreqMax);
    f.ecritReel(sFrequenceZper, kMini, c.FreqMin);
    f.ecritReel(sFrequenceZper, kMaxi, c.FreqMax);
    const Tcourbe &x = g.voie(voieX);
    EcritChaineSymbole(f, sClavier, kNom, x.nom);
    EcritChaineSymbole(f, sClavier, QStringLiteral("Unite"), x.nomUnite());
    f.ecritReel(sClavier, kMini, x.Mini);
    f.ecritReel(sClavier, kMaxi, x.Maxi);
    if (c.ecritVoieCalc)
        c.ecritVoieCalc(f);
    if (avecVoies)
        for (int i = 0; i < 4; ++i)
            ecritVoie(f, g.voie(i), i, c.CapteurVolt);
    return f.enregistre();
}

// ConfigChargeGlb is cleared even when the file is missing. In that case FichierConfig keeps the
// name with the extension added.
bool LitConfig(const QString &nomFichier, bool avecVoies, TcibleConfig &c)
{
    c.ConfigChargeGlb = false;
    c.FichierConfig = AvecExtensionP2(nomFichier);
    const QString trouve = TrouveFichierP2(c.FichierConfig);
    if (trouve.isEmpty())
        return false;
    c.FichierConfig = trouve;
    // FichierConfig now holds the name as found on disk, case included.
    LitConfig(TFichierIni(c.FichierConfig), avecVoies, c);
    return true;
}

// Only the reading is inside the try. The verification, the single-shot reset and apresLecture run
// whether or not the reading stopped early.
void LitConfig(const TFichierIni &f, bool avecVoies, TcibleConfig &c)
{
    c.ConfigChargeGlb = false;
    TdonneesGraphe &g = c.graphe;
    try {
        litReglages(f, c);
        for (int i = 0; i < 4; ++i)
            litVoie(f, g.voie(i), i, avecVoies, c);
        if (c.litVoieCalc)
            c.litVoieCalc(f);
        // In point-by-point mode with abscissa 0, the first channel whose file names a capsule
        // becomes the abscissa. For example, channel 0 at -1 and channel 1 at 3 give abscissa 1.
        if (g.voieAbscisse == 0 && c.reglages.ModeAcquisition == maPoint)
            for (int i = 0; i < 4; ++i)
                if (g.voie(i).indexConfig != -1) {
                    g.voieAbscisse = i;
                    break;
                }
    } catch (const ValeurHorsLimites &) {
        // The values not read yet keep what they were.
    }
    if (c.ConfigChargeGlb && c.montreVerification)
        c.montreVerification();
    // A temporary single-shot never survives a reading.
    c.monocoupTemporaire = false;
    if (c.apresLecture)
        c.apresLecture();
}

// configCharge guarantees indexConfig is 0 or more before it is used to index TableCapsules.
QString TexteVerification(const Tvoie &voie)
{
    if (!voie.configCharge)
        return QStringLiteral("Pas de capsule");
    return QStringLiteral("Branchez \"%1\" : %2").arg(TableCapsules()[voie.indexConfig].SignifC, voie.nomConfig);
}
