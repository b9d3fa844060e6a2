// The window and the analysis program as two processes on one X display: the stand-in
// (tabulor-factice) is started from Tabulor's "Path" like the real one, reads the clipboard
// the window fills, and sends macros back.
#include "OutilsUi.h"
#include "SaisieInfoPage.h"

#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "model/FormatNombre.h"
#include "platform/Preferences.h"
#include "shell/EchangeFenetre.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class EchangeX11 : public FenetreSurSimulateurTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
        ASSERT_TRUE(journal.isValid());
        qputenv("TABULOR_FACTICE_JOURNAL", QFile::encodeName(journal.path()));
        // Where an installed analysis program leaves its path.
        TPreferences p(preferencesTabulor());
        p.ecritChaine(QStringLiteral("Tabulor"), QStringLiteral("Path"), QStringLiteral(TABULOR_FACTICE_PATH));
        p.enregistre();
        FenetreSurSimulateurTest::SetUp();
    }
    void TearDown() override
    {
        FenetreSurSimulateurTest::TearDown();
        arreteTabulor(SIGTERM);
        QFile::remove(preferencesTabulor());
        qunsetenv("TABULOR_FACTICE_MUET");
    }
    static QString preferencesTabulor()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Tabulor/preferences.ini");
    }
    void arreteTabulor(int signal)
    {
        QFile f(journal.filePath(QStringLiteral("pid")));
        if (!f.open(QIODevice::ReadOnly))
            return;
        const pid_t pid = f.readAll().toInt();
        f.close();
        QFile::remove(f.fileName());
        if (pid > 0 && ::kill(pid, signal) == 0) {
            EXPECT_TRUE(Attend([pid] { return ::kill(pid, 0) != 0; })) << "the stand-in does not end";
        }
    }

    int nombreRecus() const { return int(QDir(journal.path()).entryList({QStringLiteral("*.macro")}).size()); }
    QString recu(int n, const char *extension) const
    {
        QFile f(journal.filePath(QStringLiteral("%1.%2").arg(n).arg(QLatin1String(extension))));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString macro(int n) const { return recu(n, "macro"); }
    QStringList lignes(int n) const { return recu(n, "txt").split(QStringLiteral("\r\n")); }

    void acquisitionTemporelle()
    {
        QTest::mouseClick(fenetre->TempsBtn, Qt::LeftButton);
        if (!fenetre->MonocoupCB->isChecked())
            QTest::mouseClick(fenetre->MonocoupCB, Qt::LeftButton);
        clique(fenetre->AcquisitionBtn);
        ASSERT_TRUE(acquisitionFinie());
        ASSERT_TRUE(Attend([this] { return fenetre->graphe().NbreCourbe > 0; }));
    }

    // Another program of the same user (the stand-in in its sending form).
    int envoie(const QString &macro)
    {
        QProcess p;
        p.start(QStringLiteral(TABULOR_FACTICE_PATH),
                {QStringLiteral("--envoie"), TEchangeTabulor::NomService(), macro});
        EXPECT_TRUE(Attend([&p] { return p.state() == QProcess::NotRunning; }));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir journal;
};

QString Colonne(const QString &ligne, int n)
{
    return ligne.split(u'\t').value(n);
}

} // namespace

TEST_F(EchangeX11, PremierTransfertPuisPageSuivante)
{
    ASSERT_NO_FATAL_FAILURE(acquisitionTemporelle());
    RepondInfoPage(fenetre.get(), [](TConstanteDlg &dlg) {
        QTest::keyClicks(dlg.EditComm, QStringLiteral("Pendule"));
        TapeCellule(dlg, 0, 0, QStringLiteral("m"));
        TapeCellule(dlg, 0, 1, QStringLiteral("kg"));
        TapeCellule(dlg, 0, 2, QStringLiteral("0,2"));
    });
    clique(fenetre->TabulorBtn);
    // Not running yet: started from its path, it answers in time.
    ASSERT_TRUE(Attend([this] { return nombreRecus() == 1; }));
    EXPECT_EQ(macro(1), QStringLiteral("CLIP|LOAD"));
    const QStringList premier = lignes(1);
    ASSERT_GT(premier.size(), 6);
    EXPECT_EQ(premier[0], QCoreApplication::applicationFilePath());
    EXPECT_EQ(premier[1], QStringLiteral("Acquisition par Zelmo varnel 2"));
    EXPECT_EQ(premier[2], QStringLiteral("Pendule"));
    EXPECT_EQ(premier[3], QStringLiteral("t\t%1\t%2\t").arg(fenetre->graphe().voie(0).nom, fenetre->graphe().voie(1).nom));
    EXPECT_TRUE(premier.join(u'\n').contains(QStringLiteral("\n\nm\t\nkg\t\n0.2\t\n&2 NOMX\n")));
    EXPECT_TRUE(premier.contains(QStringLiteral("&1 LOGX")));

    RepondInfoPage(fenetre.get(), {});
    clique(fenetre->TabulorBtn);
    ASSERT_TRUE(Attend([this] { return nombreRecus() == 2; }));
    EXPECT_EQ(macro(2), QStringLiteral("CLIP|ADD"));
    const QStringList second = lignes(2);
    ASSERT_GT(second.size(), 3);
    EXPECT_EQ(second[1], QString());
    EXPECT_FALSE(second.contains(QStringLiteral("&1 LOGX")));
    EXPECT_TRUE(dialogues.erreurs.isEmpty()) << qPrintable(dialogues.erreurs.join(u'\n'));
    EXPECT_TRUE(dialogues.questions.isEmpty());
}

// A recording of 20 minutes: the first press sends what is there, the next ones only the rows
// that came since, none lost and none twice.
TEST_F(EchangeX11, LongueDureeAjouteLesNouvellesLignes)
{
    fenetre->reglages().ModeAcquisition = maLongueDuree;
    fenetre->reglages().DureeAcq = 1200;
    fenetre->graphe().NbreInter = 1200;
    fenetre->reglages().PeriodeEch = 1;
    fenetre->reglages().FreqMin = 2; // frequency inputs answer fast enough for one point a second
    fenetre->AfficheReglage();
    ASSERT_EQ(fenetre->reglages().ModeAcquisition, maLongueDuree);
    ASSERT_EQ(fenetre->reglages().PeriodeEch, 1);
    clique(fenetre->AcquisitionBtn);
    ASSERT_TRUE(Attend([this] { return fenetre->TabulorBtn->isEnabled(); }, 30000));

    RepondInfoPage(fenetre.get(), {});
    clique(fenetre->TabulorBtn);
    ASSERT_TRUE(Attend([this] { return nombreRecus() == 1; }));
    EXPECT_EQ(macro(1), QStringLiteral("CLIP|LOAD"));
    const QStringList premier = lignes(1);
    // Path, title, comment, three header lines, then the rows up to the display settings.
    int n1 = 0;
    while (6 + n1 < premier.size() && !premier[6 + n1].startsWith(u'&'))
        ++n1;
    ASSERT_GT(n1, 9);
    const Vecteur &temps = fenetre->graphe().voie(voieTemps).vecteurAff;
    EXPECT_EQ(Colonne(premier[6 + n1 - 1], 0), ReelVersTexte(temps[n1 - 1]));

    ASSERT_TRUE(Attend([this, n1] { return fenetre->graphe().NbreAff >= n1 + 2; }, 30000));
    ASSERT_TRUE(fenetre->TabulorBtn->isEnabled());
    clique(fenetre->TabulorBtn); // no dialog this time
    ASSERT_TRUE(Attend([this] { return nombreRecus() == 2; }));
    EXPECT_EQ(macro(2), QStringLiteral("CLIP|PLUS"));
    const QStringList plus = lignes(2);
    ASSERT_GT(plus.size(), 5);
    EXPECT_TRUE(plus[0].startsWith(QStringLiteral("t\t")));
    EXPECT_EQ(Colonne(plus[3], 0), ReelVersTexte(temps[n1])) << "the row after the last one sent";
    const int n2 = int(plus.size()) - 4; // rows, then the empty piece after the last CR LF
    EXPECT_EQ(Colonne(plus[3 + n2 - 1], 0), ReelVersTexte(temps[n1 + n2 - 1]));
    EXPECT_TRUE(dialogues.erreurs.isEmpty()) << qPrintable(dialogues.erreurs.join(u'\n'));
    clique(fenetre->ArretBtn);
}

// The analysis program killed while it holds the request: the window says so and goes on.
TEST_F(EchangeX11, TabulorDisparaitPendantLeTransfert)
{
    ASSERT_NO_FATAL_FAILURE(acquisitionTemporelle());
    qputenv("TABULOR_FACTICE_MUET", "1");
    QTimer tueur;
    QObject::connect(&tueur, &QTimer::timeout, [this, &tueur] {
        if (nombreRecus() == 1) {
            tueur.stop();
            arreteTabulor(SIGKILL);
        }
    });
    tueur.start(50);
    RepondInfoPage(fenetre.get(), {});
    clique(fenetre->TabulorBtn);
    EXPECT_EQ(macro(1), QStringLiteral("CLIP|LOAD"));
    EXPECT_EQ(dialogues.erreurs, QStringList{QStringLiteral("Transfert non exécuté")});
    clique(fenetre->CopierBtn);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("t\t")));
}

TEST_F(EchangeX11, MacrosDUnAutreProgramme)
{
    // "focus" in any case brings the window forward.
    QWidget autre;
    autre.show();
    autre.activateWindow();
    ASSERT_TRUE(Attend([&] { return autre.isActiveWindow(); }));
    EXPECT_EQ(envoie(QStringLiteral("focus")), 0);
    EXPECT_TRUE(Attend([this] { return fenetre->isActiveWindow(); }));

    // A ".txt" name loads the set-up of that name, whatever the case of its extension.
    QTemporaryDir dossier;
    fenetre->reglages().DureeAcq = 7;
    ASSERT_TRUE(fenetre->EcritConfig(dossier.filePath(QStringLiteral("tp1")), false));
    ASSERT_TRUE(QFile::rename(dossier.filePath(QStringLiteral("tp1.P2")), dossier.filePath(QStringLiteral("tp1.p2"))));
    fenetre->reglages().DureeAcq = 1;
    fenetre->FichierConfig.clear();
    EXPECT_EQ(envoie(QStringLiteral("Config|Load(%1)").arg(dossier.filePath(QStringLiteral("tp1.txt")))), 0);
    EXPECT_TRUE(Attend([this] { return fenetre->FichierConfig.endsWith(QStringLiteral("tp1.p2")); }));
    EXPECT_NEAR(fenetre->reglages().DureeAcq, 7, 0.1) << "the duration as the file gives it, fitted to the period";

    EXPECT_EQ(envoie(QStringLiteral("HELLO")), 1);
    EXPECT_EQ(envoie(QStringLiteral("FOCUS\nFOCUS")), 1);
    EXPECT_TRUE(Attend([this] { return dialogues.erreurs.size() == 2; }));
    EXPECT_EQ(dialogues.erreurs,
              (QStringList{QStringLiteral("Fonction inconnue : HELLO"), QStringLiteral("Un message à la fois SVP")}));
}
