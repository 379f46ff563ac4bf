#pragma once
// The letter merge: the placeholders "[Table.Field]" of a letter template are replaced by the
// values of the current row of a recordset.

#include <QString>

#include "platform/db/recordset.h"

// Fills the template in place from the current row. Placeholders are matched without regard to
// case, with "ü", "ä", "ö", "ß" of the field name written "ue", "ae", "oe", "ss"; a placeholder
// without a field stays. In an RTF template every value is inserted as RTF text (backslash and
// braces escaped, umlauts encoded, line breaks as paragraphs), so no value can break the letter.
// Amounts (money fields, a flat's planned increase, the rent index) are given with two places.
void BriefvorlageFuellen(QString& Vorlage, const db::Recordset& Rs);

// The field name part of a placeholder: umlauts and "ß" folded, in any case.
QString platzhalterFeldname(const QString& feld);
