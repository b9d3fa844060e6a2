#include "shell/ConfigDialogue.h"

#include "graph/DonneesGraphe.h"
#include "shell/ConfigP2.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TConfigDialog::TConfigDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configuration"));
    auto *disposition = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        auto *boite = new QGroupBox(QStringLiteral("Prise %1").arg(i + 1), this);
        auto *ligne = new QVBoxLayout(boite);
        TexteV[i] = new QLabel(boite);
        ligne->addWidget(TexteV[i]);
        disposition->addWidget(boite);
    }
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    disposition->addWidget(ok, 0, Qt::AlignHCenter);
}

void TConfigDialog::remplit(const TdonneesGraphe &graphe)
{
    for (int i = 0; i < 4; ++i)
        TexteV[i]->setText(TexteVerification(graphe.voie(i)));
}
