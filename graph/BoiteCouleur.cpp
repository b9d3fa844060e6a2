#include "graph/BoiteCouleur.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

struct CouleurNommee {
    const char *nom;
    QRgb rgb;
};

const CouleurNommee couleursUsuelles[] = {
    {"Noir", 0x000000},     {"Marron", 0x800000}, {"Vert", 0x008000},        {"Olive", 0x808000},
    {"Bleu marine", 0x000080}, {"Violet", 0x800080}, {"Bleu canard", 0x008080}, {"Gris", 0x808080},
    {"Argent", 0xC0C0C0},   {"Rouge", 0xFF0000},  {"Citron vert", 0x00FF00}, {"Jaune", 0xFFFF00},
    {"Bleu", 0x0000FF},     {"Fuchsia", 0xFF00FF}, {"Turquoise", 0x00FFFF},  {"Blanc", 0xFFFFFF},
};

QIcon Pastille(const QColor &couleur)
{
    QPixmap image(16, 16);
    image.fill(couleur);
    QPainter p(&image);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 15, 15);
    return QIcon(image);
}

} // namespace

TBoiteCouleur::TBoiteCouleur(QWidget *parent) : QComboBox(parent)
{
    for (const CouleurNommee &c : couleursUsuelles) {
        const QColor couleur = QColor::fromRgb(c.rgb);
        addItem(Pastille(couleur), QString::fromUtf8(c.nom), couleur);
    }
    addItem(QStringLiteral("Autre…"));
    choisitAutre = [this](const QColor &depart) {
        return QColorDialog::getColor(depart, this, QStringLiteral("Couleur"));
    };
    connect(this, &QComboBox::activated, this, &TBoiteCouleur::choix);
    setCouleur(Qt::black);
}

QColor TBoiteCouleur::couleur() const
{
    return m_couleur;
}

void TBoiteCouleur::setCouleur(const QColor &couleur)
{
    m_couleur = couleur.isValid() ? QColor::fromRgb(couleur.rgb()) : QColor(Qt::black);
    int index = findData(m_couleur);
    if (index < 0) {
        // One entry for the colour of one's own, just before "Autre…".
        const int autre = count() - 1;
        if (autre > int(std::size(couleursUsuelles)))
            removeItem(autre - 1);
        index = count() - 1;
        insertItem(index, Pastille(m_couleur), QStringLiteral("Personnalisée"), m_couleur);
    }
    setCurrentIndex(index);
}

void TBoiteCouleur::choix(int index)
{
    if (index != count() - 1) {
        m_couleur = itemData(index).value<QColor>();
        return;
    }
    const QColor autre = choisitAutre ? choisitAutre(m_couleur) : QColor();
    setCouleur(autre.isValid() ? autre : m_couleur);
}
