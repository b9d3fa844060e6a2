#include "MoteurEnMemoire.h"

namespace {
std::unique_ptr<PortMemoire> nouvelleLigne(PortMemoire *&ligne)
{
    auto port = std::make_unique<PortMemoire>();
    ligne = port.get();
    return port;
}
} // namespace

MoteurEnMemoire::MoteurEnMemoire() : moteur(vue, graphe, reglages, nouvelleLigne(ligne))
{
    moteur.lien.attend = [](int) {};
    moteur.lien.traiteMessages = [] {};
    moteur.session.enumerePorts = [this] {
        QStringList chemins = ligne->cheminsExistants.values() + ligne->cheminsOccupes.values() +
                              ligne->refusParChemin.keys();
        chemins.sort();
        return chemins;
    };
    ligne->repond = [this](const QByteArray &ecrit) {
        const QString appareil = ligne->chemin();
        QByteArray commande = ecrit == "+" ? derniere.value(appareil) : ecrit;
        if (commande.endsWith('\r'))
            commande.chop(1);
        derniere[appareil] = commande;
        commandes << appareil + ' ' + QString::fromLatin1(commande);
        return reponses.value(appareil.toLatin1() + ' ' + commande, reponses.value(commande));
    };
}

MoteurEnMemoire::~MoteurEnMemoire() = default;

void MoteurEnMemoire::appareils(int nombre)
{
    for (int i = 1; i <= nombre; ++i)
        ligne->cheminsExistants << QStringLiteral("/dev/mem%1").arg(i);
}
