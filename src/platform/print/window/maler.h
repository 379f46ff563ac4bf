#pragma once
// Paints laid-out pages with QPainter: on screen, on a printer and into PDF files.

#include <QImage>
#include <QString>

#include "platform/print/seite.h"

class QPainter;

namespace druck {

// Pictures handed over as handles (charts): the registry keeps them for the run of the program.
int bildRegistrieren(const QImage& bild);
QImage bild(int handle);

// Paints one page; the painter's device has `punkteProMm` device pixels per millimetre.
void seiteMalen(QPainter& p, const Seite& seite, double punkteProMm);

// Writes every page into the PDF file `datei`, a work file the job puts in place (datei::Ausgabedatei).
// False when the file cannot be written.
bool pdfSchreiben(const Dokument& dok, const QString& datei);

// One page as a picture, for the designer's preview.
QImage seitenBild(const Dokument& dok, int seite, double punkteProMm);

}  // namespace druck
