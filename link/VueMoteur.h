#pragma once
// What the engine asks of the window. The main window implements it with widgets; tests
// record the calls. The engine never includes a widget header.

#include <QString>

class VueMoteur {
public:
    // Buttons, tool buttons and menu entries the engine enables, shows or labels.
    enum Commande {
        cmdRaZ,
        cmdAcquisition,
        cmdArret,
        cmdArretFotrak,
        cmdDefaire,
        cmdEnregistrerDonnees,
        cmdCopier,
        cmdImprimer,
        cmdCopierGr,
        cmdTabulor,
        cmdReco,
        cmdMode,
        cmdRepere,
        cmdLire,
        cmdEffacer,
        cmdSelecteurPage,
        cmdDuree,
        cmdPeriode,
        cmdNombre,
        cmdReveil,
        cmdTPpredef,
        cmdMonocoup,
        NbreCommandes
    };
    // Panels and labels the engine shows, hides, fills or enables.
    enum Panneau {
        pnMode,           // the mode panel beside the graph
        pnZelmoAbsent,    // "Zelmo varnel II non trouvé" with its two buttons; its text says why
        pnVoies,          // the channel panel
        pnClavier,        // keyboard entry
        pnMemoire,        // memory pages
        pnOxymetre,       // oxygen-meter calibration
        pnDureeEcoulee,   // elapsed-time label
        pnDecompteFotrak, // optical-fork countdown label
        pnDureeCardiaque, // elapsed-time label of the heart-rate recording
        NbrePanneaux
    };
    enum Curseur { crNormal, crSablier };

    virtual ~VueMoteur() = default;

    // Status bar: panel 0 the trigger, 1 the mode, 2 messages.
    virtual void setStatut(int panneau, const QString &texte) = 0;
    virtual void setTitre(const QString &texte) = 0;
    virtual void activeCommande(Commande commande, bool actif) = 0;
    virtual void montreCommande(Commande commande, bool visible) = 0;
    // Hint of a command, "short|long" as the status bar shows it.
    virtual void setIndication(Commande commande, const QString &texte) = 0;
    virtual void montrePanneau(Panneau panneau, bool visible) = 0;
    virtual void activePanneau(Panneau panneau, bool actif) = 0;
    virtual void donneFocus(Panneau panneau) = 0;
    virtual void setTextePanneau(Panneau panneau, const QString &texte) = 0;
    // The big read-out of a channel (0..3, 6 the calculated channel).
    virtual void setTexteVoltmetre(int voie, const QString &texte) = 0;
    virtual void setProgression(int valeur) = 0;
    virtual void setProgressionMax(int maximum) = 0;
    virtual void setCurseur(Curseur curseur) = 0;
    // The graph area must be redrawn from the curves.
    virtual void redessine() = 0;
    virtual void afficheErreur(const QString &texte) = 0;
    virtual bool confirme(const QString &texte) = 0;

    // Live drawing of the acquisition, on the graph's current data. A window without these
    // shows the points at its next repaint.
    virtual void traceReticules() {}          // toggles every curve's cross-hair
    virtual void tracePoint(int /*voie*/) {}  // the last displayed point of one curve
    virtual void traceCourbes() {}            // the curves, without clearing
    virtual void afficheMesures() {}          // the value read-outs
    virtual void afficheVoltmetres() {}       // the big read-outs
    // The parameter panel shows the duration and the number of points of the program.
    virtual void afficheDureeNombre(double /*duree*/, int /*nombre*/) {}
    // The sampling period field shows a text of its own ("33 ms" for the radar's own rate).
    virtual void affichePeriode(const QString & /*texte*/) {}
    // The "Monocoup" box follows the graph's single-shot flag.
    virtual void cocheMonocoup(bool /*coche*/) {}
    // Empties the table's rows from `premiere` to `derniere` (-1: to the last) in every column.
    virtual void videGrille(int /*premiere*/, int /*derniere*/) {}
    // The curve information window, when open, follows the new page.
    virtual void majInfoCourbe() {}
};
