#pragma once
// The window's side of the interface's own recordings: the memory panel (page selector, date,
// "Acquisition directe"), the "Lire" and "Effacer" commands and their menu entries, and the
// "&Réveil" entry with its dialog. The engine's side is TmemoireInterface.

#include "link/VueMemoire.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TmemoireInterface;
class TReveilForm;
class TVarnelMainForm;

class TMemoireFenetre : public QObject, public VueMemoire
{
    Q_OBJECT
public:
    // Builds the panel in the window's PanelMemoire and plugs the memory read into its engine.
    explicit TMemoireFenetre(TVarnelMainForm &fenetre);

    TmemoireInterface &memoire() { return m_memoire; }
    // "&Réveil": the dialog, created on first use, shown modally.
    void ReveilItemClick();
    // Null until first shown.
    TReveilForm *reveilForm() const { return m_reveilForm; }

    void montrePages(int nbrePages, int page) override;
    void setDatePage(const QString &texte) override;
    void setRemarquePage(const QString &texte) override;

    QLabel *TitreLabel = nullptr;
    QLabel *PageLabel = nullptr;
    QSpinBox *PageSE = nullptr;
    QLineEdit *DateEdit = nullptr;
    QLabel *RemarqueLabel = nullptr;
    QPushButton *StopMemoBtn = nullptr;

private:
    TVarnelMainForm &m_fenetre;
    TmemoireInterface &m_memoire;
    TReveilForm *m_reveilForm = nullptr;
};
