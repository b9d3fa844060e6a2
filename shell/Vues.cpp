// The live views: the graph's drawing surface, the oscilloscope settings, full screen, the
// channel read-outs, the cross-hairs and the table.
#include "shell/VarnelMainForm.h"

#include "channels/PanneauVoies.h"
#include "graph/Graphe.h"
#include "graph/ReglagesGraphe.h"
#include "model/Numerique.h"
#include "shell/Grille.h"
#include "shell/Oscillo.h"

#include <QAction>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QTableView>

namespace {

// True for the two synchro capsule roles; channels carrying one get no cross-hair and no read-out
// in the drawing loops below, and their value is written separately.
bool CapsuleSynchro(const Tcourbe &c)
{
    return c.indexCapsule == capsuleSynchroAnalogique || c.indexCapsule == capsuleSynchro;
}

} // namespace

// Clears every cross-hair flag even when the engine has no channel and nothing is drawn; otherwise
// draws, blanks the four read-outs, centres the X channel's shown value, enables the export
// actions from the point count, then shows the measures.
void TVarnelMainForm::dessineGraphe()
{
    Tgraphe &g = *m_graphe;
    // A new drawing holds no cross-hair.
    for (auto &c : g.voieZelmo)
        c->reticuleTrace = false;
    if (m_moteur->NbreVoie == 0)
        return;
    g.Draw();
    for (int v = 0; v < 4; ++v)
        PanelVoies->lecture(v)->clear();
    Tcourbe &x = g.voie(voieX);
    // Midpoint of the X range, e.g. Mini 0 and Maxi 10 give 5.
    x.valeurAff = (x.Mini + x.Maxi) / 2;
    if (m_reglages.ModeAcquisition == maTemps && m_reglages.ModeSynchro == msAnalogique)
        PanelVoies->lecture(0)->setText(g.voie(0).AffVoltmetre());
    // More than three shown points are needed; with three or fewer the table, copy, print,
    // graph-copy and save actions stay disabled.
    const bool donnees = g.nombreAff() > 3;
    for (QAction *a : {TabulorBtn, CopierBtn, ImprimerBtn, CopierGrBtn, EnregistrerDonneesItem})
        a->setEnabled(donnees);
    m_moteur->controleur.FaireMajEchelle = false;
    AfficheMesures();
}

// Clavier: column 0 is X, column k the k-th active channel (0..3, then the calculated one), else
// X. Point: column k is the (k+1)-th active channel, else 0. Example with channels 0, 2 and
// calculated active: clavier column 2 gives 2, column 3 the calculated one, column 4 X; point
// column 1 gives 2.
int TVarnelMainForm::courbeDeColonne(int colonne) const
{
    // rang-th active channel, from 1, then the calculated channel; -1 when none.
    const auto actif = [this](int rang) {
        // Counts the rank down on each active channel; a rank of 0 or less never reaches zero and
        // gives -1.
        for (int v = 0; v < 4; ++v)
            if (m_graphe->voie(v).active && --rang == 0)
                return v;
        if (m_graphe->voie(voieCalculee).active && --rang == 0)
            return int(voieCalculee);
        return -1;
    };
    switch (m_reglages.ModeAcquisition) {
    case maClavier: {
        if (colonne == 0)
            return voieX;
        const int v = actif(colonne);
        return v < 0 ? int(voieX) : v;
    }
    case maPoint: {
        const int v = actif(colonne + 1);
        return v < 0 ? 0 : v;
    }
    default:
        return voieX;
    }
}

// Nothing in fork mode; otherwise only active, non-synchro, non-abscissa channels whose cross-hair
// flag is set are drawn, then the calculated channel if its flag is set.
void TVarnelMainForm::TraceReticules()
{
    if (m_reglages.ModeAcquisition == maFourchette)
        return;
    Tgraphe &g = *m_graphe;
    Oscillo->traceSurImage([&] {
        for (int v = 0; v < 4; ++v) {
            const Tcourbe &c = g.voie(v);
            if (c.active && !CapsuleSynchro(c) && v != g.voieAbscisse && c.reticuleTrace)
                g.TraceReticule(v);
        }
        if (g.voie(voieCalculee).active && g.voie(voieCalculee).reticuleTrace)
            g.TraceReticule(voieCalculee);
    });
}

void TVarnelMainForm::AfficheMesures()
{
    // Nothing is shown while the oximeter panel is visible.
    if (PanelOxymetre->isVisible())
        return;
    TMoteurAcquisition &m = *m_moteur;
    Tgraphe &g = *m_graphe;
    const auto lecture = [this](int v) { return PanelVoies->lecture(v); };
    const TmodeAcquisition mode = m_reglages.ModeAcquisition;
    const TmodeSynchro declenchement = m_reglages.ModeSynchro;
    const quint8 synchro = m_reglages.VoieSynchro;
    // VoieSynchro counts only below AucuneVoieSynchro; at or above it no synchro read-out is
    // written.
    const bool synchroValide = synchro < AucuneVoieSynchro;
    switch (mode) {
    case maClavier:
    case maPoint: {
        modeleGrille->rafraichit();
        const int n = g.nombreAff();
        // The table grows in steps: with 20 shown points and fewer than 21 rows it gets 34 and
        // scrolls row 16 to the top; with 16 points or fewer it scrolls to row 0.
        if (modeleGrille->lignes() < n + 1) {
            modeleGrille->setLignes(n + 14);
            Grid->scrollTo(modeleGrille->index(n <= 16 ? 0 : n - 4, 0), QAbstractItemView::PositionAtTop);
        }
        break;
    }
    case maTemps:
        // While results are awaited or without a synchro channel, only the synchro read-out is
        // skipped; the channels are still drawn below.
        if (m.etatAcq == eaAttenteResul || !synchroValide)
            break;
        if (declenchement == msFront && g.voie(synchro).indexCapsule == capsuleSynchro)
            lecture(synchro)->clear();
        else if (declenchement == msUtilisateur && g.CapsuleStimul)
            lecture(synchro)->setText(g.voie(synchro).NomValeurUnite(g.voie(synchro).valeurAff));
        else if (declenchement == msAnalogique)
            lecture(0)->setText(g.voie(0).AffVoltmetre());
        break;
    case maFourchette:
        return;
    // Long-duration mode shows every channel through AfficheVoltmetres instead of the loop below.
    case maLongueDuree:
        AfficheVoltmetres();
        return;
    default:
        break;
    }
    // During memorisation every read-out is blanked; otherwise each shown channel gets its
    // cross-hair, unless it is the abscissa, already has one or the engine has no channel, then
    // its value.
    Oscillo->traceSurImage([&] {
        const auto montre = [&](int v) {
            Tcourbe &c = g.voie(v);
            if (m.MemoEnCours) {
                lecture(v)->clear();
                return;
            }
            if (!c.active || CapsuleSynchro(c))
                return;
            if (v != g.voieAbscisse && !c.reticuleTrace && m.NbreVoie > 0)
                g.TraceReticule(v);
            lecture(v)->setText(c.AffVoltmetre());
        };
        for (int v = 0; v < 4; ++v)
            montre(v);
        montre(voieCalculee);
        if (mode == maTemps && declenchement == msAnalogique)
            g.TraceSynchro();
    });
    // The loop skipped synchro capsules, so in heart mode, or in an entry mode whose synchro
    // channel holds one, that channel's value is written here.
    if (mode == maCardiaque && synchroValide)
        lecture(synchro)->setText(g.voie(synchro).AffVoltmetre());
    else if (EstModeSaisie(mode) && synchroValide && CapsuleSynchro(g.voie(synchro)))
        lecture(synchro)->setText(g.voie(synchro).AffVoltmetre());
}

// Unlike AfficheMesures, draws the cross-hair of every active channel, abscissa and synchro
// capsules included, whatever its flag; channel 1 is blanked when recognition found an analogue
// synchro.
void TVarnelMainForm::AfficheVoltmetres()
{
    Tgraphe &g = *m_graphe;
    Oscillo->traceSurImage([&] {
        const auto montre = [&](int v) {
            Tcourbe &c = g.voie(v);
            if (!c.active)
                return;
            if (v == 1 && m_moteur->reconnaissance.avecSynchroAna) {
                PanelVoies->lecture(v)->clear();
                return;
            }
            g.TraceReticule(v);
            PanelVoies->lecture(v)->setText(c.AffVoltmetre());
        };
        for (int v = 0; v < 4; ++v)
            montre(v);
        montre(voieCalculee);
    });
}

// ---- Oscilloscope view

void TVarnelMainForm::lieCH(int canal, int voie)
{
    QGroupBox *gb = voieGB[canal];
    // The channel number kept in "tag" is what deplaceCourbe and echelleCourbe read back.
    gb->setProperty("tag", voie);
    QPalette p = gb->palette();
    p.setColor(QPalette::Window, m_graphe->ColorGr(m_graphe->voie(voie).couleur));
    gb->setPalette(p);
}

void TVarnelMainForm::basculeOscilloscope()
{
    Tgraphe &g = *m_graphe;
    g.isOscillo = !g.isOscillo;
    PanelReglage->setVisible(g.isOscillo);
    OscilloItem->setChecked(g.isOscillo);
    // CH1 and CH2 take the first two active channels, e.g. with 1, 2 and 3 active they get 1 and
    // 2; a box left unbound keeps its former tag.
    int canal = 0;
    for (int v = 0; v < 4 && canal < 2; ++v)
        if (g.voie(v).active)
            lieCH(canal++, v);
    // Each toggle, on or off, resets all four channels' vertical scale and offset.
    for (int v = 0; v < 4; ++v) {
        g.voie(v).coeffY = 1;
        g.voie(v).decalageY = 0;
    }
    // The oscilloscope has no user trigger: it becomes msRelaxe, and is not put back when leaving.
    if (g.isOscillo && m_reglages.ModeSynchro == msUtilisateur)
        m_reglages.ModeSynchro = msRelaxe;
    redessine();
}

void TVarnelMainForm::deplaceCourbe(int canal, int sens)
{
    const int v = voieGB[canal]->property("tag").toInt();
    if (v < 0 || v >= 4)
        return;
    Tcourbe &c = m_graphe->voie(v);
    const int h = Oscillo->height();
    // Steps of 5 pixels clamped to the view height, e.g. height 200, offset 198, step +1 gives
    // 200.
    c.decalageY = std::clamp(c.decalageY + 5 * sens, -h, h);
    redessine();
}

void TVarnelMainForm::echelleCourbe(int canal, bool monte)
{
    const int v = voieGB[canal]->property("tag").toInt();
    if (v < 0 || v >= 4)
        return;
    PasEchelle(m_graphe->voie(v).coeffY, monte);
    redessine();
}

// ---- Full screen

void TVarnelMainForm::appliquePleinEcranGraphe(bool plein)
{
    QWidget *haut = findChild<QWidget *>(QStringLiteral("PanelHaut"));
    // Nothing to do when already in the asked state; this also keeps the saved progress-bar
    // visibility from being overwritten.
    if (plein == m_grapheSeul)
        return;
    m_grapheSeul = plein;
    if (plein) {
        m_progressionVisible = ProgressBar->isVisible();
        haut->hide();
        PanelVoies->hide();
        ProgressBar->hide();
    } else {
        haut->show();
        PanelVoies->show();
        ProgressBar->setVisible(m_progressionVisible);
    }
}

void TVarnelMainForm::pleinEcranGraphe()
{
    const bool plein = PleinEcranItem->isChecked();
    // Graph and read-out full screen exclude each other: the read-outs are unchecked and given
    // back their 120 px.
    if (plein && VoltmetreItem->isChecked()) {
        VoltmetreItem->setChecked(false);
        PanelSplitGr->setSizes({PanelSplitGr->width() - 120, 120});
    }
    appliquePleinEcranGraphe(plein);
}

void TVarnelMainForm::pleinEcranVoltmetre()
{
    const bool plein = VoltmetreItem->isChecked();
    if (plein && PleinEcranItem->isChecked()) {
        PleinEcranItem->setChecked(false);
        appliquePleinEcranGraphe(false);
    }
    // On a projector the read-outs take the whole screen, not only the window.
    if (!PleinEcran)
        remplitEcran(plein);
    largeurVoltmetres();
}

void TVarnelMainForm::largeurVoltmetres()
{
    const bool plein = VoltmetreItem->isChecked();
    const int total = PanelSplitGr->width() - PanelSplitGr->handleWidth();
    // Read-outs take 120 px, or all but 4 px when full; e.g. width 1000, handle 5: 875 and 120, or
    // 4 and 991.
    const int voies = plein ? total - 4 : 120;
    PanelSplitGr->setSizes({std::max(total - voies, 1), voies});
    DispositionVoies();
}

void TVarnelMainForm::basculePleinEcran()
{
    PleinEcran = !PleinEcran;
    if (PleinEcran) {
        remplitEcran(true);
        appliquePleinEcranGraphe(true);
    } else {
        PleinEcranItem->setChecked(false);
        appliquePleinEcranGraphe(false);
        remplitEcran(false);
        showNormal();
    }
}

// ---- Marker

void TVarnelMainForm::RepereBtnClick()
{
    const QString texte = demandeTexte ? demandeTexte(QStringLiteral("Création d'un repère"), QStringLiteral("Signification"))
                                       : QInputDialog::getText(this, QStringLiteral("Création d'un repère"),
                                                               QStringLiteral("Signification"));
    Tgraphe &g = *m_graphe;
    // The marker sits at the time channel's value for the current point count, clamped into the
    // vector.
    const double valeur = g.voie(voieTemps).vecteurAff[std::clamp(g.NbreAff, 0, TailleVecteur - 1)];
    Oscillo->traceSurImage([&] { g.AjouteRepere(texte, valeur); });
}
