#pragma once
// RTF into a QTextDocument and back, through the document model of the reader and writer.

#include <QString>

#include "platform/richtext/rtf.h"

class QTextDocument;

namespace rtf {

void inDokument(const QString& rtf, QTextDocument& ziel);
QString ausDokument(const QTextDocument& quelle);

Dokument modellAus(const QTextDocument& quelle);
void modellIn(const Dokument& dok, QTextDocument& ziel);

}  // namespace rtf
