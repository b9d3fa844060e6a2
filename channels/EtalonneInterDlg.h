#pragma once
// The interactive calibration of a channel: the sensor in a first reference, its value typed
// and validated, then the same with a second reference; the straight line through the two
// points becomes the channel's range. "Linéaire en tension" takes the second point at the
// capsule's zero.

#include "channels/ReglagesVoie.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TDialogues;
class TlienZelmo;
class Tcourbe;

class TEtalonneInterDlg : public QDialog
{
    Q_OBJECT
public:
    TEtalonneInterDlg(TlienZelmo &lien, TDialogues &dialogues, QWidget *parent = nullptr);

    // Set by the channel settings before showing.
    Tcourbe *voieCourante = nullptr;
    // The live reading goes to point 1 (else to point 2).
    bool point1Actif = true;
    // Points 1 and 2: values typed, raw readings.
    std::array<double, 2> valeurReel{};
    std::array<int, 2> valeurCan{};

    QLabel *Label2 = nullptr;
    QLineEdit *EditSignif = nullptr;
    QPushButton *Point1 = nullptr, *Point2 = nullptr, *Point2Manuel = nullptr, *CancelBtn = nullptr,
                *HelpBtn = nullptr;
    QLineEdit *EditInteractif1 = nullptr, *EditInteractif2 = nullptr;
    QProgressBar *GaugeInter1 = nullptr, *GaugeInter2 = nullptr;
    QTimer Timer;

    void TimerTimer();
    void Point1Click();
    void Point2Click();
    void Point2ManuelClick();

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void FormActivate();
    // The first `nombre` points have a reading that came from the interface.
    bool pointsLus(int nombre) const;
    // The line through two points whose readings include the channel's offset, so that the
    // channel reads the typed values at the readings taken, zeroed or not.
    void calibre(TpointEtalonnage p1, TpointEtalonnage p2);
    void pointsNonDefinis();

    TlienZelmo &m_lien;
    TDialogues &m_dialogues;
    std::array<bool, 2> m_lu{};
    bool m_lectureEnCours = false;
    bool m_silenceSignale = false;
};
