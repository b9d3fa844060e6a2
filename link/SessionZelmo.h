#pragma once
// The link session: which serial device the interface is on, its detection and
// identification, the link speed, and what happens when the line goes away.

#include "link/AideAbsent.h"
#include "link/NomsPorts.h"
#include "link/PartieMoteur.h"
#include "link/Protocole.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class TPreferences;

class TsessionZelmo : public TpartieMoteur {
public:
    explicit TsessionZelmo(TMoteurAcquisition &moteur);
    ~TsessionZelmo() override;

    TzelmoVarnel zelmoVarnel = zvGraphique;
    double NumeroVersion = 0;
    QByteArray chaineVersion;
    int NumeroCom = 1;        // port tried first; persisted
    QString cheminCom;        // its device, persisted with it
    int ComNumber = 1;        // port of the last probe
    QString cheminForce;      // --port: tried before all others
    std::function<QStringList()> enumerePorts; // the system's devices
    std::function<InfoPort(const QString &)> infoPort; // what the system knows of one (InfoDuPort)
    QStringList cheminsPorts; // device of each port number, from 1
    bool PeriodePermis = false;
    bool messageMaj = false;
    bool memoVerifie = false;
    // What the "non trouvé" panel says, and the watch that tries a device as soon as it appears.
    TaideAbsent aideAbsent;
    QString cheminApparu; // the device that appeared: the next search tries it first

    void DetecteInterface();
    void TestePort(int numero);
    bool PortExiste(int numero);
    // The port tried first, kept with the preferences (section "COM"); errors reach the
    // caller's block.
    void LitPreferencesPort(const TPreferences &preferences);
    void EcritPreferencesPort(TPreferences &preferences) const;
    // "Vérifier puis cliquer ici" on the absent panel.
    void VerifierBtnClick();
    // Menu entries offered by the identified model: "&Réveil", "TPpredef".
    void MajMenuIdentification();
    void ReinitialiseInterface();
    // The link speed of the settings, told to the interface and then followed.
    void ChangeVitesse();
    // A device as the user reads it wherever ports are named: NomPort, and what it is.
    QString NomDecrit(const QString &chemin) const;

private:
    void ErreurPort();
    void SurLienPerdu();
    QString CheminPort(int numero) const;
};
