#pragma once
// A bound grid's row as the user types it, held apart from the stored row until the window
// writes it: the grid shows what was typed, the source under it keeps what is stored, and the
// window learns which fields were changed and what they showed before. A window whose grid writes
// a row as a whole (at its last column, on leaving it, on closing) binds the grid through this
// source instead of its data control's, and writes the draft itself; Esc drops it.

#include "platform/ui/zeilenquelle.h"

#include <QByteArray>
#include <QList>
#include <memory>

namespace ui {

class Zeilenentwurf : public Zeilenquelle {
public:
    explicit Zeilenentwurf(std::shared_ptr<Zeilenquelle> quelle);

    int feldAnzahl() const override { return m_quelle->feldAnzahl(); }
    QString feldName(int feld) const override { return m_quelle->feldName(feld); }
    int feldTyp(int feld) const override { return m_quelle->feldTyp(feld); }
    int feldGroesse(int feld) const override { return m_quelle->feldGroesse(feld); }
    qint64 zeilenAnzahl() override { return m_quelle->zeilenAnzahl(); }
    bool alleBekannt() override { return m_quelle->alleBekannt(); }
    qint64 mehrLaden(qint64 bis) override { return m_quelle->mehrLaden(bis); }
    QVariant wert(qint64 zeile, int feld) override;
    // Holds the value for the row instead of writing it. One row at a time: while another row
    // holds a draft the value is refused (the window writes a row before the next is typed into).
    bool setzeWert(qint64 zeile, int feld, const QVariant& wert) override;
    QVariant bookmark(qint64 zeile) override { return m_quelle->bookmark(zeile); }
    qint64 zeileVon(const QVariant& bookmark) override { return m_quelle->zeileVon(bookmark); }
    // The rows read afresh may be others: the draft goes.
    void neuLesen() override;
    void seitenVerwerfen() override { m_quelle->seitenVerwerfen(); }
    void aktuelleZeile(qint64 zeile) override { m_quelle->aktuelleZeile(zeile); }
    void zeileNeuLesen(qint64 zeile) override { m_quelle->zeileNeuLesen(zeile); }
    qint64 gelesen() override { return m_quelle->gelesen(); }
    void werteLesen(qint64 von, qint64 bis, const std::vector<int>& felder,
                    const std::function<void(const Feldwerte& werte)>& je) override
    {
        m_quelle->werteLesen(von, bis, felder, je);
    }

    // A row holds typed values that differ from what it showed.
    bool offen() const { return !m_felder.isEmpty(); }
    // That row's bookmark; empty without a draft.
    QByteArray entwurfsBookmark() const { return m_bookmark; }
    struct Feld {
        QString name;
        QVariant gezeigt;   // what the cell showed before the user first typed over it
        QVariant neu;
    };
    // The fields typed over, in the order first typed.
    QList<Feld> felder() const;
    // What the draft's row showed in a field (any, by name) when its first change was typed;
    // Null without a draft.
    QVariant gezeigt(const QString& feld) const;
    // Drops what was typed: the grid shows the stored row again once it repaints.
    void verwerfen();

private:
    struct Eintrag {
        int feld;
        QVariant gezeigt, neu;
    };
    std::shared_ptr<Zeilenquelle> m_quelle;
    QByteArray m_bookmark;
    QVariantList m_zeile;   // the row as the source showed it when the first change was typed
    QList<Eintrag> m_felder;
};

} // namespace ui
