#pragma once
// "Capsule radar": what the radar channel measures, the time between emission and echo or the
// distance of the target.

#include <QDialog>

class QRadioButton;
class QPushButton;
struct TreglagesCapteurs;

class TRadarCfg : public QDialog
{
    Q_OBJECT
public:
    explicit TRadarCfg(TreglagesCapteurs &reglages, QWidget *parent = nullptr);

    QRadioButton *PositionRG[2] = {nullptr, nullptr};
    QPushButton *OKBtn = nullptr, *AbandonBtn = nullptr;

protected:
    void showEvent(QShowEvent *) override;

private:
    void OKBtnClick();

    TreglagesCapteurs &m_reglages;
};
