#pragma once
// "Configuration": which capsule and name each socket should get, after a file that
// expects some was opened.

#include <QDialog>

#include <array>

class QLabel;
class TdonneesGraphe;

class TConfigDialog : public QDialog
{
public:
    explicit TConfigDialog(QWidget *parent = nullptr);
    // One line per socket from the channels' configured capsules.
    void remplit(const TdonneesGraphe &graphe);

    std::array<QLabel *, 4> TexteV{};
};
