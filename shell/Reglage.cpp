// The display setup: the window, the graph and the interface brought in line with the mode,
// the trigger, the channels and the options.
#include "shell/VarnelMainForm.h"

#include "channels/PanneauVoies.h"
#include "channels/VoieCalculee.h"
#include "graph/Graphe.h"
#include "graph/ReglagesGraphe.h"
#include "link/BalayageAcquisition.h"
#include "link/ReglageAffichage.h"
#include "link/Textes.h"
#include "model/Capsule.h"
#include "model/Duree.h"
#include "model/Numerique.h"
#include "shell/Grille.h"
#include "shell/Oscillo.h"
#include "shell/Spin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <cmath>

namespace {

constexpr double SeuilRadarRapide = TbalayageAcquisition::SeuilRadarRapide;
constexpr double PeriodeRadarRapide = TbalayageAcquisition::PeriodeRadarRapide;

// The modes that offer the calculated channel: not those the sensors impose.
bool BoiteCalculVisible(TmodeAcquisition mode)
{
    return !EstModeCapteur(mode);
}

} // namespace

void TVarnelMainForm::metEnEvidence(QPushButton *bouton)
{
    for (QPushButton *b : {TempsBtn, ClavierBtn, PointBtn})
        b->setStyleSheet(b == bouton ? QStringLiteral("color: red; font-weight: bold") : QString());
}

void TVarnelMainForm::AfficheReglage()
{
    TMoteurAcquisition &m = *m_moteur;
    if (m.lien.etatAvail == eaReco) {
        m.lien.VideEntree();
        QCoreApplication::processEvents();
    }
    m_reglagesCapteurs.coeffFiltreCardiaque = 1.0 / std::max(MoyenneCardiaque, 1);
    m.reconnaissance.ConfigChargeGlb = false;
    const int n = m_reglageAffichage->ChoisitAbscisse();
    switch (m_reglages.ModeAcquisition) {
    case maClavier: metEnEvidence(ClavierBtn); break;
    case maTemps: metEnEvidence(TempsBtn); break;
    case maPoint: metEnEvidence(PointBtn); break;
    default: metEnEvidence(nullptr);
    }
    PanelMemoire->setVisible(m.MemoEnCours);

    MajPanneaux();
    MajVoies();
    if (m_reglages.ModeAcquisition == maClavier)
        GrilleClavier();
    else if (m_reglages.ModeAcquisition == maPoint)
        GrillePoint();
    MajSynchro();
    m_reglageAffichage->MonocoupObligatoire();
    redessine();
    // The mode as the panels left it: a radar found in time mode has made it the radar's.
    const bool boutonsMode = !EstModeCapteur(m_reglages.ModeAcquisition);
    TempsBtn->setVisible(boutonsMode);
    ClavierBtn->setVisible(boutonsMode);
    PointBtn->setVisible(boutonsMode && n > 1);
    m_reglageAffichage->Termine();
    DispositionVoies();
}

void TVarnelMainForm::MajPanneaux()
{
    TMoteurAcquisition &m = *m_moteur;
    Tgraphe &g = *m_graphe;
    m.reconnaissance.LectureReco = true;
    m.reconnaissance.LancerFinReco = false;
    FotrakGB->setVisible(m_reglages.ModeAcquisition == maFourchette);
    if (m_reglages.ModeAcquisition == maTemps && m.reconnaissance.RadarDetecte)
        m_reglages.ModeAcquisition = maRadar;
    else if (m_reglages.ModeAcquisition == maRadar && !m.reconnaissance.RadarDetecte)
        m_reglages.ModeAcquisition = maTemps;
    const TmodeAcquisition mode = m_reglages.ModeAcquisition;
    Tcourbe &temps = g.voie(voieTemps);
    if (mode == maRadar) {
        m.programmation.radarAuto = m_reglages.PeriodeEch < SeuilRadarRapide;
        if (m.programmation.radarAuto) {
            m_reglages.PeriodeEch = PeriodeRadarRapide;
            g.NbreInter = Arrondi(m_reglages.DureeAcq / PeriodeRadarRapide);
        }
        SetDuree();
        temps.ValeurCourante = 0;
        temps.valeurAff = 0;
        temps.nom = QStringLiteral("t");
        temps.setNomUnite(QStringLiteral("s"));
    }
    const bool calculVisible = BoiteCalculVisible(mode);
    Tcourbe &calcul = g.voie(voieCalculee);
    calcul.active = calcul.active && calculVisible;
    if (!calculVisible)
        m_voieCalculee->MajVariables(false);
    PanelVoies->boite(voieCalculee)->setVisible(calculVisible);

    PanelBalayage->setVisible(AvecBalayage(mode) && !m.MemoEnCours);
    Grid->setVisible(EstModeSaisie(mode));
    PanelCardiaque->setVisible(mode == maCardiaque && !m.MemoEnCours);
    PanelClavier->setVisible(g.voie(voieX).active);
    const bool balayage = EstModeTemporel(mode);
    for (QWidget *w : {static_cast<QWidget *>(DureeSpin), static_cast<QWidget *>(NombreSpin),
                       static_cast<QWidget *>(DeltatSpin), static_cast<QWidget *>(DureeEdit),
                       static_cast<QWidget *>(DeltatEdit)})
        w->setEnabled(balayage);
    setStatut(1, TexteMode(mode));
    setStatut(2, QString());

    const auto champsBalayage = [&] {
        DureeEdit->setText(FormatTemps(m_reglages.DureeAcq));
        NbreEdit->setText(QString::number(g.NbreInter));
        if (mode != maRadar || !m.programmation.radarAuto)
            DeltatEdit->setText(FormatTemps(m_reglages.PeriodeEch));
        setProgressionMax(g.NbreInter - 1);
    };
    switch (mode) {
    case maClavier:
    case maPoint:
        m.Timer.setInterval(330);
        break;
    case maTemps:
        champsBalayage();
        m_reglageAffichage->ReglesModeTemps();
        break;
    case maFourchette:
        m.etatAcq = eaAttenteSynchro;
        m.lien.ecritZelmo("ZRPOSITION", false);
        break;
    case maRadar: {
        m.programmation.radarAuto = m_reglages.PeriodeEch < SeuilRadarRapide;
        champsBalayage();
        m.reconnaissance.LectureReco = true;
        m.Timer.setInterval(500);
        RegleVoieRadar();
        if (!m.MemoEnCours)
            ProgrammeAcquisition();
        break;
    }
    case maCardiaque:
        if (m_reglages.DureeAcq < 15)
            m_reglages.DureeAcq = 15;
        DureeCardiaqueEdit->setText(FormatTemps(m_reglages.DureeAcq));
        setProgressionMax(Arrondi(2 * m_reglages.DureeAcq));
        m.reconnaissance.LectureReco = false;
        m.Timer.setInterval(1000);
        break;
    case maLongueDuree: {
        if (m_reglages.DureeAcq < 60)
            m_reglages.DureeAcq = 60;
        if (m_reglages.DureeAcq / std::max(g.NbreInter, 1) < 1)
            g.NbreInter = Arrondi(m_reglages.DureeAcq);
        champsBalayage();
        m_reglageAffichage->ReglesLongueDuree();
        break;
    }
    default:
        break;
    }
    ProgressBar->setVisible(mode == maTemps || mode == maCardiaque || mode == maLongueDuree || m.MemoEnCours);
    m.commandes.AutoEnCours = false;
    activeCommande(cmdReco, !m.reconnaissance.LectureReco);
}

void TVarnelMainForm::MajVoies()
{
    TMoteurAcquisition &m = *m_moteur;
    Tgraphe &g = *m_graphe;
    const Tcourbe &clavier = g.voie(voieX);
    NomClavierEdit->setText(clavier.nom);
    UniteClavierEdit->setText(clavier.nomUnite());
    PanelClavier->setVisible(clavier.active);
    m_reglageAffichage->ReglesVoies();
    const int n = m.NbreVoie;
    for (int i = 0; i < 4; ++i) {
        const Tcourbe &c = g.voie(i);
        QGroupBox *boite = PanelVoies->boite(i);
        boite->setEnabled(c.active);
        VoieBtn[i]->setVisible(c.active && n > 1);
        PanelVoies->lecture(i)->clear();
        if (!c.active) {
            boite->setTitle(QString());
            continue;
        }
        if (m_reglages.ModeAcquisition == maLongueDuree && CapsuleSynchro(c))
            voieFreq = 0;
        boite->setTitle(c.GBcaption());
        VoieBtn[i]->setText(c.nom);
    }
    // The expression reads the channels by the names they have now.
    Tcourbe &calcul = g.voie(voieCalculee);
    const bool calculActif = calcul.active;
    m_voieCalculee->MajVariables(BoiteCalculVisible(m_reglages.ModeAcquisition));
    if (calcul.active != calculActif)
        g.NbreCourbe += calcul.active ? 1 : -1;
    PanelVoies->lecture(voieCalculee)->clear();
    PanelVoies->boite(voieCalculee)->setTitle(calcul.active ? calcul.GBcaption() : QStringLiteral("Calcul"));
    DispositionVoies();
}

void TVarnelMainForm::GrilleClavier()
{
    modeleGrille->ligneCourante = true;
    modeleGrille->colonneClavier = m_reglages.ModeAcquisition == maClavier;
    modeleGrille->setColonnes(m_graphe->NbreCourbe + 1);
    Grid->setFixedWidth(modeleGrille->colonnes() * 70 + 16);
    modeleGrille->rafraichit();
    Grid->scrollToTop();
}

void TVarnelMainForm::GrillePoint()
{
    GrilleClavier();
}

void TVarnelMainForm::MajSynchro()
{
    m_reglageAffichage->MajSynchro();
}

void TVarnelMainForm::DispositionVoies()
{
    std::array<bool, 7> montre{};
    std::array<QColor, 7> couleurs{};
    for (int v : {0, 1, 2, 3, int(voieCalculee)}) {
        const Tcourbe &c = m_graphe->voie(v);
        montre[v] = c.active;
        couleurs[v] = m_graphe->ColorGr(c.couleur);
    }
    const bool calculInactif = !m_graphe->voie(voieCalculee).active && BoiteCalculVisible(m_reglages.ModeAcquisition);
    PanelVoies->DispositionVoies(montre, couleurs, calculInactif);
}
