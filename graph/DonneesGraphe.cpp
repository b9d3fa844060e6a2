/*
 * Holds the graph's seven curves, turns acquired series into displayed ones, then lays out the
 * plotting area and the value-to-pixel mappings. CourantVersAff copies every acquired point and
 * then applies the per-mode treatments in a fixed order: stimulation pattern, fork time origin,
 * radar smoothing, and the calculated channel last. AjoutsVersAff copies only the new points
 * unless one of those treatments spans the page. Disposition sets LimiteCourbe, each curve's strip
 * and its a, b coefficients; graduationsX and graduationsY read that layout, so they come after
 * it.
 */
#include "graph/DonneesGraphe.h"

#include "graph/Graduation.h"
#include "graph/ReglagesGraphe.h"
#include "model/CopieSerie.h"
#include "model/Numerique.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Smallest jump, in the units of curve 0, that lisseRadar treats as a spike; smaller steps are
// left as measured.
constexpr double seuilRadar = 0.000125;

// A point is missing when it holds the valeurAbsente marker or is NaN; every treatment below skips
// such points.
bool absent(double v)
{
    return v == valeurAbsente || std::isnan(v);
}

// Curves fed by any of the three synchro capsules; Disposition hides them unless they measure a
// frequency.
bool estSynchro(const Tcourbe &c)
{
    return c.indexCapsule == capsuleSynchroAnalogique || c.indexCapsule == capsuleSynchro
        || c.indexCapsule == capsuleSynchroBis;
}

} // namespace

// Slots 0 to 3 are the inputs in volts, 4 is time in seconds, 5 is X and 6 is a placeholder until
// installeVoieCalculee replaces it, so each slot holds a curve from the start.
TdonneesGraphe::TdonneesGraphe(const TreglagesAcquisition &reglages)
    : reglages(reglages), vecteurCardiaque(std::make_unique<Vecteur>())
{
    for (int i = 0; i < 4; ++i)
        voieZelmo[i] = std::make_unique<Tcourbe>(QStringLiteral("V%1").arg(i), i, QString(),
                                                 QStringLiteral("V"));
    voieZelmo[voieTemps] = std::make_unique<Tcourbe>(QStringLiteral("t"), voieTemps,
                                                     QStringLiteral("Durée"), QStringLiteral("s"));
    voieZelmo[voieX] = std::make_unique<Tcourbe>(QStringLiteral("X"), voieX, QString(), QString());
    voieZelmo[voieCalculee] =
        std::make_unique<Tcourbe>(QStringLiteral("X"), voieCalculee, QString(), QString());
    vecteurCardiaque->fill(0);
}

TdonneesGraphe::~TdonneesGraphe() = default;

void TdonneesGraphe::installeVoieCalculee(std::unique_ptr<Tcourbe> voie)
{
    // A null curve is ignored, so this call never leaves slot 6 empty.
    if (voie)
        voieZelmo[voieCalculee] = std::move(voie);
}

Tcourbe &TdonneesGraphe::abscisse()
{
    // An out-of-range voieAbscisse still yields one of the seven curves.
    return *voieZelmo[std::clamp(voieAbscisse, 0, NombreVoiesGraphe - 1)];
}

int TdonneesGraphe::nombreAff() const
{
    // Clamped so that loops over the series never pass their size, whatever NbreAff holds.
    return std::clamp(NbreAff, 0, TailleVecteur);
}

int TdonneesGraphe::nombreCourant() const
{
    return std::clamp(NbreCourant, 0, TailleVecteur);
}

void TdonneesGraphe::CourantVersAff()
{
    // This sets NbreAff to the clamped acquired count, so n stays within the series.
    copieVersAff(0);
    const int n = NbreAff;

    // The stimulation channel becomes its mean level over the present points; with a pattern, each
    // present point becomes that mean times the output state at its time. Example: present values
    // 4 and 6 give a mean of 5, so a point where the state is 1 shows 5 and one where it is 0
    // shows 0.
    if (motifStimulation() && n > 0) {
        Tcourbe &stimul = *voieZelmo[reglages.VoieSynchro];
        double somme = 0;
        int compte = 0;
        for (int i = 0; i < n; ++i)
            if (!absent(stimul.vecteurAff[i])) {
                somme += stimul.vecteurAff[i];
                ++compte;
            }
        if (compte > 0) {
            stimul.valeurAff = somme / compte;
            if (EtatSortieBinaire) {
                const Vecteur &temps = voieZelmo[voieTemps]->vecteurAff;
                for (int i = 0; i < n; ++i)
                    if (!absent(stimul.vecteurAff[i]))
                        stimul.vecteurAff[i] = stimul.valeurAff * EtatSortieBinaire(temps[i]);
            }
        }
    }

    // Fork mode shifts time so that the first acquired point is 0, and Maxi follows the last
    // point. Example: times 2.0 to 2.5 become 0 to 0.5, with Maxi 0.5.
    if (reglages.ModeAcquisition == maFourchette && n > 0) {
        Tcourbe &temps = *voieZelmo[voieTemps];
        const double origine = temps.vecteurCourant[0];
        if (!absent(origine)) {
            for (int i = 0; i < n; ++i)
                if (!absent(temps.vecteurAff[i]))
                    temps.vecteurAff[i] -= origine;
            if (!absent(temps.vecteurAff[n - 1]))
                temps.Maxi = temps.vecteurAff[n - 1];
        }
    }

    if (reglages.ModeAcquisition == maRadar)
        lisseRadar();

    // The calculated channel comes last, so it is computed from the treated series.
    recalculeVoieCalculee();
}

void TdonneesGraphe::AjoutsVersAff()
{
    // The stimulation pattern (its mean level), the fork's time origin and the radar smoothing
    // span the page; a page that started again has nothing shown to keep.
    const bool toutePage = nombreCourant() < nombreAff() || motifStimulation() ||
                           reglages.ModeAcquisition == maFourchette || reglages.ModeAcquisition == maRadar;
    if (toutePage) {
        CourantVersAff();
        return;
    }
    // Only the points after those already shown are copied. Example: with 100 shown and 150
    // acquired, indices 100 to 149 are copied and NbreAff becomes 150.
    copieVersAff(nombreAff());
    recalculeVoieCalculee();
}

bool TdonneesGraphe::motifStimulation() const
{
    // Needs both the stimulation capsule and a real synchro channel, that is an index below
    // AucuneVoieSynchro.
    return CapsuleStimul && reglages.VoieSynchro < AucuneVoieSynchro;
}

void TdonneesGraphe::copieVersAff(int debut)
{
    // `debut` must not exceed the acquired count, since the length is taken as n - debut.
    const int n = nombreCourant();
    for (auto &c : voieZelmo)
        CopieSerie(c->vecteurCourant.data() + debut, size_t(n - debut), c->vecteurAff.data() + debut);
    NbreAff = n;
    // With the analogue trigger, curve 0's level is its first acquired point.
    if (reglages.ModeSynchro == msAnalogique)
        voieZelmo[0]->valeurAff = voieZelmo[0]->vecteurCourant[0];
}

void TdonneesGraphe::recalculeVoieCalculee()
{
    Tcourbe &calculee = *voieZelmo[voieCalculee];
    // An inactive calculated channel is left as it is.
    if (calculee.active)
        calculee.RecopieC(NbreAff);
}

// Removes single-point spikes of the radar distance: a point that jumps against both of its
// neighbours by more than the resolution becomes their mean. Missing points stay missing and
// are never used.
void TdonneesGraphe::lisseRadar()
{
    // Fewer than three points leave no point with two neighbours.
    const int n = nombreAff();
    if (n < 3)
        return;
    Vecteur &v = voieZelmo[0]->vecteurAff;
    // A point is smoothed when its steps before and after have opposite signs and both pass the
    // threshold. Example: 1.0, 1.5, 1.0 gives steps +0.5 and -0.5, so the middle point becomes
    // 1.0. The pass runs forward, so a smoothed point serves as the left neighbour of the next
    // one.
    for (int k = 1; k <= n - 2; ++k) {
        if (absent(v[k - 1]) || absent(v[k]) || absent(v[k + 1]))
            continue;
        const double avant = v[k] - v[k - 1];
        const double apres = v[k + 1] - v[k];
        if (avant * apres < 0 && std::fabs(avant) > seuilRadar && std::fabs(apres) > seuilRadar)
            v[k] = (v[k - 1] + v[k + 1]) / 2;
    }
    auto ecart = [&](int k) { return v[k + 1] - v[k]; };
    auto presents = [&](std::initializer_list<int> indices) {
        return std::none_of(indices.begin(), indices.end(), [&](int i) { return absent(v[i]); });
    };
    // The last point has one neighbour, so a large final jump is replaced by repeating the
    // previous step. Example: 1.0, 1.1, 5.0 becomes 1.0, 1.1, 1.2. The first point is treated the
    // same way from the next step.
    if (presents({n - 3, n - 2, n - 1}) && std::fabs(ecart(n - 2)) > seuilRadar)
        v[n - 1] = v[n - 2] + ecart(n - 3);
    if (presents({0, 1, 2}) && std::fabs(ecart(0)) > seuilRadar)
        v[0] = v[1] - ecart(1);
}

void TdonneesGraphe::setOrigineTemps()
{
    const Tcourbe &synchro = *voieZelmo[0];
    // Only when curve 0's first acquired value is within a fiftieth of its span from zero, that is
    // when the trigger fired near zero.
    if (!(std::fabs(synchro.vecteurCourant[0]) < (synchro.Maxi - synchro.Mini) / 50))
        return;
    Vecteur &t = voieZelmo[voieTemps]->vecteurAff;
    const Vecteur &y = voieZelmo[1]->vecteurAff;
    if (absent(t[0]) || absent(t[1]) || absent(y[0]) || absent(y[1]) || y[1] == y[0])
        return;
    // Straight line through curve 1's first two points, extended back to its zero crossing.
    // Example: times 0 and 0.001 with values 1 and 3 give c = -0.0005, and every time then grows
    // by 0.0005.
    const double c = t[0] - (t[1] - t[0]) * y[0] / (y[1] - y[0]);
    // A crossing after the first point, a non-finite one, or one more than four sampling periods
    // before it leaves time unchanged.
    if (!std::isfinite(c) || c > 0 || std::fabs(c) > 4 * reglages.PeriodeEch)
        return;
    // The shift covers the whole time series, not only the displayed points; points holding the
    // marker are kept as they are.
    for (double &v : t)
        if (v != valeurAbsente)
            v -= c;
}

void TdonneesGraphe::CalculValeurs()
{
    const int n = nombreAff();
    const Vecteur &temps = voieZelmo[voieTemps]->vecteurAff;
    // Statistics of every curve come first, then phases against the reference slot, which is
    // clamped to a valid index.
    for (auto &c : voieZelmo)
        c->CalculValeurSignal(n, temps);
    const Tcourbe &reference = *voieZelmo[std::clamp(voieRefCalcul, 0, NombreVoiesGraphe - 1)];
    for (auto &c : voieZelmo)
        c->CalculPhase(reference, reglages.PeriodeEch);
}

std::vector<Tgraduee> TdonneesGraphe::graduationsX()
{
    const Tcourbe &x = abscisse();
    std::vector<Tgraduee> graduations;
    TparcoursGraduation parcours(x.graduation(), x.Maxi);
    double v;
    while (parcours.suivant(v)) {
        const int px = x.XWindow(v);
        // Only graduations strictly inside the plotting area are kept; a label needs a margin from
        // the left edge and two characters of room before the window's right edge.
        if (!(px > LimiteCourbe.Left && px < LimiteCourbe.Right))
            continue;
        Tgraduee g;
        g.pixel = px;
        g.avecTexte = px > LimiteCourbe.Left + Marge && px < LimiteFenetre.Right - 2 * LargCarac
            && std::abs(px - LimiteCourbe.Left) > Marge;
        if (g.avecTexte)
            g.texte = x.etiquette(v, 100);
        graduations.push_back(g);
    }
    return graduations;
}

std::vector<Tgraduee> TdonneesGraphe::graduationsY(const Tcourbe &c) const
{
    std::vector<Tgraduee> graduations;
    // In stacked strips a label must also clear one text line under the strip's top.
    const int hautTextes = c.courbeTop + Marge + (bandesEmpilees() ? HautCarac : 0);
    TparcoursGraduation parcours(c.graduation(), c.Maxi);
    double v;
    while (parcours.suivant(v)) {
        const int py = c.XWindow(v);
        if (!(py > c.courbeTop && py < c.courbeBottom))
            continue;
        Tgraduee g;
        g.pixel = py;
        g.avecTexte = py > hautTextes && py < c.courbeBottom - Marge
            && std::abs(py - LimiteCourbe.Bottom) > Marge;
        if (g.avecTexte)
            g.texte = c.etiquette(v, 1000);
        graduations.push_back(g);
    }
    return graduations;
}

void TdonneesGraphe::bornesVoie(indiceVoie i, double &bas, double &haut) const
{
    const Tcourbe &c = *voieZelmo[i];
    bas = c.Mini;
    haut = c.Maxi;
    // An oximeter curve in % gets a fixed top.
    if (c.indexCapsule == capsuleOxymetre && c.nomUnite() == QStringLiteral("%"))
        haut = 22;
    // Auto zoom narrows the bounds to the displayed data, but only past 16 points and outside
    // sensor modes.
    if (loupeAuto && NbreAff > 16 && !EstModeCapteur(reglages.ModeAcquisition))
        c.chercheMinmax(NbreAff, bas, haut);
    // The stimulation channel spans 1.2 times its largest present value, at least 0.01. Example: a
    // largest value of 5 gives a top of 6 and a bottom of -0.5.
    if (CapsuleStimul && i == reglages.VoieSynchro) {
        double plusGrand = 0;
        for (int k = 0; k < nombreAff(); ++k)
            if (!absent(c.vecteurAff[k]))
                plusGrand = std::max(plusGrand, c.vecteurAff[k]);
        haut = std::max(1.2 * plusGrand, 0.01);
        // Pulses go from 0 to their height: a little room under the baseline, as the
        // pattern's own drawing has.
        bas = -haut / 12;
    }
    // Applied last, so AffPositif wins over every bound above.
    if (c.AffPositif)
        bas = 0;
}

void TdonneesGraphe::echelleVerticale(Tcourbe &c, double bas, double haut, bool avecGainOscillo)
{
    // A zero or non-finite span becomes one unit, so the division below stays finite.
    if (!(haut != bas) || !std::isfinite(haut - bas))
        haut = bas + 1;
    // bas maps to courbeBottom and haut to courbeTop; a is negative because pixels grow downwards.
    // Example: with top 10, bottom 110, bas 0 and haut 50, a = -2 and b = 110, so 25 lands at
    // pixel 60.
    c.a = double(c.courbeTop - c.courbeBottom) / (haut - bas);
    c.b = c.courbeBottom - bas * c.a;
    // The oscilloscope view adds the curve's own gain and offset on top of the mapping; other
    // views instead set the graduation step.
    if (avecGainOscillo) {
        c.a *= c.coeffY;
        c.b += c.decalageY;
    } else {
        c.setDelta(grandAxeY, bas, haut);
    }
}

bool TdonneesGraphe::Disposition()
{
    voieAbscisse = std::clamp(voieAbscisse, 0, NombreVoiesGraphe - 1);
    NbreCourbe = 0;
    for (auto &c : voieZelmo) {
        c->Yvisible = false;
        c->reticuleTrace = false;
    }
    for (int i = 0; i < 4; ++i) {
        Tcourbe &c = *voieZelmo[i];
        // An input is shown when it is active and not the abscissa, and a synchro-capsule curve
        // only when it measures a frequency.
        c.Yvisible = c.active && i != voieAbscisse && !(estSynchro(c) && !c.mesureFreq);
        if (c.Yvisible)
            ++NbreCourbe;
    }
    Tcourbe &calculee = *voieZelmo[voieCalculee];
    calculee.Yvisible = calculee.active;
    if (calculee.Yvisible)
        ++NbreCourbe;
    if (NbreCourbe == 0)
        return false;

    const int n = AnalyseurLogique ? NbreCourbe : 1;
    const int H = LimiteFenetre.hauteur();
    const int W = LimiteFenetre.largeur();
    // With HautCarac 16 and one strip, 20 < H/5 needs a window at least 105 pixels high.
    avecAxeY = (5 * HautCarac * n / 4 < H / 5) && (AnalyseurLogique || avecUnAxe);
    avecAxeX = 20 * LargCarac < W;
    grandAxeY = 10 * HautCarac * n / 4 < H / 5;
    grandAxeX = 40 * LargCarac < W;
    // The oscilloscope view shows superposed curves without axes; the stacked-strips choice
    // is left as it is for when the view is left.
    if (isOscillo) {
        avecAxeY = false;
        avecAxeX = false;
    }
    const bool bandes = bandesEmpilees();
    const int nBandes = bandes ? NbreCourbe : 1;

    LimiteCourbe = LimiteFenetre;
    LimiteCourbe.Left += Marge;
    LimiteCourbe.Bottom -= Marge;
    if (!bandes)
        LimiteCourbe.Top += Marge;
    if (avecAxeY) {
        LimiteCourbe.Left += 4 * LargCarac;
        if (!bandes)
            LimiteCourbe.Top += HautCarac;
    }
    if (avecAxeX)
        LimiteCourbe.Bottom -= HautCarac;

    if (!bandes) {
        // Superposed curves share the whole plotting area; every active curve except the abscissa
        // gets it, shown or not.
        for (int i = 0; i < NombreVoiesGraphe; ++i)
            if (voieZelmo[i]->active && i != voieAbscisse) {
                voieZelmo[i]->courbeTop = LimiteCourbe.Top;
                voieZelmo[i]->courbeBottom = LimiteCourbe.Bottom;
            }
    } else {
        // Example: an area 400 high, three strips and Marge 4 give h = 129, with tops at Top+4,
        // Top+137 and Top+270.
        const int h = LimiteCourbe.hauteur() / nBandes - Marge;
        int k = 0;
        for (auto &c : voieZelmo)
            if (c->Yvisible) {
                c->courbeTop = LimiteCourbe.Top + k * h + (k + 1) * Marge;
                c->courbeBottom = c->courbeTop + h;
                ++k;
            }
    }

    Tcourbe &x = abscisse();
    // A zero span is widened to one unit before dividing.
    if (x.Maxi == x.Mini)
        x.Maxi = x.Mini + 1;
    x.a = LimiteCourbe.largeur() / (x.Maxi - x.Mini);
    x.b = LimiteCourbe.Left - x.Mini * x.a;
    x.setDelta(grandAxeX, x.Mini, x.Maxi);

    for (int i = 0; i < 4; ++i)
        if (voieZelmo[i]->Yvisible) {
            double bas;
            double haut;
            bornesVoie(i, bas, haut);
            echelleVerticale(*voieZelmo[i], bas, haut, isOscillo);
        }
    // The calculated channel uses its own Mini and Maxi, never the oscilloscope gain.
    if (calculee.Yvisible)
        echelleVerticale(calculee, calculee.Mini, calculee.Maxi, false);
    return true;
}
