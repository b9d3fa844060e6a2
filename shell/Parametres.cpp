// The sweep panel: duration, number of points and sampling period kept consistent with the
// active channels and the mode; the cardiac duration; the keyboard entry.
#include "shell/VarnelMainForm.h"

#include "graph/Graphe.h"
#include "model/Duree.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"
#include "link/Balayage.h"
#include "link/BalayageAcquisition.h"
#include "shell/Grille.h"
#include "shell/Oscillo.h"
#include "shell/Spin.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <cmath>

// The sweep rules are the engine's (TbalayageAcquisition): the window's fields follow them
// through the view.
void TVarnelMainForm::SetDuree() { m_balayage->SetDuree(); }
void TVarnelMainForm::SetDeltat() { m_balayage->SetDeltat(); }
void TVarnelMainForm::AjusteDeltat() { m_balayage->AjusteDeltat(); }
void TVarnelMainForm::NombreChange() { m_balayage->NombreChange(); }
void TVarnelMainForm::MajBaseTemps() { m_balayage->MajBaseTemps(); }
void TVarnelMainForm::DureeHaut() { m_balayage->DureeHaut(); }
void TVarnelMainForm::DureeBas() { m_balayage->DureeBas(); }
void TVarnelMainForm::NombreHaut() { m_balayage->NombreHaut(); }
void TVarnelMainForm::NombreBas() { m_balayage->NombreBas(); }
void TVarnelMainForm::PeriodeHaut() { m_balayage->PeriodeHaut(); }
void TVarnelMainForm::PeriodeBas() { m_balayage->PeriodeBas(); }

void TVarnelMainForm::DureeCardiaqueHaut()
{
    if (m_reglages.DureeAcq > 1800)
        return;
    m_reglages.DureeAcq = Duree125(m_reglages.DureeAcq * 2.15);
    DureeCardiaqueEdit->setText(FormatTemps(m_reglages.DureeAcq));
    m_graphe->voie(voieTemps).Maxi = m_reglages.DureeAcq;
    redessine();
}

void TVarnelMainForm::DureeCardiaqueBas()
{
    if (m_reglages.DureeAcq < 30)
        return;
    m_reglages.DureeAcq = Duree125(m_reglages.DureeAcq / 2.15);
    DureeCardiaqueEdit->setText(FormatTemps(m_reglages.DureeAcq));
    m_graphe->voie(voieTemps).Maxi = m_reglages.DureeAcq;
    redessine();
}

// ---- Typed values

void TVarnelMainForm::DureeEditValide(QLineEdit *champ)
{
    const auto duree = ParseDuree(champ->text());
    if (!duree)
        return;
    if (champ == DureeEdit) {
        m_balayage->DureeSaisie(*duree);
        return;
    }
    m_reglages.DureeAcq = *duree;
    SetDuree();
}

void TVarnelMainForm::NbreEditValide()
{
    bool ok = false;
    const qint64 n = NbreEdit->text().trimmed().toLongLong(&ok);
    if (!ok)
        return;
    m_graphe->NbreInter = int(std::clamp<qint64>(n, 10, TbalayageAcquisition::NbreInterMax));
    NombreChange();
}

void TVarnelMainForm::NomUniteClavierValide()
{
    Tcourbe &x = m_graphe->voie(voieX);
    x.nom = NomClavierEdit->text();
    x.setNomUnite(UniteClavierEdit->text());
    modeleGrille->rafraichit();
    redessine();
}

void TVarnelMainForm::ClavierValide()
{
    Tcourbe &x = m_graphe->voie(voieX);
    const double v = LitReel(ClavierEdit->text());
    if (v == valeurAbsente || !(v >= x.Mini && v <= x.Maxi)) {
        afficheErreur(FormatReel4(x.Mini) + QStringLiteral("< ") + x.nom + QStringLiteral(" <") + FormatReel4(x.Maxi));
        ClavierEdit->setFocus();
        return;
    }
    TraceReticules();
    x.ValeurCourante = v;
    x.valeurAff = v;
    AfficheMesures();
    const int avant = m_graphe->NbreAff;
    EnregistreBtnClick();
    // The new point is traced before the keyboard value reaches its series: drawing the
    // whole graph again puts it at its abscissa.
    if (m_graphe->NbreAff != avant)
        redessine();
    ClavierEdit->clear();
}
