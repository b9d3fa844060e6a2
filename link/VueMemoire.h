#pragma once
// What the memory read asks of the window beyond VueMoteur: the page selector and the date
// of the page shown. The window's memory panel implements it; tests record the calls.

#include <QString>

class VueMemoire
{
public:
    virtual ~VueMemoire() = default;
    // The selector offers pages 1..nbrePages and shows `page`; it and its label "Page" are
    // shown only when there is more than one page.
    virtual void montrePages(int nbrePages, int page) = 0;
    // The date field of the memory panel.
    virtual void setDatePage(const QString &texte) = 0;
    // A remark on the page shown (points kept, page cut short); empty: none.
    virtual void setRemarquePage(const QString &texte) = 0;
};
