#pragma once
// "Capsule stimulation ": the pulses of the binary output (start, width, distance, number),
// each duration also shown in milliseconds, and the pattern drawn below.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class TsortieBinaire;
struct TreglagesAcquisition;

class TSortieBinDlg : public QDialog
{
    Q_OBJECT
public:
    TSortieBinDlg(TsortieBinaire &sortie, const TreglagesAcquisition &reglages, QWidget *parent = nullptr);

    QSpinBox *DebutSE = nullptr, *LargeurSE = nullptr, *DistanceSE = nullptr, *NbreSE = nullptr;
    QLineEdit *DebutEdit = nullptr, *LargeurEdit = nullptr, *DistanceEdit = nullptr;
    QWidget *Oscillo = nullptr;
    QPushButton *OKBtn = nullptr, *HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent *) override;

private:
    void DebutSEChange(int valeur);
    void LargeurSEChange(int valeur);
    void DistanceSEChange(int valeur);
    void NbreSEChange(int valeur);

    TsortieBinaire &m_sortie;
};
