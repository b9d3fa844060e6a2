/*
 * Turns the command-line arguments into an OptionsCli in two passes. The first pass finds the
 * command and each option by English or French name. It takes values from "--name=value" or from
 * the next argument, and stops at the first unknown option, unexpected word or missing value.
 * Help, asked by -h, --help or the help/aide command, returns the defaults at once. Otherwise the
 * command is checked, then each stored option is parsed by its lit* function in command-line
 * order. Detect takes only --port and --demo, and these two cannot be used together. Every failure
 * fills `erreur` in French and returns nothing.
 */
#include "OptionsCli.h"

#include "link/Balayage.h"
#include "link/BalayageAcquisition.h"
#include "link/Protocole.h"

#include <utility>
#include <vector>

namespace {

// Every option with its French alias; those that take a value.
struct Option {
    // English name, used for dispatch in appliqueOption.
    const char *nom;
    // The French name, accepted on the command line. For port, demo, config and format it equals
    // the English one.
    const char *alias;
    bool avecValeur;
};
// The table is static, so the pointers chercheOption returns stay valid for the whole parse.
constexpr Option optionsConnues[] = {
    {"port", "port", true},         {"demo", "demo", false},           {"config", "config", true},
    {"duration", "duree", true},    {"points", "nombre", true},        {"sockets", "voies", true},
    {"trigger", "declenchement", true}, {"out", "sortie", true},       {"format", "format", true},
    {"speed", "vitesse", true},     {"help", "aide", false},
};

const Option *chercheOption(const QString &nom)
{
    // Compares the name without its leading dashes or any "=value" part. A match on either name
    // returns the same entry.
    for (const Option &o : optionsConnues)
        if (nom == QLatin1String(o.nom) || nom == QLatin1String(o.alias))
            return &o;
    return nullptr;
}

bool litDuree(const QString &texte, OptionsCli &o, QString &erreur)
{
    const auto duree = ParseDuree(texte);
    // The second test also rejects NaN, since NaN > 0 is false, as well as zero and negative
    // durations.
    if (!duree || !(*duree > 0)) {
        erreur = QStringLiteral("Durée mal écrite : « %1 » (par exemple 10s, 500ms, 2min)").arg(texte);
        return false;
    }
    // The longest the sweep accepts; the shortest depends on the channels found.
    if (*duree > TbalayageAcquisition::DureeMax) {
        erreur = QStringLiteral("Durée trop longue : %1 s au plus").arg(TbalayageAcquisition::DureeMax);
        return false;
    }
    o.duree = duree;
    return true;
}

bool litPoints(const QString &texte, OptionsCli &o, QString &erreur)
{
    bool ok = false;
    // Spaces around the number are dropped. Reading it as a 64-bit value keeps a huge input from
    // being taken as a valid int before the range check.
    const qint64 n = texte.trimmed().toLongLong(&ok);
    if (!ok) {
        erreur = QStringLiteral("Nombre mal écrit : « %1 »").arg(texte);
        return false;
    }
    // For example, "9" is refused and "1000" is accepted if NbreInterMax allows it. The value is
    // narrowed to int only after the check.
    if (n < 10 || n > TbalayageAcquisition::NbreInterMax) {
        erreur = QStringLiteral("Nombre de points entre 10 et %1 : « %2 »").arg(TbalayageAcquisition::NbreInterMax).arg(texte);
        return false;
    }
    o.points = int(n);
    return true;
}

bool litVoies(const QString &texte, OptionsCli &o, QString &erreur)
{
    std::array<bool, 4> voies{};
    bool une = false;
    // For example, "0,2" sets sockets 0 and 2. A repeated socket is harmless, and an empty piece
    // such as a trailing comma fails toInt.
    for (const QString &morceau : texte.split(u',')) {
        bool ok = false;
        const int v = morceau.trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 3) {
            erreur = QStringLiteral("Voies de 0 à 3 séparées par des virgules : « %1 »").arg(texte);
            return false;
        }
        voies[size_t(v)] = true;
        une = true;
    }
    if (!une) {
        erreur = QStringLiteral("Aucune voie demandée");
        return false;
    }
    o.voies = voies;
    return true;
}

bool litDeclenchement(const QString &texte, OptionsCli &o, QString &erreur)
{
    // Matching ignores case. "relaxé" is accepted with its accent as well as without.
    const QString t = texte.toLower();
    if (t == QLatin1String("espace"))
        o.declenchement = TdeclenchementCli::Espace;
    else if (t == QLatin1String("relaxe") || t == QStringLiteral("relaxé"))
        o.declenchement = TdeclenchementCli::Relaxe;
    else if (t == QLatin1String("front"))
        o.declenchement = TdeclenchementCli::Front;
    else if (t == QLatin1String("seuil"))
        o.declenchement = TdeclenchementCli::Seuil;
    else {
        erreur = QStringLiteral("Déclenchement inconnu : « %1 » (espace, relaxe, front ou seuil)").arg(texte);
        return false;
    }
    return true;
}

bool litFormat(const QString &texte, OptionsCli &o, QString &erreur)
{
    // Matching ignores case. The Texte default in OptionsCli stays when --format is absent.
    const QString t = texte.toLower();
    if (t == QLatin1String("txt"))
        o.format = TformatSortie::Texte;
    else if (t == QLatin1String("csv"))
        o.format = TformatSortie::Csv;
    else if (t == QLatin1String("json"))
        o.format = TformatSortie::Json;
    else {
        erreur = QStringLiteral("Format inconnu : « %1 » (txt, csv ou json)").arg(texte);
        return false;
    }
    return true;
}

bool litVitesse(const QString &texte, OptionsCli &o, QString &erreur)
{
    bool ok = false;
    const int bauds = texte.toInt(&ok);
    // When toInt fails, ok is false and the loop never runs, so the message is the same as for an
    // unknown rate. Only the first four TableBauds entries are tried.
    for (int i = 0; ok && i < 4; ++i)
        if (TableBauds[i] == bauds) {
            // The index is stored, not the rate; the session copies it to IndexVitesse.
            o.indexVitesse = i;
            return true;
        }
    erreur = QStringLiteral("Vitesse de liaison : 9600, 19200, 38400 ou 57600 bauds, pas « %1 »").arg(texte);
    return false;
}

bool appliqueOption(const Option &option, const QString &valeur, OptionsCli &o, QString &erreur)
{
    // Dispatch uses the English name, so an alias has already been resolved by chercheOption.
    const QLatin1String nom(option.nom);
    if (nom == QLatin1String("port"))
        o.port = valeur;
    else if (nom == QLatin1String("demo"))
        o.demo = true;
    else if (nom == QLatin1String("config"))
        o.config = valeur;
    else if (nom == QLatin1String("duration"))
        return litDuree(valeur, o, erreur);
    else if (nom == QLatin1String("points"))
        return litPoints(valeur, o, erreur);
    else if (nom == QLatin1String("sockets"))
        return litVoies(valeur, o, erreur);
    else if (nom == QLatin1String("trigger"))
        return litDeclenchement(valeur, o, erreur);
    else if (nom == QLatin1String("out"))
        o.sortie = valeur;
    else if (nom == QLatin1String("format"))
        return litFormat(valeur, o, erreur);
    else if (nom == QLatin1String("speed"))
        return litVitesse(valeur, o, erreur);
    else if (nom == QLatin1String("help"))
        o.commande = TcommandeCli::Aide;
    // Options with no check of their own, such as port, config and out, cannot fail here.
    return true;
}

// The options `detect` accepts; `acquire` accepts them all.
bool valablePourDetect(const Option &option)
{
    // Only port, demo and help pass for detect; any other option is refused after the command is
    // known.
    const QLatin1String nom(option.nom);
    return nom == QLatin1String("port") || nom == QLatin1String("demo") || nom == QLatin1String("help");
}

} // namespace

std::optional<OptionsCli> LitOptionsCli(const QStringList &arguments, QString &erreur)
{
    OptionsCli o;
    std::optional<QString> commande;
    bool aide = false;
    // Options come before or after the command, as `varnel2-cli --demo acquire` reads.
    std::vector<std::pair<const Option *, QString>> donnees;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The short -h is the only single-dash form. Any other argument without "--" is the
        // command.
        if (argument == QLatin1String("-h")) {
            aide = true;
            continue;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            // A second bare word is an error, so a value meant for an option has to follow its
            // option.
            if (commande) {
                erreur = QStringLiteral("Argument inattendu : « %1 »").arg(argument);
                return std::nullopt;
            }
            commande = argument;
            continue;
        }
        QString nom = argument.mid(2);
        std::optional<QString> valeur;
        // Splits at the first '=': "--duration=10s" gives name "duration" and value "10s", and
        // "--out=a=b" gives value "a=b".
        if (const qsizetype egal = nom.indexOf(u'='); egal >= 0) {
            valeur = nom.mid(egal + 1);
            nom.truncate(egal);
        }
        const Option *option = chercheOption(nom);
        if (!option) {
            erreur = QStringLiteral("Option inconnue : « %1 »").arg(argument);
            return std::nullopt;
        }
        // Help is only noted here, so it can appear anywhere. It still does not hide an unknown
        // option found earlier, which fails at once.
        if (QLatin1String(option->nom) == QLatin1String("help")) {
            aide = true;
            continue;
        }
        if (option->avecValeur && !valeur) {
            if (i + 1 >= arguments.size()) {
                erreur = QStringLiteral("Valeur manquante après « %1 »").arg(argument);
                return std::nullopt;
            }
            // The next argument is taken as the value even if it starts with "--", so "--out
            // --demo" writes to a file named "--demo".
            valeur = arguments.at(++i);
        } else if (!option->avecValeur && valeur) {
            erreur = QStringLiteral("L'option « --%1 » ne prend pas de valeur").arg(nom);
            return std::nullopt;
        }
        donnees.emplace_back(option, valeur.value_or(QString()));
    }
    // Help returns before the command is checked, so a missing or unknown command does not prevent
    // it. The stored options are not applied.
    if (aide || (commande && (*commande == QLatin1String("help") || *commande == QLatin1String("aide"))))
        return o;
    if (!commande) {
        erreur = QStringLiteral("Commande manquante : detect ou acquire (--help pour l'aide)");
        return std::nullopt;
    }
    if (*commande == QLatin1String("detect") || *commande == QLatin1String("detecte"))
        o.commande = TcommandeCli::Detecte;
    else if (*commande == QLatin1String("acquire") || *commande == QLatin1String("acquiert"))
        o.commande = TcommandeCli::Acquiert;
    else {
        erreur = QStringLiteral("Commande inconnue : « %1 » (detect ou acquire ; --help pour l'aide)").arg(*commande);
        return std::nullopt;
    }
    // Options are applied in the order given, so a repeated option keeps its last value.
    for (const auto &[option, valeur] : donnees) {
        if (o.commande == TcommandeCli::Detecte && !valablePourDetect(*option)) {
            erreur = QStringLiteral("Option inconnue de detect : « --%1 »").arg(QLatin1String(option->nom));
            return std::nullopt;
        }
        if (!appliqueOption(*option, valeur, o, erreur))
            return std::nullopt;
    }
    // Checked after every option is applied, so the order of --demo and --port on the line does
    // not matter.
    if (o.demo && !o.port.isEmpty()) {
        erreur = QStringLiteral("--demo et --port ne vont pas ensemble");
        return std::nullopt;
    }
    return o;
}

QString TexteAideCli()
{
    return QStringLiteral(
        "varnel2-cli : acquisition avec l'interface Zelmo Varnel II, sans fenêtre.\n"
        "\n"
        "varnel2-cli detect [--port CHEMIN | --demo]\n"
        "    Cherche l'interface, donne son modèle, sa version et la capsule de chaque voie.\n"
        "\n"
        "varnel2-cli acquire [--port CHEMIN | --demo] [--config FICHIER.P2] [--duration 10s]\n"
        "                    [--points 1000] [--sockets 0,1] [--trigger espace|relaxe|front|seuil]\n"
        "                    [--out FICHIER] [--format txt|csv|json] [--speed 9600]\n"
        "    Une acquisition temporelle avec les règles du panneau de paramètres (durée, nombre de\n"
        "    points et période d'échantillonnage corrigés comme dans la fenêtre), puis la page :\n"
        "      txt   le texte de « Enregistrer données » (tabulations, pour Tabulor), par défaut ;\n"
        "      csv   lignes des noms, unités et significations, puis les points ;\n"
        "      json  un objet par point, une ligne chacun.\n"
        "    Sans --out, la page va sur la sortie standard ; la progression va sur la sortie\n"
        "    d'erreur. Ctrl+C arrête l'acquisition comme « Arrêt » et écrit les points reçus.\n"
        "    --port       périphérique série cherché (sinon tous ceux du système)\n"
        "    --demo       l'interface émulée (zelmo-sim)\n"
        "    --config     réglages d'un fichier .P2 (durée, nombre, seuil, noms des voies...)\n"
        "    --duration   durée : 10s, 500ms, 200µs, 2min\n"
        "    --points     nombre de points, de 10 à 60000\n"
        "    --sockets    voies enregistrées, parmi celles qui ont une capsule (toutes sinon)\n"
        "    --trigger    espace : démarre aussitôt ; relaxe : sans attente ; front : capsule\n"
        "                 synchro ; seuil : seuil du fichier .P2 ; sans --trigger, celui que\n"
        "                 choisissent les capsules (front avec une capsule synchro, sinon espace)\n"
        "    --speed      vitesse de la liaison pendant l'acquisition (9600 à 57600 bauds)\n"
        "    Les options ont aussi un nom français : --duree, --nombre, --voies,\n"
        "    --declenchement, --sortie, --vitesse.\n"
        "\n"
        "Codes de sortie :\n"
        "    0    réussi\n"
        "    1    commande, option ou valeur incorrecte\n"
        "    2    interface non trouvée\n"
        "    3    fichier de configuration absent ou illisible\n"
        "    4    fichier de sortie impossible à écrire (vérifié avant l'acquisition)\n"
        "    5    liaison perdue ou acquisition interrompue : les points reçus sont écrits\n"
        "    6    acquisition impossible : aucune capsule, voie demandée sans capsule, mode imposé\n"
        "         par les capsules (fourchette, radar, cardiaque)\n"
        "    130  arrêtée par Ctrl+C : les points reçus sont écrits\n");
}
