#pragma once
// PDF files as a reader sees them, through poppler-utils (pdftoppm, pdfinfo).

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

// The output of `programme arguments... fichier`, or an empty text when it fails.
inline QByteArray SortieOutil(const QString &programme, QStringList arguments, const QString &fichier)
{
    QProcess outil;
    arguments << fichier;
    outil.start(programme, arguments);
    if (!outil.waitForFinished(60000) || outil.exitStatus() != QProcess::NormalExit || outil.exitCode() != 0)
        return {};
    return outil.readAllStandardOutput();
}

// What pdfinfo says of a PDF ("Pages: 1", "Page size: …"); empty when it cannot read it.
inline QByteArray InfoPdf(const QByteArray &pdf)
{
    QTemporaryDir dossier;
    QFile fichier(dossier.filePath(QStringLiteral("page.pdf")));
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(pdf) != pdf.size())
        return {};
    fichier.close();
    return SortieOutil(QStringLiteral("pdfinfo"), {}, fichier.fileName());
}

// The number of pages pdfinfo finds, 0 when it cannot read the file.
inline int PagesPdf(const QByteArray &pdf)
{
    for (const QByteArray &ligne : InfoPdf(pdf).split('\n'))
        if (ligne.startsWith("Pages:"))
            return ligne.mid(6).trimmed().toInt();
    return 0;
}

// The first page at `ppp` pixels per inch, without anti-aliasing: each pixel is one of the
// colours drawn. Null when the PDF cannot be read.
inline QImage PagePdfEnImage(const QByteArray &pdf, int ppp)
{
    QTemporaryDir dossier;
    QFile fichier(dossier.filePath(QStringLiteral("page.pdf")));
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(pdf) != pdf.size())
        return {};
    fichier.close();
    const QString racine = dossier.filePath(QStringLiteral("page"));
    QProcess outil;
    outil.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-aa"),
                                             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                             QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                             fichier.fileName(), racine});
    if (!outil.waitForFinished(60000) || outil.exitCode() != 0)
        return {};
    return QImage(racine + QStringLiteral(".png"));
}
