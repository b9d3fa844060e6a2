// Detection over the ports and identification of the model, on lines played in memory.

#include <ostream>
#include "MoteurEnMemoire.h"

#include "link/NomsPorts.h"
#include "link/Textes.h"
#include "platform/Preferences.h"

#include "Attente.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The graphic model's ZVERSION reply, with the carriage return and newline that the session trims
// before showing or storing it.
const QByteArray VersionGraphique = "Zelmo Varnel 2+ -V2.26\r\n";

// One model case: the ZVERSION and ZIDENT replies, the model the session must settle on, and
// whether ZIDENT must be sent at all.
struct CasModele {
    const char *nom;
    QByteArray version, ident;
    TzelmoVarnel modele;
    bool identDemande;
};

// Gives gtest the case name to print instead of the raw byte arrays.
void PrintTo(const CasModele &c, std::ostream *os)
{
    *os << c.nom;
}

class SondeModele : public ::testing::TestWithParam<CasModele> {};

TEST_P(SondeModele, LaSondeReconnaitLeModele)
{
    // One device answers on /dev/mem1. Replies keyed by the bare command are not tied to a port,
    // and each command sent is logged as the path followed by the command.
    MoteurEnMemoire m;
    m.appareils(1);
    m.reponses["ZVERSION"] = GetParam().version;
    m.reponses["ZIDENT"] = GetParam().ident;
    // 9.99 is a marker: the numeric rows check it is left untouched, so detection must not take a
    // version number from that model.
    m.moteur.session.NumeroVersion = 9.99;
    m.moteur.session.DetecteInterface();
    ASSERT_TRUE(m.moteur.lien.ZelmoPresent);
    EXPECT_EQ(m.moteur.session.zelmoVarnel, GetParam().modele);
    EXPECT_EQ(m.commandes.contains("/dev/mem1 ZIDENT"), GetParam().identDemande);
    EXPECT_EQ(m.vue.statut[2], QStringLiteral("Zelmo Varnel II présent"));
    // The title shows the trimmed version text between fixed words.
    EXPECT_EQ(m.vue.titre, QStringLiteral("Acquisition par ") + QString::fromLatin1(GetParam().version.trimmed()) +
                               QStringLiteral(" pour Tabulor"));
    EXPECT_EQ(m.moteur.session.chaineVersion, GetParam().version.trimmed());
    if (!GetParam().identDemande) {
        EXPECT_EQ(m.moteur.session.NumeroVersion, 9.99); // not read from a numeric model
    }
}

// The "2+-" marker makes the numeric model, which is never sent ZIDENT. An empty ZIDENT reply
// after another version also gives the numeric model. micro and microUsb share a version and
// differ only in their ZIDENT reply.
INSTANTIATE_TEST_SUITE_P(
    Lignes, SondeModele,
    ::testing::Values(CasModele{"graphique", VersionGraphique, "Varnel\r\n", zvGraphique, true},
                      CasModele{"numerique", "Zelmo Varnel 2+- -V1.28\r\n", "", zvNumerique, false},
                      CasModele{"rando", "Zelmo Varnel 2+ -V1.07\r\n", "Rando\r\n", zvRando, true},
                      CasModele{"micro", "Zelmo Varnel -V1.23\r\n", "micro\r\n", zvMicro, true},
                      CasModele{"microUsb", "Zelmo Varnel -V1.23\r\n", "\xB5 USB\r\n", zvMicroUSB, true},
                      CasModele{"identMuette", "Zelmo Varnel -V1.28\r\n", "", zvNumerique, true}),
    [](const auto &info) { return std::string(info.param.nom); });

// One menu case: the replies as above, and whether the wake-up and predefined-exercise commands
// must be visible.
struct CasMenu {
    const char *nom;
    QByteArray version, ident;
    bool reveil, predef;
};

void PrintTo(const CasMenu &c, std::ostream *os)
{
    *os << c.nom;
}

class MenuSelonModele : public ::testing::TestWithParam<CasMenu> {};

TEST_P(MenuSelonModele, ReveilEtExercicesPredefinisSurLeGraphiqueSeulement)
{
    MoteurEnMemoire m;
    m.appareils(1);
    m.reponses["ZVERSION"] = GetParam().version;
    m.reponses["ZIDENT"] = GetParam().ident;
    m.moteur.session.DetecteInterface();
    EXPECT_EQ(m.vue.visibles.value(VueMoteur::cmdReveil), GetParam().reveil);
    EXPECT_EQ(m.vue.visibles.value(VueMoteur::cmdTPpredef), GetParam().predef);
}

// V2.148 keeps the wake-up command but loses the predefined exercises, so 2.148 counts as older
// than 2.26 here. Rando and an absent interface get neither command.
INSTANTIATE_TEST_SUITE_P(Modeles, MenuSelonModele,
                         ::testing::Values(CasMenu{"graphiqueRecent", "Zelmo Varnel 2+ -V2.26\r\n", "", true, true},
                                           CasMenu{"graphique2148", "Zelmo Varnel 2+ -V2.148\r\n", "", true, false},
                                           CasMenu{"rando", "Zelmo Varnel 2+ -V2.26\r\n", "Rando\r\n", false, false},
                                           CasMenu{"absent", "", "", false, false}),
                         [](const auto &info) { return std::string(info.param.nom); });

TEST(Detection, LePortTrouveEstGardeDansLesPreferences)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("preferences.ini"));
    {
        MoteurEnMemoire m;
        m.appareils(3);
        // Only /dev/mem3 answers, and the session must record both its number and its path.
        m.reponses["/dev/mem3 ZVERSION"] = VersionGraphique;
        m.moteur.session.DetecteInterface();
        TPreferences p(chemin);
        m.moteur.session.EcritPreferencesPort(p);
        p.enregistre();
    }
    TPreferences p(chemin);
    p.ouvre();
    MoteurEnMemoire m;
    // A fresh engine that never detected anything gets port 3 and its path from the file alone.
    m.moteur.session.LitPreferencesPort(p);
    EXPECT_EQ(m.moteur.session.NumeroCom, 3);
    EXPECT_EQ(m.moteur.session.cheminCom, QStringLiteral("/dev/mem3"));
}

TEST(Detection, UnModeleMicroEstReinitialiseEtNeLitPasDeMemoire)
{
    MoteurEnMemoire m;
    m.appareils(1);
    m.reponses["ZVERSION"] = "Zelmo Varnel -V1.23\r\n";
    m.reponses["ZIDENT"] = "micro USB\r\n";
    bool memoireLue = false;
    // This hook would start the memory read; detecting a micro model must not call it.
    m.moteur.crochets.LanceLectureMemoire = [&] { memoireLue = true; };
    m.moteur.session.DetecteInterface();
    EXPECT_FALSE(memoireLue);
    EXPECT_TRUE(m.moteur.session.memoVerifie);
    EXPECT_EQ(m.moteur.etatAcq, eaAttenteSynchro);
    // The default true makes a missing entry fail, so the read and erase commands must be
    // explicitly hidden.
    EXPECT_FALSE(m.vue.visibles.value(VueMoteur::cmdLire, true));
    EXPECT_FALSE(m.vue.visibles.value(VueMoteur::cmdEffacer, true));
    // After identification the micro model is put back in text mode, reset, switched to binary and
    // asked for recognition, in that order. This leaves the link waiting for the recognition
    // reply.
    const QStringList attendu{"/dev/mem1 ZVERSION", "/dev/mem1 ZIDENT", "/dev/mem1 ZASC", "/dev/mem1 ZRESET",
                              "/dev/mem1 ZBIN", "/dev/mem1 ZRECO"};
    EXPECT_EQ(m.commandes, attendu);
    EXPECT_EQ(m.moteur.lien.etatAvail, eaReco);
}

TEST(Detection, LaPremiereDetectionLitLaMemoireDesAutresModeles)
{
    MoteurEnMemoire m;
    m.appareils(1);
    m.reponses["ZVERSION"] = VersionGraphique;
    bool memoireLue = false;
    // With memoVerifie left unset, a first detection of the graphic model starts the memory read
    // and sends no ZRECO.
    m.moteur.crochets.LanceLectureMemoire = [&] { memoireLue = true; };
    m.moteur.session.DetecteInterface();
    EXPECT_TRUE(memoireLue);
    EXPECT_FALSE(m.commandes.contains("/dev/mem1 ZRECO"));
}

TEST(Detection, LesPortsMuetsOuEtrangersSontPassesEtLaRechercheContinue)
{
    MoteurEnMemoire m;
    m.appareils(3);
    // Port 1 is silent and port 2 answers with something that is not the interface; both are
    // passed over.
    m.reponses["/dev/mem2 ZVERSION"] = "GPS NMEA 0183\r\n";
    m.reponses["/dev/mem3 ZVERSION"] = VersionGraphique;
    m.moteur.session.DetecteInterface();
    ASSERT_TRUE(m.moteur.lien.ZelmoPresent);
    EXPECT_EQ(m.moteur.session.NumeroCom, 3);
    EXPECT_EQ(m.moteur.session.cheminCom, QStringLiteral("/dev/mem3"));
    // Each port is probed once, in order, until one answers.
    EXPECT_EQ(m.commandes.filter("ZVERSION"),
              (QStringList{"/dev/mem1 ZVERSION", "/dev/mem2 ZVERSION", "/dev/mem3 ZVERSION"}));
    // The line stays open on the port that answered.
    EXPECT_EQ(m.ligne->chemin(), QStringLiteral("/dev/mem3"));
}

TEST(Detection, UnPortTenuParUnAutreProgrammeExisteMaisDonneLErreurDeVoie)
{
    MoteurEnMemoire m;
    // /dev/mem1 exists but is held elsewhere, so it cannot be opened. /dev/mem2 opens and answers
    // without "-V".
    m.ligne->cheminsOccupes << QStringLiteral("/dev/mem1");
    m.ligne->cheminsExistants << QStringLiteral("/dev/mem2");
    m.reponses["ZVERSION"] = "Zelmo Varnel 2+ sans version\r\n"; // no "-V"
    m.moteur.session.DetecteInterface();
    EXPECT_TRUE(m.moteur.session.PortExiste(1));
    EXPECT_FALSE(m.moteur.lien.ZelmoPresent);
    // Port 1 cannot be opened, port 2 answers without a version: both are link errors.
    EXPECT_EQ(m.vue.journal.filter(QStringLiteral("statut 2 Erreur  gestion voie série")).size(), 2);
    // Only the port that opened received a command, and the status names the last port tried.
    EXPECT_EQ(m.commandes, QStringList{"/dev/mem2 ZVERSION"});
    EXPECT_EQ(m.vue.statut[2], QStringLiteral("Zelmo Varnel II non détecté sur /dev/mem2"));
    EXPECT_FALSE(m.ligne->estOuvert());
}

TEST(Detection, RienTrouveMontreLePanneauAbsentEtDesactiveLesCommandes)
{
    MoteurEnMemoire m;
    // Two devices, neither of which answers.
    m.appareils(2);
    m.moteur.session.DetecteInterface();
    EXPECT_EQ(m.vue.statut[2], QStringLiteral("Zelmo Varnel II non détecté sur /dev/mem2"));
    EXPECT_TRUE(m.vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent));
    EXPECT_TRUE(m.vue.journal.contains(QStringLiteral("focus %1").arg(VueMoteur::pnZelmoAbsent)));
    // The default true means the channel panel must be explicitly disabled.
    EXPECT_FALSE(m.vue.panneauxActifs.value(VueMoteur::pnVoies, true));
    // Same default: each of these commands must be explicitly disabled.
    for (auto c : {VueMoteur::cmdRaZ, VueMoteur::cmdAcquisition, VueMoteur::cmdArret, VueMoteur::cmdCopier,
                   VueMoteur::cmdTabulor, VueMoteur::cmdEnregistrerDonnees})
        EXPECT_FALSE(m.vue.actives.value(c, true)) << c;
    EXPECT_FALSE(m.vue.visibles.value(VueMoteur::cmdDefaire, true));
    EXPECT_FALSE(m.ligne->estOuvert());
}

// Ports are named to the user by their device, never by a COM number that means nothing here.
TEST(Detection, NomsDesPortsDansLesMessages)
{
    // The path \\.\COM3 is shown as COM3, while /dev/ttyUSB0 is shown whole. An empty path means
    // no port at all. The lost-line text adds the points kept: singular for 1, plural for 312,
    // nothing for 0.
    const struct { QString chemin; int points; QString nonDetecte, perdu; } cas[] = {
        {QStringLiteral("/dev/ttyUSB0"), 0, QStringLiteral("Zelmo Varnel II non détecté sur /dev/ttyUSB0"),
         QStringLiteral("Liaison perdue sur /dev/ttyUSB0")},
        {QStringLiteral("\\\\.\\COM3"), 1, QStringLiteral("Zelmo Varnel II non détecté sur COM3"),
         QStringLiteral("Liaison perdue sur COM3 : 1 point conservé")},
        {QString(), 312, QStringLiteral("Zelmo Varnel II non détecté : aucun port série"),
         QStringLiteral("Liaison perdue : 312 points conservés")},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(TexteNonDetecte(NomPort(c.chemin)).toStdString(), c.nonDetecte.toStdString());
        EXPECT_EQ(TexteLienPerdu(NomPort(c.chemin), c.points).toStdString(), c.perdu.toStdString());
    }
}

TEST(Detection, LeDernierPortTrouveEstEssayePremierMemeDeplace)
{
    MoteurEnMemoire m;
    m.appareils(3);
    m.reponses["ZVERSION"] = VersionGraphique;
    // The stored number 1 is stale. The stored path /dev/mem2 is what gets probed first, and
    // NumeroCom is updated to 2 to match it.
    m.moteur.session.NumeroCom = 1;
    m.moteur.session.cheminCom = QStringLiteral("/dev/mem2");
    m.moteur.session.DetecteInterface();
    EXPECT_EQ(m.commandes.filter("ZVERSION"), QStringList{"/dev/mem2 ZVERSION"});
    EXPECT_EQ(m.moteur.session.NumeroCom, 2);
}

TEST(Detection, LePortDeLaLigneDeCommandePasseAvantTous)
{
    MoteurEnMemoire m;
    m.appareils(2);
    m.ligne->cheminsExistants << QStringLiteral("/dev/pts/9");
    m.reponses["ZVERSION"] = VersionGraphique;
    // cheminForce is probed before the stored path, and the forced port is then numbered 1.
    m.moteur.session.cheminForce = QStringLiteral("/dev/pts/9");
    m.moteur.session.cheminCom = QStringLiteral("/dev/mem2");
    m.moteur.session.DetecteInterface();
    EXPECT_EQ(m.commandes.filter("ZVERSION"), QStringList{"/dev/pts/9 ZVERSION"});
    EXPECT_EQ(m.moteur.session.NumeroCom, 1);
}

TEST(Detection, UneNouvelleDetectionRemetLInterfaceEnTexteA9600)
{
    MoteurEnMemoire m;
    m.appareils(1);
    m.reponses["ZVERSION"] = VersionGraphique;
    m.moteur.session.memoVerifie = true;
    m.moteur.session.DetecteInterface();
    m.commandes.clear();
    // A second detection on an interface already found sends ZASC and ZBAUDS 0 before probing
    // again with ZVERSION.
    m.moteur.session.DetecteInterface();
    ASSERT_GE(m.commandes.size(), 3);
    EXPECT_EQ(m.commandes.mid(0, 3),
              (QStringList{"/dev/mem1 ZASC", "/dev/mem1 ZBAUDS 0", "/dev/mem1 ZVERSION"}));
}

TEST(Detection, UneLignePerdueRendLInterfaceAbsente)
{
    MoteurEnMemoire m;
    m.appareils(1);
    m.reponses["ZVERSION"] = VersionGraphique;
    m.moteur.session.memoVerifie = true;
    m.moteur.session.DetecteInterface();
    ASSERT_TRUE(m.moteur.lien.ZelmoPresent);
    // Cutting the line clears ZelmoPresent at once.
    m.ligne->coupe();
    EXPECT_FALSE(m.moteur.lien.ZelmoPresent);
    // Closing the line and showing the absent panel happen only once pending events have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m.ligne->estOuvert());
    EXPECT_TRUE(m.vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent));
    EXPECT_EQ(m.vue.statut[2], QStringLiteral("Liaison perdue sur /dev/mem1"));
    m.commandes.clear();
    // Once the link is lost, writes to the interface send nothing.
    m.moteur.lien.ecritZelmo("ZRECO", true);
    EXPECT_TRUE(m.commandes.isEmpty());
}

TEST(Detection, LePanneauAbsentDitPourquoiEtCeQuIlAEssaye)
{
    // A refusal for lack of access, where membership of the dialout group would allow it.
    RefusPort refuse;
    refuse.cause = RefusPort::Cause::AccesRefuse;
    refuse.groupe = QStringLiteral("dialout");
    refuse.groupePermet = true;
    // A device held by another program, given with the lock holder's process number and name.
    RefusPort tenu;
    tenu.cause = RefusPort::Cause::Occupe;
    tenu.verrou = {4242, QStringLiteral("minicom")};
    const QString compte = CompteUtilisateur();
    // /dev/mem2 is a USB adapter; the others are what the system says nothing of.
    const QString adaptateur = QStringLiteral("/dev/mem2 (FT232R USB UART, FTDI, n° de série A50285BI)");
    // Only /dev/mem2 has adapter details, which the texts show next to its path.
    const auto infoPort = [](const QString &chemin) {
        return chemin == QStringLiteral("/dev/mem2")
                   ? InfoPort{QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), QStringLiteral("A50285BI")}
                   : InfoPort{};
    };
    struct Cas {
        const char *quoi;
        QMap<QString, RefusPort> refus;
        int silencieux;
        QString texte, statut;
    };
    // First row: /dev/mem1 is the silent device, /dev/mem2 is held and /dev/mem3 refused. The held
    // port is described first, then the refusal; the silent /dev/mem1 is not listed, and the
    // status names /dev/mem3. Second row: both silent ports are listed, the adapter with its
    // details. Third row: no port exists at all.
    const Cas cas[] = {
        {"un refusé, un tenu, un muet",
         {{QStringLiteral("/dev/mem2"), tenu}, {QStringLiteral("/dev/mem3"), refuse}},
         1,
         adaptateur + QStringLiteral(" est utilisé par le programme « minicom » (processus 4242). Fermez-le, puis "
                                     "cliquez ci-dessous.\n\n") +
             TexteRefus(QStringLiteral("/dev/mem3"), refuse, compte),
         QStringLiteral("Zelmo Varnel II non détecté sur /dev/mem3")},
        {"des ports muets",
         {},
         2,
         QStringLiteral("Ports série essayés : /dev/mem1, %1. Vérifiez que l'interface est branchée et "
                        "allumée ; un adaptateur USB branché maintenant sera essayé aussitôt.")
             .arg(adaptateur),
         QStringLiteral("Zelmo Varnel II non détecté sur ") + adaptateur},
        {"aucun port",
         {},
         0,
         QStringLiteral("Aucun port série sur cet ordinateur. Branchez l'interface : elle sera cherchée dès "
                        "qu'elle apparaîtra."),
         QStringLiteral("Zelmo Varnel II non détecté : aucun port série")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        MoteurEnMemoire m;
        m.moteur.session.infoPort = infoPort;
        m.appareils(c.silencieux);
        for (auto it = c.refus.begin(); it != c.refus.end(); ++it)
            m.ligne->refusParChemin.insert(it.key(), it.value());
        m.moteur.session.DetecteInterface();
        EXPECT_TRUE(m.vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent));
        EXPECT_EQ(m.vue.textesPanneaux.value(VueMoteur::pnZelmoAbsent), c.texte);
        EXPECT_EQ(m.vue.statut[2], c.statut);
    }

    // Found at the next search: the panel goes with its text.
    MoteurEnMemoire m;
    // The first search fails on a refused port, which starts the watch for new devices.
    m.ligne->refusParChemin.insert(QStringLiteral("/dev/mem1"), refuse);
    m.moteur.session.memoVerifie = true;
    m.moteur.session.DetecteInterface();
    m.ligne->refusParChemin.clear();
    m.appareils(1);
    m.reponses["ZVERSION"] = VersionGraphique;
    // The retry button finds the device that now answers.
    m.moteur.session.VerifierBtnClick();
    ASSERT_TRUE(m.moteur.lien.ZelmoPresent);
    EXPECT_FALSE(m.vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent));
    // The panel text is cleared along with hiding the panel, and the watch stops.
    EXPECT_TRUE(m.vue.textesPanneaux.value(VueMoteur::pnZelmoAbsent).isEmpty());
    EXPECT_FALSE(m.moteur.session.aideAbsent.veille());
}

// Found past a refused device, then the line goes: the panel speaks of the lost line, not of
// the device refused on the way.
TEST(Detection, ApresUneLignePerdueLePanneauNeRappellePasLesRefus)
{
    MoteurEnMemoire m;
    RefusPort refuse;
    refuse.cause = RefusPort::Cause::AccesRefuse;
    refuse.groupe = QStringLiteral("dialout");
    refuse.groupePermet = true;
    // /dev/mem1 is refused and /dev/mem2 answers, so detection succeeds past the refusal.
    m.ligne->refusParChemin.insert(QStringLiteral("/dev/mem1"), refuse);
    m.ligne->cheminsExistants << QStringLiteral("/dev/mem2");
    m.reponses["/dev/mem2 ZVERSION"] = VersionGraphique;
    m.moteur.session.memoVerifie = true;
    m.moteur.session.DetecteInterface();
    ASSERT_TRUE(m.moteur.lien.ZelmoPresent);

    m.ligne->coupe();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m.vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent));
    // The panel shows the lost-line text rather than the earlier refusal, and the watch resumes.
    EXPECT_EQ(m.vue.textesPanneaux.value(VueMoteur::pnZelmoAbsent), TaideAbsent::TexteLiaisonCoupee());
    EXPECT_TRUE(m.moteur.session.aideAbsent.veille());
}

TEST(Detection, UnPortQuiApparaitEstEssayeSansClic)
{
    MoteurEnMemoire m;
    m.appareils(1); // a device that does not answer
    m.moteur.session.memoVerifie = true;
    m.moteur.session.DetecteInterface();
    ASSERT_FALSE(m.moteur.lien.ZelmoPresent);
    // After a failed search the session watches for new devices.
    ASSERT_TRUE(m.moteur.session.aideAbsent.veille());
    m.commandes.clear();

    // An adapter plugged in while a dialog is open waits for the dialog to close.
    bool dialogueOuvert = true;
    int regards = 0;
    // peutEssayer is asked before each attempt. Counting its calls shows the watch is running even
    // while it says no.
    m.moteur.session.aideAbsent.peutEssayer = [&] {
        ++regards;
        return !dialogueOuvert;
    };
    m.ligne->cheminsExistants << QStringLiteral("/dev/mem7");
    m.reponses["/dev/mem7 ZVERSION"] = VersionGraphique;
    // Two refusals in a row, with nothing sent meanwhile.
    ASSERT_TRUE(Attend([&] { return regards >= 2; }, 5000));
    EXPECT_TRUE(m.commandes.isEmpty());

    dialogueOuvert = false;
    // Once allowed, the watch probes the new device without any click.
    ASSERT_TRUE(Attend([&] { return m.moteur.lien.ZelmoPresent; }, 5000));
    // The new device first: the silent one is not waited for.
    EXPECT_EQ(m.commandes.filter(QStringLiteral("ZVERSION")), QStringList{"/dev/mem7 ZVERSION"});
    // /dev/mem7 is the second device present, hence number 2.
    EXPECT_EQ(m.moteur.session.NumeroCom, 2);
    EXPECT_FALSE(m.vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent));
    EXPECT_FALSE(m.moteur.session.aideAbsent.veille());
}
} // namespace
