#pragma once
// "Fotrak": the optical fork's position quantity (name, unit, distance per stripe), with the
// live position polled from the interface every 250 ms.

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class TDialogues;
class TlienZelmo;
struct TreglagesCapteurs;

class TFotrakCfg : public QDialog
{
    Q_OBJECT
public:
    TFotrakCfg(TlienZelmo &lien, TreglagesCapteurs &reglages, TDialogues &dialogues, QWidget *parent = nullptr);

    QLineEdit *NomEdit = nullptr, *UniteEdit = nullptr, *TailleTraitEdit = nullptr;
    QLabel *PositionLabel = nullptr;
    QPushButton *OKBtn = nullptr, *BitBtn2 = nullptr, *DefautBtn = nullptr;
    QTimer Timer;

    void TimerTimer();

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void FormActivate();
    // False, with a message, when the typed distance is not a usable number.
    bool TailleTraitEditExit();
    void OKBtnClick();
    void DefautBtnClick();

    TlienZelmo &m_lien;
    TreglagesCapteurs &m_reglages;
    TDialogues &m_dialogues;
};
