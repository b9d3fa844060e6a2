#pragma once
// "Zéro": how to put the sensor at zero, then one reading of the channel becomes its zero
// (the channel's offset); "Zéro constructeur" removes the correction.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TDialogues;
class TlienZelmo;
class Tcourbe;

class TZeroDlg : public QDialog
{
    Q_OBJECT
public:
    TZeroDlg(TlienZelmo &lien, TDialogues &dialogues, QWidget *parent = nullptr);

    // Set by the channel settings before showing.
    Tcourbe *voie = nullptr;

    // Pages of instructions: ammeter (0), voltmeter (1), other sensors (2).
    QStackedWidget *PageControl = nullptr;
    QPlainTextEdit *MemoA = nullptr, *MemoV = nullptr, *MemoAutre = nullptr;
    QPushButton *ZeroBtn = nullptr, *BitBtn2 = nullptr, *BitBtn1 = nullptr;

    void ZeroBtnClick();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *) override;

private:
    TlienZelmo &m_lien;
    TDialogues &m_dialogues;
};
