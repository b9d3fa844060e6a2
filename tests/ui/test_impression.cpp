// The annotated graph printed, copied and saved from the window: what the page, the clipboard
// and the files hold, and what the user is told.
#include "DroitsOrdinaires.h"
#include "OutilsPdf.h"
#include "OutilsUi.h"
#include "PageFenetre.h"

#include "graph/Graphe.h"
#include "platform/Dossiers.h"
#include "shell/ImpressionFenetre.h"
#include "shell/Oscillo.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Impression : public PageFenetreTest
{
protected:
    // The base SetUp can stop on a failed assertion, which only leaves that function; returning
    // here keeps this one from going on with a window the base did not finish setting up.
    void SetUp() override
    {
        PageFenetreTest::SetUp();
        if (HasFatalFailure())
            return;
        // The print part lives inside the window; the tests below swap its hooks (printer check,
        // file chooser) and trigger its actions through this pointer.
        impression = fenetre->findChild<TImpressionFenetre *>();
        ASSERT_TRUE(impression);
        // A red line across the page: annotations go out with the curves.
        auto ligne = std::make_unique<Tdessin>();
        ligne->isTexte = false;
        ligne->pen.setColor(QColor(255, 0, 0));
        // The line runs from (0.1, -4) to (0.9, 4); it must stay long enough for the red counts
        // the tests expect: over 100 pixels on a printed page and over 50 in the copy.
        ligne->x1 = 0.1;
        ligne->y1 = -4;
        ligne->x2 = 0.9;
        ligne->y2 = 4;
        // The graph's drawing list takes ownership of the line.
        graphe().Dessins.Add(std::move(ligne));
        // Redrawn now so every "before" image the tests take already holds the line.
        fenetre->redessine();
    }

    Tgraphe &graphe() const { return fenetre->graphe(); }
    // Print and save results are reported in the third status panel, index 2.
    QString statut() const { return fenetre->StatusPanels[2]->text(); }

    TImpressionFenetre *impression = nullptr;
};

// How many pixels of `image` have exactly colour `c`; and how many are neither grey nor white.
int PixelsDeCouleur(const QImage &image, QRgb c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (c & 0xffffff);
    return n;
}

int PixelsColores(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // White and every grey have three equal channels, so only a tint counts: qRgb(255, 0,
            // 0) adds 1, qRgb(128, 128, 128) adds 0.
            n += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
    return n;
}

// The lowest row holding anything but white, -1 on a blank page.
int DerniereLigneDessinee(const QImage &image)
{
    // Scanning from the bottom up, the first non-white row found is the lowest; if only row 500
    // holds ink, 500 is returned.
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                return y;
    return -1;
}

} // namespace

// One page on a printer that prints to a PDF file, then read back as a reader shows it.
TEST_F(Impression, PageImprimeeEnCouleurOuEnNoir)
{
    struct Cas {
        const char *nom;
        QPageLayout::Orientation orientation;
        QPrinter::ColorMode couleurs;
    };
    const Cas cas[] = {
        {"paysage_couleur", QPageLayout::Landscape, QPrinter::Color},
        {"paysage_monochrome", QPageLayout::Landscape, QPrinter::GrayScale},
        {"portrait_couleur", QPageLayout::Portrait, QPrinter::Color},
    };
    // copy() takes the window's picture before any print, for the check after the loop.
    const QImage fenetreAvant = fenetre->Oscillo->image().copy();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case gets its own folder, removed with its PDF at the end of the iteration.
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("page.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(chemin);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(c.orientation);
            printer.setColorMode(c.couleurs);
            printer.setResolution(300);
            ASSERT_TRUE(Print(graphe(), printer));
        }
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        // Every pixel threshold below is for the page as rendered with this second argument of
        // 100.
        const QImage page = PagePdfEnImage(fichier.readAll(), 100);
        ASSERT_FALSE(page.isNull());
        const int rouge = PixelsDeCouleur(page, qRgb(255, 0, 0));
        const int u = PixelsDeCouleur(page, graphe().voie(0).couleur);
        const int t = PixelsDeCouleur(page, graphe().voie(2).couleur);
        // In grey scale there must be no tinted pixel at all, and every pixel exactly black or
        // white, so any grey level makes the sum fall short.
        if (c.couleurs == QPrinter::GrayScale) {
            EXPECT_EQ(PixelsColores(page), 0);
            const int noirs = PixelsDeCouleur(page, qRgb(0, 0, 0));
            const int blancs = PixelsDeCouleur(page, qRgb(255, 255, 255));
            EXPECT_EQ(noirs + blancs, page.width() * page.height()) << "curves, axes and the line in black, not grey";
        } else {
            EXPECT_GT(rouge, 100);
            EXPECT_GT(u, 300);
            EXPECT_GT(t, 300);
        }
        // Portrait only: for a page 1000 rows high the lowest ink must lie between row 400 and row
        // 455.
        if (c.orientation == QPageLayout::Portrait) {
            // The graph keeps to the top 43 % below a half-margin; the rest is left to write on.
            const int bas = DerniereLigneDessinee(page);
            EXPECT_GT(bas, page.height() * 0.40);
            EXPECT_LT(bas, page.height() * (0.43 + 0.025));
        }
        // Both flags must be back to false after each case, the grey-scale one included, or the
        // window's own drawing would go on with them.
        EXPECT_FALSE(graphe().impressionEnCours);
        EXPECT_FALSE(graphe().monochrome);
    }
    fenetre->redessine();
    EXPECT_EQ(fenetre->Oscillo->image(), fenetreAvant) << "the window's graph is as before";
}

// No printer on the machine: "Imprimer" writes the page as a PDF in the documents folder and
// says where; a second print keeps the first.
TEST_F(Impression, SansImprimanteUnPdfDansLesDocuments)
{
    // No printer reported and a fixed clock, so the PDF's name, built from that instant, is known
    // in advance; both prints share the instant, so the second name carries "-2" instead of
    // replacing the first.
    impression->imprimanteDisponible = [] { return false; };
    fenetre->horloge = [] { return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)); };
    const QImage fenetreAvant = fenetre->Oscillo->image().copy();
    const QString premier = DossierDocuments() + QStringLiteral("graphe-20260309-140507.pdf");
    const QString second = DossierDocuments() + QStringLiteral("graphe-20260309-140507-2.pdf");
    for (const QString &attendu : {premier, second}) {
        fenetre->ImprimerBtn->trigger();
        // The path is shown with the platform's separators.
        EXPECT_EQ(statut(), QStringLiteral("Pas d'imprimante : graphe enregistré dans ") +
                                QDir::toNativeSeparators(attendu));
        QFile fichier(attendu);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        EXPECT_EQ(PagesPdf(fichier.readAll()), 1);
    }
    EXPECT_TRUE(dialogues.erreurs.isEmpty());
    EXPECT_EQ(fenetre->Oscillo->image(), fenetreAvant);
    // These files are in the real documents folder, not a temporary one, so they are removed here.
    QFile::remove(premier);
    QFile::remove(second);
}

// "Copier gr.": 640 × 400 whatever the window's size, and the window's picture untouched.
TEST_F(Impression, CopieDuGrapheEn640Par400)
{
    for (const QSize taille : {QSize(1000, 700), QSize(700, 560)}) {
        fenetre->resize(taille);
        // Events are processed so the new size takes effect before the redraw.
        QCoreApplication::processEvents();
        fenetre->redessine();
        const QImage fenetreAvant = fenetre->Oscillo->image().copy();
        // Emptied first, so an image left from an earlier step cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        fenetre->CopierGrBtn->trigger();
        const QImage copie = QGuiApplication::clipboard()->image();
        EXPECT_EQ(copie.size(), QSize(640, 400));
        EXPECT_GT(PixelsDeCouleur(copie, graphe().voie(0).couleur), 100);
        EXPECT_GT(PixelsDeCouleur(copie, qRgb(255, 0, 0)), 50);
        EXPECT_EQ(fenetre->Oscillo->image(), fenetreAvant);
    }
}

// "Enregistrer le graphe…": the format from the name or the filter, the file whole or not at
// all, and the user told which.
TEST_F(Impression, EnregistrerLeGraphe)
{
    QTemporaryDir dossier;
    const QString lectureSeule = dossier.filePath(QStringLiteral("protege"));
    ASSERT_TRUE(QDir().mkdir(lectureSeule));
    // Owner read and execute only: nothing can be created inside.
    ASSERT_TRUE(QFile::setPermissions(lectureSeule, QFile::ReadOwner | QFile::ExeOwner));
    struct Cas {
        const char *nom;
        QString chemin;
        TformatGraphe filtre;
        QString fichier; // empty: nothing may be written
        QByteArray debut;
    };
    // The name's own extension wins over the filter (".SVG" with the PNG filter); without one the
    // filter's is added ("graphe" gives "graphe.png", "page.txt" gives "page.txt.pdf").
    const Cas cas[] = {
        {"png_par_le_filtre", dossier.filePath(QStringLiteral("graphe")), fgPng,
         dossier.filePath(QStringLiteral("graphe.png")), "\x89PNG"},
        {"svg_par_le_nom", dossier.filePath(QStringLiteral("courbe.SVG")), fgPng,
         dossier.filePath(QStringLiteral("courbe.SVG")), "<?xml"},
        {"pdf_par_le_filtre", dossier.filePath(QStringLiteral("page.txt")), fgPdf,
         dossier.filePath(QStringLiteral("page.txt.pdf")), "%PDF"},
        {"dossier_en_lecture_seule", lectureSeule + QStringLiteral("/graphe.png"), fgPng, {}, {}},
        {"dossier_absent", dossier.filePath(QStringLiteral("absent/graphe.pdf")), fgPdf, {}, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        dialogues.erreurs.clear();
        fenetre->setStatut(2, QString());
        QString dossierPropose;
        // Records the folder offered and answers with the case's path and filter, keeping the size
        // offered.
        impression->choisitFichier = [&](const QString &d, const TchoixGraphe &propose) {
            dossierPropose = d;
            return TchoixGraphe{c.chemin, c.filtre, propose.taille};
        };
        {
            // Held only while the action runs.
            const DroitsOrdinaires droits;
            impression->EnregistrerGrapheItem->trigger();
        }
        EXPECT_EQ(dossierPropose, DossierDocuments());
        // A failed save: exactly one error dialog starting with "Impossible d'enregistrer ", an
        // empty status, and no file in the read-only folder.
        if (c.fichier.isEmpty()) {
            ASSERT_EQ(dialogues.erreurs.size(), 1);
            EXPECT_TRUE(dialogues.erreurs[0].startsWith(QStringLiteral("Impossible d'enregistrer ")))
                << dialogues.erreurs[0].toStdString();
            EXPECT_TRUE(statut().isEmpty());
            EXPECT_TRUE(QDir(lectureSeule).isEmpty()) << "nothing half-written left behind";
            continue;
        }
        EXPECT_TRUE(dialogues.erreurs.isEmpty());
        EXPECT_EQ(statut(), QStringLiteral("Graphe enregistré dans ") + QDir::toNativeSeparators(c.fichier));
        QFile fichier(c.fichier);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        EXPECT_TRUE(fichier.readAll().startsWith(c.debut));
    }
    // Only the three successful saves may be in the folder; entryList with Files leaves out the
    // two sub-folders.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files).size(), 3) << "no temporary file left";
}
