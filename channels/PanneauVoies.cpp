/*
 * Lays out a vertical stack of coloured channel panels, each a group box with a label inside, and
 * sizes their caption and read-out fonts from the text lengths. The constructor creates boxes only
 * for slots 6 and 0 to 3, hidden until DispositionVoies places them; slots 4 and 5 stay null. An
 * event filter catches clicks on a box or its label and reports them as boiteCliquee. A resize is
 * only signalled, so the panels move only when DispositionVoies runs again.
 */
#include "channels/PanneauVoies.h"

#include <QFont>
#include <QMouseEvent>

#include <algorithm>

TailleVoies CalculeTailleVoies(int hauteur, int largeur, const std::vector<TexteVoie> &voies)
{
    TailleVoies t;
    // With no panels, H stays 0 and F stays 8.
    if (voies.empty())
        return t;
    t.H = hauteur / int(voies.size());
    for (const TexteVoie &v : voies) {
        // Worked example: a column 600 high and 200 wide, two panels with 10-character captions
        // and 5-character read-outs. H starts at 300; a is 15, b is min(26, 40) = 26, and H
        // becomes min(300, 78) = 78. d is 6 and e is 50, so F is 50.
        const int a = std::max(15, v.longueurTitre);
        const int b = std::min(2 * largeur / a, largeur / 5);
        t.H = std::min(t.H, 3 * std::max(b, 11));
        const int d = std::max(6, v.longueurLecture);
        const int e = (3 * largeur / (2 * d)) & ~1;
        // A width-based size under 7 is replaced by 8.
        t.F = e < 7 ? 8 : e;
    }
    // A wide column (the read-outs full screen) would make digits taller than their panel:
    // they fit its height too, a line of text taking about 5/4 of the font height.
    const int lecture = t.H - t.H / 3;
    // Continuing the example: lecture is 78 − 26 = 52, and 4 × 52 / 5 is 41, rounded down to the
    // even 40. So F is 40; F never falls below 8.
    t.F = std::max(std::min(t.F, (4 * lecture / 5) & ~1), 8);
    return t;
}

namespace {
// Slot 6 comes first, so the calculated channel is created and laid out at the top.
constexpr int indices[] = {6, 0, 1, 2, 3};
}

TPanneauVoies::TPanneauVoies(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelVoies"));
    for (const int v : indices) {
        auto *boite = new QGroupBox(this);
        boite->setObjectName(v == 6 ? QStringLiteral("GroupBoxCalcul") : QStringLiteral("GroupBox%1").arg(v));
        boite->setAutoFillBackground(true);
        auto *lecture = new QLabel(boite);
        lecture->setObjectName(v == 6 ? QStringLiteral("LabelCalcul") : QStringLiteral("Label%1").arg(v));
        lecture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_boites[v] = boite;
        m_lectures[v] = lecture;
        boite->installEventFilter(this);
        lecture->installEventFilter(this);
        if (v == 6)
            boite->setCursor(Qt::PointingHandCursor); // opens its dialog
        boite->hide();
    }
    setMinimumWidth(60);
}

QGroupBox *TPanneauVoies::boite(int voie) const
{
    // Slots 4 and 5 pass the range test but return null.
    return voie >= 0 && voie < 7 ? m_boites[voie] : nullptr;
}

QLabel *TPanneauVoies::lecture(int voie) const
{
    return voie >= 0 && voie < 7 ? m_lectures[voie] : nullptr;
}

void TPanneauVoies::DispositionVoies(const std::array<bool, 7> &montre, const std::array<QColor, 7> &couleurs,
                                     bool calculInactif)
{
    int y = 0;
    QGroupBox *calcul = m_boites[6];
    // The strip is drawn only when the calculated channel is offered but not shown. It is the font
    // height plus 10 pixels tall, and the panels start below it.
    if (calculInactif && !montre[6]) {
        QFont titre = font();
        titre.setBold(false);
        calcul->setFont(titre);
        calcul->setPalette(palette());
        calcul->setBackgroundRole(QPalette::Button);
        m_lectures[6]->clear();
        m_lectures[6]->hide();
        calcul->setFlat(true);
        const int h = QFontMetrics(titre).height() + 10;
        calcul->setGeometry(0, 0, width(), h);
        calcul->show();
        y = h;
    }
    std::vector<TexteVoie> textes;
    for (const int v : indices)
        if (montre[v] && m_boites[v])
            textes.push_back({int(m_boites[v]->title().size()), int(m_lectures[v]->text().size())});
    const TailleVoies t = CalculeTailleVoies(height() - y, width(), textes);
    for (const int v : indices) {
        QGroupBox *boite = m_boites[v];
        // In strip mode the slot 6 box is skipped, so the strip keeps its look.
        if (!boite || (v == 6 && calculInactif && !montre[6]))
            continue;
        // These two calls undo a strip look left by an earlier call.
        boite->setBackgroundRole(QPalette::Window);
        boite->setFlat(false);
        boite->setVisible(montre[v]);
        if (!montre[v])
            continue;
        QPalette p = boite->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, couleurs[v]);
        boite->setPalette(p);
        QFont titre = boite->font();
        // The caption takes a third of the panel height. The label fills the remaining two thirds,
        // inset 4 pixels on each side.
        titre.setPixelSize(std::max(t.H / 3, 6));
        titre.setBold(true);
        boite->setFont(titre);
        boite->setGeometry(0, y, width(), t.H);
        QLabel *lecture = m_lectures[v];
        lecture->show();
        QFont grand = lecture->font();
        grand.setPixelSize(std::max(t.F, 6));
        grand.setBold(false);
        lecture->setFont(grand);
        lecture->setGeometry(4, t.H / 3, std::max(width() - 8, 1), std::max(t.H - t.H / 3, 1));
        y += t.H;
    }
}

void TPanneauVoies::resizeEvent(QResizeEvent *)
{
    emit redimensionne();
}

bool TPanneauVoies::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evenement)->button() == Qt::LeftButton) {
        for (const int v : indices)
            if (objet == m_boites[v] || objet == m_lectures[v]) {
                emit boiteCliquee(v);
                // Returning true consumes the release, so neither the box nor the label handles
                // it.
                return true;
            }
    }
    return QWidget::eventFilter(objet, evenement);
}
