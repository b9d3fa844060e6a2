// The window against a faulty line, one row per fault and moment: every fault zelmo-sim can
// inject, and the two kinds of line loss (the emulator hanging up once the program has read
// its last byte, and the emulator killed with bytes still on their way), during the
// detection, the capsule recognition, a time acquisition, a threshold wait, a point-by-point
// series and the close. The program never crashes, gets through within the time-outs of its
// exchanges, says what happened in French, and keeps every complete point.
#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "link/Textes.h"
#include "platform/Dossiers.h"
#include "simulateur_zelmo.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

enum class Moment { Detection, Reconnaissance, Acquisition, Seuil, PointParPoint, LongueDuree, Fermeture };

// What the user must be left with.
enum class Issue {
    Trouve,            // the interface and its capsules, as without the fault
    Absent,            // "non détecté": the search found nothing
    Perdu,             // "Liaison perdue": the line went, the page keeps its complete points
    PageEntiere,       // the acquisition completes
    PageInterrompue,   // the stream stopped short: given up after its time-out, points kept
    AttenteArretee,    // the threshold wait goes on until "Arrêt", which ends it
    SerieGardee,       // the point-by-point series goes on with every point recorded
    Fermee,            // the window closes, saying goodbye to whatever is left of the line
};

struct CasDefaut {
    const char *nom;
    Moment moment;
    const char *defaut; // zelmo-sim fault, if any
    Issue issue;
    bool tue = false;    // the emulator is killed (SIGKILL) at that moment
    bool rythme = false; // paced like the interface: the moment lasts long enough to strike in it
};

void PrintTo(const CasDefaut &c, std::ostream *os)
{
    *os << c.nom;
}

// Voltmeter ±6 V on socket 0 (a sine that never reaches the top of its range), thermometer on
// socket 1.
const QByteArray scenario = "[interface]\nmodel = graphic\n"
                            "[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 300 5\n"
                            "[socket1]\nfamily = 0\nrecognition = 179\ninput = 215\n";

constexpr int pointsSerie = 4;

int Compte(const QList<QByteArray> &commandes, const QByteArray &commande)
{
    return int(std::count(commandes.begin(), commandes.end(), commande));
}

class DefautsLigne : public ::testing::TestWithParam<CasDefaut>
{
protected:
    void SetUp() override
    {
        const CasDefaut &c = GetParam();
        QStringList arguments;
        if (!c.rythme)
            arguments << QStringLiteral("--fast");
        if (c.defaut)
            arguments << QStringLiteral("--fault") << QString::fromLatin1(c.defaut);
        sim = std::make_unique<SimulateurZelmo>(arguments, scenario);
        ASSERT_TRUE(sim->demarre()) << qPrintable(sim->erreur());
        // A kill during the detection has to come from another thread: the probe holds this one.
        if (c.moment == Moment::Detection && c.tue)
            tueQuand([this] { return sim->commandesRecues().contains("ZVERSION"); });
        QElapsedTimer montre;
        montre.start();
        fenetre = FenetreSurPeripherique(sim->peripherique(), &dialogues);
        dureeDetection = montre.elapsed();
        QObject::connect(fenetre.get(), &TVarnelMainForm::statutChange, fenetre.get(),
                         [this](int panneau, const QString &texte) {
                             if (panneau == 2)
                                 statuts << texte;
                         });
    }
    void TearDown() override
    {
        if (tueur.joinable())
            tueur.join();
        if (fenetre)
            fenetre->close();
    }

    // SIGKILL once `condition` holds, watched from a thread of its own.
    template <typename Condition>
    void tueQuand(Condition condition)
    {
        const qint64 pid = sim->pid();
        tueur = std::thread([pid, condition] {
            const QDeadlineTimer fin(10000);
            while (!condition() && !fin.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ::kill(pid_t(pid), SIGKILL);
        });
    }
    // The interface and its capsules found, as without a fault.
    bool trouve(int ms)
    {
        TMoteurAcquisition &m = fenetre->moteur();
        return Attend([&] { return m.lien.ZelmoPresent && graphe().voie(0).active && graphe().voie(1).active; }, ms);
    }
    void clique(QAction *action)
    {
        QWidget *bouton = fenetre->ToolBar1->widgetForAction(action);
        ASSERT_TRUE(bouton && bouton->isEnabled()) << qPrintable(action->text());
        QTest::mouseClick(bouton, Qt::LeftButton);
    }
    Tgraphe &graphe() const { return fenetre->graphe(); }
    QString statut() const { return fenetre->StatusPanels[2]->text(); }
    QString nomPort() const { return sim->peripherique(); }
    bool perdu(int ms)
    {
        return Attend([&] { return fenetre->PanelAbsent->isVisible() && statut().startsWith(QStringLiteral("Liaison perdue")); },
                      ms);
    }

    void detection();
    void reconnaissance();
    void acquisition();
    void seuil();
    void pointParPoint();
    void longueDuree();
    void fermeture();
    // Every complete point of the stream that went on the line is on the page, and nothing else.
    void verifiePage(int pointsVoulus);

    std::unique_ptr<SimulateurZelmo> sim;
    DialoguesEnregistres dialogues;
    std::unique_ptr<TVarnelMainForm> fenetre;
    QStringList statuts;
    std::thread tueur;
    qint64 dureeDetection = 0; // ms from the window's creation to the end of its first search
};

void DefautsLigne::detection()
{
    const CasDefaut &c = GetParam();
    // The probe waits 18 ticks for the version and 6 for the identification, about 1.4 s,
    // whatever comes: never much longer.
    ASSERT_FALSE(fenetre->premiereFois);
    EXPECT_LT(dureeDetection, 4000);
    switch (c.issue) {
    case Issue::Trouve:
        EXPECT_TRUE(trouve(8000));
        EXPECT_FALSE(fenetre->PanelAbsent->isVisible());
        break;
    case Issue::Absent:
        QCoreApplication::processEvents();
        EXPECT_TRUE(fenetre->PanelAbsent->isVisible());
        EXPECT_EQ(statut().toStdString(), TexteNonDetecte(nomPort()).toStdString());
        EXPECT_FALSE(fenetre->AcquisitionBtn->isEnabled());
        // Nothing is left behind that would write to the line or start by itself.
        EXPECT_FALSE(fenetre->moteur().Timer.isActive());
        break;
    default:
        FAIL() << "no such outcome for a detection";
    }
}

void DefautsLigne::reconnaissance()
{
    const CasDefaut &c = GetParam();
    if (c.tue)
        tueQuand([this] { return sim->commandesRecues().contains("ZRECO"); });
    switch (c.issue) {
    case Issue::Trouve:
        // The watchdog (1 s) and the controller's three-second rule ask again.
        EXPECT_TRUE(trouve(8000));
        EXPECT_FALSE(fenetre->PanelAbsent->isVisible());
        break;
    case Issue::Perdu:
        ASSERT_TRUE(perdu(5000));
        EXPECT_EQ(statut().toStdString(), TexteLienPerdu(nomPort(), 0).toStdString());
        break;
    default:
        FAIL() << "no such outcome for a recognition";
    }
}

void DefautsLigne::verifiePage(int pointsVoulus)
{
    const QByteArray flux = sim->reponseALaDerniere("ZRESUL!");
    const int n = graphe().NbreAff;
    const int complets = std::min<int>(int(flux.size() / 4), pointsVoulus);
    // A killed emulator may have logged a write it did not make; the kernel drops what the
    // program had not read.
    if (!GetParam().tue) {
        EXPECT_EQ(n, complets);
    } else {
        EXPECT_LE(n, complets);
    }
    for (int i = 0; i < std::min(n, complets); ++i)
        for (int v = 0; v < 2; ++v) {
            const int o = 4 * i + 2 * v;
            const quint16 brut = quint16((quint8(flux[o]) >> 6) | (quint8(flux[o + 1]) << 2));
            ASSERT_EQ(graphe().voie(v).vecteurAff[i], graphe().voie(v).ValeurReal(brut)) << "point " << i << " voie " << v;
        }
}

void DefautsLigne::acquisition()
{
    const CasDefaut &c = GetParam();
    ASSERT_TRUE(trouve(10000));
    ASSERT_EQ(fenetre->reglages().ModeSynchro, msUtilisateur);
    clique(fenetre->AcquisitionBtn);
    const int voulus = graphe().NbreInter;
    ASSERT_TRUE(Attend([&] { return sim->commandesRecues().contains("ZGOI"); }));
    int vus = 0;
    if (c.tue) {
        ASSERT_TRUE(Attend([&] { return graphe().NbreCourant >= 20; }));
        vus = graphe().NbreCourant;
        sim->tue();
    }
    // An acquisition whose stream stops short is given up after DureeResulMax, a little over
    // 3 s for this one.
    const double delai = fenetre->moteur().programmation.DureeResulMax;
    ASSERT_GT(delai, 2);
    ASSERT_LT(delai, 5);
    const auto fini = [&] { return fenetre->moteur().etatAcq != eaAttenteResul && fenetre->moteur().etatAcq != eaMajResul; };
    ASSERT_TRUE(Attend(fini, int(delai * 1000) + 3000));
    switch (c.issue) {
    case Issue::PageEntiere:
        EXPECT_TRUE(statuts.contains(QStringLiteral("Acquisition terminée")));
        ASSERT_EQ(graphe().NbreAff, voulus);
        break;
    case Issue::PageInterrompue:
        EXPECT_EQ(statut().toStdString(), TexteAcquisitionInterrompue(graphe().NbreAff, voulus).toStdString());
        EXPECT_LT(graphe().NbreAff, voulus);
        break;
    case Issue::Perdu:
        ASSERT_TRUE(perdu(3000));
        EXPECT_GE(graphe().NbreAff, vus);
        EXPECT_EQ(statut().toStdString(), TexteLienPerdu(nomPort(), graphe().NbreAff).toStdString());
        break;
    default:
        FAIL() << "no such outcome for an acquisition";
    }
    verifiePage(voulus);
    if (graphe().NbreAff > 3) {
        EXPECT_TRUE(fenetre->CopierBtn->isEnabled());
    }
}

void DefautsLigne::seuil()
{
    const CasDefaut &c = GetParam();
    ASSERT_TRUE(trouve(10000));
    // Rising through the top of the range: the sine never gets there.
    fenetre->reglages().VoieSeuil = 0;
    graphe().valeurSynchro = 1023;
    graphe().montant = true;
    fenetre->reglages().ModeSynchro = msSeuil;
    fenetre->AfficheReglage();
    TMoteurAcquisition &m = fenetre->moteur();
    ASSERT_TRUE(Attend([&] { return m.lien.etatAvail == eaAttenteSeuil && sim->commandesRecues().contains("ZGOI"); }));
    if (c.tue) {
        ASSERT_TRUE(Attend([&] { return graphe().NbreCourant >= 20; }));
        sim->tue();
    }
    // Long enough for every fault above to have struck (the 100th byte goes out after 0.4 s).
    Attend([] { return false; }, 1000);
    switch (c.issue) {
    case Issue::AttenteArretee: {
        EXPECT_EQ(m.lien.etatAvail, eaAttenteSeuil) << "no trigger from a faulty stream";
        EXPECT_EQ(m.etatAcq, eaAttenteSynchro);
        clique(fenetre->ArretBtn);
        EXPECT_EQ(m.etatAcq, eaTerminee);
        EXPECT_NE(m.lien.etatAvail, eaAttenteSeuil);
        ASSERT_TRUE(Attend([&] { return Compte(sim->commandesRecues(), "ZAPR1") == 1; }));
        EXPECT_TRUE(fenetre->RaZBtn->isEnabled());
        break;
    }
    case Issue::Perdu:
        ASSERT_TRUE(perdu(3000));
        EXPECT_EQ(statut().toStdString(), TexteLienPerdu(nomPort(), 0).toStdString());
        EXPECT_EQ(m.etatAcq, eaTerminee);
        break;
    default:
        FAIL() << "no such outcome for a threshold wait";
    }
    EXPECT_EQ(graphe().NbreAff, 0) << "the points before a trigger are no page";
}

void DefautsLigne::pointParPoint()
{
    const CasDefaut &c = GetParam();
    ASSERT_TRUE(trouve(10000));
    QTest::mouseClick(fenetre->PointBtn, Qt::LeftButton);
    ASSERT_EQ(fenetre->reglages().ModeAcquisition, maPoint);
    // Points recorded before the fault strikes (it waits for the 10th recognition).
    for (int i = 0; i < pointsSerie; ++i)
        clique(fenetre->AcquisitionBtn);
    ASSERT_EQ(graphe().NbreAff, pointsSerie);
    ASSERT_LT(Compte(sim->commandesRecues(), "ZRECO") + Compte(sim->commandesRecues(), "+"), 10);
    const double premier = graphe().voie(0).vecteurAff[0];
    if (c.tue)
        sim->tue();
    else
        ASSERT_TRUE(Attend([&] { return sim->notes().filter(QStringLiteral("fault")).size() > 0; }));
    switch (c.issue) {
    case Issue::SerieGardee:
        // The readings come back within the watchdog's and the controller's delays.
        ASSERT_TRUE(Attend([&] { return fenetre->moteur().lien.etatAvail != eaReco; }, 5000));
        ASSERT_TRUE(Attend([&] { return fenetre->AcquisitionBtn->isEnabled() && fenetre->moteur().lien.ZelmoPresent; }));
        clique(fenetre->AcquisitionBtn);
        EXPECT_EQ(graphe().NbreAff, pointsSerie + 1);
        break;
    case Issue::Perdu:
        ASSERT_TRUE(perdu(5000));
        EXPECT_EQ(graphe().NbreAff, pointsSerie);
        EXPECT_EQ(statut().toStdString(), TexteLienPerdu(nomPort(), pointsSerie).toStdString());
        EXPECT_TRUE(fenetre->CopierBtn->isEnabled());
        EXPECT_FALSE(fenetre->AcquisitionBtn->isEnabled());
        break;
    default:
        FAIL() << "no such outcome for a point-by-point series";
    }
    EXPECT_EQ(graphe().voie(0).vecteurAff[0], premier);
}

void DefautsLigne::longueDuree()
{
    const CasDefaut &c = GetParam();
    ASSERT_TRUE(trouve(10000));
    // One point a second, read by the computer with "ZEA" on each socket.
    TreglagesAcquisition &reglages = fenetre->reglages();
    reglages.ModeAcquisition = maLongueDuree;
    reglages.PeriodeEch = 1;
    reglages.DureeAcq = 20;
    graphe().NbreInter = 20;
    fenetre->AfficheReglage();
    clique(fenetre->AcquisitionBtn);
    if (c.tue) {
        ASSERT_TRUE(Attend([&] { return graphe().NbreAff >= 2; }));
        sim->tue();
    }
    ASSERT_EQ(c.issue, Issue::Perdu);
    ASSERT_TRUE(perdu(8000));
    const int n = graphe().NbreAff;
    EXPECT_GE(n, 1);
    EXPECT_EQ(statut().toStdString(), TexteLienPerdu(nomPort(), n).toStdString());
    // Every point holds whole readings: the sine stays within 212..812 of 1023.
    const Tvoie &v0 = graphe().voie(0);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(v0.vecteurAff[i], v0.ValeurReal(200)) << "point " << i;
        EXPECT_LE(v0.vecteurAff[i], v0.ValeurReal(824)) << "point " << i;
    }
}

void DefautsLigne::fermeture()
{
    const CasDefaut &c = GetParam();
    ASSERT_TRUE(trouve(10000));
    // Close while the 3rd recognition is under way (its reply late, silent or cut).
    ASSERT_TRUE(Attend([&] { return Compte(sim->commandesRecues(), "ZRECO") + Compte(sim->commandesRecues(), "+") >= 3; }));
    if (c.tue)
        sim->tue();
    QFile::remove(DossierAppli() + QStringLiteral("varnel.P2"));
    fenetre->close();
    EXPECT_FALSE(fenetre->moteur().lien.ZelmoPresent);
    EXPECT_FALSE(fenetre->moteur().port->estOuvert());
    // The set-up of this run is saved whatever became of the line.
    EXPECT_TRUE(QFile::exists(DossierAppli() + QStringLiteral("varnel.P2")));
    EXPECT_TRUE(dialogues.erreurs.isEmpty());
    // With the line still there, the interface is handed back at 9600.
    if (!c.tue && !QByteArray(c.defaut).contains("hangup")) {
        EXPECT_TRUE(Attend([&] { return sim->commandesRecues().contains("ZBAUDS 0"); }));
    }
}

TEST_P(DefautsLigne, NiPlantageNiAttenteNiPointPerdu)
{
    switch (GetParam().moment) {
    case Moment::Detection: detection(); break;
    case Moment::Reconnaissance: reconnaissance(); break;
    case Moment::Acquisition: acquisition(); break;
    case Moment::Seuil: seuil(); break;
    case Moment::PointParPoint: pointParPoint(); break;
    case Moment::LongueDuree: longueDuree(); break;
    case Moment::Fermeture: fermeture(); break;
    }
}

using M = Moment;
using I = Issue;

// The version line is "Zelmo Varnel 2+ -V2.26" CR LF; the text recognition reply starts
// "0,0,0,0,0,0,0,0,80,179,"; the binary one holds the recognition values in bytes 13 to 16;
// a sample pair is two bytes, a point of the two sockets four.
const CasDefaut cas[] = {
    {"detection_octetPerdu", M::Detection, "ZVERSION:drop=3", I::Trouve},
    {"detection_finDeLignePerdue", M::Detection, "ZVERSION:drop=24", I::Trouve},
    {"detection_octetFaux", M::Detection, "ZVERSION:corrupt=8", I::Absent},
    {"detection_tronquee", M::Detection, "ZVERSION:truncate=10", I::Absent},
    {"detection_enRetard", M::Detection, "ZVERSION:delay=1500", I::Absent},
    {"detection_muette", M::Detection, "ZVERSION:silent", I::Absent},
    {"detection_identMuette", M::Detection, "ZIDENT:silent", I::Trouve},
    {"detection_pasUnVarnel", M::Detection, "foreign", I::Absent},
    {"detection_raccroche", M::Detection, "ZVERSION:hangup=10", I::Absent},
    {"detection_tue", M::Detection, "ZVERSION:delay=600", I::Absent, true},

    {"reconnaissance_octetPerdu", M::Reconnaissance, "ZRECO#1:drop=5", I::Trouve},
    {"reconnaissance_octetFaux", M::Reconnaissance, "ZRECO#1:corrupt=17", I::Trouve},
    {"reconnaissance_tronquee", M::Reconnaissance, "ZRECO#1:truncate=12", I::Trouve},
    {"reconnaissance_enRetard", M::Reconnaissance, "ZRECO#1:delay=1500", I::Trouve},
    {"reconnaissance_muette", M::Reconnaissance, "ZRECO#1:silent", I::Trouve},
    {"reconnaissance_raccroche", M::Reconnaissance, "ZRECO#1:hangup=12", I::Perdu},
    {"reconnaissance_tue", M::Reconnaissance, "ZRECO#1:delay=600", I::Perdu, true},

    {"acquisition_octetPerdu", M::Acquisition, "ZRESUL!:drop=7", I::PageInterrompue},
    {"acquisition_octetFaux", M::Acquisition, "ZRESUL!:corrupt=7", I::PageEntiere},
    {"acquisition_tronquee", M::Acquisition, "ZRESUL!:truncate=102", I::PageInterrompue},
    {"acquisition_enRetard", M::Acquisition, "ZRESUL!:delay=1000", I::PageEntiere},
    {"acquisition_muette", M::Acquisition, "ZRESUL!:silent", I::PageInterrompue},
    {"acquisition_raccroche", M::Acquisition, "ZRESUL!:hangup=102", I::Perdu},
    {"acquisition_tue", M::Acquisition, nullptr, I::Perdu, true, true},

    {"seuil_octetPerdu", M::Seuil, "ZRESUL!:drop=5", I::AttenteArretee, false, true},
    {"seuil_octetFaux", M::Seuil, "ZRESUL!:corrupt=5", I::AttenteArretee, false, true},
    {"seuil_tronquee", M::Seuil, "ZRESUL!:truncate=100", I::AttenteArretee, false, true},
    {"seuil_enRetard", M::Seuil, "ZRESUL!:delay=500", I::AttenteArretee, false, true},
    {"seuil_muette", M::Seuil, "ZRESUL!:silent", I::AttenteArretee, false, true},
    {"seuil_raccroche", M::Seuil, "ZRESUL!:hangup=100", I::Perdu, false, true},
    {"seuil_tue", M::Seuil, nullptr, I::Perdu, true, true},

    {"point_octetPerdu", M::PointParPoint, "ZRECO#10:drop=5", I::SerieGardee},
    {"point_octetFaux", M::PointParPoint, "ZRECO#10:corrupt=13", I::SerieGardee},
    {"point_tronquee", M::PointParPoint, "ZRECO#10:truncate=20", I::SerieGardee},
    {"point_enRetard", M::PointParPoint, "ZRECO#10:delay=1500", I::SerieGardee},
    {"point_muette", M::PointParPoint, "ZRECO#10:silent", I::SerieGardee},
    {"point_raccroche", M::PointParPoint, "ZRECO#10:hangup=32", I::Perdu},
    {"point_tue", M::PointParPoint, nullptr, I::Perdu, true},

    // Half a reading when the line goes: the 9th "ZEA" comes a few points into the acquisition.
    {"longue_raccroche", M::LongueDuree, "ZEA#9:hangup=1", I::Perdu},
    {"longue_tue", M::LongueDuree, nullptr, I::Perdu, true},

    // At the close nothing is read: what matters is a reply still on its way, or no line.
    {"fermeture_enRetard", M::Fermeture, "ZRECO#3:delay=300", I::Fermee},
    {"fermeture_muette", M::Fermeture, "ZRECO#3:silent", I::Fermee},
    {"fermeture_raccroche", M::Fermeture, "ZRECO#3:hangup=32", I::Fermee},
    {"fermeture_tue", M::Fermeture, nullptr, I::Fermee, true},
};

INSTANTIATE_TEST_SUITE_P(Table, DefautsLigne, ::testing::ValuesIn(cas),
                         [](const auto &info) { return std::string(info.param.nom); });

} // namespace
