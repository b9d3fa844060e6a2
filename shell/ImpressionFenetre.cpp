#include "shell/ImpressionFenetre.h"

#include "graph/ExportGraphe.h"
#include "graph/Graphe.h"
#include "platform/Dossiers.h"
#include "shell/Oscillo.h"
#include "shell/VarnelMainForm.h"

#include <QAction>
#include <QBuffer>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>

#include <iterator>

namespace {

const QString filtres[] = {QStringLiteral("Image PNG (*.png)"), QStringLiteral("Image vectorielle SVG (*.svg)"),
                           QStringLiteral("Document PDF (*.pdf)")};
const QString extensions[] = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")};
constexpr int resolutionImpression = 300;
constexpr int tailleMin = 100;
constexpr int tailleMax = 8000;

TformatGraphe FormatDuFiltre(const QString &filtre)
{
    for (int f = fgPng; f <= fgPdf; ++f)
        if (filtre == filtres[f])
            return TformatGraphe(f);
    return fgPng;
}

// "Taille du graphe": width and height in pixels; false when the user gives up.
bool DemandeTaille(QWidget *parent, TformatGraphe format, QSize &taille)
{
    QDialog dialogue(parent);
    dialogue.setObjectName(QStringLiteral("TailleGrapheDlg"));
    dialogue.setWindowTitle(QStringLiteral("Taille du graphe"));
    const auto champ = [&dialogue](int valeur) {
        auto *s = new QSpinBox(&dialogue);
        s->setRange(tailleMin, tailleMax);
        s->setValue(valeur);
        s->setSuffix(QStringLiteral(" pixels"));
        return s;
    };
    QSpinBox *largeur = champ(taille.width());
    QSpinBox *hauteur = champ(taille.height());
    auto *formulaire = new QFormLayout(&dialogue);
    formulaire->addRow(QStringLiteral("Largeur"), largeur);
    formulaire->addRow(QStringLiteral("Hauteur"), hauteur);
    if (format == fgPdf)
        formulaire->addRow(new QLabel(QStringLiteral("Page à 96 pixels par pouce"), &dialogue));
    auto *boutons = new QDialogButtonBox(&dialogue);
    boutons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    boutons->addButton(QStringLiteral("&Abandon"), QDialogButtonBox::RejectRole);
    QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
    QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
    formulaire->addRow(boutons);
    if (dialogue.exec() != QDialog::Accepted)
        return false;
    taille = QSize(largeur->value(), hauteur->value());
    return true;
}

TchoixGraphe DialogueEnregistrement(QWidget *parent, const QString &dossier, const TchoixGraphe &propose)
{
    QFileDialog dialogue(parent, QStringLiteral("Enregistrer le graphe"));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setDirectory(dossier);
    dialogue.setNameFilters({std::begin(filtres), std::end(filtres)});
    dialogue.selectNameFilter(filtres[propose.format]);
    dialogue.setDefaultSuffix(extensions[propose.format]);
    dialogue.selectFile(QStringLiteral("graphe.") + extensions[propose.format]);
    QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue, [&dialogue](const QString &filtre) {
        dialogue.setDefaultSuffix(extensions[FormatDuFiltre(filtre)]);
    });
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    TchoixGraphe choix{dialogue.selectedFiles().constFirst(), FormatDuFiltre(dialogue.selectedNameFilter()),
                       propose.taille};
    choix.format = FormatDuGraphe(choix.chemin, choix.format);
    if (!DemandeTaille(parent, choix.format, choix.taille))
        return {};
    return choix;
}

// A new file name in `dossier` for a page printed at `instant`.
QString NomPagePdf(const QString &dossier, const QDateTime &instant)
{
    const QString base = dossier + QStringLiteral("graphe-") + instant.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nom = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(nom); ++n)
        nom = base + QStringLiteral("-%1.pdf").arg(n);
    return nom;
}

} // namespace

bool Print(Tgraphe &graphe, QPrinter &printer)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const bool paysage = printer.pageLayout().orientation() == QPageLayout::Landscape;
    DessinePage(graphe, p, printer.width(), printer.height(), paysage, printer.colorMode() == QPrinter::GrayScale);
    return p.end();
}

TformatGraphe FormatDuGraphe(const QString &nomFichier, TformatGraphe filtre)
{
    const QString suffixe = QFileInfo(nomFichier).suffix().toLower();
    for (int f = fgPng; f <= fgPdf; ++f)
        if (suffixe == extensions[f])
            return TformatGraphe(f);
    return filtre;
}

QString AvecExtensionGraphe(const QString &nomFichier, TformatGraphe format)
{
    if (nomFichier.isEmpty() || QFileInfo(nomFichier).suffix().toLower() == extensions[format])
        return nomFichier;
    return nomFichier + u'.' + extensions[format];
}

TImpressionFenetre::TImpressionFenetre(TVarnelMainForm &fenetre)
    : QObject(&fenetre), ecriture(std::make_unique<TecritureFichier>()), m_fenetre(fenetre)
{
    setObjectName(QStringLiteral("ImpressionFenetre"));
    imprimanteDisponible = [] { return !QPrinterInfo::defaultPrinter().isNull(); };
    choisitFichier = [this](const QString &dossier, const TchoixGraphe &propose) {
        return DialogueEnregistrement(&m_fenetre, dossier, propose);
    };
    EnregistrerGrapheItem = fenetre.MenuFichier->addAction(QStringLiteral("Enregistrer le graphe…"));
    EnregistrerGrapheItem->setObjectName(QStringLiteral("EnregistrerGrapheItem"));
    // As "Copier gr.": once the graph shows more than three points.
    const auto suit = [this] { EnregistrerGrapheItem->setEnabled(m_fenetre.CopierGrBtn->isEnabled()); };
    suit();
    connect(fenetre.CopierGrBtn, &QAction::changed, this, suit);
    connect(fenetre.ImprimerBtn, &QAction::triggered, this, &TImpressionFenetre::ImprimerBtnClick);
    connect(fenetre.CopierGrBtn, &QAction::triggered, this, &TImpressionFenetre::CopierGrBtnClick);
    connect(EnregistrerGrapheItem, &QAction::triggered, this, &TImpressionFenetre::EnregistrerGrapheClick);
}

void TImpressionFenetre::ImprimerBtnClick()
{
    if (!imprimanteDisponible()) {
        imprimeEnPdf();
    } else {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer.setResolution(resolutionImpression);
        printer.setDocName(QStringLiteral("Graphe"));
        if (Print(m_fenetre.graphe(), printer))
            m_fenetre.setStatut(2, QStringLiteral("Graphe envoyé à l'imprimante %1").arg(printer.printerName()));
        else
            m_fenetre.afficheErreur(QStringLiteral("Impossible d'imprimer sur %1").arg(printer.printerName()));
    }
    // The graph was laid out for the page: the window's picture is drawn again.
    m_fenetre.redessine();
}

void TImpressionFenetre::imprimeEnPdf()
{
    const QString nom = NomPagePdf(DossierDocuments(), m_fenetre.horloge());
    if (ecrit(nom, PagePdf(m_fenetre.graphe())))
        m_fenetre.setStatut(2, QStringLiteral("Pas d'imprimante : graphe enregistré dans %1")
                                   .arg(QDir::toNativeSeparators(nom)));
}

void TImpressionFenetre::CopierGrBtnClick()
{
    VersBitMap(m_fenetre.graphe());
    m_fenetre.redessine();
}

void TImpressionFenetre::EnregistrerGrapheClick()
{
    TchoixGraphe propose = m_dernier;
    if (propose.taille.isEmpty())
        propose.taille = m_fenetre.Oscillo->size().boundedTo(QSize(tailleMax, tailleMax)).expandedTo(
            QSize(tailleMin, tailleMin));
    const TchoixGraphe choix = choisitFichier(DossierDocuments(), propose);
    if (choix.chemin.isEmpty())
        return;
    m_dernier = choix;
    const TformatGraphe format = FormatDuGraphe(choix.chemin, choix.format);
    const QString chemin = AvecExtensionGraphe(choix.chemin, format);
    if (EnregistreGraphe(chemin, format, choix.taille))
        m_fenetre.setStatut(2, QStringLiteral("Graphe enregistré dans %1").arg(QDir::toNativeSeparators(chemin)));
}

bool TImpressionFenetre::EnregistreGraphe(const QString &chemin, TformatGraphe format, QSize taille)
{
    Tgraphe &g = m_fenetre.graphe();
    QByteArray octets;
    switch (format) {
    case fgPng: {
        const QImage image = ImageGraphe(g, taille);
        if (image.isNull()) {
            m_fenetre.redessine();
            m_fenetre.afficheErreur(QStringLiteral("Image trop grande : choisissez une taille plus petite."));
            return false;
        }
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "PNG");
        break;
    }
    case fgSvg:
        octets = SvgGraphe(g, taille);
        break;
    case fgPdf:
        octets = PdfGraphe(g, taille);
        break;
    }
    m_fenetre.redessine();
    return ecrit(chemin, octets);
}

bool TImpressionFenetre::ecrit(const QString &chemin, const QByteArray &octets)
{
    const TresultatEcriture r = ecriture->ecrit(chemin, octets);
    if (!r.reussi())
        m_fenetre.afficheErreur(
            QStringLiteral("Impossible d'enregistrer %1 : %2").arg(QDir::toNativeSeparators(chemin), r.texte()));
    return r.reussi();
}
