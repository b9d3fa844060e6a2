#pragma once
// "ZelmoVarnel": the settings of one analogue channel. The capsule's range, the quantity's
// name, unit and comment, the calibration and the zero, the curve's colour and point symbol,
// with the capsule's live reading. Range, calibration and zero act on the channel at once;
// the rest is stored by OK.

#include <QDialog>
#include <QTimer>

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TcouleurCombo;
class TDialogues;
class TEtalonneInterDlg;
class TlienZelmo;
class TmotifCombo;
class Tcourbe;
class TZeroDlg;
class Tcapsule;

class TZelmoVarnelDlg : public QDialog
{
    Q_OBJECT
public:
    TZelmoVarnelDlg(TlienZelmo &lien, TDialogues &dialogues, QWidget *parent = nullptr);

    // Set by the caller before each opening.
    Tcourbe *voieCourante = nullptr;
    bool ZeroCapsule = false;     // preference "Réglage du zéro des capsules"
    bool CapteurVolt = true;      // preference "Capteur voltmètre"
    double PleineEchelleO2 = 42;  // the oxygen meter's full scale in %, from its calibration in air
    // The calibration changed: the caller discards the acquired data.
    bool modif = false;

    QGroupBox *CalibreRG = nullptr;
    std::array<QRadioButton *, 2> Calibre{};
    QGroupBox *GrandeurGB = nullptr;
    QLineEdit *EditNom = nullptr, *EditUnite = nullptr, *EditComment = nullptr;
    QPushButton *EtalonneBtn = nullptr, *ZeroBtn = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr,
                *HelpBtn = nullptr;
    TcouleurCombo *CouleurCombo = nullptr;
    TmotifCombo *PointCombo = nullptr;
    QLabel *LabelValeur = nullptr;
    QCheckBox *AffPositifCB = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer Timer1;

    // The dialogs it opens, created on first use.
    TEtalonneInterDlg &etalonneInterDlg();
    TZeroDlg &zeroDlg();

    void Timer1Timer();
    void EtalonneBtnClick();
    void ZeroBtnClick();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    // What a click on the range group does for the capsule shown.
    enum TchoixCalibre { ccEntree, ccLogiciel, ccOxygene };

    void FormActivate();
    void CalibreRGClick(int item);
    void ChoixEntree(const Tcapsule &capsule, bool second);
    void ChoixLogiciel(const Tcapsule &capsule, bool second);
    void ChoixOxygene(bool mgParLitre);
    void MajEtalonneBtn();

    TlienZelmo &m_lien;
    TDialogues &m_dialogues;
    QButtonGroup *m_calibres = nullptr;
    TchoixCalibre m_choix = ccEntree;
    bool m_lectureEnCours = false;
    TEtalonneInterDlg *m_etalonneDlg = nullptr;
    TZeroDlg *m_zeroDlg = nullptr;
};
