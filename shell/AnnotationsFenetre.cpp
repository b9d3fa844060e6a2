#include "shell/AnnotationsFenetre.h"

#include "graph/Graphe.h"
#include "graph/LectTexte.h"
#include "graph/OptionsLigne.h"
#include "graph/PropCourbe.h"
#include "shell/Oscillo.h"
#include "shell/VarnelMainForm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cstdlib>

namespace {

// The scale a new annotation is anchored to: the first curve shown that is not the abscissa.
int PremiereCourbe(const Tgraphe &g)
{
    for (int i = 0; i < NombreVoiesGraphe; ++i)
        if (g.voie(i).active && i != g.voieAbscisse)
            return i;
    return 0;
}

Trectangle Extremites(const Tdessin &d)
{
    return {d.x1i, d.y1i, d.x2i, d.y2i};
}

QPoint Milieu(const Trectangle &r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The centre that AffecteCentreRect takes back to the same place, odd sizes included.
QPoint CentreCadre(const Trectangle &r)
{
    return {r.Right - r.largeur() / 2, r.Bottom - r.hauteur() / 2};
}

} // namespace

TAnnotationsFenetre::TAnnotationsFenetre(TVarnelMainForm &fenetre) : QObject(&fenetre), m_fenetre(fenetre)
{
    setObjectName(QStringLiteral("AnnotationsFenetre"));
    LitOption = [this](Tdessin &d) { return LitOptionDialogue(d); };
    construitMenu();
    TOscillo *oscillo = fenetre.Oscillo;
    m_oscillo = oscillo;
    oscillo->setContextMenuPolicy(Qt::DefaultContextMenu);
    oscillo->installEventFilter(this);
    // Every full drawing wipes the rubber band and may bring a new page.
    oscillo->dessin = [this, dessin = oscillo->dessin] {
        if (dessin)
            dessin();
        apresDessin();
    };
}

TAnnotationsFenetre::~TAnnotationsFenetre() = default;

void TAnnotationsFenetre::construitMenu()
{
    m_menu = new QMenu(&m_fenetre);
    m_menu->setObjectName(QStringLiteral("MenuDessin"));
    const auto item = [this](const char *nom, const QString &texte, void (TAnnotationsFenetre::*action)()) {
        QAction *a = m_menu->addAction(texte);
        a->setObjectName(QLatin1String(nom));
        connect(a, &QAction::triggered, this, action);
        return a;
    };
    SupprimerItem = item("SupprimerItem", QStringLiteral("&Supprimer"), &TAnnotationsFenetre::SupprimerItemClick);
    ProprietesItem = item("ProprietesItem", QStringLiteral("&Propriétés"), &TAnnotationsFenetre::ProprietesItemClick);
    LigneItem = item("LigneItem", QStringLiteral("Ligne"), &TAnnotationsFenetre::LigneItemClick);
    TexteItem = item("TexteItem", QStringLiteral("Texte"), &TAnnotationsFenetre::TexteItemClick);
    IdentificationItem =
        item("IdentificationItem", QStringLiteral("Identification"), &TAnnotationsFenetre::IdentificationItemClick);
    IdentificationItem->setCheckable(true);
    AnalyseItem = item("AnalyseItem", QStringLiteral("Analyse"), &TAnnotationsFenetre::AnalyseItemClick);
    m_menu->addAction(m_fenetre.OscilloItem);
}

bool TAnnotationsFenetre::eventFilter(QObject *objet, QEvent *evenement)
{
    // Compared with the surface kept here: while the window is destroyed its children still
    // get events, and the window itself must not be touched.
    if (objet != m_oscillo)
        return false;
    const auto souris = [evenement] { return static_cast<QMouseEvent *>(evenement); };
    const auto point = [&souris] { return souris()->position().toPoint(); };
    const auto shift = [&souris] { return souris()->modifiers().testFlag(Qt::ShiftModifier); };
    switch (evenement->type()) {
    case QEvent::MouseButtonPress:
        OscilloMouseDown(souris()->button(), point().x(), point().y(), shift());
        break;
    case QEvent::MouseMove:
        if (souris()->buttons() & Qt::LeftButton)
            OscilloMouseMove(point().x(), point().y(), shift());
        break;
    case QEvent::MouseButtonRelease:
        if (souris()->button() == Qt::LeftButton)
            OscilloMouseUp(point().x(), point().y(), shift());
        break;
    case QEvent::ContextMenu:
        montreMenu(static_cast<QContextMenuEvent *>(evenement)->pos());
        return true;
    default:
        break;
    }
    return false;
}

void TAnnotationsFenetre::montreMenu(const QPoint &position)
{
    const bool avecDessin = courant() != nullptr;
    SupprimerItem->setVisible(avecDessin);
    ProprietesItem->setVisible(avecDessin);
    m_menu->popup(m_fenetre.Oscillo->mapToGlobal(position));
}

Tdessin *TAnnotationsFenetre::courant() const
{
    if (!DessinCourant)
        return nullptr;
    if (DessinCourant == m_nouveau.get() || m_fenetre.graphe().Dessins.IndexOf(DessinCourant) >= 0)
        return DessinCourant;
    return nullptr;
}

bool TAnnotationsFenetre::LitOptionDialogue(Tdessin &dessin)
{
    if (dessin.isTexte) {
        if (!m_texteDlg)
            m_texteDlg = new TLectTexteDlg(&m_fenetre);
        return m_texteDlg->LitOption(dessin);
    }
    if (!m_ligneDlg)
        m_ligneDlg = new TOptionsLigneDlg(&m_fenetre);
    return m_ligneDlg->LitOption(dessin);
}

void TAnnotationsFenetre::repaint()
{
    m_fenetre.redessine();
}

void TAnnotationsFenetre::apresDessin()
{
    // The drawing just wiped the rubber band: it shows again, so that erasing it stays right.
    if (m_elastique != elAucun)
        dessineElastique(m_elastique, m_zoneElastique);
    if (m_propCourbe && m_propCourbe->isVisible())
        m_propCourbe->MaJ();
}

void TAnnotationsFenetre::dessineElastique(Telastique forme, const Trectangle &zone)
{
    Tgraphe &g = m_fenetre.graphe();
    m_fenetre.Oscillo->traceSurImage([&] {
        if (forme == elRectangle)
            g.RectangleGr(zone);
        else
            g.LineGr(zone);
    });
}

void TAnnotationsFenetre::traceElastique(Telastique forme, const Trectangle &zone)
{
    effaceElastique();
    dessineElastique(forme, zone);
    m_elastique = forme;
    m_zoneElastique = zone;
}

void TAnnotationsFenetre::effaceElastique()
{
    // Drawn a second time in not-XOR, it is gone.
    if (m_elastique != elAucun)
        dessineElastique(m_elastique, m_zoneElastique);
    m_elastique = elAucun;
}

// ---- Mouse

void TAnnotationsFenetre::OscilloMouseDown(Qt::MouseButton bouton, int X, int Y, bool Shift)
{
    const bool gauche = bouton == Qt::LeftButton;
    switch (Curseur) {
    case curSelect:
        selectionne(X, Y, gauche);
        m_glisse = gauche && courant();
        break;
    case curTexte:
        if (gauche)
            placeTexte(X, Y, Shift);
        break;
    case curLigne:
        if (gauche && m_nouveau) {
            // The first end goes where the user clicks: there is no other end to align with.
            m_nouveau->AffectePosition(m_fenetre.graphe(), X, Y, false, sdPoint1);
            m_nouveau->Point2SurPoint1();
            m_traceLigne = true;
            traceElastique(elLigne, Extremites(*m_nouveau));
        }
        break;
    }
}

void TAnnotationsFenetre::OscilloMouseMove(int X, int Y, bool Shift)
{
    if (m_traceLigne)
        etireLigne(X, Y, Shift);
    else if (m_glisse)
        deplaceSelection(X, Y, Shift);
}

void TAnnotationsFenetre::OscilloMouseUp(int X, int Y, bool Shift)
{
    if (m_traceLigne) {
        finitLigne(X, Y, Shift);
        return;
    }
    if (!m_glisse)
        return;
    m_glisse = false;
    effaceElastique();
    Tdessin *d = courant();
    if (!d)
        return;
    Tgraphe &g = m_fenetre.graphe();
    if (posDessinCourant == sdCadre) {
        // The text lands where its rubber frame was let go.
        const Trectangle cadre = cadreDeplace(X, Y);
        d->AffectePosition(g, m_ancre.x() + cadre.Left - zoneZoom.Left, m_ancre.y() + cadre.Top - zoneZoom.Top,
                           Shift, sdCadre);
    } else {
        d->AffectePosition(g, X + DeltaXcadre, Y + DeltaYcadre, Shift, posDessinCourant);
    }
    repaint();
}

void TAnnotationsFenetre::selectionne(int X, int Y, bool avecElastique)
{
    Tdessin *d = nullptr;
    TselectDessin partie = sdNone;
    m_fenetre.graphe().GetDessin(X, Y, d, partie);
    DessinCourant = d;
    posDessinCourant = partie;
    if (!d)
        return;
    zoneZoom = Extremites(*d);
    QPoint saisi;
    if (partie == sdCadre) {
        zoneZoom = d->cadre;
        saisi = CentreCadre(zoneZoom);
        m_ancre = {d->x2i, d->y2i};
    } else if (partie == sdPoint1) {
        saisi = {d->x1i, d->y1i};
    } else if (partie == sdPoint2) {
        saisi = {d->x2i, d->y2i};
    } else {
        saisi = Milieu(zoneZoom);
    }
    DeltaXcadre = saisi.x() - X;
    DeltaYcadre = saisi.y() - Y;
    if (avecElastique)
        traceElastique(partie == sdCadre ? elRectangle : elLigne, zoneZoom);
}

Trectangle TAnnotationsFenetre::cadreDeplace(int X, int Y) const
{
    Trectangle cadre = zoneZoom;
    m_fenetre.graphe().AffecteCentreRect(X + DeltaXcadre, Y + DeltaYcadre, cadre);
    return cadre;
}

void TAnnotationsFenetre::deplaceSelection(int X, int Y, bool Shift)
{
    Tdessin *d = courant();
    if (!d)
        return;
    Tgraphe &g = m_fenetre.graphe();
    if (posDessinCourant == sdCadre) {
        traceElastique(elRectangle, cadreDeplace(X, Y));
        return;
    }
    d->AffectePosition(g, X + DeltaXcadre, Y + DeltaYcadre, Shift, posDessinCourant);
    zoneZoom = Extremites(*d);
    traceElastique(elLigne, zoneZoom);
}

void TAnnotationsFenetre::etireLigne(int X, int Y, bool Shift)
{
    if (!m_nouveau)
        return;
    m_nouveau->AffectePosition(m_fenetre.graphe(), X, Y, Shift, sdPoint2);
    traceElastique(elLigne, Extremites(*m_nouveau));
}

void TAnnotationsFenetre::finitLigne(int X, int Y, bool Shift)
{
    m_traceLigne = false;
    effaceElastique();
    if (!m_nouveau)
        return;
    Tdessin &d = *m_nouveau;
    if (std::abs(d.x1i - d.x2i) + std::abs(d.y1i - d.y2i) <= 2) {
        m_fenetre.afficheErreur(QStringLiteral("Ligne trop courte"));
        m_nouveau.reset();
        DessinCourant = nullptr;
    } else if (LitOption(d)) {
        d.AffectePosition(m_fenetre.graphe(), X, Y, Shift, sdPoint2);
        DessinCourant = &d;
        m_fenetre.graphe().Dessins.Add(std::move(m_nouveau));
    } else {
        m_nouveau.reset();
        DessinCourant = nullptr;
    }
    termineCreation();
}

void TAnnotationsFenetre::placeTexte(int X, int Y, bool Shift)
{
    if (!m_nouveau)
        return;
    Tdessin &d = *m_nouveau;
    if (LitOption(d)) {
        d.AffectePosition(m_fenetre.graphe(), X, Y, Shift, sdPoint2);
        d.Point1SurPoint2();
        DessinCourant = &d;
        m_fenetre.graphe().Dessins.Add(std::move(m_nouveau));
    } else {
        m_nouveau.reset();
        DessinCourant = nullptr;
    }
    termineCreation();
}

void TAnnotationsFenetre::termineCreation()
{
    m_nouveau.reset();
    repaint();
    retourSelection();
}

void TAnnotationsFenetre::retourSelection()
{
    Curseur = curSelect;
    m_fenetre.Oscillo->unsetCursor();
}

// ---- Context menu

void TAnnotationsFenetre::SupprimerItemClick()
{
    Tdessin *d = courant();
    DessinCourant = nullptr;
    if (!d)
        return;
    if (d == m_nouveau.get()) {
        m_nouveau.reset();
        m_traceLigne = false;
        retourSelection();
    } else {
        m_fenetre.graphe().Dessins.Remove(d);
    }
    repaint();
}

void TAnnotationsFenetre::ProprietesItemClick()
{
    Tdessin *d = courant();
    if (!d || d->isIdentification)
        return;
    LitOption(*d);
    repaint();
    DessinCourant = nullptr;
}

void TAnnotationsFenetre::LigneItemClick()
{
    commenceCreation(curLigne);
}

void TAnnotationsFenetre::TexteItemClick()
{
    commenceCreation(curTexte);
}

void TAnnotationsFenetre::commenceCreation(Tcurseur mode)
{
    m_nouveau = std::make_unique<Tdessin>();
    m_nouveau->isTexte = mode == curTexte;
    // Anchored to a scale that is shown, so that it follows the data.
    m_nouveau->NumVoie = PremiereCourbe(m_fenetre.graphe());
    DessinCourant = m_nouveau.get();
    m_traceLigne = false;
    Curseur = mode;
    m_fenetre.Oscillo->setCursor(Qt::UpArrowCursor);
}

void TAnnotationsFenetre::IdentificationItemClick()
{
    Tgraphe &g = m_fenetre.graphe();
    TlisteDessin &dessins = g.Dessins;
    if (IdentificationItem->isChecked()) {
        const int x = g.LimiteCourbe.Left + m_fenetre.Oscillo->width() / 10;
        int y = g.LimiteCourbe.Top;
        for (int v = 0; v < 4; ++v) {
            if (!g.voie(v).active)
                continue;
            auto etiquette = std::make_unique<Tdessin>();
            etiquette->isIdentification = true;
            etiquette->NumVoie = v;
            etiquette->AffectePosition(g, x, y, false, sdPoint2);
            etiquette->Point1SurPoint2();
            dessins.Add(std::move(etiquette));
            y += m_fenetre.fontMetrics().height();
        }
    } else {
        for (int i = dessins.Count() - 1; i >= 0; --i)
            if (dessins.Get(i)->isIdentification)
                dessins.Remove(dessins.Get(i));
    }
    repaint();
}

void TAnnotationsFenetre::AnalyseItemClick()
{
    if (!m_propCourbe)
        m_propCourbe = new TPropCourbeForm(m_fenetre.graphe(), *m_fenetre.UniteHertz(), *m_fenetre.UniteDegre(),
                                           &m_fenetre);
    m_propCourbe->setVisible(!m_propCourbe->isVisible());
}
