#pragma once
// A recordset as a row source: rows are read through a clone in pages, only as the view needs
// them; the row count grows as rows are read, and is exact once the end was reached.

#include "platform/db/recordset.h"
#include "platform/ui/zeilenquelle.h"

#include <QByteArray>
#include <list>
#include <unordered_map>
#include <vector>

namespace ui {

class RecordsetQuelle : public Zeilenquelle {
public:
    explicit RecordsetQuelle(db::Recordset rs);
    int feldAnzahl() const override { return int(m_namen.size()); }
    QString feldName(int feld) const override { return m_namen.value(feld); }
    int feldTyp(int feld) const override { return m_typen.value(feld, dbText); }
    int feldGroesse(int feld) const override { return m_groessen.value(feld); }
    qint64 zeilenAnzahl() override { return m_bekannt; }
    bool alleBekannt() override { return m_alle; }
    qint64 mehrLaden(qint64 bis) override;
    QVariant wert(qint64 zeile, int feld) override;
    bool setzeWert(qint64 zeile, int feld, const QVariant& wert) override;
    QVariant bookmark(qint64 zeile) override;
    qint64 zeileVon(const QVariant& bookmark) override;
    void neuLesen() override;
    void seitenVerwerfen() override { m_seiten.clear(); m_reihenfolge.clear(); }
    void aktuelleZeile(qint64 zeile) override;
    void zeileNeuLesen(qint64 zeile) override;
    qint64 gelesen() override;
    // Walks the rows once, without keeping them in the pages.
    void werteLesen(qint64 von, qint64 bis, const std::vector<int>& felder,
                    const std::function<void(const Feldwerte& werte)>& je) override;

    db::Recordset recordset() const { return m_rs; }
    // Called with the row the grid moved to; the data control moves its recordset there.
    std::function<void(qint64 zeile, const QByteArray& bookmark)> zeileGewaehlt;

private:
    struct Seite {
        std::vector<QVariantList> werte;
        std::vector<QByteArray> bookmarks;
    };
    const Seite* seite(qint64 zeile);
    void felderLesen();
    db::Recordset m_rs, m_leser;
    QStringList m_namen;
    QList<int> m_typen, m_groessen;
    qint64 m_bekannt = 0;
    bool m_alle = false;
    std::unordered_map<qint64, Seite> m_seiten;
    std::list<qint64> m_reihenfolge;   // most recently used first
    static constexpr int kSeite = 64;
    static constexpr size_t kSeitenMax = 64;
};

} // namespace ui
