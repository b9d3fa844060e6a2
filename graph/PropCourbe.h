#pragma once
// "Information": frequency, period, peak-to-peak, RMS and mean of two chosen channels over
// the displayed page, and the phase and time shift of the second against the first. The
// figures are computed again whenever the window is activated, a channel is chosen or the
// window is told the page changed (MaJ).

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TdonneesGraphe;
class Tunite;

class TPropCourbeForm : public QWidget
{
    Q_OBJECT
public:
    // A tool window over `parent`, on the graph's curves; the units are the program's hertz
    // and degree.
    TPropCourbeForm(TdonneesGraphe &graphe, const Tunite &uniteHertz, const Tunite &uniteDegre,
                    QWidget *parent);

    // Computes the statistics of the page and fills the three grids.
    void MaJ();

    // The two channels shown (0 to 3); the second is measured against the first.
    int courbe1 = 0;
    int courbe2 = 1;

    QComboBox *ComboBox1 = nullptr;
    QTableWidget *Grid1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QTableWidget *Grid2 = nullptr;
    QLineEdit *CourbeEdit12 = nullptr;
    QTableWidget *Grid12 = nullptr;
    QPushButton *FermerBtn = nullptr;

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void FormActivate();
    void remplit(QTableWidget *grille, int voie);

    TdonneesGraphe &m_graphe;
    const Tunite &m_hertz;
    const Tunite &m_degre;
    bool m_place = false;
};

// The text of a figure in unit `u`: "?" when it cannot be determined.
QString TexteFigure(const Tunite &u, double valeur);
