// Pictures of the running window for the documentation, against the emulated interface:
//   ui_captures FOLDER
// writes ui-temps-pendant.png, ui-temps-apres.png, ui-clavier.png and ui-mode.png there. Run it under the
// offscreen platform (or Xvfb); it uses a temporary home.
#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "shell/ModeAcqDlg.h"
#include "simulateur_zelmo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {

const QByteArray scenario = "[interface]\nmodel = graphic\n"
                            "[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 341 0.7\n"
                            "[socket1]\nfamily = 0\nrecognition = 179\ninput = sine 215 40 0.4\n";

bool Enregistre(TVarnelMainForm &fenetre, const QString &dossier, const char *nom)
{
    QCoreApplication::processEvents();
    const QString chemin = dossier + u'/' + QLatin1String(nom);
    const bool ok = fenetre.grab().save(chemin);
    std::printf("%s %s\n", ok ? "saved" : "cannot write", qPrintable(chemin));
    return ok;
}

void Tape(QLineEdit *champ, const QString &texte)
{
    champ->clear();
    QTest::keyClicks(champ, texte);
    QTest::keyClick(champ, Qt::Key_Return);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir maison;
    const QByteArray racine = maison.path().toLocal8Bit();
    qputenv("HOME", racine);
    qputenv("XDG_CONFIG_HOME", racine + "/.config");
    qputenv("XDG_DATA_HOME", racine + "/.local/share");
    qputenv("XDG_RUNTIME_DIR", racine);
    QApplication app(argc, argv);
    QFont fonte = QApplication::font();
    fonte.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito")});
    QApplication::setFont(fonte);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_captures FOLDER\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dossier);
    DialoguesEnregistres dialogues;

    SimulateurZelmo sim({}, scenario); // real time: the curve grows as the samples arrive
    if (!sim.demarre()) {
        std::fprintf(stderr, "zelmo-sim: %s\n", qPrintable(sim.erreur()));
        return 1;
    }
    auto fenetre = FenetreSurSimulateur(sim);
    TVarnelMainForm &f = *fenetre;
    f.resize(1048, 747);
    if (!f.moteur().lien.ZelmoPresent)
        return 1;
    Attend([] { return false; }, 1500); // a few live readings

    Tape(f.NbreEdit, QStringLiteral("150"));
    Tape(f.DureeEdit, QStringLiteral("1.5 s"));
    Attend([] { return false; }, 500);
    QTest::mouseClick(f.ToolBar1->widgetForAction(f.AcquisitionBtn), Qt::LeftButton);
    Attend([] { return Graphe->NbreAff >= Graphe->NbreInter / 2; }, 20000);
    bool ok = Enregistre(f, dossier, "ui-temps-pendant.png");
    Attend([] { return Graphe->NbreAff >= Graphe->NbreInter; }, 20000);
    Attend([] { return false; }, 1000);
    ok = Enregistre(f, dossier, "ui-temps-apres.png") && ok;

    QTest::mouseClick(f.ClavierBtn, Qt::LeftButton);
    QTimer::singleShot(0, &f, [&f] {
        TmodeAcqDlg *dlg = f.modeAcqDlg();
        dlg->NomEdit->setText(QStringLiteral("h"));
        dlg->UniteEdit->setText(QStringLiteral("cm"));
        dlg->MiniEdit->setText(QStringLiteral("0"));
        dlg->MaxiEdit->setText(QStringLiteral("20"));
        dlg->OKBtn->click();
    });
    f.ModeItemClick();
    for (const char *valeur : {"2", "4,5", "7", "9,5", "12", "15"}) {
        Attend([] { return false; }, 400); // the read-outs move between two points
        Tape(f.ClavierEdit, QString::fromLatin1(valeur));
    }
    Attend([] { return false; }, 600);
    ok = Enregistre(f, dossier, "ui-clavier.png") && ok;

    TmodeAcqDlg *dlg = f.modeAcqDlg();
    QTest::mouseClick(f.TempsBtn, Qt::LeftButton);
    dlg->show();
    dlg->PageMode->setCurrentWidget(dlg->page(1));
    Attend([] { return false; }, 300);
    const QString chemin = dossier + QStringLiteral("/ui-mode.png");
    const bool dialogue = dlg->grab().save(chemin);
    std::printf("%s %s\n", dialogue ? "saved" : "cannot write", qPrintable(chemin));
    dlg->reject();
    f.close();
    ok = ok && dialogue;
    return ok ? 0 : 1;
}
