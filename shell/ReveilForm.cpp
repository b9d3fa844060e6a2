#include "shell/ReveilForm.h"

#include "model/Reveil.h"
#include "shell/Spin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int Tags[4] = {-30, -1, 1, 30};

QString Heure(int heure, int minute)
{
    return QStringLiteral("%1:%2:00").arg(heure, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

// "3 j " before the time when there are whole days.
QString Jours(int jours)
{
    return jours > 0 ? QString::number(jours) + QStringLiteral(" j ") : QString();
}

} // namespace

TReveilForm::TReveilForm(TReveil &reveil, QWidget *parent) : QDialog(parent), m_reveil(reveil)
{
    setObjectName(QStringLiteral("ReveilForm"));
    setWindowTitle(QStringLiteral("Réveil : acquisition programmée de l'interface"));
    auto *principal = new QVBoxLayout(this);
    auto *haut = new QHBoxLayout;
    auto *gauche = new QVBoxLayout;
    haut->addLayout(gauche, 1);
    principal->addLayout(haut);

    auto *debut = new QGroupBox(QStringLiteral("Début de l'acquisition"), this);
    auto *d = new QGridLayout(debut);
    d->addWidget(new QLabel(QStringLiteral("jour"), debut), 0, 0, Qt::AlignCenter);
    d->addWidget(new QLabel(QStringLiteral("heure"), debut), 0, 1, Qt::AlignCenter);
    d->addWidget(new QLabel(QStringLiteral("min."), debut), 0, 2, Qt::AlignCenter);
    const auto spin = [&](const QString &nom, int colonne) {
        auto *s = new TSpin(debut);
        s->setObjectName(nom);
        d->addWidget(s, 1, colonne, Qt::AlignCenter);
        return s;
    };
    JourSpin = spin(QStringLiteral("JourSpin"), 0);
    HeureSpin = spin(QStringLiteral("HeureSpin"), 1);
    MinuteSpin = spin(QStringLiteral("MinuteSpin"), 2);
    const auto libelle = [](const QString &nom, QWidget *parent) {
        auto *l = new QLabel(parent);
        l->setObjectName(nom);
        return l;
    };
    JourLabel = libelle(QStringLiteral("JourLabel"), debut);
    HeureLabel = libelle(QStringLiteral("HeureLabel"), debut);
    QFont gras = JourLabel->font();
    gras.setBold(true);
    JourLabel->setFont(gras);
    HeureLabel->setFont(gras);
    d->addWidget(JourLabel, 2, 0, Qt::AlignCenter);
    d->addWidget(HeureLabel, 2, 1, 1, 2, Qt::AlignCenter);
    d->addWidget(new QLabel(QStringLiteral("Maintenant"), debut), 3, 0, 1, 3, Qt::AlignCenter);
    NowJourLabel = libelle(QStringLiteral("NowJourLabel"), debut);
    NowheureLabel = libelle(QStringLiteral("NowheureLabel"), debut);
    d->addWidget(NowJourLabel, 4, 0, Qt::AlignCenter);
    d->addWidget(NowheureLabel, 4, 1, 1, 2, Qt::AlignCenter);
    // Wide enough for the longest texts, so the layout does not move as they change.
    const QFontMetrics mesure(gras);
    for (QLabel *l : {JourLabel, NowJourLabel, HeureLabel, NowheureLabel}) {
        const bool jour = l == JourLabel || l == NowJourLabel;
        l->setMinimumWidth(mesure.horizontalAdvance(jour ? QStringLiteral("Mercredi") : QStringLiteral("00:00:00")) + 4);
        l->setAlignment(Qt::AlignCenter);
    }
    gauche->addWidget(debut);

    auto *parametres = new QGroupBox(QStringLiteral("Paramètres"), this);
    auto *p = new QGridLayout(parametres);
    p->addWidget(new QLabel(QStringLiteral("Intervalle"), parametres), 0, 0);
    const QString textes[4] = {QStringLiteral("−30"), QStringLiteral("−1"), QStringLiteral("+1"), QStringLiteral("+30")};
    const QString indications[4] = {
        QStringLiteral("Intervalle plus court de 30 minutes"), QStringLiteral("Intervalle plus court d'une minute"),
        QStringLiteral("Intervalle plus long d'une minute"), QStringLiteral("Intervalle plus long de 30 minutes")};
    auto *boutons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        TimeBtn[size_t(i)] = new QPushButton(textes[i], parametres);
        TimeBtn[size_t(i)]->setObjectName(QStringLiteral("TimeBtn%1").arg(i));
        TimeBtn[size_t(i)]->setProperty("tag", Tags[i]);
        TimeBtn[size_t(i)]->setToolTip(indications[i]);
        TimeBtn[size_t(i)]->setAutoDefault(false);
        boutons->addWidget(TimeBtn[size_t(i)]);
        connect(TimeBtn[size_t(i)], &QPushButton::clicked, this, [this, i] { PeriodeBtnClick(Tags[i]); });
    }
    p->addLayout(boutons, 0, 1);
    DeltaHeureLabel = libelle(QStringLiteral("DeltaHeureLabel"), parametres);
    DureeLabel = libelle(QStringLiteral("DureeLabel"), parametres);
    p->addWidget(DeltaHeureLabel, 1, 1);
    p->addWidget(DureeLabel, 2, 1);
    p->addWidget(new QLabel(QStringLiteral("Nombre de points"), parametres), 3, 0);
    NbreSE = new QSpinBox(parametres);
    NbreSE->setObjectName(QStringLiteral("NbreSE"));
    NbreSE->setRange(16, 1024);
    NbreSE->setKeyboardTracking(false);
    p->addWidget(NbreSE, 3, 1, Qt::AlignLeft);
    gauche->addWidget(parametres);

    auto *droite = new QVBoxLayout;
    ActifBtn = new QPushButton(QStringLiteral("&Activer"), this);
    ActifBtn->setObjectName(QStringLiteral("ActifBtn"));
    DesactiveBtn = new QPushButton(QStringLiteral("&Désactiver"), this);
    DesactiveBtn->setObjectName(QStringLiteral("DesactiveBtn"));
    droite->addWidget(ActifBtn);
    droite->addWidget(DesactiveBtn);
    droite->addStretch(1);
    haut->addLayout(droite);

    AideLabel = new QLabel(QStringLiteral("L'interface se réveillera au jour et à l'heure choisis et prendra le nombre "
                                          "de points demandé, un par intervalle. Le réveil lui est transmis à la "
                                          "fermeture de Varnel 2 : laissez-la ensuite allumée, câble débranché. "
                                          "Les points se lisent dans sa mémoire au retour."),
                           this);
    AideLabel->setObjectName(QStringLiteral("AideLabel"));
    AideLabel->setWordWrap(true);
    AideLabel->setEnabled(false);
    principal->addWidget(AideLabel);

    connect(JourSpin, &TSpin::haut, this, &TReveilForm::JourHaut);
    connect(JourSpin, &TSpin::bas, this, &TReveilForm::JourBas);
    connect(HeureSpin, &TSpin::haut, this, &TReveilForm::HeureHaut);
    connect(HeureSpin, &TSpin::bas, this, &TReveilForm::HeureBas);
    connect(MinuteSpin, &TSpin::haut, this, &TReveilForm::MinuteHaut);
    connect(MinuteSpin, &TSpin::bas, this, &TReveilForm::MinuteBas);
    connect(NbreSE, &QSpinBox::valueChanged, this, &TReveilForm::NbreSEChange);
    connect(ActifBtn, &QPushButton::clicked, this, &TReveilForm::ActifBtnClick);
    connect(DesactiveBtn, &QPushButton::clicked, this, &TReveilForm::DesactiveBtnClick);
    Timer.setInterval(30000);
    connect(&Timer, &QTimer::timeout, this, &TReveilForm::TimerTimer);
}

void TReveilForm::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    FormActivate();
}

void TReveilForm::done(int resultat)
{
    Timer.stop();
    QDialog::done(resultat);
}

void TReveilForm::FormActivate()
{
    Timer.start();
    TimerTimer();
    const TjourHeure depart = JourHeureDans(10, horloge());
    m_reveil.JourD = depart.jour;
    m_reveil.HeureD = depart.heure;
    m_reveil.MinuteD = depart.minute;
    // A record read from a wake-up page may hold a count the points field cannot show.
    m_reveil.Nbre = std::clamp(m_reveil.Nbre, NbreSE->minimum(), NbreSE->maximum());
    DureeMinute = m_reveil.Nbre * m_reveil.periodeMinutes();
    AfficheReveil();
}

void TReveilForm::TimerTimer()
{
    const QDateTime maintenant = horloge();
    NowJourLabel->setText(NomJour(maintenant.date().dayOfWeek()));
    NowheureLabel->setText(Heure(maintenant.time().hour(), maintenant.time().minute()));
}

void TReveilForm::AfficheReveil()
{
    TReveil &r = m_reveil;
    JourLabel->setText(NomJour(r.JourD));
    HeureLabel->setText(Heure(r.HeureD, r.MinuteD));
    const int nbre = std::max(r.Nbre, 1);
    DureeMinute = std::max(DureeMinute, 0);
    const int pas = std::max(DureeMinute / nbre, 1);
    DureeMinute = nbre * pas;
    r.deltaMinute = pas % 60;
    r.deltaHeure = (pas / 60) % 24;
    r.deltaJour = pas / 1440;
    DeltaHeureLabel->setText(QStringLiteral("δt=") + Jours(r.deltaJour) + Heure(r.deltaHeure, r.deltaMinute));
    {
        const QSignalBlocker bloque(NbreSE);
        NbreSE->setValue(r.Nbre);
    }
    DureeLabel->setText(QStringLiteral("Durée=") + Jours(DureeMinute / 1440)
                        + Heure((DureeMinute / 60) % 24, DureeMinute % 60));
}

void TReveilForm::JourHaut()
{
    m_reveil.JourD = m_reveil.JourD >= 7 ? 1 : m_reveil.JourD + 1;
    AfficheReveil();
}

void TReveilForm::JourBas()
{
    m_reveil.JourD = m_reveil.JourD <= 1 ? 7 : m_reveil.JourD - 1;
    AfficheReveil();
}

void TReveilForm::HeureHaut()
{
    if (m_reveil.HeureD >= 23) {
        m_reveil.HeureD = 0;
        JourHaut();
        return;
    }
    ++m_reveil.HeureD;
    AfficheReveil();
}

void TReveilForm::HeureBas()
{
    m_reveil.HeureD = std::max(m_reveil.HeureD - 1, 0);
    AfficheReveil();
}

void TReveilForm::MinuteHaut()
{
    if (m_reveil.MinuteD >= 59) {
        m_reveil.MinuteD = 0;
        HeureHaut();
        return;
    }
    ++m_reveil.MinuteD;
    AfficheReveil();
}

void TReveilForm::MinuteBas()
{
    m_reveil.MinuteD = std::max(m_reveil.MinuteD - 1, 0);
    AfficheReveil();
}

void TReveilForm::PeriodeBtnClick(int tag)
{
    DureeMinute += tag * m_reveil.Nbre;
    AfficheReveil();
}

void TReveilForm::NbreSEChange(int valeur)
{
    m_reveil.Nbre = valeur;
    AfficheReveil();
}

void TReveilForm::ActifBtnClick()
{
    m_reveil.actif = true;
    accept();
}

void TReveilForm::DesactiveBtnClick()
{
    m_reveil.actif = false;
    accept();
}
