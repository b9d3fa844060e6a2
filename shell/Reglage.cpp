// The display setup: the window, the graph and the interface brought in line with the mode,
// the trigger, the channels and the options.
#include "shell/VarnelMainForm.h"

#include "channels/PanneauVoies.h"
#include "channels/VoieCalculee.h"
#include "graph/Graphe.h"
#include "graph/ReglagesGraphe.h"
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

constexpr double SeuilRadarRapide = 0.29493;
constexpr double PeriodeRadarRapide = 0.03277;

bool CapsuleSynchro(const Tcourbe &c)
{
    return c.indexCapsule == capsuleSynchroAnalogique || c.indexCapsule == capsuleSynchro;
}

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
    Tgraphe &g = *m_graphe;
    if (m.lien.etatAvail == eaReco) {
        m.lien.VideEntree();
        QCoreApplication::processEvents();
    }
    m_reglagesCapteurs.coeffFiltreCardiaque = 1.0 / std::max(MoyenneCardiaque, 1);
    m.reconnaissance.ConfigChargeGlb = false;
    if (g.CapsuleStimul && (EstModeSaisie(m_reglages.ModeAcquisition) || m_reglages.ModeAcquisition == maFourchette))
        m_reglages.ModeAcquisition = maTemps;
    g.voie(voieX).active = m_reglages.ModeAcquisition == maClavier;
    metEnEvidence(nullptr);
    PanelMemoire->setVisible(m.MemoEnCours);

    // The abscissa must be an active channel that is not a synchro input.
    const auto abscissePossible = [&](int v) {
        const Tcourbe &c = g.voie(v);
        return c.active && (!CapsuleSynchro(c) || c.mesureFreq);
    };
    const auto premiere = [&](auto condition) {
        for (int v = 0; v < 4; ++v)
            if (condition(v))
                return v;
        return -1;
    };
    if (g.voieAbscisse >= 0 && g.voieAbscisse < 4 && !abscissePossible(g.voieAbscisse))
        if (const int v = premiere(abscissePossible); v >= 0)
            g.voieAbscisse = v;

    switch (m_reglages.ModeAcquisition) {
    case maClavier:
        g.voieAbscisse = voieX;
        metEnEvidence(ClavierBtn);
        break;
    case maTemps:
        if (g.voieAbscisse == voieX)
            g.voieAbscisse = voieTemps;
        metEnEvidence(TempsBtn);
        break;
    case maPoint:
        // A memory page has chosen its own abscissa.
        if (!m.MemoEnCours && ((g.voieAbscisse == voieTemps && m_nbreVoiePrecedent > 1) || g.voieAbscisse == voieX))
            if (const int v = premiere([&](int i) { return g.voie(i).active; }); v >= 0)
                g.voieAbscisse = v;
        metEnEvidence(PointBtn);
        break;
    case maFourchette:
    case maLongueDuree:
        g.voieAbscisse = voieTemps;
        break;
    case maRadar:
    case maCardiaque:
        if (g.voieAbscisse == voieX)
            g.voieAbscisse = voieTemps;
    }

    int n = 0;
    int courbes = 0;
    for (int v = 0; v < 4; ++v)
        if (g.voie(v).active) {
            ++n;
            if (v != g.voieAbscisse)
                ++courbes;
        }
    if (g.voie(voieCalculee).active)
        ++courbes;
    m.NbreVoie = n;
    m_nbreVoiePrecedent = n;
    g.NbreCourbe = courbes;
    const bool temporel = m_reglages.ModeAcquisition == maTemps || m_reglages.ModeAcquisition == maRadar;
    if (temporel && g.NbreCourbe == 0 && n == 1) {
        g.voieAbscisse = voieTemps;
        g.voie(voieTemps).nom = QStringLiteral("t");
        g.voie(voieTemps).setNomUnite(QStringLiteral("s"));
        g.NbreCourbe = 1;
    }

    MajPanneaux();
    MajVoies();
    if (m_reglages.ModeAcquisition == maClavier)
        GrilleClavier();
    else if (m_reglages.ModeAcquisition == maPoint)
        GrillePoint();
    MajSynchro();
    const TmodeAcquisition mode = m_reglages.ModeAcquisition;
    if (m_reglages.DureeAcq > 2 && (mode == maTemps || mode == maRadar || mode == maCardiaque)) {
        // The sensor modes come with their capsule, unasked: no box in the middle of the
        // recognition, their single shot goes without saying.
        if (!g.monocoup && mode == maTemps)
            afficheErreur(QStringLiteral("Monocoup obligatoire"));
        MonocoupCB->setChecked(true);
        g.monocoup = true;
        MonocoupCB->setEnabled(false);
    }
    redessine();
    if (m.controleur.CardiaqueEnCours) {
        m.lien.ecritZelmo("ZSDEF", false);
        m.controleur.CardiaqueEnCours = false;
    }
    m.session.ChangeVitesse();
    // The mode as the panels left it: a radar found in time mode has made it the radar's.
    const bool boutonsMode = !EstModeCapteur(m_reglages.ModeAcquisition);
    TempsBtn->setVisible(boutonsMode);
    ClavierBtn->setVisible(boutonsMode);
    PointBtn->setVisible(boutonsMode && n > 1);
    m.lien.SetBinaire();
    if (RaZBtn->isEnabled()) {
        ResetBtnClick(false);
    } else {
        m.controleur.PremiereAcquisition = true;
        PrepareAcquisition();
    }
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
        m.reconnaissance.LectureReco = false;
        if (m_reglages.ModeSynchro == msFront && m_reglages.VoieSynchro < AucuneVoieSynchro)
            g.voie(m_reglages.VoieSynchro).signif = QStringLiteral("Synchro");
        else if (m_reglages.ModeSynchro == msUtilisateur)
            m.reconnaissance.LectureReco = true;
        else if (m_reglages.ModeSynchro == msAnalogique)
            g.voie(0).signif = QStringLiteral("Synchro analogique (") + g.voie(1).nomUnite() + u')';
        if (!m.MemoEnCours)
            ProgrammeAcquisition();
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
        m_reglages.ModeSynchro = msUtilisateur;
        m.reconnaissance.LectureReco = false;
        activeCommande(cmdReco, true);
        g.monocoup = true;
        MonocoupCB->setEnabled(false);
        m.reconnaissance.avecSynchroAna = g.voie(0).active && g.voie(0).indexCapsule == capsuleSynchroAnalogique;
        if (FreqMin < 0.2)
            FreqMin = 0.2;
        int nbreEF = 0;
        QByteArray liste;
        const TtableCapsules &capsules = TableCapsules();
        for (int v = 0; v < 4; ++v) {
            const Tcourbe &c = g.voie(v);
            if (c.active && c.indexCapsule > 0 && c.indexCapsule <= NbreCapsules && capsules[c.indexCapsule].UseEF0) {
                ++nbreEF;
                liste += ' ' + QByteArray::number(v);
            }
        }
        m.reconnaissance.NbreEF = nbreEF;
        qint64 h = Arrondi64(1.1e6 / (100 * FreqMin));
        m.programmation.CommandeZper = "ZPER 100 " + QByteArray::number(h) + ' ' + QByteArray::number(nbreEF) + liste;
        h = Arrondi64(h / 10.0);
        m.Timer.setInterval(int(std::clamp<qint64>(h, 500, 1 << 30)));
        const double secondes = std::ceil(h / 1000.0);
        if (secondes > m_reglages.PeriodeEch) {
            m_reglages.PeriodeEch = secondes;
            g.NbreInter = std::min(Arrondi(m_reglages.DureeAcq / m_reglages.PeriodeEch), 60000);
        }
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
    m.programmation.avecFrequence = false;
    const int n = m.NbreVoie;
    for (int i = 0; i < 4; ++i) {
        Tcourbe &c = g.voie(i);
        QGroupBox *boite = PanelVoies->boite(i);
        boite->setEnabled(c.active);
        VoieBtn[i]->setVisible(c.active && n > 1);
        PanelVoies->lecture(i)->clear();
        if (!c.active) {
            boite->setTitle(QString());
            continue;
        }
        if (c.mesureFreq)
            m.programmation.avecFrequence = true;
        // Two channels of the same name get their socket number (1-based) appended.
        const QString nom = c.nom;
        for (int j = i + 1; j < 4; ++j) {
            Tcourbe &autre = g.voie(j);
            if (autre.active && autre.nom == nom) {
                c.nom = nom + QString::number(i + 1);
                autre.nom = nom + QString::number(j + 1);
            }
        }
        if (m_reglages.ModeAcquisition == maLongueDuree && CapsuleSynchro(c)) {
            if (c.nomUnite() == QStringLiteral("V") || c.nomUnite().isEmpty())
                c.setNomUnite(QStringLiteral("Hz"));
            c.setMinMax(0, FreqMax);
            voieFreq = 0;
            c.exposantAff = 1;
            if (FreqMin < 0.1)
                FreqMin = 0.1;
            c.nbreAvantVirgule = std::max(1, Plancher(LogDecimal(FreqMin)) + 1);
            c.withVirgule = true;
        }
        if (i != m_reglages.VoieSynchro)
            c.CalculMinMax(m_reglages.MilliPermis);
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
    TMoteurAcquisition &m = *m_moteur;
    Tgraphe &g = *m_graphe;
    setStatut(0, QString());
    const TmodeAcquisition mode = m_reglages.ModeAcquisition;
    // A memory page builds its own time base (fall times, wake-up minutes): kept as read.
    if (!m.MemoEnCours && mode != maFourchette)
        g.voie(voieTemps).DefinitBaseTemps(m_reglages.PeriodeEch, m_reglages.DureeAcq);
    if (mode != maTemps && mode != maRadar)
        return;
    MonocoupCB->setChecked(g.monocoup);
    QString texte;
    if (mode == maTemps) {
        texte = QStringLiteral("Synchro=") + TexteSynchro(m_reglages.ModeSynchro);
        MonocoupCB->setEnabled(true);
        MonocoupCB->setVisible(true);
        const QByteArray sens = g.montant ? "M" : "D";
        switch (m_reglages.ModeSynchro) {
        case msFront:
            if (const quint8 voie = m_reglages.VoieSynchro; voie < AucuneVoieSynchro) {
                texte += u' ' + QString::number(voie + 1);
                const char entree = char(g.voie(voie).CodeFront().toLatin1());
                m.lien.ecritZelmo("ZCONFEF " + QByteArray(1, entree) + ' ' + sens, false);
            }
            break;
        case msRelaxe:
            g.monocoup = false;
            MonocoupCB->setChecked(false);
            break;
        case msUtilisateur:
            g.monocoup = true;
            MonocoupCB->setChecked(true);
            MonocoupCB->setVisible(false);
            break;
        case msAnalogique:
            m.lien.ecritZelmo("ZCONFEF 0 " + sens, false);
            break;
        case msSeuil:
            break;
        }
        if (AvecSens(m_reglages.ModeSynchro))
            texte += g.montant ? QStringLiteral(" ↑") : QStringLiteral(" ↓");
        if (m_reglages.ModeSynchro == msAnalogique) {
            Tcourbe &v0 = g.voie(0);
            const Tcourbe &v1 = g.voie(1);
            v0.withVirgule = v1.withVirgule;
            v0.exposantAff = v1.exposantAff;
            v0.nbreAvantVirgule = v1.nbreAvantVirgule;
            v0.setNomUnite(v1.nomUnite());
            v0.Maxi = v1.Maxi;
            v0.Mini = v1.Mini;
        }
    } else {
        MonocoupCB->setEnabled(true);
        m_reglages.ModeSynchro = msUtilisateur;
        texte = QStringLiteral("Synchro=Barre d'espace");
    }
    setStatut(0, texte);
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
