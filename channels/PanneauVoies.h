#pragma once
// The column of channel panels on the right of the graph: one box per analogue channel with
// its big read-out, and the calculated channel's box above them.

#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <array>
#include <vector>

// Sizes shared by every shown panel: panel height H and read-out font height F (pixels).
struct TailleVoies {
    int H = 0;
    int F = 8;
};
struct TexteVoie {
    int longueurTitre = 0;   // caption of the box
    int longueurLecture = 0; // current read-out
};
// H starts as the column height shared among the panels and shrinks so the caption fits; F
// fits the read-out to the width (decided by the last panel) and to the panel's height.
TailleVoies CalculeTailleVoies(int hauteur, int largeur, const std::vector<TexteVoie> &voies);

class TPanneauVoies : public QWidget
{
    Q_OBJECT
public:
    explicit TPanneauVoies(QWidget *parent = nullptr);

    // Channel 0..3, or 6 for the calculated channel.
    QGroupBox *boite(int voie) const;
    QLabel *lecture(int voie) const;

    // Places the shown panels top to bottom (calculated channel first) with the sizes above;
    // `montre` tells for each of 0..3 and 6 whether its panel is shown, `couleurs` its colour.
    // `calculInactif`: the calculated channel is off but offered, as a one-line strip in the
    // button colour above the others.
    void DispositionVoies(const std::array<bool, 7> &montre, const std::array<QColor, 7> &couleurs,
                          bool calculInactif = false);

signals:
    void redimensionne();
    // A click on a channel's panel or read-out (0..3, or 6 for the calculated channel).
    void boiteCliquee(int voie);

protected:
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    std::array<QGroupBox *, 7> m_boites{};
    std::array<QLabel *, 7> m_lectures{};
};
