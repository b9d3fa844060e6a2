// Pictures of the channel settings, the calibration of a pH probe in two buffers and the zero of
// a short-circuited voltmeter, against an emulator whose inputs are set as a pupil would see them.
#include "captures_voies.h"

#include "OutilsUi.h"

#include "channels/EtalonneInterDlg.h"
#include "channels/PanneauVoies.h"
#include "channels/ZelmoVarnelDlg.h"
#include "channels/ZeroDlg.h"
#include "graph/Graphe.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// A pH probe in the buffer pH 4 (raw 300) and a ±2 V voltmeter short-circuited (raw 520).
const QByteArray scenarioEtalonnage = "[interface]\nmodel = graphic\n"
                                      "[socket0]\nfamily = 0\nrecognition = 152\ninput = 300\n"
                                      "[socket1]\nfamily = 0\nrecognition = 70\ninput = 520\n";

bool Sauve(QWidget &w, const QString &dossier, const char *nom)
{
    QCoreApplication::processEvents();
    const QString chemin = dossier + u'/' + QLatin1String(nom);
    const bool ok = w.grab().save(chemin);
    std::printf("%s %s\n", ok ? "saved" : "cannot write", qPrintable(chemin));
    return ok;
}

// Runs `action` in the modal dialog D once it is up (looked for every 20 ms, 10 s at most,
// without blocking what opens it); the action closes it.
template <typename D>
void DansLeDialogue(const std::function<void(D &)> &action, int essais = 500)
{
    QTimer::singleShot(20, [action, essais] {
        if (D *d = qobject_cast<D *>(QApplication::activeModalWidget()))
            action(*d);
        else if (essais > 0)
            DansLeDialogue<D>(action, essais - 1);
        else
            std::fprintf(stderr, "no %s\n", D::staticMetaObject.className());
    });
}

} // namespace

bool CapturesVoies(const QString &dossier, const NomsCapturesVoies &noms)
{
    SimulateurZelmo sim({}, scenarioEtalonnage);
    if (!sim.demarre()) {
        std::fprintf(stderr, "zelmo-sim: %s\n", qPrintable(sim.erreur()));
        return false;
    }
    DialoguesEnregistres dialogues;
    auto fenetre = FenetreSurSimulateur(sim, &dialogues);
    TVarnelMainForm &f = *fenetre;
    if (!f.moteur().lien.ZelmoPresent)
        return false;
    f.prefs.ZeroCapsule = true;
    bool ok = true;

    DansLeDialogue<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        Attend([&d] { return d.ProgressBar1->value() > 0; });
        Attend([] { return false; }, 700);
        ok = Sauve(d, dossier, noms.reglages) && ok;
        DansLeDialogue<TEtalonneInterDlg>([&](TEtalonneInterDlg &e) {
            Attend([&e] { return e.GaugeInter1->value() == 300; });
            e.EditInteractif1->setText(QStringLiteral("4,00"));
            Attend([] { return false; }, 600);
            if (noms.point1)
                ok = Sauve(e, dossier, noms.point1) && ok;
            e.Point1->click();
            // Rinsed, and in the buffer pH 7.
            sim.changeEntrees("[socket0]\ninput = 520\n");
            Attend([&e] { return e.GaugeInter2->value() == 520; });
            e.EditInteractif2->setText(QStringLiteral("7,00"));
            Attend([] { return false; }, 600);
            ok = Sauve(e, dossier, noms.point2) && ok;
            e.CancelBtn->click();
        });
        d.EtalonneBtn->click();
        d.CancelBtn->click();
    });
    QTest::mouseClick(f.PanelVoies->boite(0), Qt::LeftButton);

    DansLeDialogue<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        DansLeDialogue<TZeroDlg>([&](TZeroDlg &z) {
            Attend([] { return false; }, 300);
            ok = Sauve(z, dossier, noms.zero) && ok;
            z.BitBtn1->click();
        });
        d.ZeroBtn->click();
        d.CancelBtn->click();
    });
    QTest::mouseClick(f.PanelVoies->boite(1), Qt::LeftButton);
    f.close();
    return ok;
}
