// "Copier" and "Enregistrer données" in the window, after acquisitions on the emulated
// interface: what lands on the clipboard and in the file.
#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "platform/CodePageAnsi.h"
#include "shell/ExportFenetre.h"
#include "shell/ModeAcqDlg.h"
#include "simulateur_zelmo.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ExportFenetre : public FenetreSurSimulateurTest
{
protected:
    void SetUp() override
    {
        FenetreSurSimulateurTest::SetUp();
        if (HasFatalFailure())
            return;
        export_ = fenetre->findChild<TExportFenetre *>();
        ASSERT_TRUE(export_);
    }
    void acquisitionTemporelle()
    {
        // A previous test may have left keyboard entry as the last-run set-up.
        QTest::mouseClick(fenetre->TempsBtn, Qt::LeftButton);
        ASSERT_EQ(ModeAcquisition, 1);
        // One page only: the page exported stays the one acquired.
        if (!fenetre->MonocoupCB->isChecked())
            QTest::mouseClick(fenetre->MonocoupCB, Qt::LeftButton);
        ASSERT_TRUE(Graphe->monocoup);
        clique(fenetre->AcquisitionBtn);
        ASSERT_TRUE(acquisitionFinie());
        Attend([] { return Graphe->NbreCourbe > 0; });
    }
    static QString pressePapiers() { return QGuiApplication::clipboard()->text(); }

    TExportFenetre *export_ = nullptr;
};

} // namespace

TEST_F(ExportFenetre, CopierApresUneAcquisitionTemporelle)
{
    ASSERT_NO_FATAL_FAILURE(acquisitionTemporelle());
    QGuiApplication::clipboard()->clear();
    clique(fenetre->CopierBtn);

    const QStringList lignes = pressePapiers().split(QStringLiteral("\r\n"));
    const int n = Graphe->NbreAff;
    ASSERT_GT(n, 1);
    // Names, units, meanings, one row per point, and the empty piece after the last CR LF.
    ASSERT_EQ(lignes.size(), 3 + n + 1);
    EXPECT_EQ(lignes[0], QStringLiteral("t\t%1\t%2\t").arg(Graphe->voie(0).nom, Graphe->voie(1).nom));
    EXPECT_TRUE(lignes[1].startsWith(QStringLiteral("s\tV\t"))) << qPrintable(lignes[1]);
    EXPECT_TRUE(lignes[1].contains(QStringLiteral("°C")));
    EXPECT_TRUE(lignes.last().isEmpty());
    EXPECT_FALSE(pressePapiers().contains(u','));
    const QStringList premiere = lignes[3].split(u'\t');
    ASSERT_EQ(premiere.size(), 4);
    EXPECT_EQ(premiere[0], QStringLiteral("0"));
    // 7 significant digits.
    const double v0 = Graphe->voie(0).vecteurAff[0];
    EXPECT_NEAR(premiere[1].toDouble(), v0, 1e-6 * std::abs(v0));
    const double tFin = Graphe->voie(voieTemps).vecteurAff[n - 1];
    EXPECT_NEAR(lignes[3 + n - 1].split(u'\t')[0].toDouble(), tFin, 1e-6 * tFin);
    EXPECT_TRUE(statuts.contains(QStringLiteral("Mise en forme des données")));
}

TEST_F(ExportFenetre, CopierApresUneEntreeAuClavier)
{
    QTest::mouseClick(fenetre->ClavierBtn, Qt::LeftButton);
    ASSERT_EQ(ModeAcquisition, 0);
    QTimer::singleShot(0, fenetre.get(), [this] {
        TmodeAcqDlg *dlg = fenetre->modeAcqDlg();
        dlg->NomEdit->setText(QStringLiteral("h"));
        dlg->UniteEdit->setText(QStringLiteral("cm"));
        dlg->MiniEdit->setText(QStringLiteral("0"));
        dlg->MaxiEdit->setText(QStringLiteral("20"));
        dlg->OKBtn->click();
    });
    fenetre->ModeItemClick();
    // "Copier" is offered from four points on.
    for (const char *valeur : {"2", "4,5", "7", "9"}) {
        QTest::keyClicks(fenetre->ClavierEdit, QString::fromLatin1(valeur));
        QTest::keyClick(fenetre->ClavierEdit, Qt::Key_Return);
    }
    ASSERT_EQ(Graphe->NbreAff, 4);
    ASSERT_TRUE(Attend([] { return Graphe->NbreCourbe > 0; }));

    clique(fenetre->CopierBtn);
    const QStringList lignes = pressePapiers().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 3 + 4 + 1);
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("h\t"))) << qPrintable(lignes[0]);
    EXPECT_TRUE(lignes[1].startsWith(QStringLiteral("cm\t"))) << qPrintable(lignes[1]);
    EXPECT_TRUE(lignes[3].startsWith(QStringLiteral("2\t")));
    EXPECT_TRUE(lignes[4].startsWith(QStringLiteral("4.5\t")));
}

TEST_F(ExportFenetre, EnregistrerDonneesEcritLeMemeTexteEnTxt)
{
    ASSERT_NO_FATAL_FAILURE(acquisitionTemporelle());
    QTemporaryDir dossier;
    QString dossierPropose;
    export_->choisitFichier = [&](const QString &d) {
        dossierPropose = d;
        return dossier.filePath(QStringLiteral("mesures"));
    };
    fenetre->EnregistrerDonneesItem->trigger();
    EXPECT_FALSE(dossierPropose.isEmpty());

    QFile fichier(dossier.filePath(QStringLiteral("mesures.txt")));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray contenu = fichier.readAll();
    clique(fenetre->CopierBtn);
    EXPECT_EQ(contenu, CodePageAnsi::encode(pressePapiers()));
    EXPECT_TRUE(contenu.contains("\xB0" "C")) << "degree sign in Windows-1252";
    EXPECT_TRUE(dialogues.erreurs.isEmpty());
}

TEST_F(ExportFenetre, EnregistrementImpossibleSignale)
{
    ASSERT_NO_FATAL_FAILURE(acquisitionTemporelle());
    QTemporaryDir dossier;
    export_->choisitFichier = [&](const QString &) { return dossier.filePath(QStringLiteral("absent/m.txt")); };
    fenetre->EnregistrerDonneesItem->trigger();
    ASSERT_EQ(dialogues.erreurs.size(), 1);
    EXPECT_TRUE(dialogues.erreurs[0].startsWith(QStringLiteral("Impossible d'enregistrer ")));
}

TEST(ExportFenetreSansCourbe, CopierLaissePressePapiers)
{
    auto fenetre = FenetreSansInterface();
    Graphe->NbreCourbe = 0;
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    fenetre->CopierBtn->setEnabled(true);
    fenetre->CopierBtn->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("avant"));
}

TEST(AvecExtensionTxt, Cas)
{
    EXPECT_EQ(AvecExtensionTxt(QStringLiteral("/d/page")), QStringLiteral("/d/page.txt"));
    EXPECT_EQ(AvecExtensionTxt(QStringLiteral("/d/page.csv")), QStringLiteral("/d/page.csv"));
    EXPECT_EQ(AvecExtensionTxt(QStringLiteral("/d.x/page")), QStringLiteral("/d.x/page.txt"));
    EXPECT_EQ(AvecExtensionTxt(QString()), QString());
}
