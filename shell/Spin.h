#pragma once
// A pair of small up/down arrow buttons beside a field, with no value of its own.

#include <QToolButton>
#include <QWidget>

class TSpin : public QWidget
{
    Q_OBJECT
public:
    explicit TSpin(QWidget *parent = nullptr);
    QToolButton *boutonHaut() const { return m_haut; }
    QToolButton *boutonBas() const { return m_bas; }

signals:
    void haut();
    void bas();

private:
    QToolButton *m_haut;
    QToolButton *m_bas;
};
