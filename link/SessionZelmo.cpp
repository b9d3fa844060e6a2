// The link session: the serial device the interface is on, the probe that finds and
// identifies it, the port kept in the preferences, and the line that goes away.
#include "link/SessionZelmo.h"

#include "link/Identification.h"
#include "link/MoteurAcquisition.h"
#include "link/NomsPorts.h"
#include "link/Textes.h"
#include "platform/Preferences.h"

TsessionZelmo::TsessionZelmo(TMoteurAcquisition &moteur)
    : TpartieMoteur(moteur), enumerePorts(PortsDuSysteme), infoPort(InfoDuPort), aideAbsent(vue)
{
    lien.surLienPerdu = [this] { SurLienPerdu(); };
    aideAbsent.enumere = [this] { return enumerePorts ? enumerePorts() : QStringList(); };
    aideAbsent.nomme = [this](const QString &chemin) { return NomDecrit(chemin); };
    aideAbsent.essaie = [this](const QString &chemin) {
        cheminApparu = chemin;
        VerifierBtnClick();
    };
}

TsessionZelmo::~TsessionZelmo()
{
    lien.surLienPerdu = nullptr;
}

QString TsessionZelmo::CheminPort(int numero) const
{
    if (numero < 1 || numero > cheminsPorts.size())
        return {};
    return cheminsPorts.at(numero - 1);
}

bool TsessionZelmo::PortExiste(int numero)
{
    const QString chemin = CheminPort(numero);
    return !chemin.isEmpty() && m.port->existe(chemin);
}

void TsessionZelmo::MajMenuIdentification()
{
    const bool graphique = lien.ZelmoPresent && zelmoVarnel == zvGraphique;
    vue.montreCommande(VueMoteur::cmdReveil, graphique);
    vue.montreCommande(VueMoteur::cmdTPpredef, graphique && NumeroVersion > 2.148);
}

void TsessionZelmo::DetecteInterface()
{
    aideAbsent.debutRecherche();
    vue.setStatut(2, QString());
    if (lien.ZelmoPresent) {
        lien.RetourA9600();
        lien.attend(250);
        lien.ZelmoPresent = false;
    }
    cheminsPorts = OrdonnePorts(cheminForce, enumerePorts ? enumerePorts() : QStringList());
    if (!cheminForce.isEmpty())
        NumeroCom = 1;
    else if (const int i = int(cheminsPorts.indexOf(cheminCom)); !cheminCom.isEmpty() && i >= 0)
        NumeroCom = i + 1; // the same device, wherever it now sits in the list

    // A device that has just appeared comes before the one of last time.
    const int apparu = int(cheminsPorts.indexOf(cheminApparu)) + 1;
    const int premier = apparu > 0 ? apparu : NumeroCom;
    cheminApparu.clear();
    if (PortExiste(premier))
        TestePort(premier);
    for (int n = 1; n <= NbrePortsMax && !lien.ZelmoPresent; ++n)
        if (n != premier && PortExiste(n))
            TestePort(n);

    MajMenuIdentification();
    if (lien.ZelmoPresent) {
        aideAbsent.masque();
        vue.montrePanneau(VueMoteur::pnZelmoAbsent, false);
        vue.activePanneau(VueMoteur::pnVoies, true);
        lien.ForceAscii();
        vue.setStatut(2, QStringLiteral("Zelmo Varnel II présent"));
        if (zelmoVarnel == zvMicro || zelmoVarnel == zvMicroUSB) {
            // No memory on the micro models.
            memoVerifie = true;
            m.etatAcq = eaAttenteSynchro;
            m.Timer.start();
            vue.montrePanneau(VueMoteur::pnMemoire, false);
            vue.montreCommande(VueMoteur::cmdLire, false);
            vue.montreCommande(VueMoteur::cmdEffacer, false);
            m.MemoEnCours = false;
            m.DataRam = false;
            ReinitialiseInterface();
        }
        // Found again while its pages are shown (the line had gone): their directory is read again.
        if ((memoVerifie && !m.MemoEnCours) || !m.crochets.LanceLectureMemoire)
            m.reconnaissance.LanceReconnaissance();
        else
            m.crochets.LanceLectureMemoire();
        return;
    }
    vue.setStatut(2, TexteNonDetecte(NomDecrit(CheminPort(ComNumber))));
    m.port->ferme();
    m.commandes.DesactiveCommandes();
    vue.montrePanneau(VueMoteur::pnZelmoAbsent, true);
    aideAbsent.montre(cheminsPorts);
    vue.donneFocus(VueMoteur::pnZelmoAbsent);
    vue.activePanneau(VueMoteur::pnVoies, false);
}

void TsessionZelmo::ErreurPort()
{
    vue.setStatut(2, QStringLiteral("Erreur  gestion voie série"));
    lien.ZelmoPresent = false;
    m.port->ferme();
}

void TsessionZelmo::TestePort(int numero)
{
    ComNumber = numero;
    const QString chemin = CheminPort(numero);
    // Every probe runs at 9600; no other speed is tried.
    if (m.port->ouvre(chemin, TableBauds[0]) != PortSerie::Ouverture::Ouvert) {
        aideAbsent.refuse(chemin, m.port->dernierRefus());
        ErreurPort();
        return;
    }
    lien.ZelmoPresent = true;
    lien.oldOrdre.clear(); // the first command always goes in full
    QByteArray version;
    lien.WaitCRLF("ZVERSION", version, 18);
    zelmoVarnel = zvGraphique;
    const LigneVersion ligne = AnalyseVersion(version);
    lien.ZelmoPresent = ligne.varnel && !m.port->perdu();
    if (!lien.ZelmoPresent) {
        m.port->ferme();
        return;
    }
    if (!ligne.formatOk) {
        ErreurPort();
        return;
    }
    if (ligne.numerique) {
        zelmoVarnel = zvNumerique;
    } else {
        NumeroVersion = ligne.version;
        QByteArray ident;
        lien.WaitCRLF("ZIDENT", ident, 6);
        zelmoVarnel = ModeleSelonIdent(ligne.deuxPlus, ident);
    }
    if (m.port->perdu()) {
        ErreurPort();
        return;
    }
    PeriodePermis = PeriodePermisPour(zelmoVarnel, NumeroVersion);
    messageMaj = MessageMajPour(zelmoVarnel, NumeroVersion);
    vue.setTitre(QStringLiteral("Acquisition par ") + QString::fromLatin1(version) + QStringLiteral(" pour Tabulor"));
    NumeroCom = numero;
    cheminCom = chemin;
    chaineVersion = version;
}

void TsessionZelmo::VerifierBtnClick()
{
    vue.setCurseur(VueMoteur::crSablier);
    DetecteInterface();
    vue.setCurseur(VueMoteur::crNormal);
    if (lien.ZelmoPresent && lien.etatAvail != eaMemo && m.crochets.AfficheReglage)
        m.crochets.AfficheReglage();
}

void TsessionZelmo::LitPreferencesPort(const TPreferences &preferences)
{
    NumeroCom = preferences.litEntier(QStringLiteral("COM"), QStringLiteral("num"), NumeroCom);
    cheminCom = preferences.litChaine(QStringLiteral("COM"), QStringLiteral("chemin"), cheminCom);
}

void TsessionZelmo::EcritPreferencesPort(TPreferences &preferences) const
{
    preferences.ecritEntier(QStringLiteral("COM"), QStringLiteral("num"), NumeroCom);
    preferences.ecritChaine(QStringLiteral("COM"), QStringLiteral("chemin"), cheminCom);
}

void TsessionZelmo::ReinitialiseInterface()
{
    if (m.crochets.SuspendAcquisition)
        m.crochets.SuspendAcquisition();
    lien.ecritZelmo("ZRESET", false);
    m.port->setVitesse(TableBauds[0]);
    lien.attend(500);
    // The interface leaves a reset at 9600 in binary mode.
    lien.BinaireActif = false;
    lien.SetBinaire();
}

QString TsessionZelmo::NomDecrit(const QString &chemin) const
{
    return DecritPort(NomPort(chemin), infoPort && !chemin.isEmpty() ? infoPort(chemin) : InfoPort());
}

void TsessionZelmo::ChangeVitesse()
{
    lien.ChangeVitesse(reglages.IndexVitesse);
}

void TsessionZelmo::SurLienPerdu()
{
    // Called from inside the port: stop writing now, give the port up once it has returned.
    lien.ZelmoPresent = false;
    QMetaObject::invokeMethod(
        &m,
        [this] {
            // Found again in the meantime, or a probe that already gave the port up.
            if (lien.ZelmoPresent || !m.port->estOuvert())
                return;
            // Bytes that came before the line went are still in the port: they belong to the page.
            lien.TriggerAvail();
            if (m.crochets.LigneInterrompue)
                m.crochets.LigneInterrompue();
            lien.etatAvail = eaNone;
            m.Timer.stop();
            m.reconnaissance.TimerReco.stop();
            m.controleur.ArreteSurPerte();
            const QString nomPort = NomDecrit(m.port->chemin());
            m.port->ferme();
            m.commandes.MajCommandes();
            m.commandes.DesactiveCommandes();
            for (auto commande : {VueMoteur::cmdReco, VueMoteur::cmdRepere})
                m.commandes.active(commande, false);
            vue.setStatut(2, TexteLienPerdu(nomPort, graphe.NbreAff()));
            MajMenuIdentification();
            vue.montrePanneau(VueMoteur::pnZelmoAbsent, true);
            aideAbsent.montre({}, false);
            vue.donneFocus(VueMoteur::pnZelmoAbsent);
            vue.activePanneau(VueMoteur::pnVoies, false);
        },
        Qt::QueuedConnection);
}
