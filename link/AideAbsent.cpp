/*
 * Builds the text of the "non trouvé" panel and runs the device watch that goes with it. A search
 * calls debutRecherche, then refuse for each device the probe could not open, then either montre
 * or masque. The refusals gathered between these calls become the panel's text through Texte, and
 * montre also starts the watch, which passes a device that appears to essaie. The callbacks
 * enumere, nomme, essaie and peutEssayer are optional: every use checks whether it is set.
 */
#include "link/AideAbsent.h"

#include "link/VueMoteur.h"

TaideAbsent::TaideAbsent(VueMoteur &vue) : vue(vue)
{
    // The lambdas read the members when they are called, so the callbacks may be set after
    // construction. An unset peutEssayer counts as always allowed, and an unset enumere gives no
    // devices.
    veillePorts.peutEssayer = [this] { return !peutEssayer || peutEssayer(); };
    veillePorts.enumere = [this] { return enumere ? enumere() : QStringList(); };
    veillePorts.apparu = [this](const QString &chemin) {
        if (essaie)
            essaie(chemin);
    };
}

void TaideAbsent::debutRecherche()
{
    veillePorts.arrete();
    refusRecherche.clear();
}

void TaideAbsent::refuse(const QString &chemin, const RefusPort &refus)
{
    // A probe result with no cause adds nothing, so only real refusals reach the text.
    if (refus.cause != RefusPort::Cause::Aucune)
        refusRecherche.append({chemin, refus});
}

void TaideAbsent::montre(const QStringList &portsEssayes, bool apresRecherche)
{
    // After a search, the watch starts from the devices that search tried. After a lost line, it
    // starts from the devices enumerated now, or from none when enumere is unset.
    vue.setTextePanneau(VueMoteur::pnZelmoAbsent, apresRecherche
                                                      ? Texte(refusRecherche, portsEssayes, CompteUtilisateur())
                                                      : TexteLiaisonCoupee());
    // Devices that came during the search are new.
    veillePorts.demarre(apresRecherche ? portsEssayes : (enumere ? enumere() : QStringList()));
}

void TaideAbsent::masque()
{
    veillePorts.arrete();
    // Found: the refusals of other devices on the way no longer explain anything.
    refusRecherche.clear();
    vue.setTextePanneau(VueMoteur::pnZelmoAbsent, QString());
}

QString TaideAbsent::TexteLiaisonCoupee()
{
    return QStringLiteral("La liaison avec l'interface a été coupée. Un adaptateur USB rebranché sera essayé "
                          "aussitôt ; sinon vérifiez le câble et l'interface, puis cliquez ci-dessous.");
}

QString TaideAbsent::Texte(const QList<QPair<QString, RefusPort>> &refus, const QStringList &portsEssayes,
                           const QString &compte) const
{
    // The user's name for a device, or its path when nomme is unset.
    const auto nom = [this](const QString &chemin) { return nomme ? nomme(chemin) : chemin; };
    QStringList textes;
    for (const auto &[chemin, cause] : refus)
        textes << TexteRefus(nom(chemin), cause, compte);
    // Refusals come before anything else. Two refused devices give two paragraphs, separated by a
    // blank line.
    if (!textes.isEmpty())
        return textes.join(QStringLiteral("\n\n"));
    if (portsEssayes.isEmpty())
        return QStringLiteral("Aucun port série sur cet ordinateur. Branchez l'interface : elle sera "
                              "cherchée dès qu'elle apparaîtra.");
    // Nothing was refused, so the panel lists the names of the devices that were tried, separated
    // by commas.
    QStringList noms;
    for (const QString &chemin : portsEssayes)
        noms << nom(chemin);
    return QStringLiteral("Ports série essayés : %1. Vérifiez que l'interface est branchée et allumée ; "
                          "un adaptateur USB branché maintenant sera essayé aussitôt.")
        .arg(noms.join(QStringLiteral(", ")));
}
