#pragma once
// The wake-up schedule's dialog: the weekday and time of the first point, the period and the
// number of points, armed with "&Activer" or disarmed with "&Désactiver". It edits the
// window's TReveil; the schedule goes to the interface when the program closes.

#include <QDateTime>
#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;
class TReveil;
class TSpin;

class TReveilForm : public QDialog
{
    Q_OBJECT
public:
    TReveilForm(TReveil &reveil, QWidget *parent = nullptr);

    // The PC's clock; tests give a fixed instant.
    std::function<QDateTime()> horloge = [] { return QDateTime::currentDateTime(); };
    // Total duration of the recording, minutes; the period follows from it.
    int DureeMinute = 0;

    void FormActivate();
    void TimerTimer();
    void AfficheReveil();
    void JourHaut();
    void JourBas();
    void HeureHaut();
    void HeureBas();
    void MinuteHaut();
    void MinuteBas();
    // The period buttons: tag -30, -1, +1 or +30 minutes.
    void PeriodeBtnClick(int tag);
    void NbreSEChange(int valeur);
    void ActifBtnClick();
    void DesactiveBtnClick();

    TSpin *JourSpin = nullptr, *HeureSpin = nullptr, *MinuteSpin = nullptr;
    QLabel *JourLabel = nullptr, *HeureLabel = nullptr;
    QLabel *NowJourLabel = nullptr, *NowheureLabel = nullptr;
    QLabel *DeltaHeureLabel = nullptr, *DureeLabel = nullptr;
    std::array<QPushButton *, 4> TimeBtn{}; // -30, -1, +1, +30
    QSpinBox *NbreSE = nullptr;
    QPushButton *ActifBtn = nullptr, *DesactiveBtn = nullptr;
    QLabel *AideLabel = nullptr;
    QTimer Timer;

protected:
    void showEvent(QShowEvent *evenement) override;
    void done(int resultat) override;

private:
    TReveil &m_reveil;
};
