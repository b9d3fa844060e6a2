#pragma once
// The main window: tool bar, parameter panels, graph, table, channel panels, mode strip and
// status bar. It owns the acquisition engine and shows what the engine asks through VueMoteur;
// the display setup, the parameter rules and the live views are its own.

#include "link/CapteursSpeciaux.h"
#include "link/GrapheDonnees.h"
#include "link/MoteurAcquisition.h"
#include "link/Reglages.h"
#include "link/ReglagesCapteurs.h"
#include "link/VueMoteur.h"
#include "model/Dialogues.h"
#include "model/Reveil.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTableView;
class QToolBar;
class QToolButton;
class QWidget;
class QSpinBox;
class TFotrakCfg;
class TZelmoFrequenceDlg;
class TRadarCfg;
class TSortieBinDlg;
class TmodeAcqDlg;
class TModeleGrille;
class TvoieCalcDlg;
class TZelmoVarnelDlg;
class TvoieCalculee;
class TbalayageAcquisition;
class TreglageAffichage;
class TOscillo;
class TFichierIni;
class TPanneauVoies;
class TSpin;
class Tgraphe;
class Tunite;

// What the command line gives the window.
struct OptionsFenetre {
    QString cheminPort;              // --port: the device tried first
    QStringList arguments;           // configuration file named on the command line
    std::unique_ptr<PortSerie> port; // the line; the system's serial devices when empty
    // Only the device of --port is searched (the demo, the tests).
    bool seulementCheminPort = false;
    // The message boxes (not owned); without them questions are answered "No" and errors go
    // to stderr.
    TDialogues *dialogues = nullptr;
};

class TVarnelMainForm : public QMainWindow, public VueMoteur
{
    Q_OBJECT
public:
    using Options = OptionsFenetre;
    explicit TVarnelMainForm(Options options = Options());
    ~TVarnelMainForm() override;

    TMoteurAcquisition &moteur() { return *m_moteur; }
    // The acquisition settings the engine, the graph, the panels and the dialogs share.
    TreglagesAcquisition &reglages() { return m_reglages; }
    const TreglagesAcquisition &reglages() const { return m_reglages; }
    // The special sensors' settings (optical fork, radar, heart rate, frequencies).
    TreglagesCapteurs &reglagesCapteurs() { return m_reglagesCapteurs; }
    // The graph shown in the window.
    Tgraphe &graphe() { return *m_graphe; }
    // The message boxes of the window and its dialogs.
    TDialogues &dialogues() { return m_dialogues; }

    // ---- VueMoteur
    void setStatut(int panneau, const QString &texte) override;
    void setTitre(const QString &texte) override;
    void activeCommande(Commande commande, bool actif) override;
    void montreCommande(Commande commande, bool visible) override;
    void setIndication(Commande commande, const QString &texte) override;
    void montrePanneau(Panneau panneau, bool visible) override;
    void activePanneau(Panneau panneau, bool actif) override;
    void donneFocus(Panneau panneau) override;
    void setTextePanneau(Panneau panneau, const QString &texte) override;
    void setTexteVoltmetre(int voie, const QString &texte) override;
    void setProgression(int valeur) override;
    void setProgressionMax(int maximum) override;
    void setCurseur(Curseur curseur) override;
    void redessine() override;
    void afficheErreur(const QString &texte) override;
    bool confirme(const QString &texte) override;
    void traceReticules() override;
    void tracePoint(int voie) override;
    void traceCourbes() override;
    void afficheMesures() override;
    void afficheVoltmetres() override;
    void afficheDureeNombre(double duree, int nombre) override;
    void affichePeriode(const QString &texte) override;
    void cocheMonocoup(bool coche) override;
    void videGrille(int premiere, int derniere) override;

    // ---- Start and close
    // The clock of the date sent at close; tests give a fixed instant.
    std::function<QDateTime()> horloge = [] { return QDateTime::currentDateTime(); };
    // The wake-up schedule handed to the interface at close.
    TReveil reveil;
    void ComBtnClick();
    QString FichierConfig;
    QString configPath;
    // Reading and writing of the configuration files (.P2).
    std::function<void(const QString &fichier, bool avecVoies)> LitConfig;
    std::function<bool(const QString &fichier, bool avecVoies)> EcritConfig; // false: not written
    // Section "Constante" of the files written, from the page information.
    std::function<void(TFichierIni &)> ecritConstante;
    // "Ouvrir config.", "Enregistrer config." and the load asked by another program.
    void OpenConfigItemClick();
    void SaveConfigClick();
    void ChargeConfigPressePapiers();
    // File of the configuration dialogs (saving: true); empty when cancelled. Tests answer
    // without a dialog.
    std::function<QString(bool enregistrer)> choisitFichierP2;
    // The check of the capsules a file expects; tests replace the modal dialog.
    std::function<void()> montreVerificationConfig;

    // ---- Parameter panel
    TbalayageAcquisition &balayage() { return *m_balayage; }
    void SetDuree();
    void SetDeltat();
    void AjusteDeltat();
    void NombreChange();
    void MajBaseTemps();
    void DureeHaut();
    void DureeBas();
    void NombreHaut();
    void NombreBas();
    void PeriodeHaut();
    void PeriodeBas();
    void DureeCardiaqueHaut();
    void DureeCardiaqueBas();
    void DureeEditValide(QLineEdit *champ);
    void NbreEditValide();
    void ClavierValide();
    void NomUniteClavierValide();

    // ---- Display setup
    void AfficheReglage();
    void MajPanneaux();
    void MajVoies();
    void GrilleClavier();
    void GrillePoint();
    void MajSynchro();
    void DispositionVoies();

    // ---- Views
    void TraceReticules();
    void AfficheMesures();
    void AfficheVoltmetres();
    void basculeOscilloscope();
    void pleinEcranGraphe();
    void pleinEcranVoltmetre();
    void basculePleinEcran();
    void RepereBtnClick();
    // Asks a line of text (title, prompt); tests answer without a dialog.
    std::function<QString(const QString &, const QString &)> demandeTexte;
    void deplaceCourbe(int bouton, int sens);
    void echelleCourbe(int bouton, bool monte);
    // Table column to curve, by the rules of the current mode.
    int courbeDeColonne(int colonne) const;

    // ---- Calculated channel
    TvoieCalculee &voieCalc() const { return *m_voieCalculee; }
    // Click on the calculated channel's box: its dialog, then the data cleared and the display
    // set up again when it was switched on or off, else the page recomputed.
    void voieCalcGBClick();
    TvoieCalcDlg *voieCalcDlg() const { return m_voieCalcDlg; }

    // ---- Channel settings
    // Click on an analogue channel's panel or read-out (0..3): the settings dialog of its mode
    // or capsule.
    void VoieAnaClick(int voie);
    // "ZelmoVarnel", created on first use.
    TZelmoVarnelDlg &zelmoVarnelDlg();
    // The settings dialogs of the special sensors, which their own window side fills in; while a
    // hook is empty, a click on that sensor's panel shows nothing.
    struct DialoguesCapteurs {
        std::function<void()> Fotrak;               // optical fork
        std::function<bool()> Radar;                // radar; true when closed with OK
        std::function<bool(int voie)> Frequence;    // synchro capsule; true when the data must go
        std::function<void(int voie)> Stimulation;  // binary output
    } dialoguesCapteurs;

    // ---- Special sensors: their modules in the engine, their panels and dialogs
    TcapteursSpeciaux &capteurs() { return *m_capteurs; }
    TFotrakCfg *fotrakCfg() const { return m_fotrakCfg; }
    TZelmoFrequenceDlg *frequenceDlg() const { return m_frequenceDlg; }
    TRadarCfg *radarCfg() const { return m_radarCfg; }
    TSortieBinDlg *sortieBinDlg() const { return m_sortieBinDlg; }
    void RegleVoieRadar();
    QLabel *CompteO2Label = nullptr;   // readings in air still to take
    QProgressBar *ProgressO2 = nullptr;
    QCheckBox *ArretAutoCB = nullptr;   // "Arrêt auto.  après"
    QSpinBox *SecondesFotrakSE = nullptr;

    // ---- Mode strip and dialog
    void AcqTempsBtnClick();
    void AcqClavierBtnClick();
    void AcqPointBtnClick();
    void VoieAnaBtnClick(int voie);
    void ModeItemClick();
    TmodeAcqDlg *modeAcqDlg() const { return m_modeDlg; }

    // ---- The acquisition engine's controller, as the window's controls reach it
    void ProgrammeAcquisition();
    void PrepareAcquisition();
    void SuspendAcquisition();
    void ReprendAcquisition();
    void EffaceDonnees();
    void MajCommandes();
    void ResetBtnClick(bool parUtilisateur);
    void EnregistreBtnClick();
    void StopBtnClick();
    void UndoBtnClick();
    void FormKeyPress(QChar touche);

    // ---- Window state read by the panels and the dialog
    bool premiereFois = true;
    bool PleinEcran = false;
    int voieFreq = 0;
    int MoyenneCardiaque = 30;
    Tunite *UniteHertz() const { return m_uniteHertz.get(); }
    Tunite *UniteDegre() const { return m_uniteDegre.get(); }
    int Year = 0;
    // Preferences kept for the modules that use them (options).
    struct Preferences {
        bool ZeroCapsule = false;
        bool CapteurVolt = true;
    } prefs;

    // ---- Controls (named as the program's own vocabulary; tests reach them by these)
    QToolBar *ToolBar1 = nullptr;
    QToolBar *ToolBar2 = nullptr;
    QAction *AcquisitionBtn = nullptr, *ArretBtn = nullptr, *RaZBtn = nullptr, *DefaireBtn = nullptr,
            *RecoBtn = nullptr, *ModeBtn = nullptr, *TabulorBtn = nullptr, *CopierBtn = nullptr,
            *RepereBtn = nullptr, *MenuBtn = nullptr, *AideBtn = nullptr, *EffacerBtn = nullptr,
            *LireBtn = nullptr, *ImprimerBtn = nullptr, *CopierGrBtn = nullptr, *FichierBtn = nullptr,
            *QuitterBtn = nullptr;
    QMenu *MenuPrincipal = nullptr;
    QMenu *MenuFichier = nullptr;
    QAction *LireItem = nullptr, *EffacerItem = nullptr, *ReveilItem = nullptr, *TPpredefItem = nullptr,
            *PleinEcranItem = nullptr, *VoltmetreItem = nullptr, *OscilloItem = nullptr, *OptionsItem = nullptr,
            *AboutItem = nullptr, *EnregistrerConfigItem = nullptr, *OuvrirConfigItem = nullptr,
            *EnregistrerDonneesItem = nullptr;

    QWidget *PanelBalayage = nullptr;
    QLineEdit *DureeEdit = nullptr, *NbreEdit = nullptr, *DeltatEdit = nullptr;
    TSpin *DureeSpin = nullptr, *NombreSpin = nullptr, *DeltatSpin = nullptr;
    QCheckBox *MonocoupCB = nullptr;
    QLabel *DureeLabel = nullptr;
    QWidget *PanelCardiaque = nullptr;
    QLineEdit *DureeCardiaqueEdit = nullptr;
    TSpin *DureeCardiaqueSpin = nullptr;
    QLabel *DureeCardiaqueLabel = nullptr;
    QWidget *PanelMemoire = nullptr;
    QSpinBox *PageSE = nullptr; // the memory panel's page selector, from its module
    QWidget *PanelClavier = nullptr;
    QLineEdit *NomClavierEdit = nullptr, *ClavierEdit = nullptr, *UniteClavierEdit = nullptr;
    QPushButton *ParametresBtn = nullptr;
    QGroupBox *FotrakGB = nullptr;
    QPushButton *ArretFotrakBtn = nullptr;
    QLabel *DecompteFotrakLabel = nullptr;
    QWidget *PanelOxymetre = nullptr;

    QSplitter *PanelSplitGr = nullptr;
    QWidget *PanelCourbe = nullptr;
    TOscillo *Oscillo = nullptr;
    QFrame *PanelAbsent = nullptr;
    QLabel *AideAbsentLabel = nullptr; // why the interface was not found, and what to do
    QPushButton *ComBtn = nullptr, *AbandonBtn = nullptr;
    QTableView *Grid = nullptr;
    TModeleGrille *modeleGrille = nullptr;
    QWidget *PanelReglage = nullptr;
    std::array<QGroupBox *, 2> voieGB{};  // "CH1", "CH2"
    QWidget *PanelMode = nullptr;         // "Abscisse et mode d'acquisition"
    QPushButton *TempsBtn = nullptr, *ClavierBtn = nullptr, *PointBtn = nullptr;
    std::array<QPushButton *, 4> VoieBtn{};
    TPanneauVoies *PanelVoies = nullptr;
    QProgressBar *ProgressBar = nullptr;
    std::array<QLabel *, 3> StatusPanels{};
    QString chaineVersion;

signals:
    // Every text written to a status panel (0 trigger, 1 mode, 2 messages).
    void statutChange(int panneau, const QString &texte);

protected:
    void showEvent(QShowEvent *) override;
    void closeEvent(QCloseEvent *) override;
    void changeEvent(QEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    bool event(QEvent *evenement) override;

private:
    void construitBarreOutils();
    void construitPanneaux();
    void construitZoneTravail();
    void construitBarreEtat();
    void connecteMoteur();
    // Enter in a parameter field, or leaving it after typing, runs `valide`.
    void ConnecteValidation(QLineEdit *champ, const std::function<void()> &valide);
    void FormCreate();
    void FormActivate();
    void FormClose();
    void LitPreferences();
    void EcritPreferences();
    void SauveFenetre();
    void RestaureFenetre();
    void LitPlaceFenetre();
    void GardeDansEcran();
    // Full screen (graph or read-outs): the window fills its screen; false gives back its place.
    void remplitEcran(bool remplir);
    void largeurVoltmetres();
    void ShowHint(const QString &indication);
    void FocusRetrouve();
    void dessineGraphe();
    void apresDessin();
    void metEnEvidence(QPushButton *bouton);
    void choisitFichierConfig();
    void installeConfig();
    void installeVoieCalculee();
    void installeReglageVoies();
    void libereLigne();
    void installeCapteursSpeciaux();
    void installePanneauOxymetre();
    void placePanneauAbsent();
    void appliquePleinEcranGraphe(bool plein);
    void lieCH(int canal, int voie);
    QList<QObject *> controles(Commande commande) const;
    bool champTexteActif() const;

    Options m_options;
    TDialogues m_dialoguesSansEcran;
    TDialogues &m_dialogues;
    TreglagesAcquisition m_reglages;
    TreglagesCapteurs m_reglagesCapteurs;
    std::unique_ptr<Tgraphe> m_graphe;
    std::unique_ptr<GrapheDonnees> m_accesGraphe;
    std::unique_ptr<TMoteurAcquisition> m_moteur;
    TbalayageAcquisition *m_balayage = nullptr; // owned by the engine
    TreglageAffichage *m_reglageAffichage = nullptr; // owned by the engine
    std::unique_ptr<Tunite> m_uniteHertz;
    std::unique_ptr<Tunite> m_uniteDegre;
    TmodeAcqDlg *m_modeDlg = nullptr;
    TvoieCalculee *m_voieCalculee = nullptr; // owned by the graph
    TvoieCalcDlg *m_voieCalcDlg = nullptr;
    TZelmoVarnelDlg *m_zelmoVarnelDlg = nullptr;
    std::unique_ptr<TcapteursSpeciaux> m_capteurs;
    TFotrakCfg *m_fotrakCfg = nullptr;
    TZelmoFrequenceDlg *m_frequenceDlg = nullptr;
    TRadarCfg *m_radarCfg = nullptr;
    TSortieBinDlg *m_sortieBinDlg = nullptr;
    int m_nbreVoiePrecedent = 0;
    bool m_fermee = false;
    bool m_activationPrevue = false;
    bool m_grapheSeul = false;
    bool m_progressionVisible = false;
    QRect m_placeAvantPleinEcran;
};

// Greek letters with Ctrl, the space bar and the function keys reach the window through the
// application; installed once per application.
void InstalleClavierApplication();
