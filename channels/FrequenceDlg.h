#pragma once
// "Capsule synchro": what a synchro capsule is for, the trigger of a time acquisition (and its
// edge) or the measurement of its signal's frequency (name, Hz or turns per minute, meaning,
// the display maximum and the smallest frequency measured), with its curve's colour and point
// symbol. Everything is stored by OK; the acquired data never has to go.

#include <QDialog>
#include <QTimer>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class TcouleurCombo;
class TDialogues;
class Tgraphe;
class TlienZelmo;
class TmotifCombo;
struct TreglagesAcquisition;
struct TreglagesCapteurs;

class TZelmoFrequenceDlg : public QDialog
{
    Q_OBJECT
public:
    TZelmoFrequenceDlg(TlienZelmo &lien, Tgraphe &graphe, TreglagesAcquisition &reglages,
                       TreglagesCapteurs &capteurs, TDialogues &dialogues, QWidget *parent = nullptr);

    // Set by the caller before each opening: the channel (0..3) and the frequency limits, in Hz,
    // which OK replaces.
    int voieCourante = 0;
    double FreqMin = 1;
    double FreqMax = 100;
    // Always false: nothing here changes what the acquired points meant.
    bool modif = false;

    QStackedWidget *PageControl1 = nullptr;
    QWidget *frequenceTS = nullptr, *TempsTS = nullptr;
    QGroupBox *GrandeurGB = nullptr;
    QLineEdit *EditNom = nullptr, *EditSignif = nullptr, *EditMax = nullptr, *EditMin = nullptr;
    QGroupBox *UniteRG = nullptr;
    std::array<QRadioButton *, 2> Unite{};   // "Hz", "tours/minute"
    QGroupBox *MontantRG = nullptr;
    std::array<QRadioButton *, 2> Montant{}; // falling, rising edge
    QGroupBox *ModeRG = nullptr;
    std::array<QRadioButton *, 2> Mode{};    // synchro of a time acquisition, frequency
    TcouleurCombo *CouleurCombo = nullptr;
    TmotifCombo *PointCombo = nullptr;
    QLabel *LabelValeur = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
    QTimer Timer;

    void ModeRGClick();
    void TimerTimer();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void FormActivate();
    QWidget *construitPageFrequence();
    QWidget *construitPageTemps();
    // The frequency typed in a limit field; false, after telling the user, when it is not a
    // number above zero.
    bool litLimite(QLineEdit *champ, double &valeur);

    TlienZelmo &m_lien;
    Tgraphe &m_graphe;
    TreglagesAcquisition &m_reglages;
    TreglagesCapteurs &m_capteurs;
    TDialogues &m_dialogues;
    QButtonGroup *m_modes = nullptr;
    bool m_lectureEnCours = false;
};
