/*
 * Finds the interface on the serial ports. DetecteInterface rebuilds the port list, probes the
 * remembered port and then the others until TestePort leaves the interface present. A success sets
 * up the view for the model found and starts the memory hook or recognition; a failure closes the
 * port and shows the absent panel. Number and path go to and from the preferences.
 */
#include "link/Identification.h"
#include "link/MoteurAcquisition.h"
#include "link/NomsPorts.h"
#include "platform/Preferences.h"

QString TMoteurAcquisition::CheminPort(int numero) const
{
    // Port numbers are 1-based; outside the list the empty path makes PortExiste false.
    if (numero < 1 || numero > cheminsPorts.size())
        return {};
    return cheminsPorts.at(numero - 1);
}

bool TMoteurAcquisition::PortExiste(int numero)
{
    const QString chemin = CheminPort(numero);
    return !chemin.isEmpty() && port->existe(chemin);
}

void TMoteurAcquisition::MajMenuIdentification()
{
    const bool graphique = lien.ZelmoPresent && zelmoVarnel == zvGraphique;
    vue.montreCommande(VueMoteur::cmdReveil, graphique);
    // Both commands need the graphic model; the predefined one also a version above 2.148.
    vue.montreCommande(VueMoteur::cmdTPpredef, graphique && NumeroVersion > 2.148);
}

void TMoteurAcquisition::DetecteInterface()
{
    vue.setStatut(2, QString());
    // An interface already found is sent RetourA9600 and given a wait before it is marked absent
    // and probed again.
    if (lien.ZelmoPresent) {
        lien.RetourA9600();
        lien.attend(250);
        lien.ZelmoPresent = false;
    }
    // The list is rebuilt on every detection; without an enumerator an empty list goes with the
    // forced path.
    cheminsPorts = OrdonnePorts(cheminForce, enumerePorts ? enumerePorts() : QStringList());
    if (!cheminForce.isEmpty())
        NumeroCom = 1;
    else if (const int i = int(cheminsPorts.indexOf(cheminCom)); !cheminCom.isEmpty() && i >= 0)
        NumeroCom = i + 1; // the same device, wherever it now sits in the list

    if (PortExiste(NumeroCom))
        TestePort(NumeroCom);
    // The remembered port goes first; the loop skips it and stops at the first probe that leaves
    // ZelmoPresent true.
    for (int n = 1; n <= NbrePortsMax && !lien.ZelmoPresent; ++n)
        if (n != NumeroCom && PortExiste(n))
            TestePort(n);

    MajMenuIdentification();
    if (lien.ZelmoPresent) {
        vue.montrePanneau(VueMoteur::pnZelmoAbsent, false);
        vue.activePanneau(VueMoteur::pnVoies, true);
        lien.ForceAscii();
        vue.setStatut(2, QStringLiteral("Zelmo Varnel II présent"));
        if (zelmoVarnel == zvMicro || zelmoVarnel == zvMicroUSB) {
            // No memory on the micro models.
            memoVerifie = true;
            etatAcq = eaAttenteSynchro;
            Timer.start();
            vue.montrePanneau(VueMoteur::pnMemoire, false);
            vue.montreCommande(VueMoteur::cmdLire, false);
            vue.montreCommande(VueMoteur::cmdEffacer, false);
            MemoEnCours = false;
            DataRam = false;
            ReinitialiseInterface();
        }
        // Recognition starts at once when memory is already checked, always the case on the micro
        // models, or when no memory hook is set.
        if (memoVerifie || !crochets.LanceLectureMemoire)
            LanceReconnaissance();
        else
            crochets.LanceLectureMemoire();
        return;
    }
    vue.setStatut(2, QStringLiteral("Zelmo Varnel II non détecté sur ") + NomCom(ComNumber));
    port->ferme();
    DesactiveCommandes();
    vue.montrePanneau(VueMoteur::pnZelmoAbsent, true);
    vue.donneFocus(VueMoteur::pnZelmoAbsent);
    vue.activePanneau(VueMoteur::pnVoies, false);
}

void TMoteurAcquisition::ErreurPort()
{
    vue.setStatut(2, QStringLiteral("Erreur  gestion voie série"));
    lien.ZelmoPresent = false;
    port->ferme();
}

void TMoteurAcquisition::TestePort(int numero)
{
    // Set before the open, so even a failed probe leaves ComNumber naming this port for the status
    // message.
    ComNumber = numero;
    const QString chemin = CheminPort(numero);
    // Every probe runs at 9600; no other speed is tried.
    if (port->ouvre(chemin, TableBauds[0]) != PortSerie::Ouverture::Ouvert) {
        ErreurPort();
        return;
    }
    lien.ZelmoPresent = true;
    lien.oldOrdre.clear(); // the first command always goes in full
    QByteArray version;
    lien.WaitCRLF("ZVERSION", version, 18);
    zelmoVarnel = zvGraphique;
    const LigneVersion ligne = AnalyseVersion(version);
    // No interface or a lost port closes quietly with no status; a reply that looks like the
    // interface but is malformed reports a port error.
    lien.ZelmoPresent = ligne.varnel && !port->perdu();
    if (!lien.ZelmoPresent) {
        port->ferme();
        return;
    }
    if (!ligne.formatOk) {
        ErreurPort();
        return;
    }
    // A numeric model skips ZIDENT and leaves NumeroVersion as it was.
    if (ligne.numerique) {
        zelmoVarnel = zvNumerique;
    } else {
        NumeroVersion = ligne.version;
        QByteArray ident;
        lien.WaitCRLF("ZIDENT", ident, 6);
        zelmoVarnel = ModeleSelonIdent(ligne.deuxPlus, ident);
    }
    if (port->perdu()) {
        ErreurPort();
        return;
    }
    PeriodePermis = PeriodePermisPour(zelmoVarnel, NumeroVersion);
    messageMaj = MessageMajPour(zelmoVarnel, NumeroVersion);
    vue.setTitre(QStringLiteral("Acquisition par ") + QString::fromLatin1(version) + QStringLiteral(" pour Tabulor"));
    // Number, path and version change only after a full success, so a failed probe keeps the
    // previous device for the next detection.
    NumeroCom = numero;
    cheminCom = chemin;
    chaineVersion = version;
}

void TMoteurAcquisition::VerifierBtnClick()
{
    vue.setCurseur(VueMoteur::crSablier);
    DetecteInterface();
    vue.setCurseur(VueMoteur::crNormal);
    // Settings are shown only when the interface answered and the link is not reading memory.
    if (lien.ZelmoPresent && lien.etatAvail != eaMemo && crochets.AfficheReglage)
        crochets.AfficheReglage();
}

void TMoteurAcquisition::LitPreferencesPort(const TPreferences &preferences)
{
    // Current values are the defaults; the path is kept beside the number so a device that moved
    // in the list is still found.
    NumeroCom = preferences.litEntier(QStringLiteral("COM"), QStringLiteral("num"), NumeroCom);
    cheminCom = preferences.litChaine(QStringLiteral("COM"), QStringLiteral("chemin"), cheminCom);
}

void TMoteurAcquisition::EcritPreferencesPort(TPreferences &preferences) const
{
    preferences.ecritEntier(QStringLiteral("COM"), QStringLiteral("num"), NumeroCom);
    preferences.ecritChaine(QStringLiteral("COM"), QStringLiteral("chemin"), cheminCom);
}
