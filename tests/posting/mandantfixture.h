#pragma once
// A fresh client database built from the schema, opened as the active client, with a few
// helpers to put bookings, accounts and open items into it.
#include <QDate>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "platform/db/database.h"
#include "platform/vb/currency.h"
#include "platform/vb/konvertierung.h"
#include "support/testfolder.h"

struct JournalZeile {
    int LfdNr = 0;
    QDate Belegdatum;
    QString Ausgangskonto, Gegenkonto, UStKonto;
    double Brutto = 0, Netto = 0, UStBetrag = 0;
    bool EA = false;
    QString OPKontoNr, OPVorgangsNr, OPArt;   // OPArt: three letters or empty
    QString Belegnummer;
};

inline vb::Currency geld(double d) { return vb::Currency::fromDouble(d); }
inline vb::Currency alsGeld(const QVariant& v) { return v.isValid() ? vb::CCur(v) : vb::Currency(); }

class MandantTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Database& datenbank() { return mandant().Hauptdatenbank; }
    void ausfuehren(const QString& sql);
    void buchen(const JournalZeile& z);
    QVariant wert(const QString& sql);   // first field of the first row, Null without a row
    void fiskaljahrAb(int startmonat);   // 1: calendar year
    // A sibling database with Journal (and Splittbuchungen when mitSplitt), Konten and Kontenwerte
    // with month fields, opened as the client's link database of kind `art`.
    db::Database verbindungAnlegen(int art);

    TestFolder ordner;
};

// Raw SQL on the file, past the engine (to break what the engine would not let break).
void roh(db::Database& d, const QString& sql);
// Makes the engine refuse a change: a trigger that aborts with `meldung` when `wann` holds.
void verweigern(db::Database& d, const QString& name, const QString& ereignis, const QString& wann);
