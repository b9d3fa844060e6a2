#include "channels/VoieCalcDlg.h"

#include "channels/ControlesVoie.h"
#include "channels/VoieCalculee.h"
#include "graph/DonneesGraphe.h"
#include "model/Dialogues.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"
#include "model/Symbole.h"
#include "platform/Parser.h"
#include "shell/Aide.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// A typed bound; what is not a number gives 10.
double Borne(const QLineEdit *champ)
{
    const double v = LitReel(champ->text());
    return v == valeurAbsente ? 10 : v;
}

} // namespace

TvoieCalcDlg::TvoieCalcDlg(TvoieCalculee &voie, TdonneesGraphe &graphe, TDialogues &dialogues, QWidget *parent)
    : QDialog(parent), m_voie(voie), m_graphe(graphe), m_dialogues(dialogues)
{
    setObjectName(QStringLiteral("voieCalcDlg"));
    setWindowTitle(QStringLiteral("Grandeur calculée"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *tout = new QVBoxLayout(this);
    auto *haut = new QHBoxLayout;
    tout->addLayout(haut);
    auto *gauche = new QVBoxLayout;
    haut->addLayout(gauche);

    const auto ligne = [](QGridLayout *grille, int rang, const QString &texte, QWidget *champ) {
        auto *etiquette = new QLabel(texte, champ->parentWidget());
        etiquette->setBuddy(champ);
        grille->addWidget(etiquette, rang, 0);
        grille->addWidget(champ, rang, 1);
    };

    GrandeurGB = new QGroupBox(QStringLiteral("&Grandeur physique"), this);
    auto *g = new QGridLayout(GrandeurGB);
    EditNom = new QLineEdit(GrandeurGB);
    EditNom->setMaxLength(8);
    EditNom->installEventFilter(new TfiltreSymbole(EditNom));
    EditUnite = new QLineEdit(GrandeurGB);
    EditUnite->setMaxLength(20);
    EditSignif = new QLineEdit(GrandeurGB);
    ligne(g, 0, QStringLiteral("&Symbole"), EditNom);
    ligne(g, 1, QStringLiteral("&Unité"), EditUnite);
    ligne(g, 2, QStringLiteral("&Signif."), EditSignif);
    gauche->addWidget(GrandeurGB);

    AffichageGB = new QGroupBox(QStringLiteral("Affichage"), this);
    auto *a = new QGridLayout(AffichageGB);
    EditMini = new QLineEdit(AffichageGB);
    EditMini->setToolTip(QStringLiteral("Minimum de l'affichage"));
    EditMaxi = new QLineEdit(AffichageGB);
    EditMaxi->setToolTip(QStringLiteral("Maximum de l'affichage"));
    CouleurCombo = new TcouleurCombo(AffichageGB);
    PointCombo = new TmotifCombo(true, AffichageGB);
    ligne(a, 0, QStringLiteral("Minimum"), EditMini);
    ligne(a, 1, QStringLiteral("Maximum"), EditMaxi);
    ligne(a, 2, QStringLiteral("Couleur"), CouleurCombo);
    ligne(a, 3, QStringLiteral("Point"), PointCombo);
    gauche->addWidget(AffichageGB);
    gauche->addStretch();

    EtalonnageGB = new QGroupBox(QStringLiteral("&Etalonnage"), this);
    auto *e = new QVBoxLayout(EtalonnageGB);
    auto *expression = new QHBoxLayout;
    ExpressionLabel = new QLabel(QStringLiteral("X="), EtalonnageGB);
    ExpressionEdit = new QLineEdit(EtalonnageGB);
    ExpressionEdit->setMaxLength(TParser::LongueurMaxi);
    ExpressionLabel->setBuddy(ExpressionEdit);
    expression->addWidget(ExpressionLabel);
    expression->addWidget(ExpressionEdit, 1);
    e->addLayout(expression);
    Label4 = new QLabel(QStringLiteral("Voies disponibles"), EtalonnageGB);
    e->addWidget(Label4);
    // Two columns: the names fill the first one, then the second.
    ListGrandeurs = new QListWidget(EtalonnageGB);
    ListGrandeurs->setFlow(QListView::TopToBottom);
    ListGrandeurs->setWrapping(true);
    ListGrandeurs->setResizeMode(QListView::Adjust);
    ListGrandeurs->setGridSize(QSize(90, 22));
    ListGrandeurs->setFixedHeight(2 * 22 + 8);
    e->addWidget(ListGrandeurs);
    Memo1 = new QPlainTextEdit(EtalonnageGB);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setPlainText(QStringLiteral("Expression en fonction des tensions mesurées, \n"
                                       "Par ex. si V1 est le symbole d'une tension mesurée\n"
                                       "aux bornes de 15.2 ")
                        + DecodeSymbole(QByteArray(1, char(0x9D)))
                        + QStringLiteral(" et V2 la tension aux bornes\n"
                                         "d'un dipôle, V2*V1/15.2 donne la puissance.\n"
                                         "Remarque 15.2 et non 15,2"));
    e->addWidget(Memo1, 1);
    haut->addWidget(EtalonnageGB, 1);

    auto *boutons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("&Activer"), this);
    OKBtn->setDefault(true);
    DesactiveBtn = new QPushButton(QStringLiteral("&Désactiver"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Aide"), this);
    boutons->addStretch();
    boutons->addWidget(OKBtn);
    boutons->addWidget(DesactiveBtn);
    boutons->addWidget(HelpBtn);
    tout->addLayout(boutons);
    resize(640, 340);
    setFixedSize(sizeHint().expandedTo(QSize(640, 340)));

    connect(EditNom, &QLineEdit::textChanged, this, &TvoieCalcDlg::EditNomChange);
    connect(EditUnite, &QLineEdit::textChanged, this, &TvoieCalcDlg::EditNomChange);
    connect(ListGrandeurs, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListGrandeursClick(item->text()); });
    connect(OKBtn, &QPushButton::clicked, this, &TvoieCalcDlg::OKBtnClick);
    connect(DesactiveBtn, &QPushButton::clicked, this, &TvoieCalcDlg::DesactiveBtnClick);
    DonneContexteAide(this, 19);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { MontreAide(this); });
}

void TvoieCalcDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TvoieCalcDlg::FormActivate()
{
    setWindowTitle(QStringLiteral("Grandeur calculée"));
    EditNom->setText(m_voie.nom);
    EditUnite->setText(m_voie.nomUnite());
    EditSignif->setText(m_voie.signif);
    oldActive = m_voie.active;
    CouleurCombo->choisit(m_voie.couleur);
    PointCombo->setCurrentIndex(int(m_voie.Motif));
    EditMini->setText(FormatReel4(m_voie.Mini));
    EditMaxi->setText(FormatReel4(m_voie.Maxi));
    ExpressionEdit->setText(m_voie.expression());
    modif = false;
    ListGrandeurs->clear();
    for (int i = 0; i < 4; ++i)
        if (m_graphe.voie(i).active)
            ListGrandeurs->addItem(m_graphe.voie(i).nom);
    EditNomChange();
    OKBtn->setFocus();
}

void TvoieCalcDlg::EditNomChange()
{
    AffichageGB->setTitle(QStringLiteral("Affichage (") + EditUnite->text() + u')');
    ExpressionLabel->setText(EditNom->text() + u'=');
}

void TvoieCalcDlg::keyPressEvent(QKeyEvent *e)
{
    // Escape is the "Désactiver" button.
    if (e->key() == Qt::Key_Escape) {
        DesactiveBtn->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TvoieCalcDlg::ListGrandeursClick(const QString &nom)
{
    ExpressionEdit->setFocus();
    ExpressionEdit->insert(nom);
    const QString texte = ExpressionEdit->text();
    const int curseur = ExpressionEdit->cursorPosition();
    if (curseur < texte.size() && QStringLiteral(")*+,-/").contains(texte[curseur]))
        ExpressionEdit->cursorForward(false);
    ExpressionEdit->deselect();
    ExpressionEdit->setFocus();
}

void TvoieCalcDlg::OKBtnClick()
{
    modif = modif || !oldActive;
    const QString texte = ExpressionEdit->text().trimmed();
    m_voie.active = !texte.isEmpty();
    m_voie.nom = EditNom->text();
    m_voie.setNomUnite(EditUnite->text());
    m_voie.signif = EditSignif->text();
    m_voie.titre = m_voie.signif;
    m_voie.Maxi = Borne(EditMaxi);
    m_voie.Mini = Borne(EditMini);
    m_voie.setMinMax();
    m_voie.couleur = CouleurCombo->couleur();
    m_voie.Motif = PointCombo->motif();
    if (m_voie.active) {
        m_voie.Setexpression(texte);
        if (!m_voie.active) {
            m_dialogues.AfficheErreur(QStringLiteral("Erreur de syntaxe"));
            ExpressionEdit->setFocus();
            return;
        }
    }
    accept();
}

void TvoieCalcDlg::DesactiveBtnClick()
{
    modif = modif || oldActive;
    m_voie.active = false;
    accept();
}
