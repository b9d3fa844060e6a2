#include "channels/ZelmoVarnelDlg.h"

#include "channels/ControlesVoie.h"
#include "channels/EtalonneInterDlg.h"
#include "channels/ReglagesVoie.h"
#include "channels/ZeroDlg.h"
#include "graph/Courbe.h"
#include "link/LienZelmo.h"
#include "model/Capsule.h"
#include "model/Dialogues.h"
#include "shell/Aide.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString uniteMgParLitre = QStringLiteral("mg/L");
const QString unitePourcent = QStringLiteral("%");
} // namespace

TZelmoVarnelDlg::TZelmoVarnelDlg(TlienZelmo &lien, TDialogues &dialogues, QWidget *parent)
    : QDialog(parent), m_lien(lien), m_dialogues(dialogues)
{
    setObjectName(QStringLiteral("ZelmoVarnelDlg"));
    setWindowTitle(QStringLiteral("ZelmoVarnel"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *tout = new QVBoxLayout(this);

    CalibreRG = new QGroupBox(QStringLiteral("&Calibre"), this);
    auto *calibres = new QHBoxLayout(CalibreRG);
    m_calibres = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        Calibre[size_t(i)] = new QRadioButton(CalibreRG);
        m_calibres->addButton(Calibre[size_t(i)], i);
        calibres->addWidget(Calibre[size_t(i)]);
    }
    tout->addWidget(CalibreRG);

    auto *milieu = new QHBoxLayout;
    tout->addLayout(milieu);
    GrandeurGB = new QGroupBox(QStringLiteral("&Grandeur physique"), this);
    auto *g = new QGridLayout(GrandeurGB);
    const auto ligne = [g](int rang, const QString &texte, QLineEdit *champ, int longueur) {
        champ->setMaxLength(longueur);
        auto *etiquette = new QLabel(texte, champ->parentWidget());
        etiquette->setBuddy(champ);
        g->addWidget(etiquette, rang, 0);
        g->addWidget(champ, rang, 1);
    };
    EditNom = new QLineEdit(GrandeurGB);
    EditNom->installEventFilter(new TfiltreSymbole(EditNom));
    EditUnite = new QLineEdit(GrandeurGB);
    EditComment = new QLineEdit(GrandeurGB);
    ligne(0, QStringLiteral("&Nom"), EditNom, 8);
    ligne(1, QStringLiteral("&Unité"), EditUnite, 20);
    ligne(2, QStringLiteral("&Comment."), EditComment, 20);
    EtalonneBtn = new QPushButton(GrandeurGB);
    ZeroBtn = new QPushButton(QStringLiteral("&Zéro"), GrandeurGB);
    auto *reglages = new QHBoxLayout;
    reglages->addWidget(EtalonneBtn, 1);
    reglages->addWidget(ZeroBtn);
    g->addLayout(reglages, 3, 0, 1, 2);
    milieu->addWidget(GrandeurGB, 1);

    milieu->addLayout(ColonneBoutons(this, OKBtn, CancelBtn, HelpBtn));

    QBoxLayout *affichage = LigneCouleurMotif(this, CouleurCombo, PointCombo);
    tout->addLayout(affichage);
    AffPositifCB = new QCheckBox(QStringLiteral("grandeur positive"), this);
    affichage->addWidget(AffPositifCB);

    LabelValeur = new QLabel(this);
    LabelValeur->setObjectName(QStringLiteral("LabelValeur"));
    QFont grand = LabelValeur->font();
    grand.setPixelSize(20);
    grand.setBold(true);
    LabelValeur->setFont(grand);
    LabelValeur->setMinimumHeight(32);
    tout->addWidget(LabelValeur);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 1024);
    ProgressBar1->setTextVisible(false);
    tout->addWidget(ProgressBar1);
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    Timer1.setInterval(330);
    connect(&Timer1, &QTimer::timeout, this, &TZelmoVarnelDlg::Timer1Timer);
    connect(m_calibres, &QButtonGroup::idClicked, this, &TZelmoVarnelDlg::CalibreRGClick);
    connect(EtalonneBtn, &QPushButton::clicked, this, &TZelmoVarnelDlg::EtalonneBtnClick);
    connect(ZeroBtn, &QPushButton::clicked, this, &TZelmoVarnelDlg::ZeroBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TZelmoVarnelDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    DonneContexteAide(this, 7);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { MontreAide(this); });
}

TEtalonneInterDlg &TZelmoVarnelDlg::etalonneInterDlg()
{
    if (!m_etalonneDlg)
        m_etalonneDlg = new TEtalonneInterDlg(m_lien, m_dialogues, this);
    return *m_etalonneDlg;
}

TZeroDlg &TZelmoVarnelDlg::zeroDlg()
{
    if (!m_zeroDlg)
        m_zeroDlg = new TZeroDlg(m_lien, m_dialogues, this);
    return *m_zeroDlg;
}

void TZelmoVarnelDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

void TZelmoVarnelDlg::hideEvent(QHideEvent *e)
{
    Timer1.stop();
    QDialog::hideEvent(e);
}

void TZelmoVarnelDlg::FormActivate()
{
    if (!voieCourante)
        return;
    Tcourbe &v = *voieCourante;
    const Tcapsule &c = TableCapsules()[v.indexCapsule];
    modif = false;
    ZeroBtn->setVisible(ZeroCapsule);
    AffPositifCB->setChecked(v.AffPositif);
    AffPositifCB->setVisible(v.Mini < 0);
    EtalonneBtn->setVisible((CapteurVolt && TableCapsules().EstCapsuleTension(v.indexCapsule)) || c.Etalonnage);
    EditNom->setText(v.nom);
    EditUnite->setText(v.nomUnite());
    EditComment->setText(v.comment);

    const bool oxymetre = v.indexCapsule == RoleCapsule::Oxymetre;
    CalibreRG->setVisible(c.DoubleCalibre || c.doubleCalibreCapteur || oxymetre);
    m_choix = c.doubleCalibreCapteur ? ccLogiciel : ccEntree;
    int item = 0;
    if (oxymetre) {
        m_choix = ccOxygene;
        item = v.nomUnite() == unitePourcent ? 0 : 1;
        Calibre[0]->setText(QStringLiteral("Concentration en %"));
        Calibre[1]->setText(QStringLiteral("Concentration en mg/L"));
    } else {
        // The capsule is told which of its two inputs to use.
        if (c.DoubleCalibre)
            m_lien.ecritZelmo("ZRBIT " + QByteArray(1, char(v.CodeFront().unicode())), false);
        item = v.UseBis || v.calibreBis ? 1 : 0;
        Calibre[0]->setText(c.CapteurC);
        Calibre[1]->setText(c.CapteurCBis);
    }
    // Shown as the channel is: setting the choice runs no range change, which would take a
    // calibration away.
    Calibre[size_t(item)]->setChecked(true);
    MajEtalonneBtn();
    CouleurCombo->choisit(v.couleur);
    PointCombo->setCurrentIndex(int(v.Motif));
    LabelValeur->clear();
    ProgressBar1->setValue(0);
    Timer1.start();
    OKBtn->setFocus();
}

void TZelmoVarnelDlg::MajEtalonneBtn()
{
    const bool etalonne = voieCourante && voieCourante->EtalonnageFait;
    EtalonneBtn->setText(etalonne ? QStringLiteral("Mesure directe") : QStringLiteral("Etalonnage interactif"));
}

void TZelmoVarnelDlg::Timer1Timer()
{
    // A reading lets the window's events run: the next tick must not start another inside it.
    if (!voieCourante || m_lectureEnCours)
        return;
    m_lectureEnCours = true;
    MontreLecture(m_lien, *voieCourante, *LabelValeur, *ProgressBar1);
    m_lectureEnCours = false;
}

void TZelmoVarnelDlg::CalibreRGClick(int item)
{
    if (!voieCourante)
        return;
    const Tcapsule &c = TableCapsules()[voieCourante->indexCapsule];
    switch (m_choix) {
    case ccEntree: ChoixEntree(c, item == 1); break;
    case ccLogiciel: ChoixLogiciel(c, item == 1); break;
    case ccOxygene: ChoixOxygene(item == 1); break;
    }
}

void TZelmoVarnelDlg::ChoixEntree(const Tcapsule &c, bool second)
{
    Tcourbe &v = *voieCourante;
    v.EtalonnageFait = false;
    v.UseBis = second && c.DoubleCalibre;
    v.UseCapteur = second && c.AvecCapteur;
    MajEtalonneBtn();
    AppliqueGamme(v, c, v.UseBis || v.UseCapteur);
}

void TZelmoVarnelDlg::ChoixLogiciel(const Tcapsule &c, bool second)
{
    Tcourbe &v = *voieCourante;
    v.calibreBis = second;
    AppliqueGamme(v, c, v.calibreBis);
}

void TZelmoVarnelDlg::ChoixOxygene(bool mgParLitre)
{
    Tcourbe &v = *voieCourante;
    v.setNomUnite(mgParLitre ? uniteMgParLitre : unitePourcent);
    v.setMinMax(0, mgParLitre ? 15 : PleineEchelleO2);
    EditUnite->setText(v.nomUnite());
}

void TZelmoVarnelDlg::EtalonneBtnClick()
{
    if (!voieCourante)
        return;
    Tcourbe &v = *voieCourante;
    const Tcapsule &c = TableCapsules()[v.indexCapsule];
    if (v.EtalonnageFait) {
        if (m_dialogues.Confirme(QStringLiteral("Suppression de l'étalonnage"))) {
            modif = true;
            // Back to the range the channel reads: its second one when it uses it.
            if (SecondeGamme(v))
                v.setMinMax(c.valeur0Bis, c.valeur1024Bis);
            else
                v.setMinMax(c.Valeur0, c.valeur1024);
            v.EtalonnageFait = false;
            EditUnite->setText(QStringLiteral("V"));
        }
    } else {
        v.nom = EditNom->text();
        v.setNomUnite(EditUnite->text());
        TEtalonneInterDlg &etalonne = etalonneInterDlg();
        etalonne.EditSignif->setText(v.signif);
        etalonne.voieCourante = &v;
        Timer1.stop();
        // Only a calibration made changes what the acquired points meant.
        if (etalonne.exec() == QDialog::Accepted)
            modif = true;
        if (isVisible())
            Timer1.start();
    }
    MajEtalonneBtn();
}

void TZelmoVarnelDlg::ZeroBtnClick()
{
    if (!voieCourante)
        return;
    TZeroDlg &zero = zeroDlg();
    zero.voie = voieCourante;
    Timer1.stop();
    zero.exec();
    if (isVisible())
        Timer1.start();
}

void TZelmoVarnelDlg::OKBtnClick()
{
    if (voieCourante) {
        Tcourbe &v = *voieCourante;
        v.nom = EditNom->text();
        v.setNomUnite(EditUnite->text());
        v.AffPositif = AffPositifCB->isChecked();
        v.comment = EditComment->text();
        v.couleur = CouleurCombo->couleur();
        v.Motif = PointCombo->motif();
        if (v.indexCapsule != RoleCapsule::Oxymetre) {
            const Tcapsule &c = TableCapsules()[v.indexCapsule];
            const bool seconde = SecondeGamme(v);
            v.signif = seconde ? c.SignifCBis : c.SignifC;
            v.titre = seconde ? c.TitreCBis : c.TitreC;
        }
    }
    accept();
}
