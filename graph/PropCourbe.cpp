/*
 * Shows a tool window of measurements for two chosen channels and for their relative position. On
 * each show, activation or choice in a list, the list entries are renamed from the graph's
 * channels, and MaJ sets the reference channel, has the graph recompute its values, then fills
 * each channel's grid and the shared phase and offset grid. The grids are two-column tables whose
 * second column receives the texts, with rows in LigneGrille's order.
 */
#include "graph/PropCourbe.h"

#include "graph/DonneesGraphe.h"
#include "model/Unite.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Row numbers in Grid1 and Grid2, in the order of the titles given to Grille.
enum LigneGrille { lgFrequence, lgPeriode, lgCreteACrete, lgEfficace, lgMoyenne };

QTableWidget *Grille(const QString &nom, const QStringList &titres, QWidget *parent)
{
    auto *grille = new QTableWidget(int(titres.size()), 2, parent);
    grille->setObjectName(nom);
    grille->horizontalHeader()->hide();
    grille->verticalHeader()->hide();
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionMode(QAbstractItemView::NoSelection);
    grille->setFocusPolicy(Qt::NoFocus);
    grille->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grille->verticalHeader()->setDefaultSectionSize(22);
    for (int ligne = 0; ligne < titres.size(); ++ligne) {
        grille->setItem(ligne, 0, new QTableWidgetItem(titres[ligne]));
        // Column 1 holds an item from the start, since Ecrit and remplit call item(ligne, 1)
        // without checking for null.
        grille->setItem(ligne, 1, new QTableWidgetItem);
    }
    // Rows of 22 pixels give a height of exactly the rows plus the frame: five rows give 110 plus
    // twice the frame width.
    grille->setFixedHeight(int(titres.size()) * 22 + 2 * grille->frameWidth());
    return grille;
}

void Ecrit(QTableWidget *grille, int ligne, const QString &texte)
{
    grille->item(ligne, 1)->setText(texte);
}

} // namespace

QString TexteFigure(const Tunite &u, double valeur)
{
    // Infinite and NaN values show as "?" and never reach the unit's formatting.
    if (!std::isfinite(valeur))
        return QStringLiteral("?");
    return u.formatUnite(valeur);
}

TPropCourbeForm::TPropCourbeForm(TdonneesGraphe &graphe, const Tunite &uniteHertz, const Tunite &uniteDegre,
                                 QWidget *parent)
    : QWidget(parent, Qt::Tool), m_graphe(graphe), m_hertz(uniteHertz), m_degre(uniteDegre)
{
    setObjectName(QStringLiteral("PropCourbeForm"));
    setWindowTitle(QStringLiteral("Information"));
    const QStringList signal = {QStringLiteral("Fréquence"), QStringLiteral("Période"),
                                QStringLiteral("Crête à crête"), QStringLiteral("Efficace"),
                                QStringLiteral("Moyenne")};
    const auto liste = [this](const QString &nom) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(nom);
        combo->addItems({QStringLiteral("voie0"), QStringLiteral("voie1"), QStringLiteral("voie2"),
                         QStringLiteral("voie3")});
        return combo;
    };
    ComboBox1 = liste(QStringLiteral("ComboBox1"));
    Grid1 = Grille(QStringLiteral("Grid1"), signal, this);
    ComboBox2 = liste(QStringLiteral("ComboBox2"));
    Grid2 = Grille(QStringLiteral("Grid2"), signal, this);
    CourbeEdit12 = new QLineEdit(this);
    CourbeEdit12->setObjectName(QStringLiteral("CourbeEdit12"));
    CourbeEdit12->setReadOnly(true);
    Grid12 = Grille(QStringLiteral("Grid12"), {QStringLiteral("Phase"), QStringLiteral("Décalage")}, this);
    FermerBtn = new QPushButton(QStringLiteral("&Fermer"), this);
    FermerBtn->setObjectName(QStringLiteral("FermerBtn"));
    // The lists start on the channels held in courbe1 and courbe2.
    ComboBox1->setCurrentIndex(courbe1);
    ComboBox2->setCurrentIndex(courbe2);

    auto *colonne = new QVBoxLayout(this);
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(Grid1),
                       static_cast<QWidget *>(ComboBox2), static_cast<QWidget *>(Grid2),
                       static_cast<QWidget *>(CourbeEdit12), static_cast<QWidget *>(Grid12)})
        colonne->addWidget(w);
    colonne->addWidget(FermerBtn, 0, Qt::AlignHCenter);
    setFixedWidth(240);

    // activated fires only on a choice by the user, so the setCurrentIndex calls above do not run
    // MaJ.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        courbe1 = index;
        MaJ();
    });
    connect(ComboBox2, &QComboBox::activated, this, [this](int index) {
        courbe2 = index;
        MaJ();
    });
    connect(FermerBtn, &QPushButton::clicked, this, &QWidget::close);
}

bool TPropCourbeForm::event(QEvent *e)
{
    // Each return to this window refreshes names and values, since the graph may have changed
    // while another window was active.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(e);
}

void TPropCourbeForm::showEvent(QShowEvent *e)
{
    // Centred on the main window the first time; where the user puts it afterwards.
    if (!m_place && parentWidget()) {
        adjustSize();
        const QWidget *fenetre = parentWidget()->window();
        // Places the window's centre on the main window's centre.
        move(fenetre->geometry().center() - rect().center());
        m_place = true;
    }
    FormActivate();
    QWidget::showEvent(e);
}

void TPropCourbeForm::FormActivate()
{
    // Only the four entries are renamed; their order stays channel 0 to 3, so a list index is a
    // channel number.
    for (int v = 0; v < 4; ++v) {
        ComboBox1->setItemText(v, m_graphe.voie(v).nom);
        ComboBox2->setItemText(v, m_graphe.voie(v).nom);
    }
    MaJ();
}

void TPropCourbeForm::MaJ()
{
    // The phase is measured against the first channel chosen, the one the line names.
    m_graphe.voieRefCalcul = courbe1;
    // Computed after voieRefCalcul is set, so that the phase and offset below are relative to
    // courbe1.
    m_graphe.CalculValeurs();
    remplit(Grid1, courbe1);
    remplit(Grid2, courbe2);
    const Tcourbe &c1 = m_graphe.voie(courbe1);
    const Tcourbe &c2 = m_graphe.voie(courbe2);
    // Both channels must be active; otherwise the caption and both rows are emptied.
    if (c1.active && c2.active) {
        CourbeEdit12->setText(QStringLiteral("Position de ") + c1.nom + u'/' + c2.nom);
        Ecrit(Grid12, 0, TexteFigure(m_degre, c2.phaseSignal));
        // The offset is formatted with the time channel's unit.
        Ecrit(Grid12, 1, TexteFigure(m_graphe.voie(voieTemps), c2.decalageSignal));
    } else {
        CourbeEdit12->clear();
        Ecrit(Grid12, 0, QString());
        Ecrit(Grid12, 1, QString());
    }
}

void TPropCourbeForm::remplit(QTableWidget *grille, int voie)
{
    const Tcourbe &c = m_graphe.voie(voie);
    for (int ligne = 0; ligne < grille->rowCount(); ++ligne)
        grille->item(ligne, 1)->setForeground(QColor::fromRgb(c.couleur));
    if (!c.active) {
        // For an inactive channel, the period to mean rows are emptied and the message goes in the
        // frequency row.
        for (int ligne = lgPeriode; ligne <= lgMoyenne; ++ligne)
            Ecrit(grille, ligne, QString());
        Ecrit(grille, lgFrequence, QStringLiteral("voie non active"));
        return;
    }
    // An unmeasured period (NaN) shows frequency and period as "?" and leaves the RMS row empty;
    // peak-to-peak and mean are still shown.
    if (std::isnan(c.PeriodeSignal)) {
        Ecrit(grille, lgFrequence, QStringLiteral("?"));
        Ecrit(grille, lgPeriode, QStringLiteral("?"));
        Ecrit(grille, lgEfficace, QString());
    } else {
        Ecrit(grille, lgPeriode, TexteFigure(m_graphe.voie(voieTemps), c.PeriodeSignal));
        Ecrit(grille, lgFrequence, TexteFigure(m_hertz, c.FrequenceSignal));
        Ecrit(grille, lgEfficace, TexteFigure(c, c.EfficaceSignal));
    }
    // Peak-to-peak is maximum minus minimum, in the channel's own unit.
    Ecrit(grille, lgCreteACrete, TexteFigure(c, c.MaxiSignal - c.MiniSignal));
    Ecrit(grille, lgMoyenne, TexteFigure(c, c.MoyenneSignal));
}
