// Pictures of the running window against the emulated interface:
//   ui_captures FOLDER          the pictures of docs/: ui-temps-pendant.png, ui-temps-apres.png,
//                               ui-clavier.png, ui-mode.png, ui-info-page.png, ui-aide.png,
//                               ui-calcul-dialogue.png, ui-calcul.png, ui-ligne-perdue.png,
//                               ui-memoire-cardiaque.png, ui-reveil.png, ui-fourchette.png,
//                               ui-cardiaque.png, and the channel dialogs ui-voie.png,
//                               ui-etalonnage.png, ui-zero.png
//   ui_captures --aide FOLDER   the pictures of the help pages (scripts/help-screenshots.sh)
//   ui_captures --ecran FILE [--voltmetres]
//                               the whole screen, the window as it opens there, after a time
//                               acquisition; --voltmetres: the read-outs full screen (F6). On a
//                               high-density screen FILE-detail.png is a piece of the graph at
//                               the screen's own pixels. Run under Xvfb with the screen to show
//                               (scripts/screen-shots.sh).
//   ui_captures --graphe FOLDER the annotated graph and the curve information window:
//                               ui-annotations.png and ui-information.png for docs/,
//                               graphe-annote.png and information.png for the help
// Run it under the offscreen platform (or Xvfb); it uses a temporary home.
#include "OutilsUi.h"
#include "captures_voies.h"

#include "MaisonTemporaire.h"

#include "channels/VoieCalcDlg.h"
#include "export/ConstanteDlg.h"
#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "graph/PropCourbe.h"
#include "shell/AboutBox.h"
#include "shell/AnnotationsFenetre.h"
#include "shell/Aide.h"
#include "shell/ConfigDialogue.h"
#include "shell/EchangeFenetre.h"
#include "shell/FenetreAide.h"
#include "shell/MemoireFenetre.h"
#include "shell/ModeAcqDlg.h"
#include "shell/OptionsDlg.h"
#include "shell/Oscillo.h"
#include "shell/ReveilForm.h"
#include "simulateur_zelmo.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {

// A voltmeter with a slow sine and a thermometer; firmware 2.20 is older than the newest one
// known, so the about box shows its update notice.
const QByteArray scenarioDocs = "[interface]\nmodel = graphic\n"
                                "[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 341 0.7\n"
                                "[socket1]\nfamily = 0\nrecognition = 179\ninput = sine 215 40 0.4\n";
const QByteArray scenarioAide = "[interface]\nmodel = graphic\nfirmware = 2.20\n"
                                "[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 341 0.7\n"
                                "[socket1]\nfamily = 0\nrecognition = 179\ninput = sine 215 40 0.4\n";

// The help pages show the window narrower than the screen; 0 keeps the size.
bool Enregistre(QWidget &w, const QString &dossier, const char *nom, int largeur = 0)
{
    QCoreApplication::processEvents();
    const QString chemin = dossier + u'/' + QLatin1String(nom);
    QPixmap image = w.grab();
    if (largeur > 0 && image.width() > largeur)
        image = image.scaledToWidth(largeur, Qt::SmoothTransformation);
    const bool ok = image.save(chemin);
    std::printf("%s %s\n", ok ? "saved" : "cannot write", qPrintable(chemin));
    return ok;
}

void Tape(QLineEdit *champ, const QString &texte)
{
    champ->clear();
    QTest::keyClicks(champ, texte);
    QTest::keyClick(champ, Qt::Key_Return);
}

void Patiente(int ms)
{
    Attend([] { return false; }, ms);
}

// An acquisition of 150 points over 1.5 s unless said; `pendant` is called half way.
template <typename Pendant>
void AcquisitionTemporelle(TVarnelMainForm &f, Pendant pendant, const QString &duree = QStringLiteral("1.5 s"),
                           const QString &points = QStringLiteral("150"))
{
    Tape(f.NbreEdit, points);
    Tape(f.DureeEdit, duree);
    Patiente(500);
    QTest::mouseClick(f.ToolBar1->widgetForAction(f.AcquisitionBtn), Qt::LeftButton);
    Attend([&f] { return f.graphe().NbreAff >= f.graphe().NbreInter / 2; }, 20000);
    pendant();
    Attend([&f] { return f.graphe().NbreAff >= f.graphe().NbreInter; }, 20000);
    Patiente(1000);
}

// Keyboard mode: a variable h (cm) and six values.
void SaisieClavier(TVarnelMainForm &f)
{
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
        Patiente(400); // the read-outs move between two points
        Tape(f.ClavierEdit, QString::fromLatin1(valeur));
    }
    Patiente(600);
}

// The power dissipated in a 15.2 Ω resistor, computed from the voltmeter's channel: the
// dialog, then the window after an acquisition.
bool CapturesCalcul(TVarnelMainForm &f, const QString &dossier)
{
    bool ok = false;
    QTimer::singleShot(0, &f, [&] {
        TvoieCalcDlg *d = f.voieCalcDlg();
        d->EditNom->setText(QStringLiteral("P"));
        d->EditUnite->setText(QStringLiteral("W"));
        d->EditSignif->setText(QStringLiteral("Puissance"));
        d->EditMini->setText(QStringLiteral("0"));
        d->EditMaxi->setText(QStringLiteral("2"));
        d->ExpressionEdit->clear();
        d->ListGrandeursClick(d->ListGrandeurs->item(0)->text());
        d->ExpressionEdit->insert(QStringLiteral("^2/15.2"));
        Patiente(300);
        ok = Enregistre(*d, dossier, "ui-calcul-dialogue.png");
        d->OKBtn->click();
    });
    f.voieCalcGBClick();
    Patiente(500);
    QTest::mouseClick(f.ToolBar1->widgetForAction(f.AcquisitionBtn), Qt::LeftButton);
    Attend([&f] { return f.graphe().NbreInter > 0 && f.graphe().NbreAff >= f.graphe().NbreInter; }, 20000);
    Patiente(1000);
    return Enregistre(f, dossier, "ui-calcul.png") && ok;
}

// A heart-rate exercise the interface recorded on its own (ten minutes of running and
// recovery), read back at start-up; then the wake-up dialog.
bool CapturesMemoire(const QString &dossier, const char *page, const char *reveil, int largeur)
{
    const QByteArray scenario = "[interface]\nmodel = graphic\n"
                                "[socket0]\nfamily = 0\nrecognition = 80\ninput = 600\n"
                                "[page1]\nexercise = 1\ndate = 14/05 10:30\nperiod-index = 16\nsamples = 600\n"
                                "heart-rate = triangle 68 152 0.0016 + noise 0 2\n"
                                "[page2]\ndate = 14/05 14:10\ninputs = 0\nsamples = 2000\nrecognitions = 179 0 0 0\n";
    SimulateurZelmo sim({QStringLiteral("--fast")}, scenario);
    if (!sim.demarre())
        return false;
    DialoguesEnregistres dialogues;
    auto fenetre = FenetreSurSimulateur(sim, &dialogues);
    TVarnelMainForm &f = *fenetre;
    f.resize(1048, 747);
    const bool lue = Attend([&f] { return f.moteur().etatAcq == eaTerminee && f.graphe().NbreAff == 600; });
    Patiente(500);
    bool ok = lue && Enregistre(f, dossier, page, largeur);
    auto *memoire = f.findChild<TMemoireFenetre *>();
    QTimer::singleShot(0, &f, [&] {
        TReveilForm *form = memoire ? memoire->reveilForm() : nullptr;
        Patiente(300);
        ok = form && Enregistre(*form, dossier, reveil) && ok;
        if (form)
            form->reject();
    });
    if (memoire)
        memoire->ReveilItemClick();
    f.close();
    return ok && memoire;
}

// The line pulled halfway through a 3 s acquisition.
bool CaptureLignePerdue(TVarnelMainForm &f, const QString &dossier, SimulateurZelmo &sim)
{
    Tape(f.DureeEdit, QStringLiteral("3 s"));
    QTest::mouseClick(f.ToolBar1->widgetForAction(f.AcquisitionBtn), Qt::LeftButton);
    Attend([&f] { return f.graphe().NbreAff >= f.graphe().NbreInter / 2; }, 20000);
    sim.tue();
    Attend([&f] { return f.PanelAbsent->isVisible(); }, 5000);
    Patiente(500);
    return Enregistre(f, dossier, "ui-ligne-perdue.png");
}

bool CapturesDocs(TVarnelMainForm &f, const QString &dossier, SimulateurZelmo &sim)
{
    bool ok = true;
    AcquisitionTemporelle(f, [&] { ok = Enregistre(f, dossier, "ui-temps-pendant.png") && ok; });
    ok = Enregistre(f, dossier, "ui-temps-apres.png") && ok;
    SaisieClavier(f);
    ok = Enregistre(f, dossier, "ui-clavier.png") && ok;

    TmodeAcqDlg *dlg = f.modeAcqDlg();
    QTest::mouseClick(f.TempsBtn, Qt::LeftButton);
    dlg->show();
    dlg->PageMode->setCurrentWidget(dlg->page(1));
    Patiente(300);
    ok = Enregistre(*dlg, dossier, "ui-mode.png") && ok;
    dlg->reject();

    TEchangeFenetre *echange = f.findChild<TEchangeFenetre *>();
    TinfoPage &info = echange->infoPage;
    info.commentaire = QStringLiteral("Oscillations d'un pendule simple");
    info.constantes[0] = {QStringLiteral("m"), QStringLiteral("kg"), 0.25};
    info.constantes[1] = {QStringLiteral("L"), QStringLiteral("m"), 0.8};
    TConstanteDlg &infoPage = echange->constanteDlg();
    infoPage.show();
    Patiente(300);
    ok = Enregistre(infoPage, dossier, "ui-info-page.png") && ok;
    infoPage.reject();

    MontreAideMotCle(&f, QStringLiteral("Balayage"));
    TFenetreAide &aide = TAide::de(&f).fenetreAide();
    Patiente(300);
    ok = Enregistre(aide, dossier, "ui-aide.png") && ok;
    aide.close();
    ok = CapturesMemoire(dossier, "ui-memoire-cardiaque.png", "ui-reveil.png", 0) && ok;
    ok = CapturesCalcul(f, dossier) && ok;
    return CaptureLignePerdue(f, dossier, sim) && ok;
}

// A special sensor's window on an emulator of its own, saved once `pret` holds after `lance`.
template <typename Lance, typename Pret>
bool CaptureCapteur(const QByteArray &scenario, const QString &dossier, const char *nom, Lance lance, Pret pret)
{
    DialoguesEnregistres dialogues;
    SimulateurZelmo sim({}, scenario);
    if (!sim.demarre())
        return false;
    auto fenetre = FenetreSurSimulateur(sim, &dialogues);
    TVarnelMainForm &f = *fenetre;
    f.resize(1048, 747);
    Patiente(1500);
    lance(f);
    const bool fini = Attend([&] { return pret(f); }, 30000);
    Patiente(500);
    const bool ok = fini && Enregistre(f, dossier, nom);
    f.close();
    return ok;
}

// A cart let go through the optical fork, and a pulse during 15 s.
bool CapturesCapteurs(const QString &dossier)
{
    const auto acquisition = [](TVarnelMainForm &f) {
        QTest::mouseClick(f.ToolBar1->widgetForAction(f.AcquisitionBtn), Qt::LeftButton);
    };
    const bool fourche = CaptureCapteur(
        "[interface]\nmodel = graphic\n[socket0]\nfamily = 0\nrecognition = 220\n"
        "[fork]\nmotion = fall\ndelay = 0.3\nheight = 0.6\n",
        dossier, "ui-fourchette.png",
        [&](TVarnelMainForm &f) {
            f.ArretAutoCB->setChecked(true);
            f.SecondesFotrakSE->setValue(1);
            acquisition(f);
        },
        [](TVarnelMainForm &f) { return f.moteur().etatAcq == eaAttenteSynchro && f.graphe().NbreAff > 0; });
    const bool coeur = CaptureCapteur(
        "[interface]\nmodel = graphic\n[socket0]\nfamily = 0\nrecognition = 127\n[heart]\nrate = sine 78 10 0.08\n",
        dossier, "ui-cardiaque.png", acquisition,
        [](TVarnelMainForm &f) { return f.moteur().etatAcq == eaTerminee; });
    return fourche && coeur;
}

bool CapturesAide(TVarnelMainForm &f, const QString &dossier)
{
    const int largeur = 640;
    bool ok = Enregistre(f, dossier, "fenetre-demo.png", largeur);
    AcquisitionTemporelle(f, [] {});
    ok = Enregistre(f, dossier, "acquisition-temporelle.png", largeur) && ok;

    if (auto *options = f.findChild<TOptionsDlg *>()) {
        options->show();
        // The picture shows a folder as pupils have it, not this run's temporary home.
        options->RepertCfgAff->setText(QStringLiteral("/home/eleve/Documents/Tabulor"));
        ok = Enregistre(*options, dossier, "options.png") && ok;
        options->reject();
    } else {
        ok = false;
    }

    QTimer::singleShot(0, &f, [&f, &ok, &dossier] {
        auto *about = f.findChild<TAboutBox *>();
        ok = about && Enregistre(*about, dossier, "apropos.png") && ok;
        if (about)
            about->accept();
    });
    f.AboutItem->trigger();

    TConfigDialog verification(&f);
    for (int v = 0; v < 4; ++v)
        f.graphe().voie(v).configCharge = false;
    Tvoie &thermometre = f.graphe().voie(1);
    thermometre.configCharge = true;
    thermometre.indexConfig = thermometre.indexCapsule;
    thermometre.nomConfig = QStringLiteral("T");
    verification.remplit(f.graphe());
    verification.show();
    ok = Enregistre(verification, dossier, "verification-configuration.png") && ok;
    verification.hide();
    thermometre.configCharge = false;

    TmodeAcqDlg *mode = f.modeAcqDlg();
    mode->show();
    mode->PageMode->setCurrentWidget(mode->page(1));
    if (QAbstractButton *seuil = mode->SynchroRG->button(1))
        seuil->click();
    mode->RazSeuilBtn->click();
    Patiente(300);
    ok = Enregistre(*mode, dossier, "dialogue-mode.png") && ok;
    mode->reject();

    SaisieClavier(f);
    ok = Enregistre(f, dossier, "mode-clavier.png", largeur) && ok;
    return CapturesMemoire(dossier, "memoire.png", "reveil.png", largeur) && ok;
}

bool CaptureEcran(TVarnelMainForm &f, const QString &fichier, bool voltmetres)
{
    AcquisitionTemporelle(f, [] {});
    if (voltmetres) {
        f.VoltmetreItem->trigger();
        Patiente(1000);
    }
    QCoreApplication::processEvents();
    const QPixmap ecran = f.screen()->grabWindow(0);
    bool ok = ecran.save(fichier);
    std::printf("%s %s\n", ok ? "saved" : "cannot write", qPrintable(fichier));
    if (ecran.devicePixelRatio() > 1) {
        const qreal r = ecran.devicePixelRatio();
        const QRect graphe(f.Oscillo->mapToGlobal(QPoint(0, 0)) - f.screen()->geometry().topLeft(), f.Oscillo->size());
        // 320×180 layout pixels from the middle of the graph, where the curves cross.
        const QPoint coin = graphe.center() - QPoint(160, 90);
        const QRect piece(QPoint(int(coin.x() * r), int(coin.y() * r)), QSize(int(320 * r), int(180 * r)));
        QString detail = fichier;
        detail.replace(QRegularExpression(QStringLiteral("\\.png$")), QStringLiteral("-detail.png"));
        ok = ecran.copy(piece).save(detail) && ok;
        std::printf("%s %s\n", ok ? "saved" : "cannot write", qPrintable(detail));
    }
    return ok;
}

// A text in a frame, a line along a rise and the identification labels over a 4 s
// acquisition, then "Information" on the two channels.
bool CapturesGraphe(TVarnelMainForm &f, const QString &dossier)
{
    AcquisitionTemporelle(f, [] {}, QStringLiteral("4 s"), QStringLiteral("400"));
    auto *annotations = f.findChild<TAnnotationsFenetre *>();
    if (!annotations)
        return false;
    Tgraphe &g = f.graphe();
    auto texte = std::make_unique<Tdessin>();
    texte->Texte = {QStringLiteral("Tension sinusoïdale"), QStringLiteral("T ≈ 1,43 s")};
    texte->avecCadre = true;
    texte->isOpaque = true;
    texte->couleurFond = QColor(255, 255, 224);
    texte->pen.setColor(QColor(128, 0, 0));
    texte->x2 = 2.6;
    texte->y2 = g.voie(0).Mini + 0.9 * (g.voie(0).Maxi - g.voie(0).Mini);
    g.Dessins.Add(std::move(texte));
    auto ligne = std::make_unique<Tdessin>();
    ligne->isTexte = false;
    ligne->pen.setStyle(Qt::DashLine);
    ligne->pen.setColor(QColor(0, 128, 0));
    ligne->x1 = 0.3;
    ligne->x2 = 3.7;
    ligne->y1 = ligne->y2 = (g.voie(0).Mini + g.voie(0).Maxi) / 2;
    g.Dessins.Add(std::move(ligne));
    annotations->IdentificationItem->setChecked(true);
    annotations->IdentificationItemClick();
    Patiente(300);
    bool ok = Enregistre(f, dossier, "ui-annotations.png");
    ok = Enregistre(f, dossier, "graphe-annote.png", 640) && ok;

    annotations->AnalyseItem->trigger();
    TPropCourbeForm *info = annotations->propCourbe();
    if (!info)
        return false;
    info->ComboBox2->setCurrentIndex(1);
    emit info->ComboBox2->activated(1);
    Patiente(300);
    ok = Enregistre(*info, dossier, "ui-information.png") && ok;
    ok = Enregistre(*info, dossier, "information.png") && ok;
    info->close();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir maison;
    InstalleMaisonTemporaire(maison.path());
    QApplication app(argc, argv);
    QFont fonte = QApplication::font();
    fonte.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito")});
    QApplication::setFont(fonte);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool aide = arguments.removeAll(QStringLiteral("--aide")) > 0;
    const bool ecran = arguments.removeAll(QStringLiteral("--ecran")) > 0;
    const bool graphe = arguments.removeAll(QStringLiteral("--graphe")) > 0;
    const bool voltmetres = arguments.removeAll(QStringLiteral("--voltmetres")) > 0;
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: ui_captures [--aide | --graphe] FOLDER | --ecran FILE [--voltmetres]\n");
        return 2;
    }
    const QString dossier = arguments.constFirst();
    if (!ecran)
        QDir().mkpath(dossier);
    DialoguesEnregistres dialogues;

    SimulateurZelmo sim({}, aide ? scenarioAide : scenarioDocs); // real time: the curve grows as the samples arrive
    if (!sim.demarre()) {
        std::fprintf(stderr, "zelmo-sim: %s\n", qPrintable(sim.erreur()));
        return 1;
    }
    auto fenetre = FenetreSurSimulateur(sim, &dialogues);
    TVarnelMainForm &f = *fenetre;
    if (!ecran)
        f.resize(1048, 747);
    if (!f.moteur().lien.ZelmoPresent)
        return 1;
    Patiente(1500); // a few live readings

    bool ok = ecran    ? CaptureEcran(f, dossier, voltmetres)
              : aide   ? CapturesAide(f, dossier)
              : graphe ? CapturesGraphe(f, dossier)
                       : CapturesDocs(f, dossier, sim);
    f.close();
    fenetre.reset();
    if (!ecran && !graphe) {
        const NomsCapturesVoies voies = aide
            ? NomsCapturesVoies{"reglages-voie.png", "etalonnage-point1.png", "etalonnage-point2.png", "zero.png"}
            : NomsCapturesVoies{"ui-voie.png", nullptr, "ui-etalonnage.png", "ui-zero.png"};
        ok = CapturesVoies(dossier, voies) && ok;
        if (!aide)
            ok = CapturesCapteurs(dossier) && ok;
    }
    return ok ? 0 : 1;
}
