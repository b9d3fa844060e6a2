// The sweep panel: duration, number of points and sampling period kept consistent with the
// active channels and the mode; the cardiac duration; the keyboard entry.
#include "shell/VarnelMainForm.h"

#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "model/Duree.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"
#include "shell/Balayage.h"
#include "shell/Grille.h"
#include "shell/Oscillo.h"
#include "shell/Spin.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <cmath>

namespace {

constexpr int NbreInterMax = 60000;
constexpr double DureeMax = 1.8e7;
constexpr double PeriodeRadarRapide = 0.03277;
constexpr double SeuilRadarRapide = 0.29493;

double MultipleDe10us(double x)
{
    return Arrondi64(x * 1e5) / 1e5;
}

} // namespace

void TVarnelMainForm::SetDuree()
{
    const int n = m_moteur->NbreVoie;
    if (n == 0)
        return;
    if (!(DureeAcq >= DureeMin(n, ModeAcquisition)))
        DureeAcq = DureeMin(n, ModeAcquisition);
    if (DureeAcq > DureeMax)
        DureeAcq = DureeMax;
    if (!(PeriodeEch > 0))
        PeriodeEch = DeltatMin(std::max(n, 1), false);
    m_graphe->NbreInter = Arrondi(DureeAcq / PeriodeEch);
    AjusteDeltat();
    if (ModeAcquisition == 1) {
        MonocoupCB->setEnabled(DureeAcq < 2 && ModeSynchro != 3);
        if (DureeAcq > 2 && !m_graphe->monocoup) {
            afficheErreur(QStringLiteral("Monocoup obligatoire"));
            MonocoupCB->setChecked(true);
            m_graphe->monocoup = true;
        }
    }
    MajBaseTemps();
    PrepareAcquisition();
}

void TVarnelMainForm::SetDeltat()
{
    if (ModeAcquisition == 6 && PeriodeEch < 1) {
        PeriodeEch = 1;
        DeltatEdit->setText(QStringLiteral("1"));
    }
    if (!(PeriodeEch > 0))
        PeriodeEch = 1e-5;
    m_graphe->NbreInter = std::clamp(Arrondi(DureeAcq / PeriodeEch), 10, NbreInterMax);
    SetDuree();
}

void TVarnelMainForm::AjusteDeltat()
{
    int &NbreInter = m_graphe->NbreInter;
    TMoteurAcquisition &m = *m_moteur;
    switch (ModeAcquisition) {
    case 4:
        if (PeriodeEch > 0.36047) {
            PeriodeEch = std::ceil(DureeAcq / std::max(NbreInter, 1) / 0.1 - 1e-9) * 0.1;
            PeriodeEch = std::min(PeriodeEch, 60.0);
            if (PeriodeEch > 2)
                PeriodeEch = Arrondi(PeriodeEch);
        }
        NbreInter = Arrondi(DureeAcq / PeriodeEch);
        if (PeriodeEch < SeuilRadarRapide) {
            PeriodeEch = PeriodeRadarRapide;
            m.Timer.setInterval(500);
            DeltatEdit->setText(QStringLiteral("33 ms"));
        } else {
            DeltatEdit->setText(FormatTemps(PeriodeEch));
            m.Timer.setInterval(Arrondi(PeriodeEch * 1000));
        }
        break;
    case 5:
        PeriodeEch = 0.5;
        break;
    case 6:
        PeriodeEch = std::clamp(std::trunc(DureeAcq / std::max(NbreInter, 1)), 1.0, 60.0);
        NbreInter = Arrondi(DureeAcq / PeriodeEch);
        DeltatEdit->setText(QString::number(qint64(PeriodeEch)));
        m.Timer.setInterval(Arrondi(PeriodeEch * 1000));
        break;
    default: {
        int n = 0;
        bool bis = false;
        for (int v = 0; v < 4; ++v) {
            const Tcourbe &c = m_graphe->voie(v);
            if (c.active) {
                ++n;
                bis = bis || c.UseBis;
            }
        }
        m.NbreVoie = n;
        if (n == 0)
            break;
        NbreInter = std::clamp(NbreInter, 10, NbreInterMax / n);
        PeriodeEch = std::min(MultipleDe10us(DureeAcq / NbreInter), 300.0);
        PeriodeEch = MultipleDe10us(std::max(PeriodeEch, DeltatMin(n, bis)));
        DeltatEdit->setText(FormatTemps(PeriodeEch));
        DureeAcq = NbreInter * PeriodeEch;
        ProgrammeAcquisition();
    }
    }
    // The series hold 60001 values: no mode may ask for more points than that.
    if (NbreInter > NbreInterMax) {
        NbreInter = NbreInterMax;
        DureeAcq = NbreInter * PeriodeEch;
    }
    NbreEdit->setText(QString::number(NbreInter));
    DureeEdit->setText(FormatTemps(DureeAcq));
}

void TVarnelMainForm::NombreChange()
{
    if (m_moteur->NbreVoie <= 0)
        return;
    SuspendAcquisition();
    AjusteDeltat();
    MajBaseTemps();
    PrepareAcquisition();
}

void TVarnelMainForm::MajBaseTemps()
{
    const int mode = ModeAcquisition;
    if (mode != 1 && mode != 4 && mode != 5 && mode != 6)
        return;
    m_moteur->radarAuto = mode == 4 && PeriodeEch < SeuilRadarRapide;
    if (m_moteur->SauveTimerEnab)
        m_moteur->Timer.start();
    else
        m_moteur->Timer.stop();
    for (QWidget *w : {static_cast<QWidget *>(DureeSpin), static_cast<QWidget *>(DeltatSpin),
                       static_cast<QWidget *>(DureeEdit), static_cast<QWidget *>(DeltatEdit),
                       static_cast<QWidget *>(NombreSpin)})
        w->setEnabled(true);
    DureeEdit->setText(FormatTemps(DureeAcq));
    DureeCardiaqueEdit->setText(FormatTemps(DureeAcq));
    NbreEdit->setText(QString::number(m_graphe->NbreInter));
    setProgressionMax(m_graphe->NbreInter - 1);
    m_graphe->voie(voieTemps).DefinitBaseTemps(PeriodeEch, DureeAcq);
    EffaceDonnees();
}

// ---- Spin buttons

void TVarnelMainForm::DureeHaut()
{
    SuspendAcquisition();
    DureeAcq = Duree125(DureeAcq * 2.15);
    SetDuree();
}

void TVarnelMainForm::DureeBas()
{
    if (m_moteur->NbreVoie * 1e-4 * 1.1 > DureeAcq)
        return;
    SuspendAcquisition();
    DureeAcq = Duree125(DureeAcq / 2.15);
    SetDuree();
}

void TVarnelMainForm::NombreHaut()
{
    m_graphe->NbreInter = std::min(m_graphe->NbreInter, NbreInterMax) * 2;
    NombreChange();
}

void TVarnelMainForm::NombreBas()
{
    if (m_graphe->NbreInter == 10)
        return;
    m_graphe->NbreInter = std::max(m_graphe->NbreInter / 2, 10);
    NombreChange();
}

void TVarnelMainForm::PeriodeHaut()
{
    SuspendAcquisition();
    if (ModeAcquisition == 4 && PeriodeEch < SeuilRadarRapide)
        PeriodeEch = 0.3277;
    else
        PeriodeEch = Duree125(PeriodeEch * 2.15);
    SetDeltat();
}

void TVarnelMainForm::PeriodeBas()
{
    if (m_moteur->NbreVoie * 1e-5 * 1.1 > PeriodeEch)
        return;
    SuspendAcquisition();
    PeriodeEch = Duree125(PeriodeEch / 2.15);
    if (ModeAcquisition == 4 && PeriodeEch < SeuilRadarRapide)
        PeriodeEch = PeriodeRadarRapide;
    SetDeltat();
}

void TVarnelMainForm::DureeCardiaqueHaut()
{
    if (DureeAcq > 1800)
        return;
    DureeAcq = Duree125(DureeAcq * 2.15);
    DureeCardiaqueEdit->setText(FormatTemps(DureeAcq));
    m_graphe->voie(voieTemps).Maxi = DureeAcq;
    redessine();
}

void TVarnelMainForm::DureeCardiaqueBas()
{
    if (DureeAcq < 30)
        return;
    DureeAcq = Duree125(DureeAcq / 2.15);
    DureeCardiaqueEdit->setText(FormatTemps(DureeAcq));
    m_graphe->voie(voieTemps).Maxi = DureeAcq;
    redessine();
}

// ---- Typed values

void TVarnelMainForm::DureeEditValide(QLineEdit *champ)
{
    const auto duree = ParseDuree(champ->text());
    if (!duree)
        return;
    DureeAcq = *duree;
    SetDuree();
}

void TVarnelMainForm::NbreEditValide()
{
    bool ok = false;
    const qint64 n = NbreEdit->text().trimmed().toLongLong(&ok);
    if (!ok)
        return;
    m_graphe->NbreInter = int(std::clamp<qint64>(n, 10, NbreInterMax));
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
