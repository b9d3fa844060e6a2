#pragma once
// "Grandeur calculée": the calculated channel's symbol, unit, meaning, display range, colour,
// point symbol and expression, with the symbols of the active channels to insert.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TcouleurCombo;
class TDialogues;
class TmotifCombo;
class TdonneesGraphe;
class TvoieCalculee;

class TvoieCalcDlg : public QDialog
{
    Q_OBJECT
public:
    TvoieCalcDlg(TvoieCalculee &voie, TdonneesGraphe &graphe, TDialogues &dialogues, QWidget *parent = nullptr);

    // The channel was active when the dialog opened.
    bool oldActive = false;
    // The caller must discard the acquired data (the channel was switched on or off).
    bool modif = false;

    QGroupBox *GrandeurGB = nullptr, *AffichageGB = nullptr, *EtalonnageGB = nullptr;
    QLineEdit *EditNom = nullptr, *EditUnite = nullptr, *EditSignif = nullptr;
    QLineEdit *EditMini = nullptr, *EditMaxi = nullptr, *ExpressionEdit = nullptr;
    QLabel *ExpressionLabel = nullptr, *Label4 = nullptr;
    TcouleurCombo *CouleurCombo = nullptr;
    TmotifCombo *PointCombo = nullptr;
    QListWidget *ListGrandeurs = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *OKBtn = nullptr, *DesactiveBtn = nullptr, *HelpBtn = nullptr;

    void ListGrandeursClick(const QString &nom);

protected:
    void showEvent(QShowEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void FormActivate();
    void EditNomChange();
    void OKBtnClick();
    void DesactiveBtnClick();

    TvoieCalculee &m_voie;
    TdonneesGraphe &m_graphe;
    TDialogues &m_dialogues;
};
