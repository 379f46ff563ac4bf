#pragma once
// What a grid, list or combo reads its rows from: a recordset, an array object, or anything that
// can say how many rows it has and give one cell at a time. Rows are asked for only when shown.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class XArrayDB;

// Field type codes of the database engine (1 Boolean, 3 Integer, 4 Long, 5 Currency, 6 Single,
// 7 Double, 8 Date, 10 Text, 12 Memo).
enum FeldTyp : int { dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6,
                     dbDouble = 7, dbDate = 8, dbText = 10, dbLongBinary = 11, dbMemo = 12 };

// One row as Zeilenquelle::werteLesen hands it on: the values of the fields asked for, by their
// place in that list, each made only when asked for.
class Feldwerte {
public:
    virtual QVariant wert(int i) const = 0;
    // At least as long as the text wert(i) gives (in UTF-16 units), known without making it; -1
    // where wert(i) gives no text or its length is not known.
    virtual qsizetype textHoechstens(int i) const { Q_UNUSED(i); return -1; }

protected:
    ~Feldwerte() = default;
};

class Zeilenquelle {
public:
    virtual ~Zeilenquelle() = default;
    virtual int feldAnzahl() const = 0;
    virtual QString feldName(int feld) const = 0;
    virtual int feldTyp(int feld) const { Q_UNUSED(feld); return dbText; }
    virtual int feldGroesse(int feld) const { Q_UNUSED(feld); return 0; }
    // Row count; a source may count cheaply without fetching rows.
    // Rows known so far; a source may learn its rows as they are read.
    virtual qint64 zeilenAnzahl() = 0;
    virtual bool alleBekannt() { return true; }
    // Reads on until `bis` rows are known (all with -1); returns the rows known.
    virtual qint64 mehrLaden(qint64 bis) { Q_UNUSED(bis); return zeilenAnzahl(); }
    // Rows count from 0 here, whatever the source's own numbering.
    virtual QVariant wert(qint64 zeile, int feld) = 0;
    virtual bool setzeWert(qint64 zeile, int feld, const QVariant& wert)
    { Q_UNUSED(zeile); Q_UNUSED(feld); Q_UNUSED(wert); return false; }
    virtual QVariant bookmark(qint64 zeile) = 0;
    virtual qint64 zeileVon(const QVariant& bookmark) = 0;   // -1 when unknown
    // Re-read (after the data changed underneath): rows may come and go.
    virtual void neuLesen() {}
    // Values of known rows may have changed; the rows stay.
    virtual void seitenVerwerfen() {}
    // The source's own cursor follows the grid's current row (a recordset moves with its grid).
    virtual void aktuelleZeile(qint64 zeile) { Q_UNUSED(zeile); }
    // Reads the row again from where it comes, as another user may have changed it.
    virtual void zeileNeuLesen(qint64 zeile) { Q_UNUSED(zeile); }
    // Rows the source's owner has read, whose values can be asked for: at least those known, all
    // of a recordset read to its end although the grid has not shown them yet.
    virtual qint64 gelesen() { return zeilenAnzahl(); }
    // The values of `felder` in the rows von..bis-1 of those read, row after row.
    virtual void werteLesen(qint64 von, qint64 bis, const std::vector<int>& felder,
                            const std::function<void(const Feldwerte& werte)>& je);
    int feldIndex(const QString& name) const
    {
        for (int i = 0; i < feldAnzahl(); ++i)
            if (feldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
};

// The array object as a row source: columns by index, bookmark = the array's row number.
class ArrayQuelle : public Zeilenquelle {
public:
    explicit ArrayQuelle(XArrayDB* array) : m_a(array) {}
    int feldAnzahl() const override;
    QString feldName(int feld) const override;
    int feldTyp(int feld) const override;
    qint64 zeilenAnzahl() override;
    QVariant wert(qint64 zeile, int feld) override;
    bool setzeWert(qint64 zeile, int feld, const QVariant& wert) override;
    QVariant bookmark(qint64 zeile) override;
    qint64 zeileVon(const QVariant& bookmark) override;
    XArrayDB* array() const { return m_a; }
private:
    XArrayDB* m_a;
};

// How a cell value becomes text under a number format ("Standard", "Short Date", "#,##0.00" ...).
// The runtime's Format by default; a test may put another in.
using ZellenFormat = std::function<QString(const QVariant& wert, const QString& format)>;
void setZellenFormat(ZellenFormat f);
QString zellenText(const QVariant& wert, const QString& format);

} // namespace ui
